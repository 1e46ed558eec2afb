// Throughput of the time-script parser: ChronelItem::ParseLine over 100,000 varied script lines (valid
// and refused, dated and undated, with and without file clause). Items per second = lines per second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "CapDateTime.h"
#include "ChronelItem.h"
#include "Clock.h"

namespace {

std::string Two(int v) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", v);
    return text;
}

std::vector<std::string> MakeLines(size_t count) {
    std::mt19937 random(1224);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::vector<std::string> lines;
    lines.reserve(count);
    while (lines.size() < count) {
        const int h = pick(0, 22);
        const int m = pick(0, 59);
        std::string start = std::to_string(h) + ":" + Two(m);
        std::string finish = std::to_string(pick(h, 23)) + ":" + Two(pick(0, 59));
        std::string line;
        switch (pick(0, 9)) {
        case 0: // dated, seconds, normalised form
            line = "02/12/" + Two(pick(1, 28)) + " " + start + ":00 - 02/12/24 " + finish +
                   ":30    file=\"cap" + std::to_string(pick(0, 999999)) + ".avi\"";
            break;
        case 1: // month/day dates, a remark
            line = "12/24 " + start + " - 12/25 " + finish + " evening news";
            break;
        case 2: // no minus: refused
            line = start + " " + finish;
            break;
        case 3: // finish before start, or more than 20 hours: refused
            line = pick(0, 1) ? "23:" + Two(m) + " - 01:00" : "00:00 - 21:" + Two(m);
            break;
        case 4: // a file clause with a doubled quote
            line = start + " - " + finish + " File=\"the \"\"big\"\" match " + std::to_string(pick(1, 99)) +
                   ".avi\"";
            break;
        case 5: // garbage
            line = "news at " + start;
            break;
        default: // the common form
            line = start + " - " + finish;
            if (pick(0, 1)) line += " file=\"take" + std::to_string(pick(1, 9999)) + ".avi\"";
            break;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void BM_ParseLine(benchmark::State& state) {
    LocalTime today;
    today.Year = 2002;
    today.Month = 12;
    today.Day = 24;
    today.Hour = 10;
    FakeClock clock(today);
    ScopedClock installed(clock);
    CapNow.SetNow();

    const std::vector<std::string> lines = MakeLines(100'000);
    ChronelItem item;
    size_t i = 0;
    int64_t valid = 0;
    for (auto _ : state) {
        valid += item.ParseLine(lines[i]);
        benchmark::DoNotOptimize(item);
        if (++i == lines.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["valid"] =
        benchmark::Counter(static_cast<double>(valid) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ParseLine);

} // namespace
