#pragma once

#include "aStringMaker.h"

// A text maker that owns its buffer: allocated with the initial capacity, freed when destroyed.
// The program mostly uses a capacity of 80 with a growth step of 80.
class aString : public aStringMaker {
public:
    explicit aString(int32_t capacity = 80, int32_t step = 80);
    aString(aStrd text, int32_t capacity = 80, int32_t step = 80) : aString(capacity, step) { Add(text); }
    aString(const aString& other) : aString(other.Capacity, other.Step) { Add(other.Strd()); }
    aString& operator=(const aString& other) {
        if (this != &other) Assign(other.Strd());
        return *this;
    }
    aString& operator=(aStrd text) {
        Assign(text);
        return *this;
    }
};

// An owned text that starts without a buffer and grows in steps of N characters.
template <int32_t N> class tString : public aString {
public:
    tString() : aString(0, N) {}
    explicit tString(aStrd text) : aString(0, N) { Add(text); }
    tString(const tString& other) : aString(0, N) { Add(other.Strd()); }
    tString& operator=(const tString& other) {
        if (this != &other) Assign(other.Strd());
        return *this;
    }
    tString& operator=(aStrd text) {
        Assign(text);
        return *this;
    }
};
