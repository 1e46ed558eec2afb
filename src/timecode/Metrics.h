#pragma once

#include <cstdint>

// A rectangle of pixels, right and bottom exclusive.
struct TcRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    friend bool operator==(const TcRect&, const TcRect&) = default;
};

// One filled piece of a digit, a separator dot or the bar: a rectangle, with elliptic corners of the
// given width and height (Corner 0: square corners).
struct TcShape {
    TcRect Rect;
    int32_t Corner = 0;
};

// The geometry of large seven-segment digits fitted to a box: digits in pairs, separators between the
// pairs, an optional progress bar under the digits. All values are pixels of the box. Made by Layout;
// a plain value with no widgets behind it.
//
// Digit positions count from 0 (tens of hours) to 7 (units of frames); position p belongs to pair p / 2.
class Metrics {
public:
    int32_t BoxWidth = 0; // the box this geometry was laid out for
    int32_t BoxHeight = 0;
    int32_t Pairs = 4;     // digit pairs shown, 1..4
    int32_t Thick = 1;     // segment thickness
    int32_t SegHeight = 1; // length of a vertical segment
    int32_t SegWidth = 1;  // length of a horizontal segment
    int32_t PairGap = 1;   // space between the two digits of a pair
    int32_t SepGap = 1;    // space on each side of a separator
    int32_t BarLeft = 0;   // left x of the digits and of the bar
    int32_t Top = 0;       // top y of the digits
    int32_t BarRight = 0;  // right x of the bar (exclusive)
    int32_t BarTop = 0;    // y just below the digits

    // The width that the digits need with pair gap a, thickness t, separator gap c and segment width l.
    int32_t TotalWidth(int32_t a, int32_t t, int32_t c, int32_t l) const;

    // Fits the geometry to a box of width x height showing pairs (clamped to 1..4) pairs, with room for
    // a bar under the digits when withBar. A box narrower than the smallest digits keeps all proportions
    // at 1 and centres them anyway (BarLeft may then be negative).
    void Layout(int32_t width, int32_t height, int32_t pairs, bool withBar);

    // The x of the boundary between the done and the remaining part of the bar for position of total;
    // a total of 0 means complete, position is clamped to 0..total.
    int32_t BarX(int32_t position, int32_t total) const;

    int32_t DigitX(int32_t position) const;
    // The whole cell of a digit: what the glyph " " fills.
    TcRect DigitRect(int32_t position) const;
    // The upper or lower dot of the separator before pair boundary (1..Pairs-1).
    TcRect SeparatorDot(int32_t boundary, bool lower) const;
    // The bar between x1 and x2 (in either order); empty when they are equal.
    TcRect BarRect(int32_t x1, int32_t x2) const;

    // The pieces that draw character c at a digit position: "0".."9", "-", and " " (the whole cell).
    // Any other character, or a position whose pair is not shown, gives none. out must hold 7 shapes;
    // answers how many were written.
    int32_t GlyphShapes(char c, int32_t position, TcShape* out) const;

private:
    TcShape Horizontal(int32_t x, int32_t n, bool fullLeft, bool fullRight) const;
    TcShape Vertical(int32_t x, bool right, bool upper, bool lower, bool fullTop, bool fullBottom) const;
    int32_t PairStride() const { return PairGap + 2 * SegWidth + 2 * SepGap + 5 * Thick; }
    int32_t ShapeCorner() const { return Thick >= 4 ? Thick / 4 : 0; }
};
