/*
 * Carves regions downward from one block made on first use; Free starts at 0, so the first request
 * wraps to the top.
 */
#include "TempRing.h"

namespace {
char* Block = nullptr;
int32_t Free = 0;
} // namespace

char* TempAlloc(int32_t n) {
    if (!Block) Block = new char[TempRingSize];
    if (n < 0) n = 0;
    if (n > TempRingSize - 1) n = TempRingSize - 1;
    if (n + 1 > Free) Free = TempRingSize;
    Free -= 1;
    Block[Free] = 0;
    Free -= n;
    return Block + Free;
}

int32_t TempRingFree() {
    return Free;
}
