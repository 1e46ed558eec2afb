/*
 * Implements a cursor over a text view. Each reader checks Position against 0..Len before it
 * touches a byte and advances only on success; a failed test leaves Position where it was, except
 * that ReadInt and ReadFixed keep a "-" they consumed. The numeric readers share ReadDigits, which
 * adds up in unsigned arithmetic so long digit runs wrap. ReadQuoted returns ring temporaries in
 * both of its cases.
 */
#include "aScanString.h"

#include "TempRing.h"
#include "TextFunctions.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Unsigned arithmetic, so that overlong numbers wrap instead of overflowing.
uint32_t ReadDigits(aScanString& s) {
    uint32_t value = 0;
    while (s.Position >= 0 && s.Position < s.Len && IsDigit(s.Ptr[s.Position]))
        value = value * 10u + static_cast<uint32_t>(s.Ptr[s.Position++] - '0');
    return value;
}

} // namespace

bool aScanString::Accept(char c) {
    if (Position < 0 || Position >= Len || Ptr[Position] != c) return false;
    ++Position;
    return true;
}

bool aScanString::AcceptRange(char lo, char hi) {
    if (Position < 0 || Position >= Len) return false;
    const signed char c = static_cast<signed char>(Ptr[Position]);
    if (c < static_cast<signed char>(lo) || c > static_cast<signed char>(hi)) return false;
    // LastRangeValue is the offset from lo: AcceptRange('0','9') on '7' stores 7.
    LastRangeValue = c - static_cast<signed char>(lo);
    ++Position;
    return true;
}

void aScanString::SkipSpaces() {
    while (Position >= 0 && Position < Len && Ptr[Position] == ' ')
        ++Position;
}

void aScanString::SkipWord() {
    // Codes 33 and above count as word characters, read unsigned so that bytes 128..255 do too;
    // blanks and control codes end the word.
    while (Position >= 0 && Position < Len && static_cast<unsigned char>(Ptr[Position]) >= 33)
        ++Position;
    SkipSpaces();
}

bool aScanString::AcceptText(aStrd word) {
    if (word.Len < 0 || Position < 0 || Remaining() < word.Len) return false;
    if (!SameText(aStrd(Ptr + Position, word.Len), word)) return false;
    Position += word.Len;
    return true;
}

aStrd aScanString::ReadQuoted(aStrd defaultValue) {
    if (!Accept('"')) return TempCopy(defaultValue);
    // Output room is capped at TempRingSize - 1 and at the characters left, since the unescaped
    // value never holds more characters than remain after the opening quote.
    const int32_t room = Remaining() < TempRingSize - 1 ? Remaining() : TempRingSize - 1;
    char* out = TempAlloc(room);
    int32_t n = 0;
    while (Position < Len) {
        const char c = Ptr[Position++];
        if (c == '"') {
            // A quote followed by a second quote stores one quote, and a lone quote closes the
            // value: input "a""b" gives a"b.
            if (!Accept('"')) break;
        }
        if (n < room) out[n++] = c;
    }
    out[n] = 0;
    return aStrd(out, n);
}

int32_t aScanString::ReadInt(int32_t defaultValue) {
    const bool negative = Accept('-');
    if (Position < 0 || Position >= Len || !IsDigit(Ptr[Position])) return defaultValue;
    const uint32_t value = ReadDigits(*this);
    // Negation in unsigned arithmetic wraps as two's complement: "-5" gives 0u - 5, which casts
    // back to -5.
    return static_cast<int32_t>(negative ? 0u - value : value);
}

int32_t aScanString::ReadUInt(int32_t defaultValue) {
    if (Position < 0 || Position >= Len || !IsDigit(Ptr[Position])) return defaultValue;
    return static_cast<int32_t>(ReadDigits(*this));
}

int32_t aScanString::ReadFixed(int32_t decimals) {
    const bool negative = Accept('-');
    uint32_t value = ReadDigits(*this);
    const bool point = Accept('.');
    // With decimals 2, "3.4" gives 340 and "3.456" gives 345; the ReadDigits after the loop skips
    // the trailing 6.
    for (int32_t i = 0; i < decimals; ++i) {
        uint32_t digit = 0;
        if (point && Position >= 0 && Position < Len && IsDigit(Ptr[Position]))
            digit = static_cast<uint32_t>(Ptr[Position++] - '0');
        value = value * 10u + digit;
    }
    if (point) ReadDigits(*this);
    return static_cast<int32_t>(negative ? 0u - value : value);
}

bool aScanString::SkipPast(char c) {
    if (Position < 0 || Position >= Len) return false;
    const void* hit = std::memchr(Ptr + Position, c, static_cast<size_t>(Len - Position));
    if (!hit) return false;
    Position = static_cast<int32_t>(static_cast<const char*>(hit) - Ptr) + 1;
    return true;
}

bool aScanString::FindText(aStrd text) {
    if (text.Len <= 0 || !text.Ptr || Position < 0) return false;
    for (int32_t i = Position; i + text.Len <= Len; ++i) {
        if (SameText(aStrd(Ptr + i, text.Len), text)) {
            Position = i + text.Len;
            return true;
        }
    }
    return false;
}
