/*
 * Computes seven-segment timecode geometry: Layout grows the proportions greedily until the box
 * width is used up, then derives the heights and bar extent, and the other methods turn those
 * fields into rectangles for digit cells, separator dots, the bar and each glyph's segments. Every
 * coordinate follows from BarLeft, Top, Thick and PairStride, so Layout must run before the
 * others.
 */
#include "Metrics.h"

#include <algorithm>
#include <initializer_list>

// A pair is two digits of width l+2t plus gap a, each separator is t+2c, and the final 2c leaves
// one gap at each end; all 1 with 4 pairs gives 9+28+2 = 39. Being linear, TotalWidth of a step is
// exactly what adding that step costs.
int32_t Metrics::TotalWidth(int32_t a, int32_t t, int32_t c, int32_t l) const {
    return (Pairs - 1) * (t + 2 * c) + (4 * t + 2 * l + a) * Pairs + 2 * c;
}

void Metrics::Layout(int32_t width, int32_t height, int32_t pairs, bool withBar) {
    struct Step {
        int32_t a, t, c, l;
    };
    // Greedy growth: thickness and gaps first, in the proportions that look balanced, then the leftover
    // pixels go into the segments and the pair gaps.
    static constexpr Step steps[] = {{3, 2, 4, 6}, {1, 1, 2, 3}, {1, 1, 1, 3}, {1, 0, 1, 3},
                                     {0, 0, 1, 2}, {0, 0, 1, 1}, {0, 0, 0, 1}, {1, 0, 0, 0}};
    BoxWidth = width;
    BoxHeight = height;
    Pairs = std::clamp(pairs, 1, 4);
    PairGap = Thick = SepGap = SegWidth = 1;
    // A box no wider than the minimum, or 200000 or more pixels wider, keeps every proportion at
    // 1.
    int32_t spare = width - TotalWidth(1, 1, 1, 1);
    if (spare > 0 && spare < 200000) {
        for (const Step& s : steps) {
            const int32_t w = TotalWidth(s.a, s.t, s.c, s.l);
            // Each step is added as often as it fits before the next, finer one; with 4 pairs the
            // first step costs 130, so a 169-pixel box ends at PairGap 4, Thick 3, SepGap 5,
            // SegWidth 7 with no spare.
            while (w <= spare) {
                PairGap += s.a;
                Thick += s.t;
                SepGap += s.c;
                SegWidth += s.l;
                spare -= w;
            }
        }
    }
    // Two vertical segments share the height left after 7 thicknesses (9 with a bar); height 60
    // and Thick 3 without a bar give SegHeight 19 and Top (60-47)/2 = 6.
    SegHeight = std::max(1, (height - (withBar ? 9 : 7) * Thick) / 2);
    Top = (height - ((withBar ? 5 : 3) * Thick + 2 * SegHeight)) / 2;
    // BarTop is the digits' bottom edge; BarRect adds one more thickness as a gap.
    BarTop = Top + 2 * SegHeight + 3 * Thick;
    // Half the leftover centres the digits, and one SepGap moves past the leading gap that
    // TotalWidth includes, onto the first digit.
    BarLeft = spare / 2 + SepGap;
    BarRight = BarLeft + TotalWidth(PairGap, Thick, SepGap, SegWidth) - 2 * SepGap;
}

int32_t Metrics::BarX(int32_t position, int32_t total) const {
    // A zero total draws a full bar, as if 1 of 1.
    if (total == 0) position = total = 1;
    if (position > total) position = total;
    if (position < 0) position = 0;
    // Products of a long clip's milliseconds and the bar width do not fit 32 bits.
    return static_cast<int32_t>(static_cast<int64_t>(BarRight - BarLeft) * position / total) + BarLeft;
}

int32_t Metrics::DigitX(int32_t position) const {
    // PairStride is one pair's width plus one separator with its two gaps.
    int32_t x = PairStride() * (position / 2) + BarLeft;
    if (position % 2 != 0) x += 2 * Thick + SegWidth + PairGap;
    return x;
}

TcRect Metrics::DigitRect(int32_t position) const {
    const int32_t x = DigitX(position);
    return {x, Top, x + SegWidth + 2 * Thick, Top + 3 * Thick + 2 * SegHeight};
}

