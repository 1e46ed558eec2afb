/*
 * Maps settings subtrees onto the settings store. The finders locate the command nodes below
 * RootKey. A local aKeyStack holds one level per key node on the path being walked and opens a
 * level's keys only when a value there is read or written. Walk goes depth-first, pushing a level
 * on entering a key node and popping it on leaving.
 */
#include "aKeyStack.h"

#include <string>

#include "Message.h"
#include "TempRing.h"
#include "aClEntry.h"
#include "aClNode.h"
#include "aClRoot.h"

aClNode* FindRootKeyNode() {
    aClNode* application = aClRoot::Get().Top.Node->Find(aHashString("Application"));
    return application ? application->Find(aHashString("RootKey")) : nullptr;
}

aClNode* FindKeyCommandNode(bool save) {
    aClNode* rootKey = FindRootKeyNode();
    return rootKey ? rootKey->Find(aHashString(save ? "KeySave" : "KeyLoad")) : nullptr;
}

aKeyStack::aKeyStack(SettingsStore& store) : Store(store) {
    aKeyItem bottom;
    bottom.Keys[0] = Store.Hive(0);
    bottom.Keys[1] = Store.Hive(1);
    Levels.Append(bottom);
}

aKeyStack::~aKeyStack() {
    // Walk returns with the levels of start's enclosing keys still stacked; they are popped here
    // before the flush.
    while (Levels.Count > 1)
        Pop();
    // Keys created by a load are made durable too, but only a failed save concerns the operator.
    const StoreStatus status = Store.Flush();
    if (!status.Ok && Wrote) {
        const std::string text = "The settings could not be saved.\n" + status.Reason;
        ShowErrorBox(aStrd(text));
    }
}

void aKeyStack::Push(aClNode* node) {
    aKeyItem level;
    level.Node = node;
    Levels.Append(level);
}

void aKeyStack::InsertAboveBottom(aClNode* node) {
    const int32_t p = Levels.Insert(1, 1);
    Levels[p].Node = node;
}

void aKeyStack::Pop() {
    if (Levels.Count <= 1) return;
    aKeyItem& top = Levels[Levels.Count - 1];
    for (StoreKey key : top.Keys)
        if (key) Store.CloseKey(key);
    Levels.Delete(Levels.Count - 1);
}

bool aKeyStack::OpenLevels(int32_t hive) {
    // Levels open from the bottom up, so an open top key means every level below it is open too.
    if (Levels[Levels.Count - 1].Keys[hive]) return true;
    for (int32_t i = 1; i < Levels.Count; ++i) {
        aKeyItem& level = Levels[i];
        if (level.Keys[hive]) continue;
        // A key that cannot be created stops the loop, and a later call retries from that level.
        level.Keys[hive] = Store.CreateKey(Levels[i - 1].Keys[hive], level.Node->Name.View());
        if (!level.Keys[hive]) return false;
    }
    return true;
}

void aKeyStack::Write(aClNode* node, int32_t hive) {
    if (!OpenLevels(hive)) return;
    const aKeyItem& top = Levels[Levels.Count - 1];
    // The empty name addresses the key's unnamed default value.
    const std::string_view name = node == top.Node ? std::string_view() : node->Name.View();
    Store.SetText(top.Keys[hive], name, node->Text().View());
    Wrote = true;
}

void aKeyStack::Read(aClNode* node, int32_t hive) {
    if (!OpenLevels(hive)) return;
    const aKeyItem& top = Levels[Levels.Count - 1];
    const std::string_view name = node == top.Node ? std::string_view() : node->Name.View();
    int32_t size = 0;
    if (!Store.QueryValueSize(top.Keys[hive], name, &size) || size < 0) return;
    // Short values are read through the ring; a longer one gets a buffer of its own rather than being
    // cut, so that saving it back loses nothing.
    std::string large;
    char* buffer;
    if (size < TempRingSize - 1) {
        buffer = TempAlloc(size);
    } else {
        large.assign(static_cast<size_t>(size) + 1, '\0');
        buffer = large.data();
    }
    const int32_t n = Store.ReadValue(top.Keys[hive], name, buffer, size);
    // On a failed read the node is left untouched; n is the count of bytes read, where the
    // terminator goes.
    if (n < 0) return;
    buffer[n] = '\0';
    aClEntry(node).SetText(aStrd(buffer));
}

void aKeyStack::Walk(aClNode* start, bool save) {
    if (!start) return;
    aClNode* const rootKey = FindRootKeyNode();
    // A value saved or loaded on its own belongs in its parent's key, where the walk of the whole tree
    // puts it, not at the top of the hive.
    aClNode* up = start->Flags.Test(clKey) ? start : start->Parent;
    // Example: start is value P in key Inner, inside key Outer, below RootKey. Inner is inserted,
    // then Outer above the bottom, leaving bottom, Outer, Inner.
    for (; up && up != rootKey && up->Flags.Test(clKey); up = up->Parent)
        InsertAboveBottom(up);

    aClNode* node = start;
    for (;;) {
        for (int32_t hive : {0, 1}) {
            if (!node->Flags.Test(hive == 0 ? clStoreUser : clStoreClasses)) continue;
            if (save)
                Write(node, hive);
            else
                Read(node, hive);
        }
        // Only key nodes are descended into; a first child that is itself a key gets its own level
        // before it is visited.
        if (node->Flags.Test(clKey)) {
            if (aClNode* child = node->FirstChild) {
                if (child->Flags.Test(clKey)) Push(child);
                node = child;
                continue;
            }
            // A childless key node's level is popped here, because no child will climb back out
            // through it.
            Pop();
        }
        // Climbing from a last child leaves the parent's subtree and pops its level; reaching
        // start ends the walk.
        while (node != start && !node->Next) {
            Pop();
            node = node->Parent;
        }
        if (node == start) return;
        node = node->Next;
        // A key sibling opens its own level, while a value sibling stays in its parent's level.
        if (node->Flags.Test(clKey)) Push(node);
    }
}

void aKeyStack::LoadSubtree(void*, aClNode* node) {
    // Each handler owns its stack, so its keys are closed and the store flushed as it returns.
    aKeyStack stack;
    stack.Walk(node, false);
}

void aKeyStack::SaveSubtree(void*, aClNode* node) {
    aKeyStack stack;
    stack.Walk(node, true);
}
