#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "aHashString.h"
#include "aStringMaker.h"
#include "tHashTable.h"

// One translatable message: a key, the text the program shows without a translation, and the
// translation of the current language.
struct aTransMessageEntry {
    aHashString Key;   // unique in the table; Key.Link is the next entry of the same hash chain (0 ends it)
    aStrd DefaultText; // may be empty
    aStrd Translation; // empty when the current language has none
};

// The program's one translation table: message entries by key in 256 hash chains (bits 4..11 of the
// key's hash), entry 0 reserved for "no message". Indices are never reused and entries never removed,
// so an index stays valid for the life of the program. Created on first use by any Trans* operation.
//
// The table stores the texts it is given without copying them: whoever adds a message keeps its texts
// alive as long as it may be shown. Two kinds of text are the table's own and live until the program
// ends: keys first met in a language file, and window texts registered through TransRegisterText.
// Translations are views into the language files that aAppLang holds. User-interface thread only.
class aTransTable : public tHashTable<aTransMessageEntry> {
public:
    // The table, created on first use.
    static aTransTable& Get();
    // For tests only: forgets the table and every text it owns; every index and view handed out
    // before dangles.
    static void ResetForTesting();

    // A copy of text that the table keeps until the program ends.
    aStrd Keep(aStrd text);

private:
    std::vector<std::unique_ptr<char[]>> Owned;
};

// Adds a message and answers its index. An empty key adds nothing and gives 0. A key already in the table
// keeps its entry: its default text is replaced when defaultText is not empty, its translation when
// translation is not empty.
int32_t TransAddMessage(aStrd key, aStrd defaultText, aStrd translation);
// The index of the message called key (exact bytes, case counts); 0 for an empty key, -1 when absent.
int32_t TransFind(aStrd key);
// What the program shows for a message: its translation, else its default text, else its key. Any index
// outside 1..count-1 gives the empty text. Valid as the texts the table holds.
aStrd TransText(int32_t index);
// For 1 <= index < count: sets the default text and the translation, each only when the given one is
// not empty.
void TransSetTexts(int32_t index, aStrd defaultText, aStrd translation);
// Empties the translation of every message.
void TransClearTranslations();
// Registers a window text: "#key" or "#key;default text" takes part in translation and gives the index of
// its message (a text with a key that already has a default text gives that message unchanged); any
// other text (empty, not starting with "#", "#" alone, "#;...") gives 0 and stays as it is on screen.
// The text is copied; the key and the default text are views into the copy.
int32_t TransRegisterText(aStrd text);
// The number of entries, the reserved entry 0 included.
int32_t TransCount();

// The messages in the language file format, for a translator to fill in: for every message (all, or
// only those without a translation) a line "#" and the key, the translation lines when there is one, a
// comment line ";" and the default text, and an empty line; lines end in LF. Appended to out.
void TransTemplateText(aStringMaker& out, bool all);
