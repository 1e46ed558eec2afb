#pragma once

#include <cstdint>

#include "aScanString.h"
#include "aStrd.h"

// A local calendar date and time of day of the capture side, with the same instant as a 64-bit stamp
// so that instants compare and subtract exactly. A plain value: copied freely, owns nothing.
//
// Stamp counts 100-ns intervals since 1601-01-01 00:00:00.000 of the same local calendar (no time zone,
// no daylight saving). The calendar fields may be changed without touching Stamp (parsing does so step by
// step); after a successful SetNow, Parse or UpdateStamp the two agree. A default value is 1601-01-01
// 00:00:00.000 (a Monday) with Stamp 0, so they agree from the start.
//
// The texts answered by DateText .. TimeCode are temporaries of the shared ring (TempRing.h): valid for
// the operation that asked for them; copy what you keep. User-interface thread only.
struct CapDateTime {
    uint16_t Year = 1601;     // full year
    uint16_t Month = 1;       // 1..12
    uint16_t DayOfWeek = 1;   // 0 = Sunday .. 6; written by SetNow only, read by nobody here
    uint16_t Day = 1;         // 1..31
    uint16_t Hour = 0;        // 0..23
    uint16_t Minute = 0;      // 0..59
    uint16_t Second = 0;      // 0..59
    uint16_t Millisecond = 0; // 0..999; parsing sets 0
    uint64_t Stamp = 0;       // 100-ns units since 1601-01-01 00:00 local

    static constexpr uint64_t StampPerSecond = 10'000'000;

    // Reads the program's clock (CurrentClock(), Clock.h) into the fields, then UpdateStamp().
    void SetNow();

    // Recomputes Stamp from Year..Millisecond (DayOfWeek is ignored). False, with Stamp unchanged, when
    // the fields name no real instant: a field out of range (Year outside 1601..9999), or a day the
    // month does not have by Gregorian rules (30 February, 31 April, 29 February 2003).
    bool UpdateStamp();

    // Script syntax, read from the scanner's current position. ParseDate reads "month/day" or
    // "year/month/day" (each number optional; a given one replaces its field after clamping, two-digit
    // years meaning 1950..2049); on failure the scanner stands at the first non-blank character.
    // ParseTime reads "hour:minute" or "hour:minute:second", clamped, and sets Millisecond to 0.
    // Neither updates Stamp.
    bool ParseDate(aScanString& s);
    bool ParseTime(aScanString& s);

    // An optional date, then a time; fields not given keep the values of CapNow (today). True when
    // both read and the result is a real instant (Stamp then matches). A failed parse leaves the fields
    // partly overwritten and never raises.
    bool Parse(aScanString& s);

    // Whole seconds from this instant to later (the fraction dropped): 0 for equal instants and for
    // less than a second ahead; -1 when later lies before this or more than 2^31-1 seconds ahead.
    // Both stamps must be up to date.
    int32_t SecondsUntil(const CapDateTime& later) const;

    // Texts of the calendar fields, each number at least two digits (year taken mod 100):
    // DateText "02/12/24", TimeText "16:05:09", Text "02/12/24 16:05:09", DateCode "021224",
    // TimeCode "1605". Ring temporaries, see above.
    aStrd DateText() const;
    aStrd TimeText() const;
    aStrd Text() const;
    aStrd DateCode() const;
    aStrd TimeCode() const;
    // Hour * 3600 + Minute * 60 + Second.
    int32_t SecondOfDay() const { return Hour * 3600 + Minute * 60 + Second; }
};

// The current local time of the capture side, shared by the whole process. Refreshed with SetNow()
// when the main window is first shown, at the start of each job-runner tick and shortly before any
// script text is parsed; nothing else writes it. Parse takes every field that a text does not give
// from here. User-interface thread only.
extern CapDateTime CapNow;
