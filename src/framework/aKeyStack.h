#pragma once

#include <cstdint>

#include "SettingsStore.h"
#include "tArray.h"

class aClNode;

// One level of open keys in a load or save of the settings tree.
struct aKeyItem {
    StoreKey Keys[2] = {0, 0}; // the level's key in hive 0 and in hive 1; 0 until opened
    aClNode* Node = nullptr;   // the tree node the level stands for; null for the bottom level
};

// The open keys of one load or save, from the bottom level (the two hives themselves) up to the key of
// the node being visited, and the walk that maps a subtree of the settings tree onto the store:
// - a node with clKey is a key named by its node name below its parent's key (the name may be a path
//   such as "Software\Brenvale\x", opened in one step);
// - a node with clStoreUser (clStoreClasses) is a value in hive 0 (1) named by its node name and holding
//   the node's Text(); a key node that also carries a store flag keeps its text as the key's unnamed
//   default value;
// - children of a node without clKey are never visited.
// A stack is a local object of one load or save; the bottom level is never removed and its keys are
// never closed. Destroying the stack closes every key it opened and makes what was written durable.
// User-interface thread only.
class aKeyStack {
public:
    tArray<aKeyItem> Levels{20};

    // A stack holding the bottom level, working on store (not owned; it must outlive the stack).
    explicit aKeyStack(SettingsStore& store = CurrentSettingsStore());
    // Closes every key it opened. After a save, flushes the store; a failure reaches the operator in
    // the standard error box (nothing saved is lost: the store keeps the changes for its next flush).
    ~aKeyStack();
    aKeyStack(const aKeyStack&) = delete;
    aKeyStack& operator=(const aKeyStack&) = delete;

    // A new top level for node, its keys not opened yet.
    void Push(aClNode* node);
    // A new level for node just above the bottom level.
    void InsertAboveBottom(aClNode* node);
    // Removes the top level and closes its keys; the bottom level stays.
    void Pop();
    // Opens (creating them when missing, also when loading) the keys of hive hive from the lowest level
    // not yet open up to the top. False at the first key that cannot be opened; the levels above it stay
    // unopened.
    bool OpenLevels(int32_t hive);
    // Writes node's Text() in hive hive: as the value named by node's name in the top level's key, or
    // as that key's default value when node is the top level's node. Nothing when the keys cannot be
    // opened; a failing write is left to the store's flush to report.
    void Write(aClNode* node, int32_t hive);
    // Reads node's value from hive hive (where Write puts it) and hands the text, up to its first NUL
    // whatever the stored kind, to the node's SetText (marked changed, nobody notified). A missing value
    // or key leaves the node alone.
    void Read(aClNode* node, int32_t hive);

    // Loads (save false) or saves the subtree of start: the levels of start's key and of the keys
    // above it up to the "RootKey" node are built first, then every stored node reached through key
    // nodes is visited, a key node before its children. A start node that is no key is visited in its
    // parent's key. Nothing happens for a null start.
    void Walk(aClNode* start, bool save);

    // The handlers bound to "KeyLoad" and "KeySave": a walk of the node passed, on the current store.
    static void LoadSubtree(void* user, aClNode* node);
    static void SaveSubtree(void* user, aClNode* node);

private:
    SettingsStore& Store;
    bool Wrote = false;
};

// The node "RootKey" of the "Application" branch below the top node of the settings tree; null when it
// has not been declared (the application object declares it).
aClNode* FindRootKeyNode();
// The command node "KeySave" (save true) or "KeyLoad" below "RootKey"; null when not declared.
aClNode* FindKeyCommandNode(bool save);
