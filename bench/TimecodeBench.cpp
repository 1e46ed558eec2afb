// The timecode display as the main loop drives it: every 100 ms tick sets the running clip's elapsed
// time and its progress on a 400 x 80 display with a bar. The goal is at most 50 microseconds per pair
// and no full repaint.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include "aTimecodeDisplay.h"

namespace {

void EnsureApp() {
    static int argc = 1;
    static char name[] = "timecode-bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

struct Tick {
    QWidget Box;
    aTimecodeDisplay Display;
    int32_t Elapsed = 0;
    static constexpr int32_t Length = 90 * 60 * 1000; // a 90-minute clip, in ms

    Tick() {
        Box.resize(400, 80);
        Display.Attach(&Box, 4, true);
        Display.SetBarColors(255, TcColourNone);
        Box.show();
        QCoreApplication::processEvents();
    }
    void Step() {
        Elapsed = Elapsed + 100 < Length ? Elapsed + 100 : 0;
        Display.SetValue(ToTimecode(Elapsed / 10, 100)); // hundredths
        Display.SetProgress(Elapsed, Length);
    }
};

// SetValue plus SetProgress alone; the box's repaints run untimed between ticks.
void BM_TimecodeTick(benchmark::State& state) {
    EnsureApp();
    Tick tick;
    const int64_t fullBefore = tick.Display.FullRedraws();
    for (auto _ : state) {
        tick.Step();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["full_redraws"] = static_cast<double>(tick.Display.FullRedraws() - fullBefore);
}
BENCHMARK(BM_TimecodeTick);

// The same pair with the repaint of what changed, as one tick of the main loop costs it.
void BM_TimecodeTickWithRepaint(benchmark::State& state) {
    EnsureApp();
    Tick tick;
    const int64_t fullBefore = tick.Display.FullRedraws();
    for (auto _ : state) {
        tick.Step();
        QCoreApplication::processEvents();
    }
    state.counters["full_redraws"] = static_cast<double>(tick.Display.FullRedraws() - fullBefore);
}
BENCHMARK(BM_TimecodeTickWithRepaint);

} // namespace
