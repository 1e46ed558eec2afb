/*
 * Checks that ChnItem::ParseLine turns one script line into an item's kind, number, length, fade,
 * blocking flag, name, start and state, and that ScriptLine writes an item back as a line. The
 * cases cover reading, rejecting and writing, and a round trip for each kind. A final test feeds
 * NUL bytes, very long names and random bytes to ParseLine, so text from any file can be read. The
 * local Str helper unwraps aStrd, so expectations compare plain strings and gtest prints them on
 * failure.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ChnItem.h"
#include "PlayTime.h"

namespace {

std::string Str(aStrd text) {
    return text.Str();
}

// What a parsed line should give.
struct Expect {
    // Start and State default to 0 and stIdle, which is what the tests expect from lines that are
    // not waits; wait cases give stNone, and wait time cases also give a start in ms.
    ItemKind Kind;
    uint32_t Number;
    int32_t Length, Fade;
    bool Blocking;
    const char* Name;
    int32_t Start = 0;
    ItemState State = stIdle;
};

// Every field is compared, so a field that ParseLine forgets to reset would show up as a mismatch.
void ExpectItem(const ChnItem& item, const Expect& e) {
    EXPECT_EQ(item.Kind, e.Kind);
    EXPECT_EQ(item.Number, e.Number);
    EXPECT_EQ(item.Length, e.Length);
    EXPECT_EQ(item.Fade, e.Fade);
    EXPECT_EQ(item.Blocking, e.Blocking);
    EXPECT_EQ(Str(item.Name.Strd()), e.Name);
    EXPECT_EQ(item.Start, e.Start);
    EXPECT_EQ(item.State, e.State);
}

// Worked values: "18:30:00.00" is 18*3600000 + 30*60000 = 66600000 ms; "*" adds OneDay; "25:00" is
// read as minutes and seconds, giving 1500000; "waittime10" gives 10000. A fade in brackets also
// raises a shorter length to the fade ("[0.2" gives 200/200), and a picture's fade of 2 s is cut
// to 1000. A length in parentheses makes the item non-blocking, except for a pause.
TEST(ScriptLine, ReadsLines) {
    const struct {
        const char* Line;
        Expect Item;
    } cases[] = {
        {"movie 0:00:10.00 [0.1] /clips/a.avi", {ikMovie, 0, 10000, 100, true, "/clips/a.avi"}},
        {"movie (0:00:10.00) [0.5] a.avi", {ikMovie, 0, 10000, 500, false, "a.avi"}},
        {"MOVIE a.avi", {ikMovie, 0, 0, 0, true, "a.avi"}},
        {"Movie [0.2 a.avi", {ikMovie, 0, 200, 200, true, "a.avi"}}, // a missing "]" is tolerated
        {"movie (0:05 a.avi", {ikMovie, 0, 5000, 0, false, "a.avi"}},
        {"movie 2001.avi", {ikMovie, 0, 2001000, 0, true, "avi"}}, // a name with digits first is a length
        {"videos x", {ikVideo, 1, 0, 0, true, ""}}, // prefix match, the rest ignored; no default length
        {"video2 0:00:03.00 [0.3] ", {ikVideo, 2, 3000, 300, true, ""}},
        {"default1", {ikDefault, 1, 0, 0, true, ""}},
        {"default3 0:00:02.00", {ikDefault, 2, 2000, 0, true, ""}},
        {"soundOffice", {ikSoundOff, 0, 0, 0, true, ""}},
        {"sound (0:01:00.00) /music/s.wav", {ikSound, 0, 60000, 0, false, "/music/s.wav"}},
        {"picture [2] p.bmp", {ikPicture, 0, 1000, 1000, true, "p.bmp"}}, // fade clamped, length raised
        {"pause 0:00:01.00 ", {ikPause, 0, 1000, 0, true, ""}},
        {"\t pause 5 \r\n", {ikPause, 0, 5000, 0, true, ""}},
        {"pause (0:00:02.00)", {ikPause, 0, 2000, 0, true, ""}}, // own lengths always block
        {"logoOn [0.4]", {ikLogoOn, 0, 400, 400, true, ""}},
        {"logoOff", {ikLogoOff, 0, 0, 0, true, ""}},
        {"logo /logos/l.png", {ikLogo, 0, 0, 0, true, "/logos/l.png"}},
        {"titleOff", {ikTitleOff, 0, 0, 0, true, ""}},
        {"title (0:00:04.00) t.txt", {ikTitle, 0, 4000, 0, false, "t.txt"}},
        {"animlogo [0.1] an.avi", {ikAnimLogo, 0, 100, 100, true, "an.avi"}},
        {"shout 0:00:05 Hello", {ikShout, 0, 0, 0, true, "0:00:05 Hello"}},
        {"waitshout  Stand by: [now]", {ikWaitShout, 0, 0, 0, true, "Stand by: [now]"}},
        {"wait", {ikWaitOperator, 0, 0, 0, true, "", 0, stNone}},
        {"wait operator", {ikWaitOperator, 0, 0, 0, true, "", 0, stNone}},
        {"wait for me", {ikWaitOperator, 0, 0, 0, true, "", 0, stNone}},
        {"WAIT FOLLOW", {ikWaitFollow, 0, 0, 0, true, "", 0, stNone}},
        {"wait time 18:30:00.00", {ikWaitTime, 0, 0, 0, true, "", 66600000, stNone}},
        {"wait time *0:30:00.00", {ikWaitTime, 0, 0, 0, true, "", OneDay + 1800000, stNone}},
        {"wait time 25:00:00", {ikWaitTime, 0, 0, 0, true, "", 90000000, stNone}}, // no wrap on reading
        {"wait time 25:00", {ikWaitTime, 0, 0, 0, true, "", 1500000, stNone}},     // minutes and seconds
        {"waittime10", {ikWaitTime, 0, 0, 0, true, "", 10000, stNone}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        // The item starts as a picture with Start 77, so the expected Start of 0 proves that the
        // parse clears what was there before.
        ChnItem item(ikPicture); // whatever was there before goes
        item.Start = 77;
        EXPECT_TRUE(item.ParseLine(c.Line));
        ExpectItem(item, c.Item);
    }
}

// An empty line, a line of whitespace, an unknown word, "default" without a digit and "vide0" all
// fail. The kind becomes ikNone and the earlier name is cleared, so a rejected line leaves no
// stale item.
TEST(ScriptLine, RejectsLinesWithoutKeyword) {
    for (const char* line :
         {"", "   \t\r\n", "summary", "default", "defaults 5", "clip a.avi", "vide0", "\x01"}) {
        SCOPED_TRACE(line);
        ChnItem item(ikMovie);
        item.Name = aStrd("old");
        EXPECT_FALSE(item.ParseLine(line));
        EXPECT_EQ(item.Kind, ikNone);
        EXPECT_TRUE(item.Name.Strd().Empty());
    }
}

// Writing puts a blocking length bare and a non-blocking one in parentheses, and writes the fade
// in seconds with one decimal (100 ms gives "[0.1]"). Pause, video and default lines keep a
// trailing space, and a default-built ChnItem writes an empty line.
TEST(ScriptLine, WritesLines) {
    const auto make = [](ItemKind kind, uint32_t number, int32_t length, int32_t fade, bool blocking,
                         const char* name) {
        ChnItem item;
        item.Init(kind, number, name);
        item.Blocking = blocking;
        item.Length = length;
        item.Fade = fade;
        return item;
    };
    // 66600000 ms is written as 18:30:00.00; a start of OneDay + 1800000 comes out as
    // "*0:30:00.00", which marks the next day.
    ChnItem waitTime(ikWaitTime);
    waitTime.Start = 66600000;
    ChnItem nextDay(ikWaitTime);
    nextDay.Start = OneDay + 1800000;
    const struct {
        ChnItem Item;
        const char* Line;
    } cases[] = {
        {make(ikMovie, 0, 10000, 100, true, "/clips/a.avi"), "movie 0:00:10.00 [0.1] /clips/a.avi"},
        {make(ikMovie, 0, 10000, 100, false, "/clips/a.avi"), "movie (0:00:10.00) [0.1] /clips/a.avi"},
        {make(ikPause, 0, 1000, 0, true, ""), "pause 0:00:01.00 "},
        {make(ikVideo, 2, 0, 0, true, ""), "video2 "},
        {make(ikDefault, 1, 2000, 500, true, ""), "default1 0:00:02.00 [0.5] "},
        {make(ikShout, 0, 0, 0, true, "Hello"), "shout Hello"},
        {make(ikWaitShout, 0, 0, 0, true, "Stand by"), "waitshout Stand by"},
        {waitTime, "wait time 18:30:00.00"},
        {nextDay, "wait time *0:30:00.00"},
        {ChnItem(ikWaitOperator), "wait operator"},
        {ChnItem(ikWaitFollow), "wait follow"},
        {ChnItem(ikSummary), "summary"},
        {ChnItem(), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Item.ScriptLine(), c.Line);
    }
}

// Every kind written and read back gives the same item.
TEST(ScriptLine, RoundTripsEveryKind) {
    // Walks every kind whose numeric value lies from ikPause to ikWaitShout, each with both
    // blocking values.
    for (uint32_t k = ikPause; k <= ikWaitShout; ++k) {
        const ItemKind kind = static_cast<ItemKind>(k);
        for (bool blocking : {true, false}) {
            SCOPED_TRACE(testing::Message() << "kind " << k << (blocking ? " blocking" : " not blocking"));
            ChnItem item;
            const bool shout = kind == ikShout || kind == ikWaitShout;
            // Named kinds get a path with a space in it, and shouts get free text with a colon, so
            // the round trip has to keep the spaces and the punctuation.
            const bool named = shout || kind == ikPicture || ChnItem::HasMediaLength(kind) || kind == ikLogo;
            item.Init(kind, kind == ikVideo || kind == ikDefault ? 2 : 0,
                      shout   ? "Live: 5 min"
                      : named ? "/media/clip 1.avi"
                              : "");
            // The blocking flag is only set for kinds with a media length; for the others it stays
            // at whatever Init gave.
            if (ChnItem::HasMediaLength(kind)) item.Blocking = blocking;
            if (item.HasLength() || item.HasMediaLength()) item.SetLength(12340);
            if (item.HasFade()) item.SetFade(300);
            // The blocking flag is reused here to choose a next-day start (OneDay + 60000, written
            // with "*") or a same-day start (3600000), so both written forms are covered.
            if (kind == ikWaitTime) item.Start = blocking ? OneDay + 60000 : 3600000;
            if (item.IsShout()) item.Length = 0;

            ChnItem back;
            ASSERT_TRUE(back.ParseLine(item.ScriptLine())) << item.ScriptLine();
            EXPECT_EQ(back.Kind, item.Kind);
            EXPECT_EQ(back.Number, item.Number);
            // A wait's length is not written, so the copy that is read back must have 0.
            EXPECT_EQ(back.Length, item.IsWait() ? 0 : item.Length);
            EXPECT_EQ(back.Fade, item.Fade);
            EXPECT_EQ(back.Blocking, item.Blocking);
            EXPECT_EQ(back.Start, item.Start);
            EXPECT_EQ(Str(back.Name.Strd()), Str(item.Name.Strd()));
            // The copy must also write the identical line, so reading is the exact inverse of
            // writing.
            EXPECT_EQ(back.ScriptLine(), item.ScriptLine());
        }
    }
}

TEST(ScriptLine, WaitTimeOfTheNextDayIsWrittenWithAStar) {
    ChnItem item;
    // 25:00:00 is read without wrapping as 90000000 ms, which is OneDay + 3600000, so it is
    // written as the next day at 1:00.
    ASSERT_TRUE(item.ParseLine("wait time 25:00:00"));
    EXPECT_EQ(item.ScriptLine(), "wait time *1:00:00.00");
}

// Whatever a file holds, reading a line neither crashes nor reads outside it.
TEST(ScriptLine, AnyBytesAreReadSafely) {
    // 14 bytes with two NULs: the name "a\0b.avi" is 7 bytes once the trailing NUL is trimmed.
    const std::string nul("movie a\0b.avi\0", 14);
    ChnItem item;
    ASSERT_TRUE(item.ParseLine(aStrd(nul.data(), static_cast<int32_t>(nul.size()))));
    EXPECT_EQ(item.Name.Length(), 7); // the trailing NUL is trimmed, the inner one kept

    const std::string longName = "movie " + std::string(100000, 'x');
    ASSERT_TRUE(item.ParseLine(longName));
    EXPECT_EQ(item.Name.Length(), 100000);
    // A 100000-character name is written back unchanged.
    EXPECT_EQ(item.ScriptLine(), longName + "");

    // The fixed seed 4 gives the same 2000 lines on every run, each made of one of seven starts
    // plus up to 39 random bytes. Whether a line parses is not checked; only a line that was
    // accepted must write back to something that parses again.
    std::mt19937 random(4);
    const char* starts[] = {"movie ", "wait time ", "pause (", "picture [", "shout ", "video1", ""};
    for (int i = 0; i < 2000; ++i) {
        std::string line = starts[i % 7];
        const int n = static_cast<int>(random() % 40);
        for (int j = 0; j < n; ++j)
            line += static_cast<char>(random() % 256);
        item.ParseLine(aStrd(line.data(), static_cast<int32_t>(line.size())));
        if (item.Kind != ikNone) {
            ChnItem back;
            EXPECT_TRUE(back.ParseLine(item.ScriptLine()));
        }
    }
}

} // namespace
