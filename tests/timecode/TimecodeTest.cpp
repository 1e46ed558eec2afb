#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Metrics.h"
#include "Timecode.h"
#include "TimecodePainter.h"

namespace {

// A canvas of cells that remembers its pixels and every rectangle reported as changed.
class GridCanvas : public TimecodeCanvas {
public:
    static constexpr TcColour Paper = 0xffffff;
    static constexpr TcColour Ink = 0x000000;
    static constexpr TcColour Red = 0x0000ff;

    GridCanvas(int32_t w, int32_t h) : W(w), H(h), Cells(static_cast<size_t>(w * h), 0x123456) {}

    int32_t Width() const override { return W; }
    int32_t Height() const override { return H; }
    TcColour BoxColour() const override { return Paper; }
    TcColour FontColour() const override { return Ink; }
    void Fill(const TcShape& s, TcColour c) override {
        ++Fills;
        for (int32_t y = std::max(0, s.Rect.Top); y < std::min(H, s.Rect.Bottom); ++y)
            for (int32_t x = std::max(0, s.Rect.Left); x < std::min(W, s.Rect.Right); ++x)
                Cells[static_cast<size_t>(y * W + x)] = c;
    }
    void Changed(const TcRect& r) override { Changes.push_back(r); }

    TcColour At(int32_t x, int32_t y) const { return Cells[static_cast<size_t>(y * W + x)]; }
    // The cells of r as text rows: '#' ink, '.' paper, 'r' red, '?' anything else.
    std::string Picture(const TcRect& r) const {
        std::string s;
        for (int32_t y = r.Top; y < r.Bottom; ++y) {
            for (int32_t x = r.Left; x < r.Right; ++x) {
                const TcColour c = At(x, y);
                s += c == Ink ? '#' : c == Paper ? '.' : c == Red ? 'r' : '?';
            }
            s += '\n';
        }
        return s;
    }
    void Forget() {
        Changes.clear();
        Fills = 0;
    }

