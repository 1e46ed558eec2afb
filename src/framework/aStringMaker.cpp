/*
 * Implements the growth rule the makers share. Room either confirms the space, cuts the request
 * for a step-0 maker, or allocates the next multiple of the step plus one byte for the NUL. It
 * then copies the text into that block and adopts it, so the maker owns its buffer from then on.
 * Add builds on Room, and the aString and aTempString constructors only set the starting buffer
 * and step.
 */
#include "aStringMaker.h"

#include "TempRing.h"
#include "aString.h"
#include "aTempString.h"

aStringMaker::aStringMaker(char* buffer, int32_t capacity, int32_t step) {
    Items = buffer;
    // A null buffer gives capacity 0, so the first Add grows the maker, or drops everything at
    // step 0.
    Capacity = buffer ? capacity : 0;
    Step = step;
}

aStringMaker::~aStringMaker() {
    if (Owned) delete[] Items;
}

void aStringMaker::Adopt(char* block, int32_t capacity) {
    if (Owned) delete[] Items;
    Items = block;
    Capacity = capacity;
    Owned = true;
}

int32_t aStringMaker::Room(int32_t n) {
    if (n <= 0) return 0;
    if (Count + n <= Capacity) return n;
    if (Step == 0) return Capacity - Count;
    const int32_t step = Step < 0 ? -Step : Step;
    const int32_t need = Count + n - Capacity;
    // Capacity 80, step 80, count 75 and 10 more characters: need 5 rounds up to one step, which
    // gives capacity 160.
    const int32_t capacity = Capacity + (need + step - 1) / step * step;
    char* block = new char[static_cast<size_t>(capacity) + 1];
    if (Count) std::memcpy(block, Items, static_cast<size_t>(Count));
    Adopt(block, capacity);
    return n;
}

aStringMaker& aStringMaker::Add(char c) {
    if (Room(1) == 1) Items[Count++] = c;
    return *this;
}

aStringMaker& aStringMaker::Add(aStrd text) {
    if (text.Len <= 0 || !text.Ptr) return *this;
    // The text may lie inside this maker's own buffer, which growing would free.
    if (text.Ptr >= Items && text.Ptr < Items + Capacity && Count + text.Len > Capacity && Step != 0) {
        const std::string copy(text.View());
        return Add(aStrd(copy));
    }
    const int32_t n = Room(text.Len);
    if (n > 0) {
        std::memmove(Items + Count, text.Ptr, static_cast<size_t>(n));
        Count += n;
    }
    return *this;
}

const char* aStringMaker::CStr() {
    if (Count == 0) return nullptr;
    Items[Count] = 0;
    return Items;
}

aString::aString(int32_t capacity, int32_t step) {
    Step = step;
    if (capacity > 0) Adopt(new char[static_cast<size_t>(capacity) + 1], capacity);
}

aTempString::aTempString(int32_t capacity) {
    if (capacity < 0) capacity = 0;
    if (capacity > TempRingSize - 1) capacity = TempRingSize - 1;
    Items = TempAlloc(capacity);
    Capacity = capacity;
    Step = 0;
}
