#pragma once

#include <cstdint>

#include "aFlags.h"

class aClNode;

// What a closure runs: the closure's user pointer and the node the list was invoked with (null for the
// root's start and stop lists).
using aClCallback = void (*)(void* user, aClNode* node);

// Closure flag bit: an invocation of the list stops after this closure.
constexpr int clFinal = 0;

// A callback bound to a pointer to user data. Closures come from the pool (aClClosurePool) and belong to
// the list that holds them; nobody else creates or frees one. A released closure holds a callback that
// does nothing and a null user. User-interface thread only.
struct aClClosure {
    aClCallback Callback = nullptr; // may be null: such a closure is skipped by Invoke
    void* User = nullptr;           // handed to the callback; owned by whoever added the closure
    aFlags Flags;                   // bit clFinal
    aClClosure* Next = nullptr;     // next closure of the same list (or of the pool's free list)
};

// A list of closures: a pointer to the first one, null when empty. The list owns its closures and
// hands them back to the pool when it is emptied or destroyed. Not copyable: a closure is in one list.
struct aClClosureList {
    aClClosure* First = nullptr;

    aClClosureList() = default;
    ~aClClosureList();
    aClClosureList(const aClClosureList&) = delete;
    aClClosureList& operator=(const aClClosureList&) = delete;

    bool Empty() const { return First == nullptr; }
};

// Takes a pooled closure, fills it and puts it first in the list.
void AddFront(aClClosureList& list, aClCallback callback, void* user, aFlags flags = {});
// As AddFront, then marks the closure final: it runs before all earlier ones and stops the list.
void AddFrontFinal(aClClosureList& list, aClCallback callback, void* user, aFlags flags = {});
// Takes a pooled closure, fills it and puts it last in the list.
void AddBack(aClClosureList& list, aClCallback callback, void* user, aFlags flags = {});
// Releases every closure of the list whose user equals user and whose callback equals callback; a null
// callback (given here or held by the closure) matches any callback. The others keep their order.
void Remove(aClClosureList& list, aClCallback callback, void* user);
// Calls each closure from the first as callback(user, node); stops after a closure that was final when it
// was called. Closures may add and remove closures of this list (themselves included) and invoke it
// again while it runs: the walk goes on with the closure that now follows the one that ran, every
// closure runs at most once per invocation, and a released closure is never called. Whether a closure
// added during the walk runs in it is not defined.
void Invoke(const aClClosureList& list, aClNode* node);
// Releases all closures of the list, first to last.
void Clear(aClClosureList& list);

// The pool the closures come from: blocks of BlockSize closures, allocated when the free list is empty
// and never returned to the heap. It lives as long as the process. User-interface thread only.
class aClClosurePool {
public:
    static constexpr int32_t BlockSize = 40;

    // Pops a closure from the free list (allocating a block when it is empty). The caller fills it.
    static aClClosure* Take();
    // Resets the closure (no-op callback, null user, no flags) and pushes it on the free list. Any
    // invocation whose next closure it was goes on with the closure that followed it.
    static void Release(aClClosure* closure);

    // Closures on the free list.
    static int32_t FreeCount();
    // Closures in all blocks allocated so far (a multiple of BlockSize).
    static int32_t AllocatedCount();
};
