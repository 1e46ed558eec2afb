/*
 * Checks the text helpers against fixed expectations: byte hashing, rendering of integers,
 * fixed-point and hex numbers and sizes, numbered-argument formatting, quoting, trimming and
 * case-folding comparison, the temporary ring allocator, and the growing and fixed-size string
 * builders. Each test calls the helpers directly and compares their output. The number and size
 * tests run tables of cases under SCOPED_TRACE, so a failure names its row. The ring allocator is
 * global state, so the steps of its test depend on the order they run in.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempRing.h"
#include "TextFunctions.h"
#include "aHashString.h"
#include "aString.h"
#include "aTempString.h"

namespace {

TEST(HashTest, HashesBytesAndCountsCase) {
    EXPECT_EQ(HashOf(""), 0u);
    // The expected values follow h = (h + byte) * 257 starting from 0: 'A' (65) gives 65 * 257 =
    // 16705, and 'B' (66) is then added before the next multiply.
    EXPECT_EQ(HashOf("A"), 16705u);
    EXPECT_EQ(HashOf("AB"), (16705u + 66u) * 257u);
    // Bytes above 127 count as unsigned.
    EXPECT_EQ(HashOf("\xff"), 255u * 257u);
    // Case changes the bytes and so the hash, while the same text built from a std::string must
    // hash the same as the literal.
    EXPECT_NE(aHashString("Name"), aHashString("name"));
    EXPECT_EQ(aHashString("Name"), aHashString(aStrd(std::string("Name"))));
}

struct NumberCase {
    const char* what;
    std::string actual;
    std::string expected;
};

TEST(NumberTextTest, RendersWidthsDecimalsAndSigns) {
    // A negative width pads with zeros after the sign and a positive one pads with leading spaces,
    // and neither width cuts a longer number. FixedText divides by ten to the given number of
    // decimals and drops trailing zeros unless a width is given, so 1500 with 3 decimals is 1.5,
    // but with width 8 it stays 1.500. A width of 40 is clamped, which gives 27 spaces and the
    // digit.
    const NumberCase cases[] = {
        {"int 0", IntText(0).Str(), "0"},
        {"int 5 w-4", IntText(5, -4).Str(), "0005"},
        {"int -5 w-4", IntText(-5, -4).Str(), "-005"},
        {"int -1234 w-3", IntText(-1234, -3).Str(), "-1234"},
        {"int 7 w3", IntText(7, 3).Str(), "  7"},
        {"int -7 w3", IntText(-7, 3).Str(), " -7"},
        {"int 12345 w3", IntText(12345, 3).Str(), "12345"},
        {"int min", IntText(INT64_MIN).Str(), "-9223372036854775808"},
        {"int width clamp", IntText(1, 40).Str(), std::string(27, ' ').append("1").c_str()},
        {"fixed 1500/3", FixedText(1500, 3).Str(), "1.5"},
        {"fixed 1000/3", FixedText(1000, 3).Str(), "1"},
        {"fixed 25/1 w3", FixedText(25, 1, 3).Str(), "2.5"},
        {"fixed 5/2", FixedText(5, 2).Str(), "0.05"},
        {"fixed -5/2", FixedText(-5, 2).Str(), "-0.05"},
        {"fixed 0/2", FixedText(0, 2).Str(), "0"},
        {"fixed 1500/3 w8", FixedText(1500, 3, 8).Str(), "   1.500"},
        {"fixed -15/1 w-6", FixedText(-15, 1, -6).Str(), "-001.5"},
        {"hex 1049 w-4", HexText(1049, -4).Str(), "0419"},
        {"hex max", HexText(0xFFFFFFFFu).Str(), "FFFFFFFF"},
        {"hex 0", HexText(0).Str(), "0"},
    };
    for (const auto& c : cases) {
        // Names the row, so a failing comparison shows which case it came from.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(SizeTextTest, PicksUnitAndPrecision) {
    // Sizes below 1024 stay in bytes with a space before B. Above that, the digits after the point
    // shrink as the number grows: 1.50KB, 10.0MB, 200KB. Exactly 1048576 still shows as 1024KB
    // rather than 1.00MB. SizeTextMB keeps 5 GB in megabytes.
    const NumberCase cases[] = {
        {"1023", SizeText(1023).Str(), "1023 B"},
        {"-5", SizeText(-5).Str(), "-5 B"},
        {"1536", SizeText(1536).Str(), "1.50KB"},
        {"10 MB", SizeText(10 * 1048576LL).Str(), "10.0MB"},
        {"200 KB", SizeText(200 * 1024LL).Str(), "200KB"},
        {"1 MB stays KB", SizeText(1048576).Str(), "1024KB"},
        {"3 TB", SizeText(3LL << 40).Str(), "3.00TB"},
        {"5 GB as MB", SizeTextMB(5LL << 30).Str(), "5120MB"},
        {"1.5 GB", SizeText(3LL << 29).Str(), "1.50GB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(FormatTextTest, ReplacesNumberedArgumentsOnly) {
    // %1 to %9 pick arguments by number and %% gives one %. A % followed by no digit, or at the
    // very end, stays as written.
    EXPECT_EQ(FormatText("%1 of %3", "x", "y", "z").Str(), "x of z");
    EXPECT_EQ(FormatText("100%%").Str(), "100%");
    EXPECT_EQ(FormatText("%a").Str(), "%a");
    EXPECT_EQ(FormatText("end%").Str(), "end%");
    // %9 reaches the ninth argument, and the empty braces fill arguments 2 to 8.
    EXPECT_EQ(FormatText("%9%1", "a", {}, {}, {}, {}, {}, {}, {}, "i").Str(), "ia");
    const std::string big(500, 'q');
    // A 500-byte argument must come through whole, not cut to some short buffer.
    EXPECT_EQ(FormatText("<%1>", big).Str(), "<" + big + ">");
}

TEST(TextHelpersTest, QuoteTrimAndCompare) {
    // Inner quotes are doubled and the whole text is wrapped in quotes. An empty text still gives
    // the two quotes.
    EXPECT_EQ(Quote("a\"b").Str(), "\"a\"\"b\"");
    EXPECT_EQ(Quote("").Str(), "\"\"");
    // TrimLeft drops tabs and control bytes such as \x01 along with spaces, but bytes above 127
    // count as text and are kept.
    EXPECT_EQ(TrimLeft(" \t\x01x y ").Str(), "x y ");
    EXPECT_EQ(TrimRight(" x y \r\n").Str(), " x y");
    EXPECT_EQ(TrimLeft("  \xe9t\xe9").Str(), "\xe9t\xe9");
    EXPECT_TRUE(TrimLeft("   ").Empty());
    EXPECT_TRUE(SameText("File", "fILE"));
    EXPECT_FALSE(SameText("file", "files"));
    // Only ASCII letters fold.
    EXPECT_FALSE(SameText("\xc3\x89", "\xc3\xa9"));
    // An empty text gives nullptr. Otherwise the copy is a new[] buffer holding only the length
    // given (2 of "abc"), and the caller frees it with delete[].
    EXPECT_EQ(HeapCopy(""), nullptr);
    char* copy = HeapCopy(aStrd("abc", 2));
    EXPECT_STREQ(copy, "ab");
    delete[] copy;
}

TEST(TempRingTest, WrapsWhenARequestNoLongerFits) {
    TempAlloc(0); // make sure the ring exists
    char* first = TempAlloc(10);
    // first[10] is the byte just past the 10 requested.
    EXPECT_EQ(first[10], 0) << "every region is followed by a NUL";
    // A request that cannot fit below the free top starts again at the top of the block.
    char* big = TempAlloc(9999);
    EXPECT_EQ(TempRingFree(), 0);
    char* after = TempAlloc(9999);
    EXPECT_EQ(after, big);
    // Oversized requests are cut to 9999 bytes.
    TempAlloc(50000);
    EXPECT_EQ(TempRingFree(), 0);
}

TEST(StringMakerTest, GrowsInStepsOrDrops) {
    // Starting at capacity 4, six characters end at capacity 8 after growth.
    aString grown(4, 4);
    grown.Add("abcdef");
    EXPECT_EQ(grown.Strd().Str(), "abcdef");
    EXPECT_EQ(grown.Capacity, 8);
    EXPECT_STREQ(grown.CStr(), "abcdef");
    // The text appended points into the buffer that growth replaces, yet the result must still be
    // the doubled text.
    grown.Add(grown.Strd()); // appending its own text while growing
    EXPECT_EQ(grown.Strd().Str(), "abcdefabcdef");

    // A capacity of 5 keeps "abc" plus "de"; the rest, 'h' included, is dropped without growing.
    aTempString fixed(5);
    fixed.Add("abc").Add("defg").Add('h');
    EXPECT_EQ(fixed.Strd().Str(), "abcde");
    EXPECT_STREQ(fixed.CStr(), "abcde");

    // An unused tString has no buffer yet; the first Assign gives it all 20 bytes.
    tString<20> empty;
    EXPECT_EQ(empty.CStr(), nullptr);
    EXPECT_EQ(empty.Capacity, 0);
    empty.Assign("x");
    EXPECT_EQ(empty.Capacity, 20);

    char buffer[4];
    // Capacity 3 over a 4-byte buffer leaves room for the NUL. With 0 as the last argument, only
    // "123" of "12345" is kept.
    aStringMaker given(buffer, 3, 0);
    given.Add("12345");
    EXPECT_EQ(given.Strd().Str(), "123");
}

} // namespace
