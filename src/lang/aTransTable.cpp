/*
 * Keeps the program's translatable messages in one lazily created aTransTable and answers their
 * texts by index. TransAddMessage and TransRegisterText put entries in, TransFind looks them up by
 * hashed key, TransSetTexts and TransClearTranslations change their texts, and TransText and
 * TransTemplateText read them back. Keep copies texts into buffers held in Owned, so the views it
 * returns stay valid until ResetForTesting deletes the table.
 */
#include "aTransTable.h"

#include <cstring>

namespace {
// Created by Get on first use and deleted only by ResetForTesting, which sets it back to null so
// the next Get starts an empty table.
aTransTable* Instance = nullptr;
} // namespace

aTransTable& aTransTable::Get() {
    if (!Instance) Instance = new aTransTable;
    return *Instance;
}

void aTransTable::ResetForTesting() {
    // Deleting the table also frees every buffer in Owned, so views returned by Keep dangle from
    // here on.
    delete Instance;
    Instance = nullptr;
}

aStrd aTransTable::Keep(aStrd text) {
    if (text.Len <= 0) return aStrd();
    // The buffer holds exactly Len bytes with no terminator. Moving the unique_ptr into Owned
    // keeps the heap address, so kept still points at live bytes when the vector grows.
    auto copy = std::make_unique<char[]>(static_cast<size_t>(text.Len));
    std::memcpy(copy.get(), text.Ptr, static_cast<size_t>(text.Len));
    const aStrd kept(copy.get(), text.Len);
    Owned.push_back(std::move(copy));
    return kept;
}

int32_t TransAddMessage(aStrd key, aStrd defaultText, aStrd translation) {
    if (key.Len <= 0) return 0;
    aTransTable& table = aTransTable::Get();
    bool added = false;
    const int32_t index = table.Add(aTransMessageEntry{aHashString(key), defaultText, translation}, &added);
    // Add reports through added whether the key was new; for a key already present only the
    // non-empty texts are replaced.
    if (!added && index > 0) TransSetTexts(index, defaultText, translation);
    return index;
}

int32_t TransFind(aStrd key) {
    return aTransTable::Get().Find(aHashString(key));
}

aStrd TransText(int32_t index) {
    aTransTable& table = aTransTable::Get();
    // An out-of-range index reads entry 0 instead of indexing outside the table.
    if (index < 1 || index >= table.Count) index = 0;
    const aTransMessageEntry& entry = table[index];
    if (!entry.Translation.Empty()) return entry.Translation;
    if (!entry.DefaultText.Empty()) return entry.DefaultText;
    return entry.Key;
}

void TransSetTexts(int32_t index, aStrd defaultText, aStrd translation) {
    aTransTable& table = aTransTable::Get();
    if (index < 1 || index >= table.Count) return;
    if (!defaultText.Empty()) table[index].DefaultText = defaultText;
    if (!translation.Empty()) table[index].Translation = translation;
}

void TransClearTranslations() {
    for (aTransMessageEntry& entry : aTransTable::Get())
        entry.Translation = aStrd();
}

int32_t TransRegisterText(aStrd text) {
    // For "#ok;OK" (Len 6) the scan stops at index 3, giving key "ok" (2 bytes) and default text
    // "OK" (6 - 3 - 1 = 2 bytes); for "#ok" it stops at Len and the default text is empty.
    if (text.Len <= 0 || text[0] != '#') return 0;
    int32_t semicolon = 1;
    while (semicolon < text.Len && text[semicolon] != ';')
        ++semicolon;
    if (semicolon == 1) return 0;
    const int32_t found = TransFind(aStrd(text.Ptr + 1, semicolon - 1));
    aTransTable& table = aTransTable::Get();
    // A key that already has a default text is answered before any copy is made, so registering
    // the same text again uses no more memory.
    if (found > 0 && !table[found].DefaultText.Empty()) return found;
    // The key and default text are cut from the table's own copy, not from the caller's buffer, so
    // they outlive it.
    const aStrd copy = table.Keep(text);
    const aStrd key(copy.Ptr + 1, semicolon - 1);
    const aStrd defaultText =
        semicolon < copy.Len ? aStrd(copy.Ptr + semicolon + 1, copy.Len - semicolon - 1) : aStrd();
    return TransAddMessage(key, defaultText, aStrd());
}

int32_t TransCount() {
    return aTransTable::Get().Count;
}

void TransTemplateText(aStringMaker& out, bool all) {
    const aTransTable& table = aTransTable::Get();
    // Starts at 1 so the reserved entry 0 is never written out.
    for (int32_t i = 1; i < table.Count; ++i) {
        const aTransMessageEntry& entry = table[i];
        if (!all && !entry.Translation.Empty()) continue;
        out.Add('#').Add(entry.Key).Add('\n');
        if (!entry.Translation.Empty()) out.Add(entry.Translation).Add('\n');
        out.Add(';').Add(entry.DefaultText).Add('\n').Add('\n');
    }
}
