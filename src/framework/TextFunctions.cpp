/*
 * Implements the text helpers, returning results in the ring through RingResult or TempCopy. Every
 * number text goes through RenderNumber, which writes 30 digit positions of the magnitude, places
 * the point, strips zeros and pads to the width. SizeText builds on IntText, and FormatText
 * collects into an aString before copying into the ring.
 */
#include "TextFunctions.h"

#include <filesystem>
#include <system_error>

#include "TempRing.h"
#include "aString.h"
#include "aTempString.h"

namespace {

// Maps only ASCII capitals; every other byte, including 128..255, is left as it is.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsText(char c) {
    return static_cast<unsigned char>(c) > 32;
}

aStrd RingResult(const char* text, int32_t n) {
    char* out = TempAlloc(n);
    if (n > 0) std::memcpy(out, text, static_cast<size_t>(n));
    return aStrd(out, n);
}

// The shared renderer of IntText, FixedText and HexText.
aStrd RenderNumber(uint64_t magnitude, bool negative, int32_t decimals, int32_t width, uint32_t base) {
    // Thirty positions exceed the 20 decimal digits of any uint64, so the leftmost position is
    // always zero and dropping it for the point loses nothing.
    constexpr int32_t Positions = 30;
    if (decimals < 0) decimals = 0;
    if (decimals > 28) decimals = 28;
    if (width < -28) width = -28;
    if (width > 28) width = 28;

    char digits[Positions];
    // Every position is filled, the leading ones with '0'; example: 255 in base 16 ends in
    // "...00FF".
    for (int32_t i = Positions - 1; i >= 0; --i) {
        const uint32_t d = static_cast<uint32_t>(magnitude % base);
        digits[i] = static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
        magnitude /= base;
    }

    // The fraction: the positions shift one place left and a "." stands before the last d digits.
    char text[Positions + 1];
    int32_t length = Positions;
    if (decimals > 0) {
        // Example FixedText(12345, 2): the positions end in "123", ".", "45", and stripping the
        // leading zeros leaves "123.45".
        std::memcpy(text, digits + 1, Positions - decimals - 1);
        text[Positions - decimals - 1] = '.';
        std::memcpy(text + Positions - decimals, digits + Positions - decimals, decimals);
    } else {
        std::memcpy(text, digits, Positions);
    }

    // Leading zeros go, but one digit always stays before the point (zero renders as "0").
    int32_t start = 0;
    while (start < length - 1 && text[start] == '0')
        ++start;
    // Example: for 5 with two decimals the strip stops at ".", and stepping back keeps one "0",
    // giving "0.05".
    if (text[start] == '.' && start > 0) --start;

    // Example FixedText(1200, 2): "12.00" loses its zeros and then the ".", giving "12"; zero
    // gives "0".
    if (width == 0 && decimals > 0) {
        while (length > start && text[length - 1] == '0')
            --length;
        if (text[length - 1] == '.') --length;
    }

    char out[64];
    int32_t n = 0;
    const int32_t body = length - start;
    if (width < 0) {
        const int32_t want = -width;
        int32_t fill = want - body;
        // Example IntText(-5, -4): body 1 and fill 3, the sign takes one, giving "-005"; when the
        // body already fills the width the sign is still written and the text grows longer.
        if (negative && fill <= 0) {
            out[n++] = '-';
        } else if (negative) {
            out[n++] = '-';
            --fill;
        }
        for (; fill > 0; --fill)
            out[n++] = '0';
    } else {
        // Example IntText(-5, 4): two blanks, the sign and the digit give "  -5"; a text longer
        // than the width gets no blanks.
        const int32_t fill = width - body - (negative ? 1 : 0);
        for (int32_t i = 0; i < fill; ++i)
            out[n++] = ' ';
        if (negative) out[n++] = '-';
    }
    std::memcpy(out + n, text + start, static_cast<size_t>(body));
    n += body;
    return RingResult(out, n);
}

uint64_t Magnitude(int64_t v) {
    // Negating in unsigned arithmetic also covers the lowest int64 value, whose magnitude has no
    // int64 form.
    return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

aStrd SizeTextUpTo(int64_t v, int32_t moves, int32_t makerSize) {
    if (v < 1024) {
        aTempString out(makerSize);
        out.Add(IntText(v)).Add(" B");
        return out.Strd();
    }
    static const char Units[] = "KMGT";
    int32_t unit = 0;
    // Shifts while more than 1024 of the next unit remain. Example: 10485760 is shifted once to
    // 10240 with unit M, so whole is 10 and the text is "10.0MB"; SizeTextMB stops after one
    // shift, so larger sizes show as many MB.
    while (unit < moves && v > 1048576) {
        v >>= 10;
        ++unit;
    }
    const int64_t whole = v / 1024;
    // Example 1536 bytes: whole 1, remainder 512, (51200 + 1) / 1024 = 50, giving "1.50KB"; the -2
    // width keeps a leading zero, as in "1.05KB".
    const int64_t hundredths = ((v % 1024) * 100 + 1) / 1024;
    aTempString out(makerSize);
    out.Add(IntText(whole));
    // Fewer decimals as the whole part grows: one below 100 and none from 100 on, as in "200KB".
    if (whole < 10)
        out.Add('.').Add(IntText(hundredths, -2));
    else if (whole < 100)
        out.Add('.').Add(IntText(hundredths / 10));
    out.Add(Units[unit]).Add('B');
    return out.Strd();
}

} // namespace

