#pragma once

#include "aStrd.h"
#include "tArray.h"

// Builds a text in a buffer: Items is the buffer, Count the length, Capacity the room for characters
// (the buffer always has one byte more, for the NUL of CStr). It does not own a buffer it was given;
// when it has to grow (growth step not 0) it moves to a block of its own, which it then frees.
// With a growth step of 0, characters beyond the capacity are dropped.
class aStringMaker : public tArrayInfo<char> {
public:
    aStringMaker() = default;
    // buffer must hold capacity + 1 bytes.
    aStringMaker(char* buffer, int32_t capacity, int32_t step);
    ~aStringMaker();
    aStringMaker(const aStringMaker&) = delete;
    aStringMaker& operator=(const aStringMaker&) = delete;

    aStringMaker& Add(char c);
    aStringMaker& Add(aStrd text);
    aStringMaker& Add(const char* cstr) { return Add(aStrd(cstr)); }
    aStringMaker& Assign(aStrd text) {
        Clear();
        return Add(text);
    }
    void Clear() { Count = 0; }

    // The text made so far; valid until the maker changes.
    aStrd Strd() const { return aStrd(Items, Count); }
    // The text with a NUL after it (not counted in the length); null for an empty maker.
    const char* CStr();
    int32_t Length() const { return Count; }

protected:
    // Room for n more characters; false when a step-0 maker cannot take them all.
    int32_t Room(int32_t n);
    void Adopt(char* block, int32_t capacity);

    bool Owned = false;
};
