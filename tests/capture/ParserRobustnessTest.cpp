// Feeds the script parser seeded random lines made of the pieces it reacts to, mixed with NUL bytes,
// bytes 128..255, stray quotes and control characters. Every input lies in a heap block of exactly its
// length, so a read past the end shows under AddressSanitizer. The parser must never crash and every
// refusal must be a false result with one of the fixed messages.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "CapDateTime.h"
#include "ChronelItem.h"
#include "Clock.h"

namespace {

constexpr uint32_t Seed = 20021224;
constexpr int RandomLines = 4000;

// The input as C escapes, cut to 120 characters, for failure traces.
std::string Printable(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size() && i < 120; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 32 && c < 127 && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        }
    }
    if (text.size() > 120) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

class LineMaker {
public:
    explicit LineMaker(uint32_t seed) : Random(seed) {}

    // Every other line is shaped like a script line (start, minus, finish, file clause) with random
    // numbers and noise, so that valid lines and near misses come up as often as plain garbage.
    std::string Next() {
        std::string line;
        if (Pick(0, 1) == 0) {
            for (int i = Pick(0, 24); i > 0; --i)
                AddPiece(line);
            return line;
        }
        AddDateTime(line);
        AddNoise(line);
        line += Pick(0, 20) ? " - " : " ";
        AddDateTime(line);
        AddNoise(line);
        if (Pick(0, 2)) AddFileClause(line);
        return line;
    }

private:
    std::mt19937 Random;

    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Random); }

    void AddNumber(std::string& line, int hi) {
        if (Pick(0, 30)) line += std::to_string(Pick(0, hi));
    }

    void AddDateTime(std::string& line) {
        if (Pick(0, 2) == 0) {
            if (Pick(0, 1)) {
                AddNumber(line, 120);
                line += '/';
            }
            AddNumber(line, 14);
            line += '/';
            AddNumber(line, 32);
            line += Pick(0, 10) ? " " : "x ";
        }
        AddNumber(line, 25);
        line += Pick(0, 30) ? ':' : '.';
        AddNumber(line, 61);
        if (Pick(0, 1)) {
            line += ':';
            AddNumber(line, 61);
        }
    }

    void AddNoise(std::string& line) {
        for (int i = Pick(-4, 3); i > 0; --i)
            AddPiece(line);
    }

    void AddFileClause(std::string& line) {
        line += Pick(0, 1) ? " file" : " File";
        line.append(static_cast<size_t>(Pick(0, 2)), ' ');
        line += Pick(0, 20) ? "=\"" : "= \"";
        for (int i = Pick(0, 30); i > 0; --i) {
            const char c = static_cast<char>(Pick(0, 255));
            line += c;
            if (c == '"' && Pick(0, 3)) line += '"';
        }
        if (Pick(0, 5)) line += '"';
        AddNoise(line);
    }

    void AddPiece(std::string& line) {
        static const char* const Words[] = {
            "16:30", "18:00", "12/24",    "02/12/24", "2002/12/24", "23:59:59", "-",     " - ",
            " ",     "   ",   ":",        "/",        "\"",         "\"\"",     " file", " FILE",
            "file",  "=",     " file=\"", "x.avi",    ";",          "\r",       "\t",    "99999999999"};
        switch (Pick(0, 9)) {
        case 0:
            line += '\0';
            break;
        case 1:
            line += static_cast<char>(Pick(128, 255));
            break;
        case 2:
            line += static_cast<char>(Pick(0, 255));
            break;
        case 3:
            for (int n = Pick(1, 12); n > 0; --n)
                line += static_cast<char>('0' + Pick(0, 9));
            break;
        default:
            line += Words[Pick(0, static_cast<int>(std::size(Words)) - 1)];
            break;
        }
    }
};

class ParserRobustnessTest : public ::testing::Test {
protected:
    FakeClock Clock{[] {
        LocalTime t;
        t.Year = 2002;
        t.Month = 12;
        t.Day = 24;
        t.Hour = 10;
        return t;
    }()};
    ScopedClock Installed{Clock};

    void SetUp() override { CapNow.SetNow(); }

    // Parses text from a block of exactly its size and checks what the parser promises; answers
    // whether the line was valid.
    static bool Check(const std::string& text) {
        SCOPED_TRACE(Printable(text));
        const auto block = std::make_unique<char[]>(text.size());
        std::memcpy(block.get(), text.data(), text.size());
        const aStrd view(text.empty() ? nullptr : block.get(), static_cast<int32_t>(text.size()));

        aScanString s(view);
        CapDateTime t;
        if (t.Parse(s)) ExpectInStep(t);
        EXPECT_GE(s.Position, 0);
        EXPECT_LE(s.Position, s.Len);

        ChronelItem item;
        const bool ok = item.ParseLine(view);
        EXPECT_EQ(ok, item.Message == nullptr);
        if (ok != (item.Message == nullptr)) return false;
        if (!ok) {
            EXPECT_TRUE(item.Message == ChronelItem::FormatError ||
                        item.Message == ChronelItem::StartAfterFinish ||
                        item.Message == ChronelItem::DurationTooLong)
                << item.Message;
            if (item.Message == ChronelItem::DurationTooLong)
                EXPECT_GT(item.Duration, ChronelItem::MaxDuration);
            else
                EXPECT_EQ(item.Duration, -1);
            return false;
        }
        ExpectInStep(item.Start);
        ExpectInStep(item.Finish);
        EXPECT_EQ(item.Duration, item.Start.SecondsUntil(item.Finish));
        EXPECT_GE(item.Duration, 0);
        EXPECT_LE(item.Duration, ChronelItem::MaxDuration);

        // Whatever a valid line held, its normalised form reads back to the same job.
        ChronelItem back;
        EXPECT_TRUE(back.ParseLine(item.JobText()));
        EXPECT_EQ(back.Start.Stamp, item.Start.Stamp);
        EXPECT_EQ(back.Finish.Stamp, item.Finish.Stamp);
        EXPECT_EQ(back.FileName.Strd(), item.FileName.Strd());
        return true;
    }

    static void ExpectInStep(const CapDateTime& t) {
        CapDateTime check = t;
        check.Stamp = ~uint64_t{0};
        EXPECT_TRUE(check.UpdateStamp());
        EXPECT_EQ(check.Stamp, t.Stamp);
    }
};

TEST_F(ParserRobustnessTest, SeededRandomLinesNeverBreakTheParser) {
    LineMaker maker(Seed);
    for (int i = 0; i < RandomLines; ++i) {
        SCOPED_TRACE("line " + std::to_string(i) + " of seed " + std::to_string(Seed));
        Check(maker.Next());
        if (HasFailure()) return;
    }
}

TEST_F(ParserRobustnessTest, MegabyteLinesAreReadToTheirEnd) {
    std::mt19937 random(Seed);
    std::string name;
    for (int i = 0; i < (1 << 20); ++i) {
        char c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
        name += c == '"' ? '\0' : c;
    }
    // An unterminated quoted name of a megabyte: the name is cut, the line stays valid.
    EXPECT_TRUE(Check("16:30 - 18:00 file=\"" + name));
    // Megabyte numbers wrap; a megabyte of blanks and of text glued to the finish's date.
    std::string glued;
    for (const char c : name)
        if (static_cast<unsigned char>(c) > 32 && c != '-') glued += c;
    Check(std::string(1 << 19, '7') + ":" + std::string(1 << 19, '9') + " - " + std::string(1 << 20, ' ') +
          "12/24" + glued + " 18:00");
}

} // namespace
