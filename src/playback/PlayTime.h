#pragma once

#include <cstdint>

#include "aScanString.h"
#include "aStrd.h"

// Playback times are whole milliseconds in signed 32 bits, counted from midnight of the channel
// player's day; 86400000 (OneDay) and above lie on the following day. The texts below are those of
// play script files and of the play list's grid. Results are ring temporaries (TempRing.h): valid for
// the current operation; copy what you keep. User-interface thread only.

constexpr int32_t OneDay = 86400000;

// [prefix] hours ":" mm ":" ss "." hh, e.g. 1:02:03.45. The prefix is "*" for ms >= OneDay (one day
// taken off, once only), "-" for negative ms, else nothing. All divisions truncate.
aStrd PlayTimeText(int32_t ms);

// Reads a playback time at the scanner's position: blanks, then an optional "-" or else an optional
// "*", then up to three numbers separated by ":" (seconds; minutes and seconds; hours, minutes and
// seconds; a missing number counts 0), then an optional "." with tenths and hundredths (further digits
// are skipped). "-" negates the result, "*" adds OneDay. Without any digit the answer is 0 and nothing
// but the blanks is consumed. Numbers beyond 32 bits wrap, and so does the result.
int32_t ParsePlayTime(aScanString& s);

// The fade ms / 100 (truncated) as a number with one decimal, at least three characters wide:
// 100 gives "0.1", 1000 gives "1.0".
aStrd FadeNumberText(int32_t ms);

// Reads a fade in seconds with one decimal at the scanner's position (after blanks), clamped to
// 0..1.0 s, as ms: "0.5" gives 500, "3" gives 1000. An empty rest gives 0.
int32_t ParseFade(aScanString& s);

// ms worked out in 64 bits, brought back into the 32 bits that times are held in: values beyond the range
// stay at its nearest end, so that sums of long lengths never overflow.
int32_t ClampMs(int64_t ms);

// A length in seconds from the playback server as whole ms, truncated; out-of-range lengths are
// clamped to 32 bits and a value that is not a number gives 0.
int32_t SecondsToMs(double seconds);
