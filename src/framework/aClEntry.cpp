/*
 * Wraps a pointer to a settings-tree node so callers can declare, read, write and bind without
 * checking it. When the entry has no node, each operation does nothing or answers 0 or the empty
 * text. Writes only mark the node changed. The AndNotify forms then call Notify, which runs the
 * node's bound handler.
 */
#include "aClEntry.h"

#include "TextFunctions.h"
#include "aClInt.h"
#include "aClNode.h"
#include "aClRoot.h"
#include "aClString.h"

void aClEntry::Declare(const aClEntry& parent, aStrd name, std::unique_ptr<aClValue> value, aFlags flags) {
    // parent may be this entry itself.
    aClNode* const parentNode = parent.Node;
    Node = parentNode ? parentNode->FindOrCreate(name) : nullptr;
    if (Node) Node->Install(std::move(value), flags);
}

void aClEntry::DeclareString(const aClEntry& parent, aStrd name, aFlags flags) {
    Declare(parent, name, std::make_unique<aClString>(), flags);
}

void aClEntry::DeclareArray(const aClEntry& parent, aStrd name, aFlags flags) {
    Declare(parent, name, std::make_unique<aClArray>(), flags);
}

void aClEntry::DeclareTop(aStrd name, std::unique_ptr<aClValue> value, aFlags flags) {
    Declare(aClRoot::Get().Top, name, std::move(value), flags);
}

void aClEntry::Attach(const aClEntry& parent, aStrd name) {
    Node = parent.Node ? parent.Node->FindOrCreate(name) : nullptr;
}

aStrd aClEntry::Text() const {
    return Node ? Node->Text() : aStrd();
}

void aClEntry::SetText(aStrd text) {
    if (!Node) return;
    // The node is marked changed even when it holds no value.
    if (Node->Value) Node->Value->SetText(text);
    Node->MarkChanged();
}

void aClEntry::Changed() {
    if (Node) Node->Notify();
}

void aClEntry::SetAndNotify(aStrd text) {
    SetText(text);
    Changed();
}

int32_t aClEntry::Int() const {
    const auto* number = Node ? dynamic_cast<const aClInt*>(Node->Value.get()) : nullptr;
    return number ? number->Value : 0;
}

void aClEntry::SetInt(int32_t v) {
    if (!Node) return;
    if (auto* number = dynamic_cast<aClInt*>(Node->Value.get())) {
        number->SetInt(v);
        Node->MarkChanged();
    } else {
        SetText(IntText(v));
    }
}

void aClEntry::SetIntAndNotify(int32_t v) {
    SetInt(v);
    Changed();
}

void aClEntry::Reset() {
    if (!Node) return;
    if (Node->Value) Node->Value->Reset();
    Node->MarkChanged();
}

void aClEntry::ResetAndNotify() {
    Reset();
    Changed();
}

int32_t aClEntry::Item(int32_t i) const {
    const auto* list = Node ? dynamic_cast<const aClArray*>(Node->Value.get()) : nullptr;
    return list && i >= 0 && i < list->Items.Count ? list->Items[i] : 0;
}

void aClEntry::SetItems(std::span<const int32_t> items) {
    auto* list = Node ? dynamic_cast<aClArray*>(Node->Value.get()) : nullptr;
    // A node without an array value is left unchanged and unmarked.
    if (!list) return;
    list->SetItems(items);
    Node->MarkChanged();
}

void aClEntry::Bind(aClCallback callback, void* user) {
    // Added first and final, so the newest handler runs alone and earlier ones do not run.
    if (Node) AddFrontFinal(Node->ChangeList, callback, user);
}

void aClEntry::Subscribe(aClCallback callback, void* user) {
    if (Node) AddBack(Node->UpdateList, callback, user);
}

void aClEntry::Unsubscribe(void* user) {
    // A null callback matches every closure of user, so all of its subscriptions are removed.
    if (Node) Remove(Node->UpdateList, nullptr, user);
}
