/*
 * Turns Qt key codes and modifiers into the program's virtual keys and modifier bits. It routes
 * key presses for one window through an application-wide event filter. On the first delivery of a
 * press to any widget in that window, each TALabel in ComponentOrder is offered the key as a
 * shortcut. If no child accepts the press and it reaches the window, Enter and Escape are then
 * offered as dialog keys. Current holds the event being delivered, so the shortcut offer happens
 * once per press.
 */
#include "TKeyRouter.h"

#include <QApplication>

#include "ComponentOrder.h"
#include "TALabel.h"

namespace {

struct KeyMap {
    int Qt;
    TVirtualKey Key;
};

// Qt keys and their virtual-key codes. Shifted punctuation maps to the key that carries it on a US
// keyboard, so Shift+";" and ":" are the same key, as the stored codes mean.
constexpr KeyMap Keys[] = {
    {Qt::Key_Backspace, vkBack},
    {Qt::Key_Tab, vkTab},
    {Qt::Key_Backtab, vkTab},
    {Qt::Key_Clear, vkClear},
    {Qt::Key_Return, vkEnter},
    {Qt::Key_Enter, vkEnter},
    {Qt::Key_Shift, vkShift},
    {Qt::Key_Control, vkCtrl},
    {Qt::Key_Alt, vkAlt},
    {Qt::Key_Pause, vkPause},
    {Qt::Key_CapsLock, vkCapsLock},
    {Qt::Key_Escape, vkEscape},
    {Qt::Key_Space, vkSpace},
    {Qt::Key_PageUp, vkPgup},
    {Qt::Key_PageDown, vkPgdn},
    {Qt::Key_End, vkEnd},
    {Qt::Key_Home, vkHome},
    {Qt::Key_Left, vkLeft},
    {Qt::Key_Up, vkUp},
    {Qt::Key_Right, vkRight},
    {Qt::Key_Down, vkDown},
    {Qt::Key_Print, vkPrintScr},
    {Qt::Key_Insert, vkInsert},
    {Qt::Key_Delete, vkDelete},
    {Qt::Key_Meta, vkLWin},
    {Qt::Key_Super_L, vkLWin},
    {Qt::Key_Super_R, vkRWin},
    {Qt::Key_Menu, vkApps},
    {Qt::Key_NumLock, vkNumLock},
    {Qt::Key_ScrollLock, vkScrollLock},
    {Qt::Key_Semicolon, vkSemicolon},
    {Qt::Key_Colon, vkSemicolon},
    {Qt::Key_Equal, vkPlus},
    {Qt::Key_Plus, vkPlus},
    {Qt::Key_Comma, vkComma},
    {Qt::Key_Less, vkComma},
    {Qt::Key_Minus, vkMinus},
    {Qt::Key_Underscore, vkMinus},
    {Qt::Key_Period, vkDot},
    {Qt::Key_Greater, vkDot},
    {Qt::Key_Slash, vkSlash},
    {Qt::Key_Question, vkSlash},
    {Qt::Key_QuoteLeft, vkTilde},
    {Qt::Key_AsciiTilde, vkTilde},
    {Qt::Key_BracketLeft, vkLeftBracket},
    {Qt::Key_BraceLeft, vkLeftBracket},
    {Qt::Key_Backslash, vkBackSlash},
    {Qt::Key_Bar, vkBackSlash},
    {Qt::Key_BracketRight, vkRightBracket},
    {Qt::Key_BraceRight, vkRightBracket},
    {Qt::Key_Apostrophe, vkQuote},
    {Qt::Key_QuoteDbl, vkQuote},
    {Qt::Key_Exclam, vk1},
    {Qt::Key_At, vk2},
    {Qt::Key_NumberSign, vk3},
    {Qt::Key_Dollar, vk4},
    {Qt::Key_Percent, vk5},
    {Qt::Key_AsciiCircum, vk6},
    {Qt::Key_Ampersand, vk7},
    {Qt::Key_Asterisk, vk8},
    {Qt::Key_ParenLeft, vk9},
    {Qt::Key_ParenRight, vk0},
};

// The same keys on the numeric keypad.
constexpr KeyMap KeypadKeys[] = {
    {Qt::Key_Asterisk, vkNumMul}, {Qt::Key_Plus, vkNumAdd},  {Qt::Key_Minus, vkNumSub},
    {Qt::Key_Period, vkNumDot},   {Qt::Key_Comma, vkNumDot}, {Qt::Key_Slash, vkNumDiv},
    {Qt::Key_Enter, vkEnter},
};

bool IsEnterOrEscape(TVirtualKey key) {
    return key == vkEnter || key == vkEscape;
}

} // namespace

