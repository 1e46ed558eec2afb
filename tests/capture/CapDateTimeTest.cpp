/*
 * Checks CapDateTime against a fake clock installed for each test. SetNow fills the fields from
 * that clock. Parse, ParseDate and ParseTime read script text and take any missing date fields
 * from CapNow. UpdateStamp turns the fields into a count of 100 ns units since 1601 and refuses
 * dates that do not exist. SecondsUntil compares two stamps, and the text methods write two-digit
 * fields. The fixture sets CapNow in SetUp, so a test that moves the clock must call SetNow again
 * before the new time counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "CapDateTime.h"
#include "Clock.h"

namespace {

// Milliseconds default to zero so that most callers can leave them out.
LocalTime At(int year, int month, int day, int hour, int minute, int second, int ms = 0) {
    return MakeLocalTime(year, month, day, hour, minute, second, ms);
}

// Sets the raw fields without touching the stamp. The casts let out-of-range values such as year
// 10000 or millisecond 1000 reach UpdateStamp, which must refuse them.
CapDateTime Fields(int year, int month, int day, int hour, int minute, int second, int ms = 0) {
    CapDateTime t;
    t.Year = static_cast<uint16_t>(year);
    t.Month = static_cast<uint16_t>(month);
    t.Day = static_cast<uint16_t>(day);
    t.Hour = static_cast<uint16_t>(hour);
    t.Minute = static_cast<uint16_t>(minute);
    t.Second = static_cast<uint16_t>(second);
    t.Millisecond = static_cast<uint16_t>(ms);
    return t;
}

// The same with its stamp brought in step.
CapDateTime Stamped(int year, int month, int day, int hour, int minute, int second, int ms = 0) {
    CapDateTime t = Fields(year, month, day, hour, minute, second, ms);
    t.UpdateStamp();
    return t;
}

// Writes all seven fields in one fixed pattern, so a single string comparison checks every field,
// including the milliseconds that Text never shows.
std::string FieldText(const CapDateTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", t.Year, t.Month, t.Day, t.Hour,
                  t.Minute, t.Second, t.Millisecond);
    return text;
}

// Today is 10 March 2003, 11:22:33.456 (a Monday): a year, a date and milliseconds that no parsed value
// shares by accident.
class CapDateTimeTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the clock exists before ScopedClock installs it,
    // and both exist before SetUp reads the time.
    FakeClock Clock{At(2003, 3, 10, 11, 22, 33, 456)};
    ScopedClock Installed{Clock};

    // CapNow supplies the defaults for every field a parse leaves out, so it is refreshed from the
    // fake clock before each test.
    void SetUp() override { CapNow.SetNow(); }
};

TEST_F(CapDateTimeTest, SetNowReadsTheInstalledClockWithMillisecondsAndDayOfWeek) {
    EXPECT_EQ(FieldText(CapNow), "2003-03-10 11:22:33.456");
    // 1 stands for Monday in this numbering, and 10 March 2003 is a Monday.
    EXPECT_EQ(CapNow.DayOfWeek, 1);
    CapDateTime copy = CapNow;
    // Zeroing the copy's stamp first proves that UpdateStamp recomputes it from the fields and
    // does not keep the old value.
    copy.Stamp = 0;
    ASSERT_TRUE(copy.UpdateStamp());
    EXPECT_EQ(copy.Stamp, CapNow.Stamp);

    // 1500 ms carries into the seconds: 33.456 + 1.5 = 34.956.
    Clock.Advance(1500);
    CapNow.SetNow();
    EXPECT_EQ(FieldText(CapNow), "2003-03-10 11:22:34.956");
    // The stamp counts 100 ns units, so 1.5 s adds 1.5 × 10,000,000 = 15,000,000.
    EXPECT_EQ(CapNow.Stamp, copy.Stamp + 15'000'000);
}

TEST_F(CapDateTimeTest, ParseReadsOptionalDateAndTimeDefaultingToToday) {
    // A time is required; any year, month or day left out comes from CapNow. Two-digit years 00 to
    // 49 become 20xx and 50 to 99 become 19xx. Four-digit years are clamped into 1950 to 2049, and
    // every other field is clamped into its range, so 13/32 gives 12/31 and 25:75:99 gives
    // 23:59:59. A day that does not exist, such as 30 February or 31 April, still fails.
    struct Case {
        const char* text;
        const char* fields; // null: the parse fails
    } cases[] = {
        {"16:30", "2003-03-10 16:30:00.000"},
        {"   16:30   ", "2003-03-10 16:30:00.000"},
        {"12/24 16:30", "2003-12-24 16:30:00.000"},
        {"02/12/24 16:30", "2002-12-24 16:30:00.000"},
        {"2002/12/24 16:30", "2002-12-24 16:30:00.000"},
        {"02/12/24 16:30:45", "2002-12-24 16:30:45.000"},
        {"12/24x 16:30", "2003-12-24 16:30:00.000"}, // text glued to the date goes with it
        {"/5 10:00", "2003-03-05 10:00:00.000"},     // absent numbers keep today's fields
        {"12/ 10:00", "2003-12-10 10:00:00.000"},
        {"// 10:00", "2003-03-10 10:00:00.000"},
        {"16:", "2003-03-10 16:00:00.000"},
        {":30", "2003-03-10 00:30:00.000"},
        {"25:75:99", "2003-03-10 23:59:59.000"},
        {"13/32 0:0", "2003-12-31 00:00:00.000"},
        {"0/0 0:0", "2003-01-01 00:00:00.000"},
        {"49/1/1 0:00", "2049-01-01 00:00:00.000"},
        {"50/1/1 0:00", "1950-01-01 00:00:00.000"},
        {"99/1/1 0:00", "1999-01-01 00:00:00.000"},
        {"1800/1/1 0:00", "1950-01-01 00:00:00.000"},
        {"3000/1/1 0:00", "2049-01-01 00:00:00.000"},
        // Overlong numbers wrap at 32 bits before they are clamped.
        {"4294967306/1/1 0:00", "2010-01-01 00:00:00.000"},
        {"4294967299:4294967301", "2003-03-10 03:05:00.000"},
        {"2147483648:00", "2003-03-10 00:00:00.000"},
        {"2004/02/29 0:00", "2004-02-29 00:00:00.000"},
        {"2000/02/29 0:00", "2000-02-29 00:00:00.000"},
        {"16.30", nullptr},
        {"1630", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"- 16:30", nullptr},
        {"12/24 -16:30", nullptr},
        {"12/24 abc 16:30", nullptr},
        {"02/02/30 10:00", nullptr},
        {"2003/02/29 10:00", nullptr},
        {"04/31 10:00", nullptr},
        {"12/24", nullptr},
    };
    // Worked wrap cases: 4294967306 − 2^32 = 10, which reads as year 2010. 4294967299 and
    // 4294967301 wrap to 3 and 5, which gives 03:05. 2147483648 becomes a value that clamps to
    // hour 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        aScanString s(c.text);
        CapDateTime t;
        const bool ok = t.Parse(s);
        // ASSERT stops at the first mismatch, since comparing the fields of a parse that should
        // have failed would mean nothing.
        ASSERT_EQ(ok, c.fields != nullptr);
        // Even a failed parse must leave the scanner within its text.
        EXPECT_LE(s.Position, s.Len);
        if (!ok) continue;
        EXPECT_EQ(FieldText(t), c.fields);
        // The stamp Parse left must equal one recomputed from the parsed fields, so Parse keeps
        // the two in step. The copy starts at 1 so that a stamp left unchanged would not pass by
        // chance.
        CapDateTime check = t;
        check.Stamp = 1;
        ASSERT_TRUE(check.UpdateStamp());
        EXPECT_EQ(t.Stamp, check.Stamp);
    }
}

TEST_F(CapDateTimeTest, FailedDateLeavesScannerAtFirstNonBlankForTheTime) {
    aScanString s("  16:30");
    CapDateTime t = CapNow;
    // ParseDate finds no date in "16:30" and stops after the leading blanks, at position 2.
    // ParseTime can then start there and read to position 7, the end of the text.
    EXPECT_FALSE(t.ParseDate(s));
    EXPECT_EQ(s.Position, 2);
    EXPECT_TRUE(t.ParseTime(s));
    EXPECT_EQ(s.Position, 7);
    EXPECT_EQ(FieldText(t), "2003-03-10 16:30:00.000");
    // ParseTime alone does not touch the stamp.
    EXPECT_EQ(t.Stamp, CapNow.Stamp);

    aScanString bad("  16.30");
    // A failed ParseTime likewise leaves the scanner after the blanks, not inside the text it
    // rejected.
    EXPECT_FALSE(t.ParseTime(bad));
    EXPECT_EQ(bad.Position, 2);
}

TEST(CapDateTimeStamp, CountsHundredNanosecondsSince1601AndRefusesUnrealDates) {
    // Worked example: 1970-01-01 00:00:00.001 lies one millisecond, or 10,000 units of 100 ns,
    // past midnight, so its stamp exceeds the one for midnight by 10,000. 29 February is refused
    // in 1900 and 2100, which are not leap years, but accepted in 2000. Years before 1601 or after
    // 9999 are refused.
    struct Case {
        CapDateTime fields;
        uint64_t stamp; // 0 with valid false: refused
        bool valid;
    } cases[] = {
        {Fields(1601, 1, 1, 0, 0, 0), 0, true},
        {Fields(1970, 1, 1, 0, 0, 0), 116444736000000000u, true},
        {Fields(1970, 1, 1, 0, 0, 0, 1), 116444736000010000u, true},
        {Fields(2002, 12, 24, 16, 30, 0), 126852210000000000u, true},
        {Fields(2000, 2, 29, 23, 59, 59, 999), 125963423999990000u, true},
        {Fields(9999, 12, 31, 23, 59, 59, 999), 2650467743999990000u, true},
        {Fields(2003, 2, 29, 0, 0, 0), 0, false},
        {Fields(1900, 2, 29, 0, 0, 0), 0, false},
        {Fields(2100, 2, 29, 0, 0, 0), 0, false},
        {Fields(2002, 2, 30, 0, 0, 0), 0, false},
        {Fields(2002, 4, 31, 0, 0, 0), 0, false},
        {Fields(2002, 6, 31, 0, 0, 0), 0, false},
        {Fields(2002, 0, 1, 0, 0, 0), 0, false},
        {Fields(2002, 13, 1, 0, 0, 0), 0, false},
        {Fields(2002, 1, 0, 0, 0, 0), 0, false},
        {Fields(2002, 1, 32, 0, 0, 0), 0, false},
        {Fields(2002, 1, 1, 24, 0, 0), 0, false},
        {Fields(2002, 1, 1, 0, 60, 0), 0, false},
        {Fields(2002, 1, 1, 0, 0, 60), 0, false},
        {Fields(2002, 1, 1, 0, 0, 0, 1000), 0, false},
        {Fields(1600, 12, 31, 23, 59, 59), 0, false},
        {Fields(10000, 1, 1, 0, 0, 0), 0, false},
    };
    // Each stamp is set to 42 first: a refused date must leave it unchanged, and a valid date must
    // overwrite it.
    for (Case& c : cases) {
        SCOPED_TRACE(FieldText(c.fields));
        c.fields.Stamp = 42;
        ASSERT_EQ(c.fields.UpdateStamp(), c.valid);
        EXPECT_EQ(c.fields.Stamp, c.valid ? c.stamp : 42u);
    }
}

TEST_F(CapDateTimeTest, SecondsUntilDropsTheFractionAndRefusesEarlierOrTooFar) {
    // Now is half a second before 16:30. A target half a second ahead therefore counts 0 whole
    // seconds, while one half a second behind is earlier and gives -1.
    Clock.Set(At(2002, 12, 24, 16, 29, 59, 500));
    CapNow.SetNow();
    CapDateTime zero; // the stamp's origin
    CapDateTime far = zero;
    CapDateTime tooFar = zero;
    // far is 2147483647 s plus 9,999,999 units past the origin. The fraction is dropped, leaving
    // the largest int32_t. tooFar is one whole second beyond that, so its count no longer fits.
    far.Stamp = 2147483647u * CapDateTime::StampPerSecond + 9'999'999u;
    tooFar.Stamp = 2147483648u * CapDateTime::StampPerSecond;

    struct Case {
        const char* name;
        CapDateTime from;
        CapDateTime to;
        int32_t seconds;
    } cases[] = {
        {"now to 16:30:00, half a second ahead", CapNow, Stamped(2002, 12, 24, 16, 30, 0), 0},
        {"now to 16:29:59, half a second behind", CapNow, Stamped(2002, 12, 24, 16, 29, 59), -1},
        {"now to 16:30:01", CapNow, Stamped(2002, 12, 24, 16, 30, 1), 1},
        {"equal instants", CapNow, CapNow, 0},
        {"across midnight and a year", Stamped(2002, 12, 31, 23, 0, 0), Stamped(2003, 1, 1, 1, 0, 0), 7200},
        {"largest count", zero, far, 2147483647},
        {"one second more", zero, tooFar, -1},
        {"1950 to 2049 overflows", Stamped(1950, 1, 1, 0, 0, 0), Stamped(2049, 12, 31, 0, 0, 0), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // -1 stands both for an earlier target and for a span too long for int32_t, as 1950 to
        // 2049 is. Across midnight, 23:00 to 01:00 gives 2 × 3600 = 7200.
        EXPECT_EQ(c.from.SecondsUntil(c.to), c.seconds);
    }
}

TEST(CapDateTimeText, WritesTwoDigitFieldsYearFirst) {
    struct Case {
        CapDateTime t;
        const char* date;
        const char* time;
        const char* text;
        const char* dateCode;
        const char* timeCode;
        int32_t secondOfDay;
    } cases[] = {
        {Fields(2002, 12, 24, 16, 5, 9), "02/12/24", "16:05:09", "02/12/24 16:05:09", "021224", "1605",
         57909},
        {Fields(2005, 1, 2, 0, 0, 0), "05/01/02", "00:00:00", "05/01/02 00:00:00", "050102", "0000", 0},
        {Fields(1999, 7, 31, 23, 59, 59), "99/07/31", "23:59:59", "99/07/31 23:59:59", "990731", "2359",
         86399},
        {Fields(2000, 10, 10, 10, 10, 10), "00/10/10", "10:10:10", "00/10/10 10:10:10", "001010", "1010",
         36610},
    };
    // Every field is written with two digits, the year by its last two only, so 2005 gives 05 and
    // 1999 gives 99. The codes drop the separators, and the time code also drops the seconds.
    // SecondOfDay for 16:05:09 is 16 × 3600 + 5 × 60 + 9 = 57909.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.t.DateText(), aStrd(c.date));
        EXPECT_EQ(c.t.TimeText(), aStrd(c.time));
        EXPECT_EQ(c.t.Text(), aStrd(c.text));
        EXPECT_EQ(c.t.DateCode(), aStrd(c.dateCode));
        EXPECT_EQ(c.t.TimeCode(), aStrd(c.timeCode));
        EXPECT_EQ(c.t.SecondOfDay(), c.secondOfDay);
    }
}

TEST_F(CapDateTimeTest, TextParsesBackToTheSameInstantWithinTheScriptCentury) {
    const CapDateTime instants[] = {
        Fields(1950, 1, 1, 0, 0, 0),     Fields(1999, 12, 31, 23, 59, 59), Fields(2000, 2, 29, 12, 0, 1),
        Fields(2002, 12, 24, 16, 30, 0), Fields(2049, 12, 31, 23, 59, 59),
    };
    // Text writes a two-digit year, which Parse maps back into 1950 to 2049, so only instants
    // within that span come back unchanged. The cases include both ends and a leap day.
    for (CapDateTime t : instants) {
        SCOPED_TRACE(FieldText(t));
        ASSERT_TRUE(t.UpdateStamp());
        const std::string text = t.Text().Str();
        aScanString s(text);
        CapDateTime back;
        ASSERT_TRUE(back.Parse(s));
        EXPECT_EQ(back.Stamp, t.Stamp);
        // Parse must use up all of the text that Text wrote.
        EXPECT_EQ(s.Position, s.Len);
    }
}

} // namespace
