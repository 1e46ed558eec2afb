/*
 * Converts counts into packed display times and gives the character shown at each digit position.
 */
#include "Timecode.h"

#include <climits>

Timecode ToTimecode(int32_t count, int32_t rate) {
    // INT32_MIN is handled first because negating it would overflow.
    if (count == INT32_MIN) return TimecodeBlank;
    if (rate < 1) rate = 1;
    const bool negative = count < 0;
    const int32_t n = negative ? -count : count;
    const int32_t whole = n / rate;
    // Count 3730 at rate 25 gives whole 149, so 0 h 2 min 29 s and frame 5.
    return MakeTimecode(negative, whole / 3600, (whole / 60) % 60, whole % 60, n % rate);
}

Timecode MakeTimecode(bool negative, int32_t hours, int32_t minutes, int32_t seconds, int32_t frames) {
    return (negative ? 0x80000000u : 0u) | (static_cast<uint32_t>(hours) & 0x7fu) << 24 |
           (static_cast<uint32_t>(minutes) & 0xffu) << 16 | (static_cast<uint32_t>(seconds) & 0xffu) << 8 |
           (static_cast<uint32_t>(frames) & 0xffu);
}

char TimecodeChar(Timecode tc, int32_t position) {
    int32_t field = 0;
    switch (position / 2) {
    case 0:
        if (position == 0 && TimecodeNegative(tc)) return '-';
        field = TimecodeHours(tc);
        break;
    case 1:
        field = TimecodeMinutes(tc);
        break;
    case 2:
        field = TimecodeSeconds(tc);
        break;
    default:
        field = TimecodeFrames(tc);
        break;
    }
    // Even positions show the tens and odd ones the units of their field; positions 6 and beyond
    // read the frames.
    return static_cast<char>('0' + (position % 2 == 0 ? field / 10 : field % 10));
}
