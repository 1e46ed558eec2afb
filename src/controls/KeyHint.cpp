/*
 * Builds button hints with a key suffix: KeyHint removes any old parenthesised suffix, then
 * appends the Enter/Escape text or the shortcut with its modifiers, naming the key through
 * KeyHintName.
 */
#include "KeyHint.h"

#include <cstdio>

std::string KeyHintName(TVirtualKey key) {
    aStrd name = KeyName(key);
    char hex[4];
    if (name.Empty()) {
        // "$1F" without its first two characters, the way a named key loses its "vk".
        std::snprintf(hex, sizeof hex, "$%02X", key);
        name = aStrd(hex);
    }
    return std::string(name.View().substr(2, 20));
}

std::string KeyHint(std::string_view hint, bool isDefault, bool isCancel, TVirtualKey key,
                    TKeyModifiers mods) {
    std::string text(hint);
    // Only a trailing ")" counts as a suffix; everything from the last "(" on, and the blanks
    // before it, goes, so "Save (Ctrl+S)" becomes "Save" before the new suffix is added.
    if (!text.empty() && text.back() == ')') {
        const size_t open = text.rfind('(');
        if (open != std::string::npos) {
            text.resize(open);
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
        }
    }
    if (isDefault && isCancel)
        text += " (Enter,Escape)";
    else if (isDefault)
        text += " (Enter)";
    else if (isCancel)
        text += " (Escape)";
    else if (key != 0) {
        // Modifiers always come in Shift, Ctrl, Alt order, e.g. " (Ctrl+Alt+F5)"; key 0 means no
        // shortcut and adds no suffix.
        text += " (";
        if (mods & vkmShift) text += "Shift+";
        if (mods & vkmCtrl) text += "Ctrl+";
        if (mods & vkmAlt) text += "Alt+";
        text += KeyHintName(key);
        text += ')';
    }
    return text;
}
