#include "CapDateTime.h"

#include <cstring>

#include "Clock.h"
#include "TempRing.h"

CapDateTime CapNow;

namespace {

constexpr int64_t StampPerDay = 86400 * static_cast<int64_t>(CapDateTime::StampPerSecond);

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil). Plain integer
// arithmetic rather than std::chrono, because ParseLine runs this for every script line.
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

constexpr int64_t DaysTo1601 = DaysFromCivil(1601, 1, 1);
static_assert(DaysTo1601 == -134774);

bool IsLeapYear(unsigned y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

unsigned DaysInMonth(unsigned y, unsigned m) {
    static constexpr unsigned char Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : Days[m - 1];
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

// Two-digit years: 0..49 are 2000..2049, 50..99 are 1950..1999. Whatever comes out is held to the
// century the script syntax can write back.
int32_t ScriptYear(int32_t y) {
    int64_t full = y;
    if (full < 50)
        full += 2000;
    else if (full < 100)
        full += 1900;
    return static_cast<int32_t>(full < 1950 ? 1950 : full > 2049 ? 2049 : full);
}

// Writes v with at least two digits; a 16-bit field needs at most five.
int32_t PutNumber(char* out, unsigned v) {
    if (v < 100) {
        out[0] = static_cast<char>('0' + v / 10);
        out[1] = static_cast<char>('0' + v % 10);
        return 2;
    }
    char digits[10];
    int32_t n = 0;
    for (; v; v /= 10)
        digits[n++] = static_cast<char>('0' + v % 10);
    for (int32_t i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    return n;
}

// The fields rendered straight into the ring: these texts are made for every parsed script line, and
// going through IntText would cost a ring temporary per number.
aStrd RingText(const char* text, int32_t n) {
    char* out = TempAlloc(n);
    std::memcpy(out, text, static_cast<size_t>(n));
    return aStrd(out, n);
}

int32_t PutDate(char* out, const CapDateTime& t, char separator) {
    int32_t n = PutNumber(out, t.Year % 100u);
    if (separator) out[n++] = separator;
    n += PutNumber(out + n, t.Month);
    if (separator) out[n++] = separator;
    return n + PutNumber(out + n, t.Day);
}

int32_t PutTime(char* out, const CapDateTime& t) {
    int32_t n = PutNumber(out, t.Hour);
    out[n++] = ':';
    n += PutNumber(out + n, t.Minute);
    out[n++] = ':';
    return n + PutNumber(out + n, t.Second);
}

} // namespace

void CapDateTime::SetNow() {
    const LocalTime now = CurrentClock().Now();
    Year = static_cast<uint16_t>(now.Year);
    Month = static_cast<uint16_t>(now.Month);
    DayOfWeek = static_cast<uint16_t>(now.DayOfWeek);
    Day = static_cast<uint16_t>(now.Day);
    Hour = static_cast<uint16_t>(now.Hour);
    Minute = static_cast<uint16_t>(now.Minute);
    Second = static_cast<uint16_t>(now.Second);
    Millisecond = static_cast<uint16_t>(now.Millisecond);
    UpdateStamp();
}

bool CapDateTime::UpdateStamp() {
    // Below 1601 the unsigned stamp would wrap; 9999 keeps every stamp far inside 64 bits.
    if (Year < 1601 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInMonth(Year, Month))
        return false;
    if (Hour > 23 || Minute > 59 || Second > 59 || Millisecond > 999) return false;
    const int64_t days = DaysFromCivil(Year, Month, Day) - DaysTo1601;
    const int64_t ms = ((Hour * 60 + Minute) * 60 + Second) * int64_t{1000} + Millisecond;
    Stamp = static_cast<uint64_t>(days * StampPerDay + ms * 10000);
    return true;
}

bool CapDateTime::ParseDate(aScanString& s) {
    s.SkipSpaces();
    s.Mark();
    const int32_t a = s.ReadUInt(-1);
    if (!s.Accept('/')) {
        s.Restore();
        return false;
    }
    const int32_t b = s.ReadUInt(-1);
    int32_t year = -1;
    int32_t month = a;
    int32_t day = b;
    if (s.Accept('/')) {
        year = a;
        month = b;
        day = s.ReadUInt(-1);
    }
    // An absent number (-1) leaves its field alone, so "/5" changes the day only.
    if (year != -1) Year = static_cast<uint16_t>(ScriptYear(year));
    if (month != -1) Month = static_cast<uint16_t>(Clamp(month, 1, 12));
    if (day != -1) Day = static_cast<uint16_t>(Clamp(day, 1, 31));
    return true;
}

bool CapDateTime::ParseTime(aScanString& s) {
    s.SkipSpaces();
    s.Mark();
    const int32_t hours = s.ReadUInt(0);
    if (!s.Accept(':')) {
        s.Restore();
        return false;
    }
    const int32_t minutes = s.ReadUInt(0);
    const int32_t seconds = s.Accept(':') ? s.ReadUInt(0) : 0;
    Hour = static_cast<uint16_t>(Clamp(hours, 0, 23));
    Minute = static_cast<uint16_t>(Clamp(minutes, 0, 59));
    Second = static_cast<uint16_t>(Clamp(seconds, 0, 59));
    Millisecond = 0;
    return true;
}

bool CapDateTime::Parse(aScanString& s) {
    *this = CapNow;
    s.SkipSpaces();
    if (s.Accept('-')) return false;
    // Text glued to a date ("12/24x") goes with it; after that only blanks may precede the time.
    if (ParseDate(s)) s.SkipWord();
    if (s.Accept('-')) return false;
    if (!ParseTime(s)) return false;
    return UpdateStamp();
}

int32_t CapDateTime::SecondsUntil(const CapDateTime& later) const {
    if (later.Stamp < Stamp) return -1;
    const uint64_t seconds = (later.Stamp - Stamp) / StampPerSecond;
    return seconds > 2147483647u ? -1 : static_cast<int32_t>(seconds);
}

aStrd CapDateTime::DateText() const {
    char text[20];
    return RingText(text, PutDate(text, *this, '/'));
}

aStrd CapDateTime::TimeText() const {
    char text[20];
    return RingText(text, PutTime(text, *this));
}

aStrd CapDateTime::Text() const {
    char text[40];
    int32_t n = PutDate(text, *this, '/');
    text[n++] = ' ';
    n += PutTime(text + n, *this);
    return RingText(text, n);
}

aStrd CapDateTime::DateCode() const {
    char text[20];
    return RingText(text, PutDate(text, *this, 0));
}

aStrd CapDateTime::TimeCode() const {
    char text[20];
    int32_t n = PutNumber(text, Hour);
    n += PutNumber(text + n, Minute);
    return RingText(text, n);
}
