#pragma once

#include <cstdint>

// The shared ring of short-lived texts: one 10000-byte block for the whole program, served from the
// top downwards. A region stays valid until later requests have used about 10000 more bytes, so a
// temporary lives for the operation that asked for it; callers copy what they keep.
// User-interface thread only.
constexpr int32_t TempRingSize = 10000;

// A region of n bytes (n clamped to 0..9999) followed by a NUL. When n + 1 bytes no longer fit below
// the free top, the ring wraps and older temporaries are overwritten.
char* TempAlloc(int32_t n);

// The free top of the ring (0 before the first request); for tests.
int32_t TempRingFree();