aStrd TempCopy(aStrd text) {
    // A null pointer is copied as empty text.
    return RingResult(text.Ptr, text.Ptr ? text.Len : 0);
}

char* HeapCopy(aStrd text) {
    if (text.Empty()) return nullptr;
    char* copy = new char[static_cast<size_t>(text.Len) + 1];
    std::memcpy(copy, text.Ptr, static_cast<size_t>(text.Len));
    copy[text.Len] = 0;
    return copy;
}

bool SameText(aStrd a, aStrd b) {
    // Texts of different lengths are unequal, whatever their characters.
    if (a.Len != b.Len) return false;
    for (int32_t i = 0; i < a.Len; ++i)
        if (Lower(a.Ptr[i]) != Lower(b.Ptr[i])) return false;
    return true;
}

aStrd TrimLeft(aStrd text) {
    int32_t i = 0;
    while (i < text.Len && !IsText(text.Ptr[i]))
        ++i;
    return i < text.Len ? aStrd(text.Ptr + i, text.Len - i) : aStrd();
}

aStrd TrimRight(aStrd text) {
    int32_t n = text.Len;
    while (n > 0 && !IsText(text.Ptr[n - 1]))
        --n;
    return n > 0 ? aStrd(text.Ptr, n) : aStrd();
}

aStrd Quote(aStrd text) {
    int32_t quotes = 0;
    for (int32_t i = 0; i < text.Len; ++i)
        quotes += text.Ptr[i] == '"';
    aTempString out(text.Len + quotes + 2);
    out.Add('"');
    for (int32_t i = 0; i < text.Len; ++i) {
        if (text.Ptr[i] == '"') out.Add('"');
        out.Add(text.Ptr[i]);
    }
    out.Add('"');
    return out.Strd();
}

aStrd FormatText(aStrd format, aStrd a1, aStrd a2, aStrd a3, aStrd a4, aStrd a5, aStrd a6, aStrd a7, aStrd a8,
                 aStrd a9) {
    // The table lets a digit '1'..'9' index its argument directly.
    const aStrd* args[9] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9};
    aString out(80, 80);
    for (int32_t i = 0; i < format.Len; ++i) {
        const char c = format.Ptr[i];
        // A "%" in the last position goes out unchanged.
        if (c != '%' || i + 1 >= format.Len) {
            out.Add(c);
            continue;
        }
        const char next = format.Ptr[i + 1];
        if (next >= '1' && next <= '9') {
            out.Add(*args[next - '1']);
            ++i;
        } else if (next == '%') {
            out.Add('%');
            ++i;
        } else {
            // Only the "%" is written here; the character after it is copied by the next
            // iteration.
            out.Add(c);
        }
    }
    // The aString's storage ends with this function, so the result is copied into the ring.
    return TempCopy(out.Strd());
}

aStrd IntText(int64_t v, int32_t width) {
    return RenderNumber(Magnitude(v), v < 0, 0, width, 10);
}

aStrd FixedText(int64_t v, int32_t decimals, int32_t width) {
    return RenderNumber(Magnitude(v), v < 0, decimals, width, 10);
}

aStrd HexText(uint32_t v, int32_t width) {
    return RenderNumber(v, false, 0, width, 16);
}

aStrd SizeText(int64_t bytes) {
    return SizeTextUpTo(bytes, 3, 8);
}

aStrd SizeTextMB(int64_t bytes) {
    return SizeTextUpTo(bytes, 1, 30);
}

aStrd FullPath(aStrd fileName) {
    if (fileName.Empty()) return aStrd();
    std::error_code error;
    // absolute resolves against the current directory, and lexically_normal removes "." and ".."
    // by text alone, without looking at the file system; an error or a path over 1000 characters
    // gives empty text.
    const std::filesystem::path full = std::filesystem::absolute(fileName.Str(), error).lexically_normal();
    if (error) return aStrd();
    const std::string& text = full.native();
    if (text.size() > 1000) return aStrd();
    return TempCopy(aStrd(text));
}
