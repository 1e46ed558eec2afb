#pragma once

#include <cstdint>
#include <initializer_list>

// The bits that the settings tree gives a meaning to (see aClNode.h for how they are used).
constexpr int clActive = 0;       // takes part in propagation and in the commit pass
constexpr int clChanged = 1;      // the value changed since the last commit pass
constexpr int clToggled = 2;      // the inherited state flipped in the running commit pass
constexpr int clChildChanged = 3; // some descendant has clChanged since the last commit pass
constexpr int clForceState = 4;   // the inherited state is forced on for this node and its subtree
constexpr int clState = 5;        // the inherited state recorded at the last commit pass
constexpr int clStoreUser = 6;    // stored in the per-user registry hive
constexpr int clStoreClasses = 7; // stored in the second registry hive
constexpr int clKey = 8;          // a registry key: its name is a subkey path below its parent key

// A set of 32 bit flags. Bit numbers are taken modulo 32. A plain value: copy it freely.
//   aFlags{clStoreUser, clActive} is the set holding those two bits; aFlags{} is empty.
struct aFlags {
    uint32_t Bits = 0;

    constexpr aFlags() = default;
    // The set holding the given bit numbers.
    constexpr aFlags(std::initializer_list<int> bits) {
        for (int n : bits)
            Set(n);
    }

    constexpr void Set(int n) { Bits |= Mask(n); }
    constexpr void Clear(int n) { Bits &= ~Mask(n); }
    constexpr bool Test(int n) const { return (Bits & Mask(n)) != 0; }

    friend constexpr bool operator==(aFlags a, aFlags b) { return a.Bits == b.Bits; }

private:
    static constexpr uint32_t Mask(int n) { return 1u << (static_cast<unsigned>(n) & 31u); }
};
