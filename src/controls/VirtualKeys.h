#pragma once

#include <cstdint>

#include "aStrd.h"

// Keys as the key router hands them to the controls: a virtual-key code of one byte with the values of
// the platform the station's settings come from (Enter 13, Escape 27, A 65, F1 112 ...), plus the
// modifier bits Shift 1, Ctrl 2, Alt 4. Shortcut keys of buttons are stored this way, so a stored
// shortcut means the same key on any desktop.
using TVirtualKey = uint8_t;

enum TKeyModifiers : uint8_t {
    vkmNone = 0,
    vkmShift = 1,
    vkmCtrl = 2,
    vkmShiftCtrl = 3,
    vkmAlt = 4,
    vkmShiftAlt = 5,
    vkmCtrlAlt = 6,
    vkmShiftCtrlAlt = 7,
};

// The named keys; the name table below lists them in this order.
enum : TVirtualKey {
    vkNone = 0,
    vkBack = 8,
    vkTab = 9,
    vkClear = 12,
    vkEnter = 13,
    vkShift = 16,
    vkCtrl = 17,
    vkAlt = 18,
    vkPause = 19,
    vkCapsLock = 20,
    vkEscape = 27,
    vkSpace = 32,
    vkPgup = 33,
    vkPgdn = 34,
    vkEnd = 35,
    vkHome = 36,
    vkLeft = 37,
    vkUp = 38,
    vkRight = 39,
    vkDown = 40,
    vkPrintScr = 44,
    vkInsert = 45,
    vkDelete = 46,
    vk0 = 48,
    vk1,
    vk2,
    vk3,
    vk4,
    vk5,
    vk6,
    vk7,
    vk8,
    vk9,
    vkA = 65,
    vkB,
    vkC,
    vkD,
    vkE,
    vkF,
    vkG,
    vkH,
    vkI,
    vkJ,
    vkK,
    vkL,
    vkM,
    vkN,
    vkO,
    vkP,
    vkQ,
    vkR,
    vkS,
    vkT,
    vkU,
    vkV,
    vkW,
    vkX,
    vkY,
    vkZ,
    vkLWin = 91,
    vkRWin = 92,
    vkApps = 93,
    vkNum0 = 96,
    vkNum1,
    vkNum2,
    vkNum3,
    vkNum4,
    vkNum5,
    vkNum6,
    vkNum7,
    vkNum8,
    vkNum9,
    vkNumMul = 106,
    vkNumAdd = 107,
    vkNumSep = 108,
    vkNumSub = 109,
    vkNumDot = 110,
    vkNumDiv = 111,
    vkF1 = 112,
    vkF2,
    vkF3,
    vkF4,
    vkF5,
    vkF6,
    vkF7,
    vkF8,
    vkF9,
    vkF10,
    vkF11,
    vkF12,
    vkF13,
    vkF14,
    vkF15,
    vkF16,
    vkF17,
    vkF18,
    vkF19,
    vkF20,
    vkF21,
    vkF22,
    vkF23,
    vkF24,
    vkNumLock = 144,
    vkScrollLock = 145,
    vkSemicolon = 186,
    vkPlus = 187,
    vkComma = 188,
    vkMinus = 189,
    vkDot = 190,
    vkSlash = 191,
    vkTilde = 192,
    vkLeftBracket = 219,
    vkBackSlash = 220,
    vkRightBracket = 221,
    vkQuote = 222,
};

struct KeyNameEntry {
    const char* Name; // "vkEnter"
    TVirtualKey Key;
};

// The table of key names, in the order above (vkNone first, vkQuote last). Static data.
int32_t KeyNameCount();
const KeyNameEntry& KeyNameAt(int32_t index);

// The name of a key ("vkEnter"), or the empty view when the code has no name.
aStrd KeyName(TVirtualKey key);
