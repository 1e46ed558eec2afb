#include "aClClosure.h"

namespace {

void DoNothing(void*, aClNode*) {}

struct Block {
    Block* Previous;
    aClClosure Items[aClClosurePool::BlockSize];
};

// Blocks stay chained so that they remain reachable for the whole process (leak checkers see them).
Block* LastBlock = nullptr;
aClClosure* FreeList = nullptr;
int32_t FreeClosures = 0;
int32_t AllocatedClosures = 0;

// One frame per running Invoke, innermost first. Next is the closure the walk calls after the running
// one; releasing that closure moves Next on, so the walk never reaches a closure back in the pool, even
// when the pool hands it out again at once.
struct InvokeFrame {
    aClClosure* Next;
    InvokeFrame* Outer;
};
InvokeFrame* Frames = nullptr;

class FrameScope {
public:
    explicit FrameScope(InvokeFrame& frame) : Frame(frame) { Frames = &frame; }
    ~FrameScope() { Frames = Frame.Outer; }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    InvokeFrame& Frame;
};

} // namespace

aClClosure* aClClosurePool::Take() {
    if (!FreeList) {
        Block* block = new Block;
        block->Previous = LastBlock;
        LastBlock = block;
        for (int32_t i = 0; i < BlockSize; ++i) {
            block->Items[i].Callback = DoNothing;
            block->Items[i].Next = i + 1 < BlockSize ? &block->Items[i + 1] : nullptr;
        }
        FreeList = block->Items;
        FreeClosures = BlockSize;
        AllocatedClosures += BlockSize;
    }
    aClClosure* closure = FreeList;
    FreeList = closure->Next;
    --FreeClosures;
    closure->Next = nullptr;
    return closure;
}

void aClClosurePool::Release(aClClosure* closure) {
    for (InvokeFrame* frame = Frames; frame; frame = frame->Outer)
        if (frame->Next == closure) frame->Next = closure->Next;
    closure->Callback = DoNothing;
    closure->User = nullptr;
    closure->Flags = {};
    closure->Next = FreeList;
    FreeList = closure;
    ++FreeClosures;
}

int32_t aClClosurePool::FreeCount() {
    return FreeClosures;
}

int32_t aClClosurePool::AllocatedCount() {
    return AllocatedClosures;
}

aClClosureList::~aClClosureList() {
    Clear(*this);
}

void AddFront(aClClosureList& list, aClCallback callback, void* user, aFlags flags) {
    aClClosure* closure = aClClosurePool::Take();
    closure->Callback = callback;
    closure->User = user;
    closure->Flags = flags;
    closure->Next = list.First;
    list.First = closure;
}

void AddFrontFinal(aClClosureList& list, aClCallback callback, void* user, aFlags flags) {
    AddFront(list, callback, user, flags);
    list.First->Flags.Set(clFinal);
}

void AddBack(aClClosureList& list, aClCallback callback, void* user, aFlags flags) {
    aClClosure* closure = aClClosurePool::Take();
    closure->Callback = callback;
    closure->User = user;
    closure->Flags = flags;
    aClClosure** link = &list.First;
    while (*link)
        link = &(*link)->Next;
    *link = closure;
}

void Remove(aClClosureList& list, aClCallback callback, void* user) {
    aClClosure** link = &list.First;
    while (aClClosure* closure = *link) {
        if (closure->User == user && (!callback || !closure->Callback || closure->Callback == callback)) {
            // Unlinked before the release so that a running walk learns the true successor.
            *link = closure->Next;
            aClClosurePool::Release(closure);
        } else {
            link = &closure->Next;
        }
    }
}

void Invoke(const aClClosureList& list, aClNode* node) {
    InvokeFrame frame{list.First, Frames};
    FrameScope scope(frame);
    while (aClClosure* closure = frame.Next) {
        frame.Next = closure->Next;
        // Read before the call: a final closure that releases itself still ends the walk.
        const bool final = closure->Flags.Test(clFinal);
        if (closure->Callback) closure->Callback(closure->User, node);
        if (final) break;
    }
}

void Clear(aClClosureList& list) {
    while (aClClosure* closure = list.First) {
        list.First = closure->Next;
        aClClosurePool::Release(closure);
    }
}
