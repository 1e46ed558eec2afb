/*
 * Tree node mechanics: children form a forward list whose head's Previous marks the tail.
 * FindOrCreate and Install build nodes up. MarkChanged records changes upward, Notify delivers
 * them at once, and Commit carries them back down the active subtree.
 */
#include "aClNode.h"

#include <cstring>

#include "aClRoot.h"

aClNode::aClNode(aStrd name) {
    // An empty name leaves NameStorage null; Name then has length 0 and compares without its bytes
    // being read.
    if (name.Len > 0) {
        NameStorage = std::make_unique<char[]>(static_cast<size_t>(name.Len));
        std::memcpy(NameStorage.get(), name.Ptr, static_cast<size_t>(name.Len));
    }
    Name = aHashString(aStrd(NameStorage.get(), name.Len > 0 ? name.Len : 0));
}

aClNode::~aClNode() {
    // Each pass deletes the last child, whose destructor unlinks it and moves the head's Previous
    // to the new last child, until FirstChild is null.
    while (FirstChild)
        delete FirstChild->Previous;
    Unlink();
    Value.reset();
    Clear(ChangeList);
    Clear(UpdateList);
    Name = aHashString();
    NameStorage.reset();
}

void aClNode::Append(aClNode* child) {
    child->Parent = this;
    child->Next = nullptr;
    if (!FirstChild) {
        FirstChild = child;
        // A lone child is its own Previous, so it is both first and last.
        child->Previous = child;
    } else {
        aClNode* last = FirstChild->Previous;
        last->Next = child;
        child->Previous = last;
        FirstChild->Previous = child;
    }
}

void aClNode::Unlink() {
    if (!Parent) return;
    if (Parent->FirstChild == this)
        Parent->FirstChild = Next;
    else
        Previous->Next = Next;
    // When the first child leaves and others follow, Next inherits Previous, the last child. When
    // the last child leaves, the head's Previous steps back to Previous.
    if (Next)
        Next->Previous = Previous;
    else if (Parent->FirstChild)
        Parent->FirstChild->Previous = Previous;
    Parent = Next = Previous = nullptr;
}

aClNode* aClNode::Find(const aHashString& name) const {
    for (aClNode* child = FirstChild; child; child = child->Next)
        if (child->Name == name) return child;
    return nullptr;
}

aClNode* aClNode::FindOrCreate(aStrd name) {
    if (aClNode* child = Find(aHashString(name))) return child;
    auto* child = new aClNode(name);
    Append(child);
    // The new child has no flags yet, so clActive is clear and no ancestor gets clChildChanged
    // from this mark.
    child->MarkChanged();
    return child;
}

void aClNode::Install(std::unique_ptr<aClValue> value, aFlags flags) {
    if (Value && value) value->Assign(*Value);
    Value = std::move(value);
    Flags = flags;
}

aStrd aClNode::Text() const {
    return Value ? Value->Text() : aStrd();
}

void aClNode::MarkChanged() {
    Flags.Set(clChanged);
    if (!Flags.Test(clActive)) return;
    for (aClNode* node = Parent; node && !node->Flags.Test(clChildChanged); node = node->Parent)
        node->Flags.Set(clChildChanged);
}

void aClNode::Notify() {
    aClRoot& root = aClRoot::Get();
    // Lock is tested before it is raised, so only an outermost report on a started tree reaches
    // Script.
    if (root.Lock == 0) Invoke(root.Script.Node->ChangeList, this);
    ++root.Lock;
    Invoke(ChangeList, this);
    if (Flags.Test(clActive))
        for (aClNode* node = Parent; node; node = node->Parent)
            Invoke(node->ChangeList, this);
    --root.Lock;
    // Changes made by the closures above ran with the lock raised: this pass is the one that covers them.
    if (root.Lock == 0 && Flags.Test(clActive)) root.Top.Node->Commit(false);
}

void aClNode::Commit(bool state) {
    if (!Flags.Test(clActive)) return;
    if (Flags.Test(clForceState)) state = true;
    // For example, when a parent newly gains clForceState, state arrives true against a clear
    // clState. The node's update list runs and all its children are visited even without changes.
    if (state != Flags.Test(clState))
        Flags.Set(clToggled);
    else
        Flags.Clear(clToggled);
    if (state)
        Flags.Set(clState);
    else
        Flags.Clear(clState);
    const bool toggled = Flags.Test(clToggled);
    if (Flags.Test(clChanged) || toggled) Invoke(UpdateList, this);
    if (Flags.Test(clChildChanged) || toggled)
        for (aClNode* child = FirstChild; child; child = child->Next)
            child->Commit(state);
    // Cleared only after the update list and the children ran, so update closures still see
    // clChanged and clToggled on this node.
    Flags.Clear(clChanged);
    Flags.Clear(clToggled);
    Flags.Clear(clChildChanged);
}