    int32_t W, H;
    std::vector<TcColour> Cells;
    std::vector<TcRect> Changes;
    int32_t Fills = 0;
};

Timecode Hms(int32_t h, int32_t m, int32_t s) {
    return MakeTimecode(false, h, m, s, 0);
}

TEST(ToTimecodeTest, PacksSignAndFields) {
    struct Case {
        int32_t count, rate;
        bool negative;
        int32_t h, m, s, f;
    };
    const Case cases[] = {
        {-90, 1, true, 0, 1, 30, 0},
        {12345, 100, false, 0, 2, 3, 45},
        {0, 1, false, 0, 0, 0, 0},
        {3600 * 130 + 61, 1, false, 2, 1, 1, 0}, // hours wrap at 128
        {-(3600 * 25), 1, true, 25, 0, 0, 0},
        {125, 0, false, 0, 2, 5, 0}, // rate 0 counts as 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " at " + std::to_string(c.rate));
        const Timecode tc = ToTimecode(c.count, c.rate);
        EXPECT_EQ(TimecodeNegative(tc), c.negative);
        EXPECT_EQ(TimecodeHours(tc), c.h);
        EXPECT_EQ(TimecodeMinutes(tc), c.m);
        EXPECT_EQ(TimecodeSeconds(tc), c.s);
        EXPECT_EQ(TimecodeFrames(tc), c.f);
    }
    EXPECT_EQ(ToTimecode(INT32_MIN, 1), TimecodeBlank);
    EXPECT_EQ(ToTimecode(-90, 1), 0x80000000u | 1u << 16 | 30u << 8);
}

// 100 x 40 with three pairs: the greedy growth ends at pair gap 2, thickness 2, separator gap 4 and
// segment width 7, using the whole width (TotalWidth 100, no spare).
TEST(MetricsTest, LaysOutAKnownBox) {
    Metrics m;
    m.Layout(100, 40, 3, false);
    EXPECT_EQ(m.PairGap, 2);
    EXPECT_EQ(m.Thick, 2);
    EXPECT_EQ(m.SepGap, 4);
    EXPECT_EQ(m.SegWidth, 7);
    EXPECT_EQ(m.SegHeight, 13);
    EXPECT_EQ(m.Top, 4);
    EXPECT_EQ(m.BarTop, 36);
    EXPECT_EQ(m.BarLeft, 4);
    EXPECT_EQ(m.BarRight, 96);

    const int32_t lefts[] = {4, 17, 38, 51, 72, 85};
    for (int32_t p = 0; p < 6; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(m.DigitRect(p), (TcRect{lefts[p], 4, lefts[p] + 11, 36}));
    }
    // The dots sit in the middle of the 10-pixel gaps between the pairs.
    EXPECT_EQ(m.SeparatorDot(1, false), (TcRect{32, 13, 34, 15}));
    EXPECT_EQ(m.SeparatorDot(1, true), (TcRect{32, 28, 34, 30}));
    EXPECT_EQ(m.SeparatorDot(2, false), (TcRect{66, 13, 68, 15}));

    // With a bar the digits get shorter to make room for it.
    m.Layout(100, 40, 3, true);
    EXPECT_EQ(m.SegHeight, 11);
    EXPECT_EQ(m.Top, 4);
    EXPECT_EQ(m.BarTop, 32);
    EXPECT_EQ(m.BarRect(4, 96), (TcRect{4, 34, 96, 38}));
    EXPECT_TRUE(m.BarRect(50, 50).Empty());
}

TEST(MetricsTest, NarrowBoxKeepsProportionsOfOne) {
    Metrics m;
    m.Layout(20, 30, 3, false); // needs 29
    EXPECT_EQ(m.Thick, 1);
    EXPECT_EQ(m.PairGap, 1);
    EXPECT_EQ(m.SepGap, 1);
    EXPECT_EQ(m.SegWidth, 1);
    EXPECT_EQ(m.BarLeft, -3); // spare -9, halved toward zero, plus the separator gap
    EXPECT_LT(m.BarLeft, m.SepGap);
}

TEST(MetricsTest, BarXClampsAndScales) {
    Metrics m;
    m.Layout(100, 40, 3, true); // bar from 4 to 96
    struct Case {
        int32_t position, total, x;
    };
    const Case cases[] = {
        {5, 0, 96},
        {-3, 10, 4},
        {0, 10, 4},
        {10, 10, 96},
        {11, 10, 96},
        {1, 2, 50},
        {7200000, 7200000, 96},
        {3600000, 7200000, 50}, // long clips in milliseconds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + "/" + std::to_string(c.total));
        EXPECT_EQ(m.BarX(c.position, c.total), c.x);
    }
}

// One pair in 18 x 11: thickness 1, segment width 4, segment height 2, the first digit at x 2..8 and
// rows 2..8, so every glyph can be read as a picture.
TEST(MetricsTest, GlyphsShortenTheirEndsUnlessFull) {
    struct Case {
        char c;
        const char* picture;
    };
    const Case cases[] = {
        {'8', ".####.\n#....#\n#....#\n.####.\n#....#\n#....#\n.####.\n"},
        {'1', ".....#\n.....#\n.....#\n.....#\n.....#\n.....#\n.....#\n"},
        {'7', "######\n.....#\n.....#\n.....#\n.....#\n.....#\n.....#\n"},
        {'4', "#....#\n#....#\n#....#\n.#####\n.....#\n.....#\n.....#\n"},
        {'2', ".####.\n.....#\n.....#\n.####.\n#.....\n#.....\n.####.\n"},
        {'-', "......\n......\n......\n.####.\n......\n......\n......\n"},
        {'x', "......\n......\n......\n......\n......\n......\n......\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.c));
        GridCanvas canvas(18, 11);
        Metrics m;
        m.Layout(18, 11, 1, false);
        ASSERT_EQ(m.Thick, 1);
        ASSERT_EQ(m.DigitRect(0), (TcRect{2, 2, 8, 9}));
        canvas.Fill({{0, 0, 18, 11}, 0}, GridCanvas::Paper);
        TcShape shapes[7];
        const int32_t n = m.GlyphShapes(c.c, 0, shapes);
        for (int32_t i = 0; i < n; ++i)
            canvas.Fill(shapes[i], GridCanvas::Ink);
        EXPECT_EQ(canvas.Picture(m.DigitRect(0)), c.picture);
    }
}

TEST(MetricsTest, ThickSegmentsLoseTheLargerHalfAndRoundTheirCorners) {
    Metrics m;
    m.Layout(400, 80, 4, true);
    ASSERT_GE(m.Thick, 4);
    TcShape shapes[7];
    ASSERT_EQ(m.GlyphShapes('-', 2, shapes), 1);
    const int32_t x = m.DigitX(2);
    EXPECT_EQ(shapes[0].Rect.Left, x + (m.Thick + 1) / 2);
    EXPECT_EQ(shapes[0].Rect.Right, x + m.SegWidth + 2 * m.Thick - (m.Thick + 1) / 2);
    EXPECT_EQ(shapes[0].Corner, m.Thick / 4);
    // A pair that is not shown draws nothing.
    m.Layout(400, 80, 3, true);
    EXPECT_EQ(m.GlyphShapes('8', 6, shapes), 0);
}

class PainterTest : public ::testing::Test {
protected:
    GridCanvas Canvas{100, 40};
    TimecodePainter Painter;
    const Metrics& Geo() const { return *Painter.Geometry(); }
    std::vector<TcRect> DigitRects(int32_t from, int32_t to) const {
        std::vector<TcRect> rects;
        for (int32_t p = from; p <= to; ++p)
            rects.push_back(Geo().DigitRect(p));
        return rects;
    }
    // What position p shows, drawn alone on a fresh canvas of the same geometry.
    std::string Glyph(char c, int32_t p) const {
        GridCanvas fresh(Canvas.W, Canvas.H);
        fresh.Fill({{0, 0, fresh.W, fresh.H}, 0}, GridCanvas::Paper);
        TcShape shapes[7];
        const int32_t n = Geo().GlyphShapes(c, p, shapes);
        for (int32_t i = 0; i < n; ++i)
            fresh.Fill(shapes[i], GridCanvas::Ink);
        return fresh.Picture(Geo().DigitRect(p));
    }
    std::string Shows(int32_t p) const { return Canvas.Picture(Geo().DigitRect(p)); }
};

TEST_F(PainterTest, RedrawsOnlyPositionsWhoseCharacterChanges) {
    Painter.Attach(&Canvas, 3, false);
    Canvas.Forget();
    Painter.SetValue(Hms(0, 59, 59));
    EXPECT_EQ(Canvas.Changes, DigitRects(0, 5)); // from blank: everything

    Canvas.Forget();
    Painter.SetValue(Hms(0, 59, 59));
    EXPECT_TRUE(Canvas.Changes.empty());
    EXPECT_EQ(Canvas.Fills, 0);

    Painter.SetValue(Hms(1, 0, 0));
    EXPECT_EQ(Canvas.Changes, DigitRects(1, 5));
    const char expected[] = "010000";
    for (int32_t p = 0; p < 6; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(Shows(p), Glyph(expected[p], p));
    }
}

TEST_F(PainterTest, SignTakesThePlaceOfTheTensOfHours) {
    Painter.Attach(&Canvas, 3, false);
    Painter.SetValue(ToTimecode(-90, 1));
    EXPECT_EQ(Shows(0), Glyph('-', 0));

    Canvas.Forget();
    Painter.SetValue(ToTimecode(-80, 1)); // still negative: position 0 stays
    EXPECT_EQ(Canvas.Changes, DigitRects(4, 4));

    Canvas.Forget();
    Painter.SetValue(ToTimecode(80, 1)); // the sign goes: "0" replaces "-"
    EXPECT_EQ(Canvas.Changes, DigitRects(0, 0));
    EXPECT_EQ(Shows(0), Glyph('0', 0));

    // From 100 hours on the tens position shows nothing at all.
    Painter.SetValue(Hms(105, 0, 0));
    EXPECT_EQ(Shows(0), Glyph('x', 0));
    EXPECT_EQ(Shows(1), Glyph('5', 1));
}

TEST_F(PainterTest, BlankClearsTheBoxButKeepsTheSeparators) {
    Painter.Attach(&Canvas, 3, false);
    Painter.SetValue(Hms(12, 34, 56));
    Canvas.Forget();
    Painter.SetValue(TimecodeBlank);
    ASSERT_EQ(Canvas.Changes.size(), 1u);
    EXPECT_EQ(Canvas.Changes[0], (TcRect{0, 0, 100, 40}));
    EXPECT_EQ(Painter.Shown(), TimecodeBlank);
    for (int32_t p = 0; p < 6; ++p)
        EXPECT_EQ(Shows(p), Glyph('x', p)); // empty cells
    EXPECT_EQ(Canvas.At(32, 13), GridCanvas::Ink);
    EXPECT_EQ(Canvas.At(32, 28), GridCanvas::Ink);
}

TEST_F(PainterTest, ProgressRedrawsOneSideOfTheBar) {
    Painter.Attach(&Canvas, 3, true);
    Painter.SetBarColors(GridCanvas::Red, TcColourNone);
    Painter.Clear();
    const Metrics& m = Geo();
    const int32_t barY = m.BarTop + m.Thick;
    ASSERT_EQ(Painter.BarPos(), m.BarRight);
    EXPECT_EQ(Canvas.At(m.BarLeft, barY), GridCanvas::Red); // all "rest" after Clear

    // The first call after Clear redraws the remaining part, the next ones the done part.
    Canvas.Forget();
    Painter.SetProgress(3, 10);
    const int32_t x3 = m.BarX(3, 10);
    EXPECT_EQ(Canvas.Changes, (std::vector<TcRect>{m.BarRect(x3, m.BarRight)}));
    Canvas.Forget();
    Painter.SetProgress(5, 10);
    const int32_t x5 = m.BarX(5, 10);
    EXPECT_EQ(Canvas.Changes, (std::vector<TcRect>{m.BarRect(m.BarLeft, x5)}));
    EXPECT_EQ(Canvas.At(x5 - 1, barY), GridCanvas::Paper); // done part in the box's colour
    EXPECT_EQ(Canvas.At(x5, barY), GridCanvas::Red);
    Canvas.Forget();
    Painter.SetProgress(5, 10); // same boundary: nothing to draw
    EXPECT_TRUE(Canvas.Changes.empty());

    // A total of 0 means complete; a negative position puts the boundary at the left end.
    Painter.SetProgress(5, 0);
    EXPECT_EQ(Painter.BarPos(), m.BarRight);
    EXPECT_EQ(Canvas.At(m.BarRight - 1, barY), GridCanvas::Paper);
    Painter.SetProgress(-3, 10);
    EXPECT_EQ(Painter.BarPos(), m.BarLeft);
    EXPECT_EQ(Canvas.At(m.BarLeft, barY), GridCanvas::Red);
    EXPECT_EQ(Canvas.At(m.BarRight - 1, barY), GridCanvas::Red);

    // Straight after Clear a complete bar must still be drawn, although the boundary is already there.
    Painter.Clear();
    Painter.SetProgress(5, 0);
    EXPECT_EQ(Canvas.At(m.BarLeft, barY), GridCanvas::Paper);

    // A paused clip repeats its first boundary after Clear: the second call draws the done part.
    Painter.Clear();
    Painter.SetProgress(3, 10);
    Canvas.Forget();
    Painter.SetProgress(3, 10);
    EXPECT_EQ(Canvas.Changes, (std::vector<TcRect>{m.BarRect(m.BarLeft, x3)}));
    EXPECT_EQ(Canvas.At(m.BarLeft, barY), GridCanvas::Paper);
    EXPECT_EQ(Canvas.At(x3, barY), GridCanvas::Red);
}

TEST_F(PainterTest, WithoutBarOrCanvasNothingIsDrawn) {
    Painter.Attach(&Canvas, 3, false);
    Canvas.Forget();
    Painter.SetProgress(5, 10);
    Painter.SetBarColors(GridCanvas::Red, GridCanvas::Red);
    EXPECT_EQ(Canvas.Fills, 0);

    Painter.Attach(nullptr, 3, true);
    Canvas.Forget();
    Painter.SetValue(Hms(1, 2, 3));
    Painter.SetProgress(1, 2);
    EXPECT_EQ(Canvas.Fills, 0);
    EXPECT_EQ(Painter.Geometry(), nullptr);
}

TEST_F(PainterTest, RelayoutKeepsValueAndBarFraction) {
    Painter.Attach(&Canvas, 3, true);
    Painter.SetBarColors(GridCanvas::Red, TcColourNone);
    Painter.SetValue(Hms(1, 2, 3));
    Painter.SetProgress(1, 4);
    Canvas = GridCanvas(200, 60);
    Painter.Relayout();
    const Metrics& m = Geo();
    EXPECT_EQ(m.BoxWidth, 200);
    EXPECT_EQ(Painter.Shown(), Hms(1, 2, 3));
    EXPECT_EQ(Shows(5), Glyph('3', 5));
    EXPECT_EQ(Painter.BarPos(), m.BarX(1, 4));
    EXPECT_EQ(Canvas.At(m.BarX(1, 4), m.BarTop + m.Thick), GridCanvas::Red);
}

} // namespace
