#pragma once

#include "aStrd.h"

// Reads a text from left to right. The current character is the one at Position, or NUL at the end.
// No reading operation skips blanks by itself; parsers call SkipSpaces where blanks may occur.
// Nothing here reads outside the text, whatever it holds (NUL bytes, bytes 128..255).
class aScanString : public aStrd {
public:
    int32_t Position = 0;
    int32_t MarkPosition = 0;
    int32_t LastRangeValue = 0;

    aScanString() = default;
    aScanString(aStrd text) : aStrd(text) {}

    char Peek() const { return Position >= 0 && Position < Len ? Ptr[Position] : 0; }
    int32_t Remaining() const { return Len - Position; }
    bool AtEnd() const { return Position >= Len; }

    // When the current character is c (not at the end): advance one, true.
    bool Accept(char c);
    // When lo <= current <= hi, compared as signed 8-bit values: LastRangeValue := current - lo, advance.
    bool AcceptRange(char lo, char hi);
    bool AcceptDigit() { return AcceptRange('0', '9'); }
    int32_t LastDigit() const { return LastRangeValue; }

    void Mark() { MarkPosition = Position; }
    void Restore() { Position = MarkPosition; }

    // Advances over blanks (code 32 only).
    void SkipSpaces();
    // Advances over characters with codes 33..255, then over blanks.
    void SkipWord();
    // When the next characters equal word (ASCII letters compared without case): advance over them.
    bool AcceptText(aStrd word);
    // A double-quoted value ("" stands for one quote; the end of the text also ends it) as a ring
    // temporary, or a ring copy of the default when no quote stands at the position.
    aStrd ReadQuoted(aStrd defaultValue);
    // An optional "-" and decimal digits; the default when no digit follows (a "-" stays consumed).
    // Values beyond 32 bits wrap.
    int32_t ReadInt(int32_t defaultValue);
    // Decimal digits, or the default when none stands at the position. Values beyond 32 bits wrap.
    int32_t ReadUInt(int32_t defaultValue);
    // Optional "-", digits, optional ".", then exactly d fractional digits (missing ones count as 0,
    // further ones are skipped): the value times 10^d with its sign.
    int32_t ReadFixed(int32_t decimals);
    // When c occurs at or after the position: position just after its first occurrence, true.
    bool SkipPast(char c);
    // Searches text from the position (ASCII letters without case); when found, position just after it.
    // An empty text is never found.
    bool FindText(aStrd text);
};
