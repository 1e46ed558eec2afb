/*
 * Maps named virtual-key codes to their identifier text through one constant table. Each entry is
 * built by stringizing its enumerator, so a name is always spelled exactly like the enumerator.
 * KeyNameCount and KeyNameAt let callers walk the table by index, and KeyName searches it for a
 * code. The table is the only data and it is constant, so the calls need no order and keep no
 * state.
 */
#include "VirtualKeys.h"

namespace {

// Turns CHRONEL_KEY(vkEnter) into {"vkEnter", vkEnter}, so a name and its code cannot drift apart;
// it is undefined right after the table so it stays local to it.
#define CHRONEL_KEY(k)                                                                                       \
    { #k, k }
// Listed in the header's enum order. An enumerator added to the header but not here has no name:
// KeyName gives the empty result for it and KeyNameAt never reaches it.
const KeyNameEntry Names[] = {
    CHRONEL_KEY(vkNone),        CHRONEL_KEY(vkBack),       CHRONEL_KEY(vkTab),
    CHRONEL_KEY(vkClear),       CHRONEL_KEY(vkEnter),      CHRONEL_KEY(vkShift),
    CHRONEL_KEY(vkCtrl),        CHRONEL_KEY(vkAlt),        CHRONEL_KEY(vkPause),
    CHRONEL_KEY(vkCapsLock),    CHRONEL_KEY(vkEscape),     CHRONEL_KEY(vkSpace),
    CHRONEL_KEY(vkPgup),        CHRONEL_KEY(vkPgdn),       CHRONEL_KEY(vkEnd),
    CHRONEL_KEY(vkHome),        CHRONEL_KEY(vkLeft),       CHRONEL_KEY(vkUp),
    CHRONEL_KEY(vkRight),       CHRONEL_KEY(vkDown),       CHRONEL_KEY(vkPrintScr),
    CHRONEL_KEY(vkInsert),      CHRONEL_KEY(vkDelete),     CHRONEL_KEY(vk0),
    CHRONEL_KEY(vk1),           CHRONEL_KEY(vk2),          CHRONEL_KEY(vk3),
    CHRONEL_KEY(vk4),           CHRONEL_KEY(vk5),          CHRONEL_KEY(vk6),
    CHRONEL_KEY(vk7),           CHRONEL_KEY(vk8),          CHRONEL_KEY(vk9),
    CHRONEL_KEY(vkA),           CHRONEL_KEY(vkB),          CHRONEL_KEY(vkC),
    CHRONEL_KEY(vkD),           CHRONEL_KEY(vkE),          CHRONEL_KEY(vkF),
    CHRONEL_KEY(vkG),           CHRONEL_KEY(vkH),          CHRONEL_KEY(vkI),
    CHRONEL_KEY(vkJ),           CHRONEL_KEY(vkK),          CHRONEL_KEY(vkL),
    CHRONEL_KEY(vkM),           CHRONEL_KEY(vkN),          CHRONEL_KEY(vkO),
    CHRONEL_KEY(vkP),           CHRONEL_KEY(vkQ),          CHRONEL_KEY(vkR),
    CHRONEL_KEY(vkS),           CHRONEL_KEY(vkT),          CHRONEL_KEY(vkU),
    CHRONEL_KEY(vkV),           CHRONEL_KEY(vkW),          CHRONEL_KEY(vkX),
    CHRONEL_KEY(vkY),           CHRONEL_KEY(vkZ),          CHRONEL_KEY(vkLWin),
    CHRONEL_KEY(vkRWin),        CHRONEL_KEY(vkApps),       CHRONEL_KEY(vkNum0),
    CHRONEL_KEY(vkNum1),        CHRONEL_KEY(vkNum2),       CHRONEL_KEY(vkNum3),
    CHRONEL_KEY(vkNum4),        CHRONEL_KEY(vkNum5),       CHRONEL_KEY(vkNum6),
    CHRONEL_KEY(vkNum7),        CHRONEL_KEY(vkNum8),       CHRONEL_KEY(vkNum9),
    CHRONEL_KEY(vkNumMul),      CHRONEL_KEY(vkNumAdd),     CHRONEL_KEY(vkNumSep),
    CHRONEL_KEY(vkNumSub),      CHRONEL_KEY(vkNumDot),     CHRONEL_KEY(vkNumDiv),
    CHRONEL_KEY(vkF1),          CHRONEL_KEY(vkF2),         CHRONEL_KEY(vkF3),
    CHRONEL_KEY(vkF4),          CHRONEL_KEY(vkF5),         CHRONEL_KEY(vkF6),
    CHRONEL_KEY(vkF7),          CHRONEL_KEY(vkF8),         CHRONEL_KEY(vkF9),
    CHRONEL_KEY(vkF10),         CHRONEL_KEY(vkF11),        CHRONEL_KEY(vkF12),
    CHRONEL_KEY(vkF13),         CHRONEL_KEY(vkF14),        CHRONEL_KEY(vkF15),
    CHRONEL_KEY(vkF16),         CHRONEL_KEY(vkF17),        CHRONEL_KEY(vkF18),
    CHRONEL_KEY(vkF19),         CHRONEL_KEY(vkF20),        CHRONEL_KEY(vkF21),
    CHRONEL_KEY(vkF22),         CHRONEL_KEY(vkF23),        CHRONEL_KEY(vkF24),
    CHRONEL_KEY(vkNumLock),     CHRONEL_KEY(vkScrollLock), CHRONEL_KEY(vkSemicolon),
    CHRONEL_KEY(vkPlus),        CHRONEL_KEY(vkComma),      CHRONEL_KEY(vkMinus),
    CHRONEL_KEY(vkDot),         CHRONEL_KEY(vkSlash),      CHRONEL_KEY(vkTilde),
    CHRONEL_KEY(vkLeftBracket), CHRONEL_KEY(vkBackSlash),  CHRONEL_KEY(vkRightBracket),
    CHRONEL_KEY(vkQuote),
};
#undef CHRONEL_KEY

} // namespace

// Derived from the array size at compile time, so it follows the table as entries are added or
// removed.
int32_t KeyNameCount() {
    return static_cast<int32_t>(sizeof(Names) / sizeof(Names[0]));
}

// No range check: index must lie in 0 .. KeyNameCount() - 1.
const KeyNameEntry& KeyNameAt(int32_t index) {
    return Names[index];
}

// Scans the whole table and returns the first entry whose code matches, so the earlier name wins
// if two entries ever share a code. A code without an entry, such as 200, falls through to the
// empty result.
aStrd KeyName(TVirtualKey key) {
    for (const KeyNameEntry& e : Names)
        if (e.Key == key) return aStrd(e.Name);
    return {};
}
