// The playback side of the main loop on a play list of 10,000 rows in 100 blocks (a wait, 98 movies
// and a summary each): one 100 ms tick as the main window runs it (the player's Tick, TakeDue and
// Take, CueNext when nothing is cued, RecalcTimes), and loading and saving the list as a play script.
// Time is simulated; the playback server is the simulated board. The tick's goal is 200 us at most.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>

#include "AirFaceServer.h"
#include "AirServerFactory.h"
#include "ChnItemList.h"
#include "Clock.h"
#include "IGridView.h"
#include "MessageBox.h"
#include "PlaybackTick.h"
#include "SimAirServer.h"

// Heap allocations while Counting is set: the tick should make none per row.
std::atomic<int64_t> Allocations{0};
std::atomic<bool> Counting{false};

void* operator new(std::size_t n) {
    if (Counting.load(std::memory_order_relaxed)) Allocations.fetch_add(1, std::memory_order_relaxed);
    void* p = std::malloc(n ? n : 1);
    if (!p) std::abort();
    return p;
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// A grid that only counts what it is asked to repaint.
class CountingGrid : public IGridView {
public:
    int32_t Rows = 0;
    int64_t Repaints = 0;

    int32_t RowCount() const override { return Rows; }
    void SetRowCount(int32_t rows) override { Rows = rows; }
    void InvalidateCell(int32_t, int32_t) override { ++Repaints; }
    void InvalidateRow(int32_t) override { ++Repaints; }
    void InvalidateAll() override { ++Repaints; }
    int32_t CurrentColumn() const override { return 0; }
    int32_t CurrentRow() const override { return 0; }
    void SetCurrentCell(int32_t, int32_t) override {}
    void ScrollToTop() override {}
};

LocalTime TenOClock() {
    LocalTime t;
    t.Year = 2003;
    t.Month = 3;
    t.Day = 10;
    t.Hour = 10;
    return t;
}

// The station with its list loaded and the first movie on air.
struct Station {
    FakeClock Clock{TenOClock()};
    ScopedClock Installed{Clock};
    RecordingMessageBox Box;
    ScopedMessageBox BoxInstalled{Box};
    std::filesystem::path Folder;
    std::string Script;
    AirServerFactory Previous;
    std::unique_ptr<AirFaceServer> Server;
    CountingGrid Grid;
    ChnItemList List;

    Station() {
        Folder =
            std::filesystem::temp_directory_path() / ("chronel-playback-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Folder);
        const std::string clip = (Folder / "clip.avi").string();
        std::ofstream(clip) << "clip";
        Script = (Folder / "day.air").string();
        std::ofstream script(Script, std::ios::binary);
        for (int block = 0; block < 100; ++block) {
            script << (block == 0 ? "wait operator\r\n" : "wait follow\r\n");
            for (int item = 0; item < 98; ++item)
                script << (item % 2 ? "movie (0:00:05.00) " : "movie [0.1] ") << clip << "\r\n";
            if (block < 99) script << "\r\n";
        }
        script.close();

        Previous = InstallAirServerFactory([](const std::string&) {
            auto server = std::make_unique<SimAirServer>();
            server->DefaultLength = 3600.0; // an hour each: the tick sees one movie playing, the next cued
            return std::unique_ptr<IMrvAirPlaybackServer>(std::move(server));
        });
        Server = std::make_unique<AirFaceServer>();
        AirFacePlayer& player = Server->Player();
        player.Open(0, PlayerOptions());
        while (!player.Ready) {
            Clock.Advance(100);
            player.Tick();
        }
        List.Bind(&Grid);
        List.Player = &player;
        List.Arm(true);
        List.LoadScript(Script);
        // The first movie cued, loaded and taken by the operator.
        for (int i = 0; i < 10; ++i)
            Tick();
        List.Take();
        for (int i = 0; i < 10; ++i)
            Tick();
    }
    ~Station() {
        List.Erase();
        List.Player = nullptr;
        Server.reset();
        InstallAirServerFactory(std::move(Previous));
        std::error_code error;
        std::filesystem::remove_all(Folder, error);
    }
    void Tick() {
        Clock.Advance(100);
        PlaybackTick(Server->Player(), List);
    }
};

void BM_PlaybackTick(benchmark::State& state) {
    Station station;
    const int64_t repaintsBefore = station.Grid.Repaints;
    Allocations = 0;
    for (auto _ : state) {
        Counting = true;
        station.Tick();
        Counting = false;
    }
    state.counters["rows"] = station.List.Count();
    state.counters["repaints/tick"] = benchmark::Counter(
        static_cast<double>(station.Grid.Repaints - repaintsBefore), benchmark::Counter::kAvgIterations);
    state.counters["allocs/tick"] =
        benchmark::Counter(static_cast<double>(Allocations.load()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlaybackTick)->Unit(benchmark::kMicrosecond);

void BM_LoadScript(benchmark::State& state) {
    Station station;
    for (auto _ : state)
        station.List.LoadScript(station.Script);
    state.counters["rows"] = station.List.Count();
}
BENCHMARK(BM_LoadScript)->Unit(benchmark::kMillisecond);

void BM_SaveScript(benchmark::State& state) {
    Station station;
    const std::string path = (station.Folder / "saved.air").string();
    for (auto _ : state)
        station.List.SaveScript(path);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_SaveScript)->Unit(benchmark::kMillisecond);

// The text of the list alone, without the disk.
void BM_ScriptText(benchmark::State& state) {
    Station station;
    for (auto _ : state)
        benchmark::DoNotOptimize(station.List.ScriptText());
}
BENCHMARK(BM_ScriptText)->Unit(benchmark::kMillisecond);

} // namespace
