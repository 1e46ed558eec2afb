/*
 * Tests pin down how play times and fades are written and read back, and the rules of a list item
 * and of a player layer. Times are in milliseconds. PlayTimeText writes h:mm:ss.cc with "*" for
 * the next day and "-" for negatives, and ParsePlayTime reads such text from an aScanString whose
 * Position shows how far it got. ChnItem is checked through Init, SetLength/SetFade, ClearItem,
 * SetState, Release and its column texts. ChnPlayItem takes an item with TakeFrom and is then
 * driven by Advance, ServerAdvance, PauseClock and ResumeClock against absolute clock times.
 */
#include <gtest/gtest.h>

#include <string>

#include "ChnItem.h"
#include "ChnPlayItem.h"
#include "PlayTime.h"
#include "aScanString.h"

namespace {

// Turns an aStrd into a std::string so EXPECT_EQ compares contents rather than pointers, and
// prints readable text on failure.
std::string Str(aStrd text) {
    return text.Str();
}

// ---- time texts ----

TEST(PlayTime, TextOfTimes) {
    // Hundredths are cut, not rounded: 3723456 ms is 1 h 2 min 3.456 s and prints .45. For
    // INT32_MIN, 2147483.648 s is 596 h and 1883.648 s, giving 596:31:23.64. Likewise -1 keeps its
    // sign although it shows as zero.
    const struct {
        int32_t Ms;
        const char* Text;
    } cases[] = {
        {0, "0:00:00.00"},
        {90500, "0:01:30.50"},
        {3723456, "1:02:03.45"},
        {OneDay - 1, "23:59:59.99"},
        {OneDay, "*0:00:00.00"},
        {2 * OneDay, "*24:00:00.00"}, // only one day is taken off
        {-5000, "-0:00:05.00"},
        {-1, "-0:00:00.00"},
        {INT32_MIN, "-596:31:23.64"},
        {INT32_MAX, "*572:31:23.64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ms);
        EXPECT_EQ(Str(PlayTimeText(c.Ms)), c.Text);
    }
}

TEST(PlayTime, ParsesTimesAndStopsAtTheirEnd) {
    // "1:02:03.456" gives 3723450 because only two decimals count, yet Position 11 shows the third
    // digit is still consumed. The last row's hours are expected to wrap to 32 bits first
    // (1215752191), and the product with 3600000 to be cut to 32 bits again.
    const struct {
        const char* Text;
        int32_t Ms;
        int32_t Position; // where the scanner stands afterwards
    } cases[] = {
        {"", 0, 0},
        {"90", 90000, 2},
        {"1:30", 90000, 4},
        {"1:02:03.456", 3723450, 11},
        {"*0:30", OneDay + 30000, 5},
        {"-5", -5000, 2},
        {"  1.5 rest", 1500, 5},
        {".25", 250, 3},
        {"1:", 60000, 2},        // a missing number counts 0
        {"1:2:3:4", 3723000, 5}, // three numbers at most
        {"abc", 0, 0},           // no digits: nothing consumed
        {"-x", 0, 0},
        {"*", 0, 0},
        {"  [0.5]", 0, 2}, // the blanks are skipped even so
        {"25:00:00", 90000000, 8},
        {"0:00:10.00)", 10000, 10},
        {"99999999999:00:00", static_cast<int32_t>(static_cast<uint32_t>(1215752191ll * 3600000)), 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // A fresh scanner per case, so Position reflects only this one parse.
        aScanString s(c.Text);
        EXPECT_EQ(ParsePlayTime(s), c.Ms);
        EXPECT_EQ(s.Position, c.Position);
    }
}

TEST(PlayTime, TextsParseBack) {
    // Every value is a multiple of 10 ms, since the text keeps only hundredths; OneDay + 1800000
    // prints with "*" and parses back with the day added again.
    for (int32_t ms : {0, 10, 90500, 3723450, OneDay - 10, OneDay, OneDay + 1800000, -5000, -3723450}) {
        SCOPED_TRACE(ms);
        aScanString s(PlayTimeText(ms));
        EXPECT_EQ(ParsePlayTime(s), ms);
        // AtEnd proves the whole text was consumed, not just a prefix.
        EXPECT_TRUE(s.AtEnd());
    }
}

TEST(PlayTime, FadeTextsAndParsing) {
    const struct {
        int32_t Ms;
        const char* Text;
    } texts[] = {{100, "0.1"}, {500, "0.5"}, {1000, "1.0"}, {150, "0.1"}, {0, "0.0"}, {12300, "12.3"}};
    for (const auto& c : texts) {
        SCOPED_TRACE(c.Ms);
        EXPECT_EQ(Str(FadeNumberText(c.Ms)), c.Text);
    }
    // Parsed fades keep whole tenths only (0.25 gives 200) and are expected to be held at 1000 ms,
    // so "3" reads as 1000. Negative, empty or non-numeric text gives 0.
    const struct {
        const char* Text;
        int32_t Ms;
    } parses[] = {{"0.5", 500}, {"3", 1000}, {" 0.1]", 100}, {"", 0},
                  {"  ", 0},    {"-0.5", 0}, {"0.25", 200},  {"x", 0}};
    for (const auto& c : parses) {
        SCOPED_TRACE(c.Text);
        aScanString s(c.Text);
        EXPECT_EQ(ParseFade(s), c.Ms);
    }
}

// ---- the item ----

TEST(ChnItem, InitAppliesTheDefaultsOfTheKind) {
    // Each row sets Length, Fade and Blocking before Init to show which of them the kind
    // overrides. For a picture, a length of 50 under a fade of 300 is raised to 300.
    const struct {
        ItemKind Kind;
        int32_t LengthBefore, FadeBefore;
        bool BlockingBefore;
        int32_t Length, Fade;
        bool Blocking;
    } cases[] = {
        {ikMovie, 0, 0, true, 100, 100, true},      // no length of its own until the server tells it
        {ikMovie, 0, 0, false, 100, 100, false},    // media kinds keep their Blocking
        {ikPicture, 0, 0, false, 1000, 100, true},  // own length and fade
        {ikPicture, 50, 300, true, 300, 300, true}, // the length holds the fade
        {ikSound, 5000, 200, true, 0, 0, true},     // no own length, no fade
        {ikPause, 2500, 0, false, 2500, 0, true},   // a length is kept
        {ikWaitTime, 4000, 100, true, 0, 0, true},  // waits have neither
        {ikLogoOff, 0, 700, true, 1000, 700, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.Kind << " length " << c.LengthBefore << " fade " << c.FadeBefore);
        ChnItem item;
        item.Length = c.LengthBefore;
        item.Fade = c.FadeBefore;
        item.Blocking = c.BlockingBefore;
        // Set true so that Init clearing it is visible.
        item.Estimated = true;
        item.Init(c.Kind, 0, "/clips/a.avi");
        EXPECT_EQ(item.Length, c.Length);
        EXPECT_EQ(item.Fade, c.Fade);
        EXPECT_EQ(item.Blocking, c.Blocking);
        EXPECT_EQ(item.State, stIdle);
        EXPECT_FALSE(item.Estimated);
        EXPECT_EQ(Str(item.Name.Strd()), "/clips/a.avi");
    }
    EXPECT_EQ(ChnItem(ikNone).State, stNone);
    // A pause built from nothing gets 1000 ms, whereas Init above kept an existing 2500.
    EXPECT_EQ(ChnItem(ikPause).Length, 1000);
}

TEST(ChnItem, LengthAndFadeKeepEachOtherInRange) {
    // The length never stays below the fade. Raising the fade to 800 lifts the length from 500 to
    // 800, and cutting the length to 50 pulls the fade down from 100 to 50.
    ChnItem item(ikPicture);
    item.SetLength(500);
    item.SetFade(800);
    EXPECT_EQ(item.Length, 800);
    item.SetFade(100);
    item.SetLength(50);
    EXPECT_EQ(item.Fade, 50);
    EXPECT_EQ(item.Length, 50);
}

TEST(ChnItem, ClearKeepsTheFlags) {
    ChnItem item(ikMovie);
    item.Blocking = false;
    item.Estimated = true;
    item.Start = 5;
    // ClearItem resets kind, state, times, number and name, but Blocking and Estimated survive.
    item.ClearItem();
    EXPECT_EQ(item.Kind, ikNone);
    EXPECT_EQ(item.State, stNone);
    EXPECT_EQ(item.Length + item.Fade + item.Start + static_cast<int32_t>(item.Number), 0);
    EXPECT_TRUE(item.Name.Strd().Empty());
    EXPECT_FALSE(item.Blocking);
    EXPECT_TRUE(item.Estimated);
}

TEST(ChnItem, StateChangesOnlyFromAllowedStates) {
    // The nine states in order; the bit sets below assume their values run from 0 to 8.
    const ItemState all[] = {stNone,    stIdle,    stLoad,   stReady, stError,
                             stStarted, stRunning, stPaused, stEnded};
    // For each target, the states it may be reached from, as a bit set over the values above.
    const auto from = [](std::initializer_list<ItemState> states) {
        uint32_t bits = 0;
        for (ItemState s : states)
            bits |= 1u << s;
        return bits;
    };
    // 0x1ff is the low nine bits, so stNone, stIdle and stError may be entered from every state.
    const struct {
        ItemState Target;
        uint32_t From;
    } rules[] = {
        {stLoad, from({stIdle})},
        {stReady, from({stIdle, stLoad})},
        {stStarted, from({stReady})},
        {stRunning, from({stStarted, stPaused})},
        {stPaused, from({stRunning})},
        {stEnded, from({stIdle, stStarted, stRunning})},
        {stNone, 0x1ff},
        {stIdle, 0x1ff},
        {stError, 0x1ff},
    };
    for (const auto& rule : rules) {
        for (ItemState state : all) {
            SCOPED_TRACE(testing::Message() << state << " -> " << rule.Target);
            ChnItem item;
            item.State = state;
            item.SetState(rule.Target);
            // A refused change is silent: for example, SetState(stPaused) on a stReady item leaves
            // it stReady.
            EXPECT_EQ(item.State, (rule.From >> state & 1) ? rule.Target : state);
        }
    }
}

TEST(ChnItem, ReleaseKeepsErrorsAndUnpreparedRows) {
    const struct {
        // Release sends prepared, loading and ended items back to stIdle, but an error or an unset
        // item keeps its state.
        ItemState Before, After;
    } cases[] = {
        {stError, stError}, {stNone, stNone}, {stReady, stIdle}, {stLoad, stIdle}, {stEnded, stIdle}};
    for (const auto& c : cases) {
        ChnItem item;
        item.State = c.Before;
        item.Release();
        EXPECT_EQ(item.State, c.After) << c.Before;
    }
}

TEST(ChnItem, ColumnTexts) {
    struct Case {
        const char* What;
        ItemKind Kind;
        int32_t Start, Length, Fade;
        bool Blocking, Estimated;
        const char* Name;
        const char *StartText, *LengthText, *FadeText, *NameText;
    };
    // Rules shown by the rows: a non-blocking length is in parentheses, and an estimated start is
    // prefixed "+". A summary length is prefixed "=" and cut to hundredths (65 ms gives 0.06). A
    // wait time shows "+" while still to come and "-" once passed. A zero length or fade gives
    // empty text. Media names lose everything up to the last "\", "/" or ":", while a shout's text
    // is shown whole despite its colon.
    const Case cases[] = {
        {"non-blocking movie", ikMovie, 0, 10000, 100, false, false, "C:\\films\\a.avi", "0:00:00.00",
         "(0:00:10.00)", "0.1", "a.avi"},
        {"estimated movie", ikMovie, 5000, 10000, 0, true, true, "/clips/b.avi", "+0:00:05.00", "0:00:10.00",
         "", "b.avi"},
        {"picture without length", ikPicture, 0, 0, 0, true, false, "d:p.bmp", "0:00:00.00", "", "", "p.bmp"},
        {"summary", ikSummary, 3600000, 65, 0, true, true, "", "+1:00:00.00", "=0:00:00.06", "", ""},
        {"wait time to come", ikWaitTime, OneDay, 1500, 0, true, true, "", "*0:00:00.00", "+0:00:01.50", "",
         ""},
        {"wait time passed", ikWaitTime, 0, -1500, 0, true, false, "", "0:00:00.00", "-0:00:01.50", "", ""},
        {"shout", ikShout, 0, 0, 0, true, false, "News: at 5", "0:00:00.00", "", "", "News: at 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ChnItem item;
        item.Kind = c.Kind;
        item.Start = c.Start;
        item.Length = c.Length;
        item.Fade = c.Fade;
        item.Blocking = c.Blocking;
        item.Estimated = c.Estimated;
        item.Name = aStrd(c.Name);
        EXPECT_EQ(Str(item.StartText()), c.StartText);
        EXPECT_EQ(Str(item.LengthText()), c.LengthText);
        EXPECT_EQ(Str(item.FadeText()), c.FadeText);
        EXPECT_EQ(Str(item.NameText()), c.NameText);
    }
}

TEST(ChnItem, InitTakesANameFromItsOwnText) {
    // Init is handed text that points into the item's own Name. The long folder name makes that
    // text big enough to need its own buffer, so Init must finish reading it before Name is
    // replaced.
    ChnItem item(ikMovie);
    item.Name = aStrd("/clips/a-rather-long-folder-name-to-need-a-buffer/take1.avi");
    item.Init(ikMovie, 0, item.NameText());
    EXPECT_EQ(Str(item.Name.Strd()), "take1.avi");
}

// ---- player layers ----

TEST(ChnPlayItem, AdvanceEndsOwnLengthsAndCountsOverruns) {
    ChnPlayItem layer;
    ChnItem picture(ikPicture);
    picture.SetLength(3000);
    // The layer starts at 1000. Advance(2500) gives 1500 elapsed and 3000 - 1500 remaining, and at
    // 4000 the full length is reached, so Advance reports the end once.
    layer.TakeFrom(picture, 1000);
    layer.State = stRunning;
    EXPECT_FALSE(layer.Advance(2500));
    EXPECT_EQ(layer.Elapsed, 1500);
    EXPECT_EQ(layer.Remain, 1500);
    EXPECT_TRUE(layer.Advance(4000));
    EXPECT_EQ(layer.State, stEnded);
    EXPECT_FALSE(layer.Advance(6000)); // already ended
    // After the end, Remain counts up the overrun: 6000 - 1000 - 3000 = 2000.
    EXPECT_EQ(layer.Remain, 2000);     // the overrun counts up

    // A movie has no length of its own: only the server ends it.
    ChnItem movie(ikMovie);
    movie.SetLength(3000);
    layer.TakeFrom(movie, 0);
    // ServerAdvance moves the taken movie on to stRunning. Advance alone never ends a movie, even
    // well past its 3000 ms.
    layer.ServerAdvance();
    EXPECT_EQ(layer.State, stRunning);
    EXPECT_FALSE(layer.Advance(10000));
    EXPECT_EQ(layer.State, stRunning);

    ChnPlayItem empty;
    // A layer with nothing taken neither ends nor counts time.
    EXPECT_FALSE(empty.Advance(100));
    EXPECT_EQ(empty.Elapsed, 0);
}

TEST(ChnPlayItem, PauseAndResumeKeepTheElapsedTime) {
    ChnPlayItem layer;
    ChnItem movie(ikMovie);
    movie.SetLength(10000);
    layer.TakeFrom(movie, 1000);
    layer.ServerAdvance();
    // Started at 1000 and paused at 4000, so 3000 ms have elapsed. The 5000 ms spent paused until
    // 9000 are not counted, so Elapsed is still 3000 after Advance(9000).
    layer.PauseClock(4000);
    EXPECT_EQ(layer.State, stPaused);
    layer.ResumeClock(9000);
    layer.ServerAdvance();
    EXPECT_EQ(layer.State, stRunning);
    layer.Advance(9000);
    EXPECT_EQ(layer.Elapsed, 3000);

    ChnPlayItem still;
    still.TakeFrom(ChnItem(ikPicture), 0);
    // PauseClock does not move a layer that is not running: the still stays stIdle.
    still.PauseClock(500);
    EXPECT_EQ(still.State, stIdle);
    EXPECT_EQ(still.Length, 0);
}

} // namespace
