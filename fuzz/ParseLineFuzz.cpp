// libFuzzer entry point: one input is one script line, fed to the job parser and to the date-time
// parser on its own. Finds crashes, reads past the end of the line and undefined behaviour (with the
// sanitizers on), and checks the promises a caller relies on.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "CapDateTime.h"
#include "ChronelItem.h"
#include "Clock.h"

namespace {

// A fixed "today", so that a crash found once reproduces on any day.
FakeClock& Today() {
    static FakeClock clock = [] {
        LocalTime t;
        t.Year = 2002;
        t.Month = 12;
        t.Day = 24;
        t.Hour = 10;
        return FakeClock(t);
    }();
    return clock;
}

void Require(bool condition) {
    if (!condition) std::abort();
}

bool InStep(const CapDateTime& t) {
    CapDateTime check = t;
    return check.UpdateStamp() && check.Stamp == t.Stamp;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return 0;
    InstallClock(&Today());
    CapNow.SetNow();
    const aStrd line(reinterpret_cast<const char*>(data), static_cast<int32_t>(size));

    aScanString s(line);
    CapDateTime t;
    if (t.Parse(s)) Require(InStep(t));
    Require(s.Position >= 0 && s.Position <= s.Len);

    ChronelItem item;
    if (item.ParseLine(line)) {
        Require(item.Message == nullptr);
        Require(InStep(item.Start) && InStep(item.Finish));
        Require(item.Duration >= 0 && item.Duration <= ChronelItem::MaxDuration);
        ChronelItem back;
        Require(back.ParseLine(item.JobText()));
        Require(back.Start.Stamp == item.Start.Stamp && back.Finish.Stamp == item.Finish.Stamp);
        Require(back.FileName.Strd() == item.FileName.Strd());
    } else {
        Require(item.Message == ChronelItem::FormatError || item.Message == ChronelItem::StartAfterFinish ||
                item.Message == ChronelItem::DurationTooLong);
        JobRow row;
        item.FillRow(row);
        item.ParseRow(row);
        Require(row.SubItems.size() == 4);
    }
    InstallClock(nullptr);
    return 0;
}