TVirtualKey TKeyRouter::VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers & Qt::KeypadModifier;
    // Digits, letters and F-keys are mapped by offset, which relies on their virtual codes being
    // consecutive; for example, keypad 7 becomes vkNum0 + 7.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<TVirtualKey>((keypad ? vkNum0 : vk0) + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<TVirtualKey>(vkA + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<TVirtualKey>(vkF1 + (qtKey - Qt::Key_F1));
    // The keypad table is checked first, so keypad "*" gives vkNumMul rather than vk8.
    if (keypad)
        for (const KeyMap& k : KeypadKeys)
            if (k.Qt == qtKey) return k.Key;
    for (const KeyMap& k : Keys)
        if (k.Qt == qtKey) return k.Key;
    return vkNone;
}

TVirtualKey TKeyRouter::VirtualKey(const QKeyEvent* event) {
    return VirtualKey(event->key(), event->modifiers());
}

TKeyModifiers TKeyRouter::Modifiers(Qt::KeyboardModifiers modifiers) {
    // Only Shift, Ctrl and Alt are kept; the keypad flag is dropped, so a keypad key matches a
    // shortcut with no modifiers.
    int bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= vkmShift;
    if (modifiers & Qt::ControlModifier) bits |= vkmCtrl;
    if (modifiers & Qt::AltModifier) bits |= vkmAlt;
    return static_cast<TKeyModifiers>(bits);
}

bool TKeyRouter::OfferKeyDown(QWidget* window, TVirtualKey key, TKeyModifiers mods) {
    // The first component, in ComponentOrder, that takes the key ends the search, so one key press
    // clicks at most one button.
    for (QObject* o : ComponentOrder::Components(window))
        if (auto* label = qobject_cast<TALabel*>(o); label && label->KeyDown(key, mods)) return true;
    return false;
}

bool TKeyRouter::OfferDialogKey(QWidget* window, TVirtualKey key, TKeyModifiers mods) {
    for (QObject* o : ComponentOrder::Components(window))
        if (auto* label = qobject_cast<TALabel*>(o); label && label->DialogKey(key, mods)) return true;
    return false;
}

TKeyRouter* TKeyRouter::Install(QWidget* window) {
    // A null window gets no router. The router is a child of the window and goes away with it.
    return window ? new TKeyRouter(window) : nullptr;
}

TKeyRouter::TKeyRouter(QWidget* window) : QObject(window), Window(window) {
    // A filter on the application sees events for every object, so the checks below drop anything
    // outside this window.
    qApp->installEventFilter(this);
}

bool TKeyRouter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        // Every new key press is announced by a shortcut override, and ends with a release.
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyRelease)
            Current = nullptr;
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // Presses aimed at other windows pass through untouched.
    if (!widget || !Window || widget->window() != Window) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const TVirtualKey code = VirtualKey(key);
    const TKeyModifiers mods = Modifiers(key->modifiers());
    // Qt delivers an unaccepted key press to the focused widget and then to each parent in turn,
    // and this filter sees every delivery; comparing with Current means only the first one offers
    // shortcuts.
    if (event != Current) {
        // First delivery, to the focused widget: shortcuts come before it.
        Current = event;
        // Keys with no virtual code are never offered.
        if (code != vkNone && OfferKeyDown(Window, code, mods)) {
            key->accept();
            return true;
        }
    }
    // The key has come up to the window unused.
    if (widget == Window && IsEnterOrEscape(code) && OfferDialogKey(Window, code, mods)) {
        key->accept();
        return true;
    }
    return false;
}
