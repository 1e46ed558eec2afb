/*
 * Converts between calendar fields and a millisecond count through the <chrono> civil calendar,
 * with no time-zone step, and reads the system's local time for SystemClock. CurrentClock answers
 * the clock set through InstallClock, or a function-local SystemClock created on first use when
 * none is set.
 */
#include "Clock.h"

#include <chrono>
#include <ctime>

namespace {

using namespace std::chrono;

SystemClock& TheSystemClock() {
    static SystemClock clock;
    return clock;
}

// Null means the system clock; InstallClock swaps it and hands back the old pointer so the caller
// can put it back.
Clock* Installed = nullptr;

} // namespace

LocalTime MakeLocalTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    LocalTime t;
    t.Year = year;
    t.Month = month;
    t.Day = day;
    t.Hour = hour;
    t.Minute = minute;
    t.Second = second;
    t.Millisecond = millisecond;
    return t;
}

int64_t LocalTimeToMs(const LocalTime& t) {
    const year_month_day date{year{t.Year}, month{static_cast<unsigned>(t.Month)},
                              day{static_cast<unsigned>(t.Day)}};
    const int64_t days = sys_days{date}.time_since_epoch().count();
    // One day and one hour after the epoch gives days = 1 and ((1 * 24 + 1) * 60 + 0) * 60000 =
    // 90,000,000.
    return ((days * 24 + t.Hour) * 60 + t.Minute) * int64_t{60000} + t.Second * int64_t{1000} + t.Millisecond;
}

LocalTime MsToLocalTime(int64_t ms) {
    // Flooring rather than truncating keeps instants before the epoch right: ms = -1 gives day -1
    // and rest = -1 + 86,400,000 = 86,399,999, which splits into 23:59:59.999 of the day before.
    const sys_days days = floor<std::chrono::days>(sys_time<milliseconds>{milliseconds{ms}});
    int64_t rest = ms - duration_cast<milliseconds>(days.time_since_epoch()).count();
    const year_month_day date{days};
    LocalTime t;
    t.Year = static_cast<int>(date.year());
    t.Month = static_cast<int>(static_cast<unsigned>(date.month()));
    t.Day = static_cast<int>(static_cast<unsigned>(date.day()));
    // c_encoding numbers Sunday 0 through Saturday 6, the range LocalTime uses.
    t.DayOfWeek = static_cast<int>(weekday{days}.c_encoding());
    t.Millisecond = static_cast<int>(rest % 1000);
    rest /= 1000;
    t.Second = static_cast<int>(rest % 60);
    rest /= 60;
    t.Minute = static_cast<int>(rest % 60);
    t.Hour = static_cast<int>(rest / 60);
    return t;
}

LocalTime SystemClock::Now() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm fields{};
    // localtime_r applies the system's time-zone rules to the whole seconds; tv_nsec supplies the
    // milliseconds.
    localtime_r(&now.tv_sec, &fields);
    LocalTime t;
    t.Year = fields.tm_year + 1900;
    t.Month = fields.tm_mon + 1;
    t.Day = fields.tm_mday;
    t.DayOfWeek = fields.tm_wday;
    t.Hour = fields.tm_hour;
    t.Minute = fields.tm_min;
    // A leap second reads as the last second of the minute.
    t.Second = fields.tm_sec > 59 ? 59 : fields.tm_sec;
    t.Millisecond = static_cast<int>(now.tv_nsec / 1000000);
    return t;
}

Clock& CurrentClock() {
    return Installed ? *Installed : TheSystemClock();
}

Clock* InstallClock(Clock* clock) {
    Clock* previous = Installed;
    Installed = clock;
    return previous;
}
