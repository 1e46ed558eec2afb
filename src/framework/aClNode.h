#pragma once

#include <memory>

#include "aClClosure.h"
#include "aClValue.h"
#include "aFlags.h"
#include "aHashString.h"

// One named node of the settings tree. It owns its value, its two closure lists and its children; the
// tree is reached from aClRoot and lives for the whole process (nodes are not destroyed while the
// program runs, except by tests). Components hold nodes through aClEntry handles.
// User-interface thread only.
//
// Children keep the order in which they were created. The first child's Previous points at the last
// child, so appending costs the same however many children there are.
class aClNode {
public:
    aHashString Name;                // never changes; the characters are the node's own copy
    aClNode* Parent = nullptr;       // null only for the top node (or a node not yet linked)
    aClNode* Next = nullptr;         // next sibling; null for the last child
    aClNode* Previous = nullptr;     // previous sibling; for the first child, the last child
    aClNode* FirstChild = nullptr;   // null when the node has no children
    aClClosureList ChangeList;       // heard at once by Notify
    aClClosureList UpdateList;       // heard in the commit pass
    std::unique_ptr<aClValue> Value; // may be null (groups, some commands)
    aFlags Flags;

    // A node called name (copied), not linked to any parent.
    explicit aClNode(aStrd name);
    // Destroys the children (the last one first), unlinks the node from its parent, then destroys the
    // value, empties both closure lists and frees the name.
    ~aClNode();
    aClNode(const aClNode&) = delete;
    aClNode& operator=(const aClNode&) = delete;

    aClNode* LastChild() const { return FirstChild ? FirstChild->Previous : nullptr; }

    // The child called name (same hash, length and bytes; case counts), or null.
    aClNode* Find(const aHashString& name) const;
    // The child called name; when there is none, a new child without value or flags is appended and
    // marked changed.
    aClNode* FindOrCreate(aStrd name);
    // Replaces the value and the whole flag set. A new value first takes over the current value of the
    // old one, so a value loaded before a declaration survives it; the old value is destroyed (also when
    // value is null).
    void Install(std::unique_ptr<aClValue> value, aFlags flags);

    // The value's text, or the empty text when there is no value.
    aStrd Text() const;

    // Sets clChanged; for an active node, also clChildChanged on the ancestors up to the first one that
    // already has it.
    void MarkChanged();
    // Reports a change: the "Script" node hears it when the tree is unlocked, then this node's change
    // list and, for an active node, the change list of each ancestor up to the top node, each with this
    // node. The outermost report on an active node then runs the commit pass from the top node; reports
    // made by closures while it runs (the lock is then raised) reach no "Script" node and start no pass
    // of their own: the outer pass covers them.
    void Notify();
    // The commit pass over this node and its subtree, with the state inherited from the parent (off at
    // the top; clForceState turns it on for a subtree). Only active nodes are visited. A node's update
    // list runs when the node changed or its state differs from the one recorded at the last pass; its
    // children are visited when one of them has changes below or the state flipped. Afterwards
    // clChanged, clToggled and clChildChanged are clear on every visited node.
    void Commit(bool state);

private:
    void Append(aClNode* child);
    void Unlink();

    std::unique_ptr<char[]> NameStorage;
};
