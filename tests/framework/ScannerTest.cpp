/*
 * Tests aScanString, a cursor over a byte string that the reading methods move forward through
 * Position. Accept-style methods consume input only when it matches. The number and quote readers
 * return a given default when nothing fits, and Mark and Restore rewind to a saved position. At
 * the end of input, Peek reads 0 and nothing but empty text matches.
 */
#include <gtest/gtest.h>

#include <string>

#include "aScanString.h"

namespace {

TEST(ScannerTest, AcceptsCharactersRangesAndWords) {
    // The input holds byte 0xE9 followed by 'x', which makes up the last word.
    aScanString s("ab9 \xe9x");
    EXPECT_FALSE(s.Accept('b'));
    EXPECT_TRUE(s.Accept('a'));
    // AcceptText compares without regard to case, so "B" matches the 'b' in the input.
    EXPECT_TRUE(s.AcceptText("B"));
    EXPECT_TRUE(s.AcceptDigit());
    EXPECT_EQ(s.LastDigit(), 9);
    s.SkipSpaces();
    // Compared as signed 8-bit values, so byte 0xE9 lies below '0'.
    EXPECT_FALSE(s.AcceptDigit());
    // SkipWord consumes both the 0xE9 byte and the 'x', which leaves the scanner at the end.
    s.SkipWord();
    EXPECT_TRUE(s.AtEnd());
    EXPECT_EQ(s.Peek(), 0);
    EXPECT_FALSE(s.Accept(0)) << "at the end nothing matches";
    EXPECT_FALSE(s.AcceptRange(-128, 127));
    EXPECT_FALSE(s.AcceptText("x"));
    // Empty text matches anywhere, even after the end.
    EXPECT_TRUE(s.AcceptText(""));
}

TEST(ScannerTest, MarkAndRestore) {
    aScanString s("12:30");
    s.Mark();
    // Reading stops at ':', and the failed Accept does not move the cursor, so Restore brings it
    // back to the mark.
    EXPECT_EQ(s.ReadUInt(-1), 12);
    EXPECT_FALSE(s.Accept('/'));
    s.Restore();
    EXPECT_EQ(s.Position, 0);
}

struct IntCase {
    const char* text;
    int32_t defaultValue;
    int32_t expected;
    int32_t position;
};

TEST(ScannerTest, ReadsIntegers) {
    // "4294967297" is 2^32 + 1, so the 32-bit result wraps to 1 while all ten digits are consumed.
    const IntCase cases[] = {
        {"-x", 7, 7, 1}, // a consumed minus stays consumed
        {"42abc", 0, 42, 2},      {"-42", 0, -42, 3}, {"", 5, 5, 0},
        {" 1", 5, 5, 0},          // blanks are not skipped
        {"4294967297", 0, 1, 10}, // wraps past 32 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        aScanString s(c.text);
        EXPECT_EQ(s.ReadInt(c.defaultValue), c.expected);
        EXPECT_EQ(s.Position, c.position);
    }
    aScanString u("-3");
    // ReadUInt does not take a minus sign, so it returns the default and consumes nothing.
    EXPECT_EQ(u.ReadUInt(-1), -1);
    EXPECT_EQ(u.Position, 0);
}

TEST(ScannerTest, ReadsFixedPoint) {
    const struct {
        const char* text;
        int32_t decimals;
        int32_t expected;
    } cases[] = {
        {"2.56", 1, 25}, {"3", 1, 30}, {"-.5", 1, -5}, {"1.5", 3, 1500}, {"12.3456x", 2, 1234}, {"", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        aScanString s(c.text);
        EXPECT_EQ(s.ReadFixed(c.decimals), c.expected);
    }
    aScanString rest("12.3456x");
    rest.ReadFixed(2);
    EXPECT_EQ(rest.Peek(), 'x') << "further digits are skipped";
}

TEST(ScannerTest, ReadsQuotedValues) {
    // A doubled quote inside the quotes stands for one quote, so "a""b" reads as a"b and the
    // cursor stops after the closing quote.
    aScanString s("\"a\"\"b\" c");
    EXPECT_EQ(s.ReadQuoted("d").Str(), "a\"b");
    EXPECT_EQ(s.Peek(), ' ');

    aScanString unterminated("\"open");
    EXPECT_EQ(unterminated.ReadQuoted("").Str(), "open");
    EXPECT_TRUE(unterminated.AtEnd());

    aScanString bare("x");
    EXPECT_EQ(bare.ReadQuoted("dflt").Str(), "dflt");
    EXPECT_EQ(bare.Position, 0);

    // After the doubled quote there is no closing quote, so reading runs to the end and keeps the
    // quote it decoded.
    aScanString trailing("\"ab\"\"");
    EXPECT_EQ(trailing.ReadQuoted("").Str(), "ab\"");
}

TEST(ScannerTest, SearchesOnward) {
    aScanString s("a-b-c File=\"x\"");
    // SkipPast leaves the cursor just after the character it found, and leaves the cursor where it
    // was if the character is absent.
    EXPECT_TRUE(s.SkipPast('-'));
    EXPECT_EQ(s.Peek(), 'b');
    EXPECT_FALSE(s.SkipPast('#'));
    EXPECT_EQ(s.Peek(), 'b');
    // FindText ignores case and leaves the cursor right after the match, so " FILE" finds " File"
    // and Peek then sees '='.
    EXPECT_TRUE(s.FindText(" FILE"));
    EXPECT_EQ(s.Peek(), '=');
    EXPECT_FALSE(s.FindText(""));
    EXPECT_FALSE(s.FindText("x\"y"));

    // The NUL byte is an ordinary character here, so the search goes past it and two bytes remain
    // after the '-'.
    const std::string withNul("ab\0-cd", 6);
    aScanString n{aStrd(withNul)};
    EXPECT_TRUE(n.SkipPast('-'));
    EXPECT_EQ(n.Remaining(), 2);
}

} // namespace
