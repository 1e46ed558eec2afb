/*
 * For example, the name "A" (byte 65) hashes to 65 * 257 = 16705.
 */
#include "aHashString.h"

uint32_t HashOf(aStrd text) {
    uint32_t h = 0;
    for (int32_t i = 0; i < text.Len; ++i)
        h = (h + static_cast<unsigned char>(text.Ptr[i])) * 257u;
    return h;
}
