#pragma once

#include <string>
#include <string_view>

#include "VirtualKeys.h"

// The hint of a button with the keys that press it appended: " (Enter)" for a default button,
// " (Escape)" for a cancel button, " (Enter,Escape)" for both, otherwise " (Ctrl+F5)" and the like for
// its own shortcut key. A suffix in parentheses at the end of hint (with the blanks before it) is
// always removed first, so rebuilding after any change of the keys gives the same text whatever the
// order of the changes. A code without a name in the key table appears as two hexadecimal digits.
std::string KeyHint(std::string_view hint, bool isDefault, bool isCancel, TVirtualKey key,
                    TKeyModifiers mods);

// The text of a key in a hint: its name without "vk" ("Enter", "F5"), at most 20 characters.
std::string KeyHintName(TVirtualKey key);
