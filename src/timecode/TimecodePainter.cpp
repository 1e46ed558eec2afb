/*
 * Draws a timecode and an optional progress bar onto a TimecodeCanvas through Metrics, redrawing
 * only digit cells whose character changed and only the bar span that moved. ShownValue,
 * BarBoundary and BarFresh record what the pixels show; each public operation wraps its fills in a
 * Batch and reports finished rectangles through Changed. Without a canvas from Attach, nothing is
 * drawn.
 */
#include "TimecodePainter.h"

#include <algorithm>

struct TimecodePainter::Batch {
    // Begin in the constructor and End in the destructor stay paired on every return path.
    explicit Batch(TimecodeCanvas* c) : Canvas(c) { Canvas->Begin(); }
    ~Batch() { Canvas->End(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    TimecodeCanvas* Canvas;
};

void TimecodePainter::Attach(TimecodeCanvas* canvas, int32_t pairs, bool withBar) {
    // Dropping the old geometry first means a null canvas leaves none, so later calls skip
    // drawing.
    Geo.reset();
    Canvas = canvas;
    PairCount = std::clamp(pairs, 1, 4);
    Bar = withBar;
    if (Canvas) {
        Geo.emplace();
        Geo->Layout(Canvas->Width(), Canvas->Height(), PairCount, Bar);
    }
    Clear();
}

TcColour TimecodePainter::Resolve(TcColour c) const {
    return c == TcColourNone ? Canvas->BoxColour() : c;
}

void TimecodePainter::Clear() {
    ShownValue = TimecodeBlank;
    BarBoundary = 0;
    if (!Geo) return;
    Batch batch(Canvas);
    ClearBox();
}

void TimecodePainter::ClearBox() {
    const Metrics& m = *Geo;
    const TcRect box{0, 0, Canvas->Width(), Canvas->Height()};
    Canvas->Fill({box, 0}, Canvas->BoxColour());
    const TcColour ink = Canvas->FontColour();
    for (int32_t i = 1; i < m.Pairs; ++i) {
        Canvas->Fill({m.SeparatorDot(i, false), 0}, ink);
        Canvas->Fill({m.SeparatorDot(i, true), 0}, ink);
    }
    if (Bar) {
        const TcRect bar = m.BarRect(m.BarLeft, m.BarRight);
        if (!bar.Empty()) Canvas->Fill({bar, 0}, Resolve(Rest));
        // After clearing, the whole bar shows the rest colour, so the boundary goes to the right
        // end and BarFresh records that no done part is drawn yet.
        BarBoundary = m.BarRight;
        BarFresh = true;
    }
    Canvas->Changed(box);
    ++FullCount;
}

void TimecodePainter::DrawGlyph(char c, int32_t position, TcColour colour) {
    TcShape shapes[7];
    const int32_t n = Geo->GlyphShapes(c, position, shapes);
    for (int32_t i = 0; i < n; ++i)
        Canvas->Fill(shapes[i], colour);
}

void TimecodePainter::SetValue(Timecode tc) {
    if (!Geo || tc == ShownValue) return;
    if (tc == TimecodeBlank) {
        Clear();
        return;
    }
    Batch batch(Canvas);
    const bool fromBlank = ShownValue == TimecodeBlank;
    const TcColour box = Canvas->BoxColour();
    const TcColour ink = Canvas->FontColour();
    const int32_t positions = 2 * Geo->Pairs;
    for (int32_t p = 0; p < positions; ++p) {
        const char now = TimecodeChar(tc, p);
        // Position 0 shows "-" for any negative value, so a change of sign or of the tens of hours of
        // a positive value is exactly a change of its character, like every other position.
        if (!fromBlank) {
            if (TimecodeChar(ShownValue, p) == now) continue;
            // The old glyph is erased by filling its whole cell with the box colour; coming from
            // blank, Clear has already emptied the cells.
            DrawGlyph(' ', p, box);
        }
        DrawGlyph(now, p, ink);
        Canvas->Changed(Geo->DigitRect(p));
    }
    ShownValue = tc;
}

void TimecodePainter::DrawBar(int32_t x1, int32_t x2, TcColour colour) {
    const TcRect r = Geo->BarRect(x1, x2);
    if (r.Empty()) return;
    Canvas->Fill({r, 0}, Resolve(colour));
    Canvas->Changed(r);
}

void TimecodePainter::SetProgress(int32_t position, int32_t total) {
    if (!Bar || !Geo) return;
    const int32_t x = Geo->BarX(position, total);
    // The pixels already show this boundary; drawing it again would change nothing.
    if (x == BarBoundary && !BarFresh) return;
    Batch batch(Canvas);
    if (x < BarBoundary) {
        // Straight after Clear the part left of x still shows "rest" as well: the bar stays fresh until
        // the done part is drawn.
        DrawBar(x, Geo->BarRight, Rest);
    } else {
        // Drawing from BarLeft rather than from the old boundary also covers a fresh bar, whose
        // left part still shows the rest colour.
        DrawBar(Geo->BarLeft, x, Done);
        BarFresh = false;
    }
    BarBoundary = x;
}

void TimecodePainter::SetBarColors(TcColour rest, TcColour done) {
    Rest = rest;
    Done = done;
    if (!Bar || !Geo) return;
    Batch batch(Canvas);
    // Both parts are repainted in their new colours around the current boundary; an empty part is
    // skipped.
    DrawBar(BarBoundary, Geo->BarRight, Rest);
    DrawBar(Geo->BarLeft, BarBoundary, Done);
    BarFresh = false;
}

void TimecodePainter::Redraw(Timecode value, int32_t barPos) {
    Clear();
    SetValue(value);
    // Clear has moved BarBoundary to BarRight, so the wanted boundary is restored before
    // SetBarColors paints both parts around it.
    BarBoundary = barPos;
    SetBarColors(Rest, Done);
}

void TimecodePainter::Redraw() {
    if (!Geo) return;
    // The arguments are copies, taken before Clear resets ShownValue and BarBoundary.
    Redraw(ShownValue, BarBoundary);
}

void TimecodePainter::Relayout() {
    if (!Canvas) return;
    if (!Geo) Geo.emplace();
    const Metrics old = *Geo;
    const Timecode value = ShownValue;
    Geo->Layout(Canvas->Width(), Canvas->Height(), PairCount, Bar);
    // Keep the boundary at the same fraction of the bar.
    int32_t barPos = BarBoundary;
    const int32_t oldWidth = old.BarRight - old.BarLeft;
    // Old bar 10..110 with boundary 60 and new bar 20..220 give 50*200/100+20 = 120, still
    // halfway; the 64-bit product keeps wide bars from overflowing.
    if (oldWidth > 0)
        barPos = static_cast<int32_t>(static_cast<int64_t>(BarBoundary - old.BarLeft) *
                                          (Geo->BarRight - Geo->BarLeft) / oldWidth +
                                      Geo->BarLeft);
    Redraw(value, barPos);
}
