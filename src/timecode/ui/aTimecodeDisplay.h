#pragma once

#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

#include "Timecode.h"
#include "TimecodeCanvas.h"
#include "TimecodePainter.h"

// Shows a timecode in large seven-segment digits, grouped in pairs with two-dot separators, on a
// widget (the box), with an optional progress bar under the digits.
//
// The display owns a backing image of the box's size and draws into it; every change asks the box to
// repaint only the rectangles that changed, and the box's paint event copies the image. A resize of the
// box lays the digits out again. The box's background and text colours (its palette's background and
// foreground roles) are the colours "none" and the digits' colour.
//
// The box is not owned; the display watches it through an event filter, and forgets it when it is
// destroyed. The box should be a plain widget that paints nothing itself. User-interface thread only.
class aTimecodeDisplay : public QObject, private TimecodeCanvas {
    Q_OBJECT

public:
    explicit aTimecodeDisplay(QObject* parent = nullptr);
    ~aTimecodeDisplay() override;

    // Leaves the previous box, then shows pairs (1..4) digit pairs on box (may be null: detached), with
    // or without a bar, and clears it.
    void Attach(QWidget* box, int32_t pairs, bool withBar);

    void Clear() { Painter.Clear(); }
    // Shows tc (TimecodeBlank clears the box); an unchanged value repaints nothing.
    void SetValue(Timecode tc) { Painter.SetValue(tc); }
    // With a bar: the boundary at position of total (total 0: complete); redraws one side of the bar.
    void SetProgress(int32_t position, int32_t total) { Painter.SetProgress(position, total); }
    // Colours 0x00BBGGRR right (rest) and left (done) of the boundary; TcColourNone hides that part.
    void SetBarColors(TcColour rest, TcColour done) { Painter.SetBarColors(rest, done); }

    QWidget* Box() const { return BoxWidget; }
    const Metrics* Geometry() const { return Painter.Geometry(); }
    int32_t Pairs() const { return Painter.Pairs(); }
    bool WithBar() const { return Painter.WithBar(); }
    Timecode Shown() const { return Painter.Shown(); }
    int32_t BarPos() const { return Painter.BarPos(); }
    TcColour RestColour() const { return Painter.RestColour(); }
    TcColour DoneColour() const { return Painter.DoneColour(); }
    int64_t FullRedraws() const { return Painter.FullRedraws(); }
    // The backing image (device pixels of the box's screen); null while detached.
    const QImage& Image() const { return Backing; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int32_t Width() const override;
    int32_t Height() const override;
    TcColour BoxColour() const override;
    TcColour FontColour() const override;
    void Begin() override;
    void End() override;
    void Fill(const TcShape& shape, TcColour colour) override;
    void Changed(const TcRect& r) override;

    void Detach();
    void MakeImage();

    QPointer<QWidget> BoxWidget;
    QImage Backing;
    std::unique_ptr<QPainter> Drawing; // open between Begin and End
    TimecodePainter Painter;
};
