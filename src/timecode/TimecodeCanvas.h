#pragma once

#include <cstdint>

#include "Metrics.h"

// A colour as the station's settings store it: 0x00BBGGRR (red in the lowest byte).
using TcColour = uint32_t;

// "No colour of its own": the box's background colour is used instead.
inline constexpr TcColour TcColourNone = 0x1fffffff;

// Where a TimecodePainter draws: a box of pixels with a background and a text colour. The window code
// implements it over a backing image; tests record into a grid of cells. Fill never reports a change
// by itself: the painter calls Changed once for each rectangle it has finished redrawing, so an
// implementation can ask for exactly those pixels to be shown again.
class TimecodeCanvas {
public:
    virtual ~TimecodeCanvas() = default;

    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual TcColour BoxColour() const = 0;
    virtual TcColour FontColour() const = 0;

    // Brackets a group of Fill calls (one public painter operation); drawing may be batched in between.
    virtual void Begin() {}
    virtual void End() {}
    // Fills the shape (clipped to the box) with the colour, which is never TcColourNone.
    virtual void Fill(const TcShape& shape, TcColour colour) = 0;
    // The pixels of r were redrawn and should be shown again.
    virtual void Changed(const TcRect& r) = 0;
};
