#pragma once

#include "aStrd.h"

// The 32-bit hash of a name: h := (h + b) * 257 for every byte b, modulo 2^32. The empty text gives 0.
uint32_t HashOf(aStrd text);

// A name with its hash, and the chain link used when the name keys a tHashTable entry (0 ends a chain).
// Owns nothing: the characters belong to whoever made it.
struct aHashString : aStrd {
    uint32_t Hash = 0;
    int32_t Link = 0;

    aHashString() = default;
    aHashString(aStrd name) : aStrd(name), Hash(HashOf(name)) {}
    aHashString(const char* name) : aHashString(aStrd(name)) {}

    // Same hash, same length, same bytes (case counts).
    friend bool operator==(const aHashString& a, const aHashString& b) {
        return a.Hash == b.Hash && a.Len == b.Len && (a.Len == 0 || std::memcmp(a.Ptr, b.Ptr, a.Len) == 0);
    }
};
