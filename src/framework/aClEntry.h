#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <span>

#include "aClArray.h"
#include "aClClosure.h"
#include "aClValue.h"
#include "aFlags.h"

class aClNode;

// A handle to a node of the settings tree; null until declared. Copying or destroying an entry never
// copies or destroys the node (the tree owns its nodes for the whole process), so components keep
// entries as plain members. Every operation on an entry that holds no node does nothing and reads as
// 0 or the empty text. User-interface thread only.
//
// Changing a value (SetText, SetInt, Reset, SetItems) only marks the node changed; nobody hears it
// until Changed() reports it. The *AndNotify forms do both.
class aClEntry {
public:
    aClNode* Node = nullptr;

    aClEntry() = default;
    explicit aClEntry(aClNode* node) : Node(node) {}

    // Finds the child of parent's node called name, or creates it; the node takes value (may be null) and
    // flags. An earlier value's current value carries over into the new one, which keeps its own default
    // and range. parent must hold a node; when it does not, the value is dropped and this entry is null.
    void Declare(const aClEntry& parent, aStrd name, std::unique_ptr<aClValue> value, aFlags flags);
    // Declare with a new empty aClString.
    void DeclareString(const aClEntry& parent, aStrd name, aFlags flags);
    // Declare with a new empty aClArray.
    void DeclareArray(const aClEntry& parent, aStrd name, aFlags flags);
    // Declare under the top node of the tree (creating the tree first when needed).
    void DeclareTop(aStrd name, std::unique_ptr<aClValue> value, aFlags flags);
    // Finds or creates the child of parent's node called name, leaving its value and flags as they are.
    void Attach(const aClEntry& parent, aStrd name);

    // The value's text; empty for a node without value. Valid as the value's texts are (aClValue.h).
    aStrd Text() const;
    void SetText(aStrd text);
    // Reports a change of the node to the "Script" node, the change lists and the commit pass.
    void Changed();
    void SetAndNotify(aStrd text);

    // The current integer of an aClInt value; 0 for any other value.
    int32_t Int() const;
    // An aClInt value takes v (clamped); any other value takes v as decimal text.
    void SetInt(int32_t v);
    void SetIntAndNotify(int32_t v);

    // The value back to its default.
    void Reset();
    void ResetAndNotify();

    // The i-th integer of an aClArray value; 0 when out of range or for any other value.
    int32_t Item(int32_t i) const;
    // For an aClArray value: aClArray::SetItems, then marks the node changed; otherwise nothing.
    void SetItems(std::span<const int32_t> items);
    template <std::convertible_to<int32_t>... T>
    requires(sizeof...(T) <= aClArray::MaxSetItems) void SetItems(T... items) {
        const std::array<int32_t, sizeof...(T)> list{static_cast<int32_t>(items)...};
        SetItems(std::span<const int32_t>(list));
    }

    // Puts a final closure at the front of the change list: the newest binding runs alone.
    void Bind(aClCallback callback, void* user);
    // Appends a closure to the update list: update listeners run in the order they subscribed.
    void Subscribe(aClCallback callback, void* user);
    // Removes every closure of user from the update list.
    void Unsubscribe(void* user);

    // Loads (saves) the node's subtree from (to) the settings store: runs the change list of the command
    // node "KeyLoad" ("KeySave") below "RootKey" with this node, directly (no lock, no "Script"
    // notification, no commit pass). Whoever bound a handler there does the work: the application object
    // binds the walk of aKeyStack.h. Nothing happens before the command nodes are declared.
    void Load();
    void Save();
};
