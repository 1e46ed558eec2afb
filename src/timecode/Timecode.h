#pragma once

#include <cstdint>

// A packed display time: four bytes, lowest first: frames (or hundredths), seconds, minutes, hours.
// The hours byte holds the hours in bits 0..6 and the sign in bit 7 (1 = negative). The value
// TimecodeBlank stands for "nothing shown". A plain value, copied freely.
using Timecode = uint32_t;

inline constexpr Timecode TimecodeBlank = 0x80000000u;

// count units at rate units per second. rate must be at least 1 (a smaller rate counts as 1).
// INT32_MIN (the bit pattern of TimecodeBlank) gives blank; a negative count sets the sign and is made
// positive; the hours wrap at 128.
Timecode ToTimecode(int32_t count, int32_t rate);

// A timecode from its parts, each taken modulo its byte (hours modulo 128).
Timecode MakeTimecode(bool negative, int32_t hours, int32_t minutes, int32_t seconds, int32_t frames);

constexpr int32_t TimecodeFrames(Timecode tc) {
    return static_cast<int32_t>(tc & 0xffu);
}
constexpr int32_t TimecodeSeconds(Timecode tc) {
    return static_cast<int32_t>((tc >> 8) & 0xffu);
}
constexpr int32_t TimecodeMinutes(Timecode tc) {
    return static_cast<int32_t>((tc >> 16) & 0xffu);
}
// Hours without the sign bit.
constexpr int32_t TimecodeHours(Timecode tc) {
    return static_cast<int32_t>((tc >> 24) & 0x7fu);
}
constexpr bool TimecodeNegative(Timecode tc) {
    return (tc & 0x80000000u) != 0;
}

// The character a display shows at digit position 0..7 (0 = tens of hours .. 7 = units of frames):
// '-' at position 0 for a negative value, otherwise '0' + the tens or units of the field. Tens of 10 or
// more give a character past '9' that draws nothing. Not meaningful for blank.
char TimecodeChar(Timecode tc, int32_t position);
