#pragma once

#include "aStringMaker.h"

// A text maker of fixed capacity placed in the temporary ring (growth step 0): characters beyond the
// capacity are dropped. Its text lives as long as any ring temporary; it frees nothing.
class aTempString : public aStringMaker {
public:
    explicit aTempString(int32_t capacity);
};
