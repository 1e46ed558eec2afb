/*
 * Converts playback times between ms and the text of script files and the grid, and brings values
 * into 32 bits. The formatter and the parser mirror each other's "*" and "-" prefixes. ClampMs and
 * SecondsToMs keep sums and server lengths within the int32_t that layers store.
 */
#include "PlayTime.h"

#include <cstdint>
#include <cstdio>

#include "TextFunctions.h"

aStrd PlayTimeText(int32_t ms) {
    // 64 bits, so that the negation of the smallest value stays exact.
    int64_t v = ms;
    const char* prefix = "";
    if (v >= OneDay) {
        prefix = "*";
        v -= OneDay;
    } else if (v < 0) {
        prefix = "-";
        v = -v;
    }
    // 3723450 ms gives hours 1 and minutes 62 % 60 = 2, and hundredths 372345 % 6000 = 345, so 3 s
    // and 45: "1:02:03.45".
    const int64_t hundredths = v / 10 % 6000;
    char text[40];
    const int n =
        std::snprintf(text, sizeof text, "%s%lld:%02lld:%02lld.%02lld", prefix,
                      static_cast<long long>(v / 3600000), static_cast<long long>(v / 60000 % 60),
                      static_cast<long long>(hundredths / 100), static_cast<long long>(hundredths % 100));
    return TempCopy(aStrd(text, n));
}

int32_t ParsePlayTime(aScanString& s) {
    s.SkipSpaces();
    const int32_t begin = s.Position;
    bool digits = false;
    const auto peekDigit = [&s] { return s.Peek() >= '0' && s.Peek() <= '9'; };

    const bool negative = s.Accept('-');
    const bool nextDay = !negative && s.Accept('*');
    int64_t numbers[3] = {0, 0, 0};
    int32_t count = 0;
    for (;;) {
        if (peekDigit() || (s.Peek() == '-' && s.Position + 1 < s.Len && s.Ptr[s.Position + 1] >= '0' &&
                            s.Ptr[s.Position + 1] <= '9'))
            digits = true;
        numbers[count++] = s.ReadInt(0);
        if (count == 3 || !s.Accept(':')) break;
    }
    int64_t total = 0;
    for (int32_t i = 0; i < count; ++i)
        total = total * 60 + numbers[i];
    total *= 1000;
    if (s.Accept('.')) {
        if (s.AcceptDigit()) {
            digits = true;
            total += 100 * s.LastDigit();
            if (s.AcceptDigit()) total += 10 * s.LastDigit();
            while (s.AcceptDigit()) {
            }
        }
    }
    // Rewinding to the position after the blanks leaves a "-" or "*" unconsumed when no digit
    // followed it.
    if (!digits) {
        s.Position = begin;
        return 0;
    }
    if (negative) total = -total;
    if (nextDay) total += OneDay;
    // Going through uint32_t wraps the 64-bit total modulo 2^32 instead of using a narrowing
    // signed conversion.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(total)));
}

aStrd FadeNumberText(int32_t ms) {
    return FixedText(ms / 100, 1, 3);
}

int32_t ParseFade(aScanString& s) {
    s.SkipSpaces();
    if (s.AtEnd()) return 0;
    int32_t tenths = s.ReadFixed(1);
    if (tenths < 0) tenths = 0;
    if (tenths > 10) tenths = 10;
    return tenths * 100;
}

int32_t ClampMs(int64_t ms) {
    return ms > INT32_MAX ? INT32_MAX : ms < INT32_MIN ? INT32_MIN : static_cast<int32_t>(ms);
}

int32_t SecondsToMs(double seconds) {
    const double ms = seconds * 1000.0;
    // Only NaN compares unequal to itself. The range checks come before the cast because C++
    // leaves converting an out-of-range double undefined. 1.2345 s gives 1234.
    if (!(ms == ms)) return 0;
    if (ms >= 2147483647.0) return INT32_MAX;
    if (ms <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(ms);
}
