/*
 * Tests the timecode display inside a real Qt widget: the display is attached to a box, draws into
 * a backing image, and asks the box to repaint only the rectangles that changed. A PaintRecorder
 * event filter adds up the regions of the paint events so each test can compare them with the
 * display's geometry. Resizing, progress bars and a box destroyed before the display are covered.
 */
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QWidget>

#include <memory>

#include "aTimecodeDisplay.h"

namespace {

// Collects the regions of the paint events a widget receives.
class PaintRecorder : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            Region += static_cast<QPaintEvent*>(e)->region();
            ++Count;
        }
        // Returning false lets each paint event still reach the widget.
        return false;
    }
    QRegion Region;
    int Count = 0;
};

QRect ToQRect(const TcRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Box = std::make_unique<QWidget>();
        Box->resize(100, 40);
        QPalette pal = Box->palette();
        pal.setColor(QPalette::Window, Qt::black);
        pal.setColor(QPalette::WindowText, Qt::green);
        Box->setPalette(pal);
        Display.Attach(Box.get(), 3, true);
        Box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Box.get()));
        Box->installEventFilter(&Recorder); // after the display's filter, so it sees events first
    }
    // Two passes, so events posted while the first batch is handled are delivered before the test
    // checks.
    void Settle() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> Box;
    aTimecodeDisplay Display;
    PaintRecorder Recorder;
};

TEST_F(DisplayTest, RepaintsOnlyTheDigitsThatChange) {
    Display.SetValue(MakeTimecode(false, 0, 59, 59, 0));
    Settle();
    // The first value paints from blank, so the recording is reset before the case under test.
    Recorder.Region = QRegion();
    Recorder.Count = 0;

    Display.SetValue(MakeTimecode(false, 0, 59, 59, 0));
    Settle();
    EXPECT_EQ(Recorder.Count, 0);

    // Going from 0:59:59 to 1:00:00 changes positions 1 to 5, while position 0 stays "0".
    Display.SetValue(MakeTimecode(false, 1, 0, 0, 0));
    Settle();
    QRegion expected;
    for (int p = 1; p <= 5; ++p)
        expected += ToQRect(Display.Geometry()->DigitRect(p));
    EXPECT_EQ(Recorder.Region, expected);

    // The box shows exactly the backing image.
    const QImage shown = Box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, Display.Image().convertToFormat(QImage::Format_RGB32));
    const Metrics& m = *Display.Geometry();
    // A point in the upper right segment of position 1, which is lit for "1".
    EXPECT_EQ(QColor(shown.pixel(m.DigitX(1) + m.Thick + m.SegWidth, m.Top + m.Thick + 1)),
              QColor(Qt::green));
}

TEST_F(DisplayTest, ProgressRepaintsOneSideOfTheBar) {
    Display.SetBarColors(255, TcColourNone); // red remaining part
    Settle();
    Recorder.Region = QRegion();
    Display.SetProgress(1, 4);
    Settle();
    const Metrics& m = *Display.Geometry();
    // The first progress after the colours are set redraws only the remaining part, from BarX(1,
    // 4) to BarRight.
    EXPECT_EQ(Recorder.Region, QRegion(ToQRect(m.BarRect(m.BarX(1, 4), m.BarRight))));
    EXPECT_EQ(QColor(Display.Image().pixel(m.BarRight - 1, m.BarTop + m.Thick)), QColor(Qt::red));
}

TEST_F(DisplayTest, ResizeLaysOutAgainAndKeepsTheValue) {
    Display.SetValue(MakeTimecode(false, 1, 2, 3, 0));
    Box->resize(300, 90);
    Settle();
    const Metrics& m = *Display.Geometry();
    EXPECT_EQ(m.BoxWidth, 300);
    // The backing image is kept in device pixels, so its size scales with the box's pixel ratio.
    EXPECT_EQ(Display.Image().size(), QSize(300, 90) * Box->devicePixelRatioF());
    EXPECT_EQ(Display.Shown(), MakeTimecode(false, 1, 2, 3, 0));
    // "3" at position 5 has its lower right segment lit.
    const TcRect r = m.DigitRect(5);
    EXPECT_EQ(QColor(Display.Image().pixel(r.Right - m.Thick / 2 - 1, r.Bottom - m.Thick - m.SegHeight / 2)),
              QColor(Qt::green));
}

TEST(DisplayLifetimeTest, ForgetsADestroyedBoxAndDetaches) {
    aTimecodeDisplay display;
    {
        QWidget box;
        box.resize(80, 30);
        display.Attach(&box, 4, false);
        EXPECT_NE(display.Geometry(), nullptr);
    }
    EXPECT_EQ(display.Box(), nullptr);
    EXPECT_EQ(display.Geometry(), nullptr);
    display.SetValue(MakeTimecode(false, 1, 2, 3, 4)); // draws nowhere
    EXPECT_EQ(display.Shown(), TimecodeBlank);
}

} // namespace
