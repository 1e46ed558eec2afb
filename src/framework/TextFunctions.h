#pragma once

#include <cstdint>

#include "aStrd.h"

// Free functions on texts. Unless said otherwise, results are temporaries in the shared ring
// (TempRing.h): valid for the operation that asked for them; copy what you keep.

// A NUL-terminated copy of text in the ring.
aStrd TempCopy(aStrd text);
// A new NUL-terminated block owned by the caller (free it with delete[]); null for an empty text.
char* HeapCopy(aStrd text);

// Equal lengths and equal characters after mapping A..Z to a..z (no other case mapping).
bool SameText(aStrd a, aStrd b);
// From the first character above code 32 (codes 128..255 count as text); empty when there is none.
aStrd TrimLeft(aStrd text);
// Up to the last character above code 32.
aStrd TrimRight(aStrd text);

// A double quote, the text with every double quote doubled, a double quote.
aStrd Quote(aStrd text);

// The format with "%1".."%9" replaced by the arguments and "%%" by one "%"; any other "%x" stays as it
// stands, and so does a "%" at the very end. Missing arguments are empty.
aStrd FormatText(aStrd format, aStrd a1 = {}, aStrd a2 = {}, aStrd a3 = {}, aStrd a4 = {}, aStrd a5 = {},
                 aStrd a6 = {}, aStrd a7 = {}, aStrd a8 = {}, aStrd a9 = {});

// Decimal text of v. Width 0: as short as possible; width > 0: right-aligned in blanks to that many
// characters; width < 0: filled with "0" on the left to |width| characters (the sign counts as one).
// Width is clamped to -28..28.
aStrd IntText(int64_t v, int32_t width = 0);
// v / 10^decimals as decimal text (decimals clamped to 0..28). Width 0 drops trailing zeros of the
// fraction (and the "." when nothing follows); any other width keeps all decimals.
aStrd FixedText(int64_t v, int32_t decimals, int32_t width = 0);
// v in upper-case hexadecimal digits, without sign.
aStrd HexText(uint32_t v, int32_t width = 0);

// A byte count with a unit up to TB ("1023 B", "1.50KB", "10.0MB", "200KB").
aStrd SizeText(int64_t bytes);
// The same with units up to MB only.
aStrd SizeTextMB(int64_t bytes);

// The platform's full path of a file name (at most 1000 characters; empty when it cannot be made).
aStrd FullPath(aStrd fileName);
