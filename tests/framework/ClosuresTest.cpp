/*
 * Tests closure lists and the pool their closures come from. AddFront, AddFrontFinal, AddBack,
 * Remove, Clear and Invoke are free functions over a linked list of callback and user-pointer
 * pairs. Each probe is a user object whose shared callback RunProbe logs the probe's name and then
 * may change the very list being walked. The tests check run order, final closures ending a walk,
 * how Remove matches, and which closures still run after such changes. The pool test checks block
 * allocation and return.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "aClClosure.h"

namespace {

// What a probe does when its closure runs.
enum class Action { None, RemoveSelf, RemoveNext, RemoveNextThenAdd, ClearList, InvokeAgainOnce };

struct Harness;

// Owner lets the shared callback reach the harness. Calls lets InvokeAgainOnce start a nested walk
// only on its first run.
struct Probe {
    char Name;
    Action Do;
    Harness* Owner;
    int Calls = 0;
};

// Probes are held by unique_ptr, so the addresses used as closure users stay valid as the vector
// grows.
struct Harness {
    aClClosureList List;
    std::string Log;
    std::vector<std::unique_ptr<Probe>> Probes;

    Probe* Make(char name, Action action) {
        Probes.push_back(std::make_unique<Probe>(Probe{name, action, this}));
        return Probes.back().get();
    }
    // Returns the probe made right after the given one. With AddBack this is its successor in the
    // list. It returns nullptr for the last probe or an unknown one.
    Probe* After(const Probe* probe) {
        for (size_t i = 0; i + 1 < Probes.size(); ++i)
            if (Probes[i].get() == probe) return Probes[i + 1].get();
        return nullptr;
    }
    // The names of the closures in the list, in order.
    std::string Names() const {
        std::string names;
        // Every closure's User must be a Probe for this cast to hold.
        for (const aClClosure* c = List.First; c; c = c->Next)
            names += static_cast<const Probe*>(c->User)->Name;
        return names;
    }
};

void RunProbe(void* user, aClNode*) {
    auto* probe = static_cast<Probe*>(user);
    Harness& h = *probe->Owner;
    // The name is logged before the action, so a closure that removes itself or clears the list
    // still shows in the log.
    h.Log += probe->Name;
    ++probe->Calls;
    switch (probe->Do) {
    case Action::None:
        break;
    case Action::RemoveSelf:
        Remove(h.List, RunProbe, probe);
        break;
    case Action::RemoveNext:
        Remove(h.List, RunProbe, h.After(probe));
        break;
    case Action::RemoveNextThenAdd:
        // The pool hands the released closure straight back for the new one.
        Remove(h.List, RunProbe, h.After(probe));
        // The new probe D is added at the back, so the walk reaches it after C in its new place.
        AddBack(h.List, RunProbe, h.Make('D', Action::None));
        break;
    case Action::ClearList:
        Clear(h.List);
        break;
    case Action::InvokeAgainOnce:
        if (probe->Calls == 1) Invoke(h.List, nullptr);
        break;
    }
}

enum class Add { Front, FrontFinal, Back, BackFinal };

struct OrderCase {
    const char* Label;
    std::vector<Add> Adds; // the closures get the names A, B, C... in the order they are added
    const char* Expected;
};

// A final closure ends the walk once it has run. {Back, FrontFinal, Back} puts B in front, so A
// and C behind it never run. With BackFinal, A and B run and C does not.
TEST(ClosureList, InvokeOrderFollowsHowClosuresWereAdded) {
    const OrderCase cases[] = {
        {"empty list", {}, ""},
        {"two AddBack run in the order added", {Add::Back, Add::Back}, "AB"},
        {"AddFront runs before earlier closures", {Add::Back, Add::Front}, "BA"},
        {"two AddFrontFinal: only the newest runs", {Add::FrontFinal, Add::FrontFinal}, "B"},
        {"final closure hides the ones behind it", {Add::Back, Add::FrontFinal, Add::Back}, "B"},
        {"final flag given to AddBack", {Add::Back, Add::BackFinal, Add::Back}, "AB"},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.Label);
        Harness h;
        char name = 'A';
        for (Add add : c.Adds) {
            Probe* p = h.Make(name++, Action::None);
            switch (add) {
            case Add::Front:
                AddFront(h.List, RunProbe, p);
                break;
            case Add::FrontFinal:
                AddFrontFinal(h.List, RunProbe, p);
                break;
            case Add::Back:
                AddBack(h.List, RunProbe, p);
                break;
            case Add::BackFinal:
                AddBack(h.List, RunProbe, p, aFlags{clFinal});
                break;
            }
        }
        Invoke(h.List, nullptr);
        EXPECT_EQ(h.Log, c.Expected);
    }
}

struct ChangeCase {
    const char* Label;
    std::vector<Action> Actions; // closures A, B, C... added with AddBack
    bool FirstIsFinal;
    const char* ExpectedLog;
    const char* ExpectedLeft;
};

// In the nested case, A's first run starts an inner walk: A again, B removing itself, then C. The
// outer walk then skips the removed B and runs C, giving "AABCC". In the reuse case, B's released
// closure becomes D at the back, so the walk goes A, C, D and never calls it as B.
TEST(ClosureList, ClosuresChangingTheirListWhileItRuns) {
    const ChangeCase cases[] = {
        {"three closures removing themselves all run once, in order",
         {Action::RemoveSelf, Action::RemoveSelf, Action::RemoveSelf},
         false,
         "ABC",
         ""},
        {"a removed successor is not called",
         {Action::RemoveNext, Action::None, Action::None},
         false,
         "AC",
         "AC"},
        {"a released closure handed out again is not called in its old place",
         {Action::RemoveNextThenAdd, Action::None, Action::None},
         false,
         "ACD",
         "ACD"},
        {"clearing the list ends the walk", {Action::None, Action::ClearList, Action::None}, false, "AB", ""},
        {"a final closure that removes itself still ends the walk",
         {Action::RemoveSelf, Action::None},
         true,
         "A",
         "B"},
        {"an inner walk removing the outer walk's next closure",
         {Action::InvokeAgainOnce, Action::RemoveSelf, Action::None},
         false,
         "AABCC",
         "AC"},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.Label);
        Harness h;
        char name = 'A';
        for (Action action : c.Actions)
            AddBack(h.List, RunProbe, h.Make(name++, action));
        // AddBack adds plain closures, so the final flag is set on the first one afterwards.
        if (c.FirstIsFinal) h.List.First->Flags.Set(clFinal);
        Invoke(h.List, nullptr);
        EXPECT_EQ(h.Log, c.ExpectedLog);
        EXPECT_EQ(h.Names(), c.ExpectedLeft);
    }
}

void CallbackX(void*, aClNode*) {}
void CallbackY(void*, aClNode*) {}

// A null callback matches every closure of that user, so u1 removes A, C and D. D holds no
// callback, so it matches CallbackY for u1 and is removed with C, leaving ABE. CallbackX with u2
// removes only E, and u3 matches nothing.
TEST(ClosureList, RemoveMatchesUserAndCallback) {
    int u1 = 0, u2 = 0, u3 = 0;
    struct Entry {
        char Name;
        aClCallback Callback;
        void* User;
    };
    // D holds no callback: it matches any callback given for its user, and Invoke skips it.
    const Entry entries[] = {
        {'A', CallbackX, &u1}, {'B', CallbackY, &u2}, {'C', CallbackY, &u1},
        {'D', nullptr, &u1},   {'E', CallbackX, &u2},
    };
    struct Case {
        aClCallback Callback;
        void* User;
        const char* Left;
    };
    const Case cases[] = {
        {nullptr, &u1, "BE"},
        {CallbackX, &u2, "ABCD"},
        {CallbackY, &u1, "ABE"},
        {CallbackX, &u3, "ABCDE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Left);
        aClClosureList list;
        for (const Entry& e : entries)
            AddBack(list, e.Callback, e.User);
        Invoke(list, nullptr);
        Remove(list, c.Callback, c.User);
        std::string left;
        for (const aClClosure* closure = list.First; closure; closure = closure->Next)
            for (const Entry& e : entries)
                if (e.Callback == closure->Callback && e.User == closure->User) left += e.Name;
        EXPECT_EQ(left, c.Left);
    }
}

// Taking all free closures allocates nothing. One more allocates a block of 40 and leaves 39 free.
// A list's destructor returns its closures. Clear returns the free + 1 closures the list held, and
// with the 39 already free that gives free + 40. The allocated count never drops.
TEST(ClosurePool, AllocatesBlocksOfFortyAndNeverFreesThem) {
    aClClosureList list;
    const int32_t allocated = aClClosurePool::AllocatedCount();
    const int32_t free = aClClosurePool::FreeCount();
    EXPECT_EQ(allocated % aClClosurePool::BlockSize, 0);

    for (int32_t i = 0; i < free; ++i)
        AddBack(list, CallbackX, nullptr);
    EXPECT_EQ(aClClosurePool::FreeCount(), 0);
    EXPECT_EQ(aClClosurePool::AllocatedCount(), allocated);

    AddBack(list, CallbackX, nullptr);
    EXPECT_EQ(aClClosurePool::AllocatedCount(), allocated + 40);
    EXPECT_EQ(aClClosurePool::FreeCount(), 39);

    {
        // A list hands its closures back when it goes away.
        aClClosureList scoped;
        AddFront(scoped, CallbackY, nullptr);
        AddFront(scoped, CallbackY, nullptr);
        EXPECT_EQ(aClClosurePool::FreeCount(), 37);
    }
    EXPECT_EQ(aClClosurePool::FreeCount(), 39);

    Clear(list);
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(aClClosurePool::FreeCount(), free + 40);
    EXPECT_EQ(aClClosurePool::AllocatedCount(), allocated + 40);
}

} // namespace