TcRect Metrics::SeparatorDot(int32_t boundary, bool lower) const {
    // The dot sits one SepGap and one Thick left of the first digit of the pair after the
    // boundary.
    const int32_t x = boundary * PairStride() + BarLeft - SepGap - Thick;
    int32_t y = Top + Thick + (SegHeight + 1) / 2;
    if (lower) y += SegHeight + Thick;
    return {x, y, x + Thick, y + Thick};
}

TcRect Metrics::BarRect(int32_t x1, int32_t x2) const {
    if (x1 == x2) return {};
    const int32_t top = BarTop + Thick;
    // A one-pixel thickness gets a one-pixel bar; thicker layouts get 2*Thick.
    return {std::min(x1, x2), top, std::max(x1, x2), top + (Thick == 1 ? 1 : 2 * Thick)};
}

TcShape Metrics::Horizontal(int32_t x, int32_t n, bool fullLeft, bool fullRight) const {
    // Ends not marked full are shortened by half the thickness rounded up (Thick 3: 2 pixels);
    // full ends reach the cell's edge.
    const int32_t cut = (Thick + 1) / 2;
    // n of 1, 2 and 3 gives the top, middle and bottom rows, each Thick+SegHeight apart.
    const int32_t y = Top + (n - 1) * (Thick + SegHeight);
    return {{x + (fullLeft ? 0 : cut), y, x + SegWidth + 2 * Thick - (fullRight ? 0 : cut), y + Thick},
            ShapeCorner()};
}

TcShape Metrics::Vertical(int32_t x, bool right, bool upper, bool lower, bool fullTop,
                          bool fullBottom) const {
    const int32_t cut = (Thick + 1) / 2;
    const int32_t left = right ? x + Thick + SegWidth : x;
    const int32_t top = upper ? Top : Top + Thick + SegHeight;
    const int32_t bottom = lower ? Top + 3 * Thick + 2 * SegHeight : Top + 2 * Thick + SegHeight;
    return {{left, top + (fullTop ? 0 : cut), left + Thick, bottom - (fullBottom ? 0 : cut)}, ShapeCorner()};
}

int32_t Metrics::GlyphShapes(char c, int32_t position, TcShape* out) const {
    if (position < 0 || position / 2 >= Pairs) return 0;
    const int32_t x = DigitX(position);
    // Segment names: a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle.
    const TcShape a = Horizontal(x, 1, false, false);
    const TcShape g = Horizontal(x, 2, false, false);
    const TcShape d = Horizontal(x, 3, false, false);
    const TcShape b = Vertical(x, true, true, false, false, false);
    const TcShape cc = Vertical(x, true, false, true, false, false);
    const TcShape e = Vertical(x, false, false, true, false, false);
    const TcShape f = Vertical(x, false, true, false, false, false);
    const TcShape rightColumn = Vertical(x, true, true, true, true, true);
    int32_t n = 0;
    auto put = [&](std::initializer_list<TcShape> shapes) {
        for (const TcShape& s : shapes)
            out[n++] = s;
    };
    // '1' uses one uncut right column, '7' a full-width top, and '8' writes the most shapes, 7.
    switch (c) {
    case '0':
        put({a, b, cc, d, e, f});
        break;
    case '1':
        put({rightColumn});
        break;
    case '2':
        put({a, b, g, e, d});
        break;
    case '3':
        put({a, b, cc, d, g});
        break;
    case '4':
        put({Vertical(x, false, true, false, true, false), g, rightColumn});
        break;
    case '5':
        put({a, f, g, cc, d});
        break;
    case '6':
        put({a, f, e, g, cc, d});
        break;
    case '7':
        put({Horizontal(x, 1, true, true), rightColumn});
        break;
    case '8':
        put({a, b, cc, d, e, f, g});
        break;
    case '9':
        put({a, b, cc, d, f, g});
        break;
    case '-':
        put({g});
        break;
    case ' ':
        // The space glyph is the whole cell with square corners, which the painter uses to erase a
        // digit.
        put({{DigitRect(position), 0}});
        break;
    default:
        break;
    }
    return n;
}
