#pragma once

#include <cstdint>
#include <optional>

#include "Metrics.h"
#include "Timecode.h"
#include "TimecodeCanvas.h"

// Paints a timecode as large seven-segment digits, with an optional progress bar under them, into a
// TimecodeCanvas, redrawing only what changes: SetValue the digit positions whose character changes,
// SetProgress one side of the bar. Only Attach, Clear, Relayout and Redraw redraw the whole box.
//
// The canvas is not owned and must outlive its attachment (Attach(nullptr, ...) detaches). Without a
// canvas there is no geometry and every drawing operation does nothing. User-interface thread only.
class TimecodePainter {
public:
    TimecodePainter() = default;
    TimecodePainter(const TimecodePainter&) = delete;
    TimecodePainter& operator=(const TimecodePainter&) = delete;

    // Drops the old geometry, stores canvas, pairs (clamped to 1..4) and withBar, lays the geometry out
    // for the canvas's size when there is a canvas, then Clear().
    void Attach(TimecodeCanvas* canvas, int32_t pairs, bool withBar);

    // Shown = blank and the bar position 0; with a geometry the box is filled with its own colour, the
    // separators drawn and, with a bar, the whole bar drawn in RestColour with the position at its
    // right end (so the first SetProgress after Clear redraws the remaining part).
    void Clear();

    // Shows tc: nothing when it is already shown; blank clears the box.
    void SetValue(Timecode tc);

    // With a bar: moves the boundary to BarX(position, total) and redraws the side that changed.
    void SetProgress(int32_t position, int32_t total);

    // The colours right (rest) and left (done) of the boundary; TcColourNone means the box's colour.
    void SetBarColors(TcColour rest, TcColour done);

    // The canvas changed size: lays the geometry out again and redraws the value and the bar, the
    // boundary kept at the same fraction of the bar.
    void Relayout();

    // Redraws the whole box from the state (after the canvas lost its pixels or changed colours).
    void Redraw();

    const Metrics* Geometry() const { return Geo ? &*Geo : nullptr; }
    int32_t Pairs() const { return PairCount; }
    bool WithBar() const { return Bar; }
    Timecode Shown() const { return ShownValue; }
    int32_t BarPos() const { return BarBoundary; }
    TcColour RestColour() const { return Rest; }
    TcColour DoneColour() const { return Done; }
    // How many times the whole box was redrawn since construction (for measurements).
    int64_t FullRedraws() const { return FullCount; }

private:
    struct Batch;
    void ClearBox();
    void DrawGlyph(char c, int32_t position, TcColour colour);
    void DrawBar(int32_t x1, int32_t x2, TcColour colour);
    TcColour Resolve(TcColour c) const;
    void Redraw(Timecode value, int32_t barPos);

    TimecodeCanvas* Canvas = nullptr;
    std::optional<Metrics> Geo;
    bool Bar = false;
    int32_t PairCount = 4;
    Timecode ShownValue = TimecodeBlank;
    int32_t BarBoundary = 0;
    // True from Clear until the done part is next drawn: the bar shows all "rest" whatever BarBoundary
    // says.
    bool BarFresh = true;
    TcColour Rest = TcColourNone;
    TcColour Done = TcColourNone;
    int64_t FullCount = 0;
};
