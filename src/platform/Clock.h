#pragma once

#include <cstdint>

// The local wall clock of the station, the one place where the program reads the time of day.
// Everything that schedules by wall-clock instants (capture jobs, the channel player) asks
// CurrentClock(), so a test can install a FakeClock and run hours of station time without sleeping.
//
// Local time means the calendar fields as the operator sees them; there is no time-zone or
// daylight-saving conversion anywhere in the program.

struct LocalTime {
    int Year = 2000;     // full year
    int Month = 1;       // 1..12
    int Day = 1;         // 1..31
    int DayOfWeek = 6;   // 0 = Sunday .. 6
    int Hour = 0;        // 0..23
    int Minute = 0;      // 0..59
    int Second = 0;      // 0..59
    int Millisecond = 0; // 0..999
};

// A local time from its calendar fields (DayOfWeek left at its default: nothing reads it back).
LocalTime MakeLocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        int millisecond = 0);

// Milliseconds since 1970-01-01 00:00:00.000 of the same local calendar (no time zone), and back.
// Used to do arithmetic on local times; DayOfWeek is derived, never read.
int64_t LocalTimeToMs(const LocalTime& t);
LocalTime MsToLocalTime(int64_t ms);

class Clock {
public:
    virtual ~Clock() = default;
    // The current local date and time, with milliseconds and the day of week.
    virtual LocalTime Now() const = 0;
};

// Reads the system's local time.
class SystemClock : public Clock {
public:
    LocalTime Now() const override;
};

// A clock that stands still until told otherwise. Not thread-safe; tests drive it from one thread.
class FakeClock : public Clock {
public:
    FakeClock() = default;
    explicit FakeClock(const LocalTime& t) { Set(t); }
    LocalTime Now() const override { return MsToLocalTime(Ms); }
    void Set(const LocalTime& t) { Ms = LocalTimeToMs(t); }
    // Moves the clock on (or back, for a negative count) by ms milliseconds.
    void Advance(int64_t ms) { Ms += ms; }

private:
    int64_t Ms = 0;
};

// The clock the program reads. Never null: the system clock unless a test installed another.
Clock& CurrentClock();

// Installs clock as the program's clock (not owned; it must outlive its installation), or the system
// clock again for nullptr. Answers the clock that was installed before.
Clock* InstallClock(Clock* clock);

// Installs a clock for the lifetime of the guard (a test's scope) and restores the previous one.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) : Previous(InstallClock(&clock)) {}
    ~ScopedClock() { InstallClock(Previous); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* Previous;
};
