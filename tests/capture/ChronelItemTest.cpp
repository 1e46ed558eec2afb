/*
 * Tests ChronelItem, which parses one script line into a start, a finish, a duration and a file
 * name, and converts between that and a JobRow. ParseLine reads times against CapNow, so the
 * fixture's Parse refreshes CapNow from the fake clock first. A refused line keeps what it read
 * and sets Message. FillRow writes the item into a row, and RowText and LogLine rebuild text from
 * a row alone. ParseRow judges a row again from its texts and writes Error and the message into it
 * when it fails. JobText gives a line that parses to the same instants on any other day.
 */
#include <gtest/gtest.h>

#include <string>

#include "CapDateTime.h"
#include "ChronelItem.h"
#include "Clock.h"

namespace {

LocalTime At(int year, int month, int day, int hour, int minute) {
    return MakeLocalTime(year, month, day, hour, minute);
}

// Maps a null message to a word that can be printed, so a null and a null compare equal as strings
// and a mismatch shows clearly.
std::string Str(const char* message) {
    return message ? message : "(none)";
}

// Today is 24 December 2002, 10:00, refreshed before every parse as the console does.
class ChronelItemTest : public ::testing::Test {
protected:
    FakeClock Clock{At(2002, 12, 24, 10, 0)};
    ScopedClock Installed{Clock};
    ChronelItem Item;

    // Lines without a date take today's date from the clock as it stands at the moment of each
    // call.
    bool Parse(const std::string& line) {
        CapNow.SetNow();
        return Item.ParseLine(line);
    }
    // Returns what FillRow writes whether or not the parse succeeded.
    JobRow RowOf(const std::string& line) {
        Parse(line);
        JobRow row;
        Item.FillRow(row);
        return row;
    }
};

TEST_F(ChronelItemTest, ParseLineValidatesAndNamesTheJob) {
    const char* const FormatError = ChronelItem::FormatError;
    const char* const After = ChronelItem::StartAfterFinish;
    const char* const TooLong = ChronelItem::DurationTooLong;
    // Duration is in seconds and -1 when the line is refused; 16:30 to 18:00 gives 90 × 60 = 5400.
    // A refused line keeps the parts it read, and parts it never reached show now, 10:00. Words
    // between the times or after the finish are ignored. 20 hours, 72000 s, is allowed, and one
    // second more is refused. The generated name is built from the start's date code, the start
    // time code and the finish time code.
    struct Case {
        const char* line;
        const char* message;
        const char* start;
        const char* finish;
        int32_t duration;
        const char* fileName;
    } cases[] = {
        {"16:30 - 18:00", nullptr, "02/12/24 16:30:00", "02/12/24 18:00:00", 5400, "cap021224_1630x1800.avi"},
        {"02/12/24 16:30:00 - 02/12/24 18:00:00    file=\"x.avi\"", nullptr, "02/12/24 16:30:00",
         "02/12/24 18:00:00", 5400, "x.avi"},
        {"16:30 to the news - 18:00 remark", nullptr, "02/12/24 16:30:00", "02/12/24 18:00:00", 5400,
         "cap021224_1630x1800.avi"},
        // The finish is still read when the minus is missing, so the row can show it.
        {"16:30 18:00", FormatError, "02/12/24 16:30:00", "02/12/24 18:00:00", -1, ""},
        {"16:30 -", FormatError, "02/12/24 16:30:00", "02/12/24 10:00:00", -1, ""},
        {"16:30 -- 18:00", FormatError, "02/12/24 16:30:00", "02/12/24 10:00:00", -1, ""},
        {"- 16:30 - 18:00", FormatError, "02/12/24 10:00:00", "02/12/24 18:00:00", -1, ""},
        {"", FormatError, "02/12/24 10:00:00", "02/12/24 10:00:00", -1, ""},
        {"23:00 - 01:00", After, "02/12/24 23:00:00", "02/12/24 01:00:00", -1, ""},
        {"12/24 23:00 - 12/25 01:00", nullptr, "02/12/24 23:00:00", "02/12/25 01:00:00", 7200,
         "cap021224_2300x0100.avi"},
        {"16:30 - 16:30", nullptr, "02/12/24 16:30:00", "02/12/24 16:30:00", 0, "cap021224_1630x1630.avi"},
        {"00:00 - 20:00", nullptr, "02/12/24 00:00:00", "02/12/24 20:00:00", 72000,
         "cap021224_0000x2000.avi"},
        {"00:00 - 20:00:01", TooLong, "02/12/24 00:00:00", "02/12/24 20:00:01", 72001, ""},
        {"1950/1/1 0:00 - 2049/12/31 0:00", After, "50/01/01 00:00:00", "49/12/31 00:00:00", -1, ""},
        // The file clause.
        {"16:30 - 18:00 file=my.avi", nullptr, "02/12/24 16:30:00", "02/12/24 18:00:00", 5400, ""},
        {"16:30 - 18:00 file =\"my.avi\"", nullptr, "02/12/24 16:30:00", "02/12/24 18:00:00", 5400, "my.avi"},
        {"16:30 - 18:00 file= \"my.avi\"", nullptr, "02/12/24 16:30:00", "02/12/24 18:00:00", 5400, ""},
        {"16:30 - 18:00file=\"my.avi\"", nullptr, "02/12/24 16:30:00", "02/12/24 18:00:00", 5400,
         "cap021224_1630x1800.avi"},
        {"16:30 - 18:00 FILE=\"my.avi\"", nullptr, "02/12/24 16:30:00", "02/12/24 18:00:00", 5400, "my.avi"},
        {"16:30 - 18:00 news file=\"a\"\"b.avi\" rest", nullptr, "02/12/24 16:30:00", "02/12/24 18:00:00",
         5400, "a\"b.avi"},
        {"16:30 - 18:00 file=\"open.avi", nullptr, "02/12/24 16:30:00", "02/12/24 18:00:00", 5400,
         "open.avi"},
        {"16:30 - 18:00 file copy file=\"x.avi\"", nullptr, "02/12/24 16:30:00", "02/12/24 18:00:00", 5400,
         "x.avi"},
        {"16:30 - 18:00 profile=\"x.avi\"", nullptr, "02/12/24 16:30:00", "02/12/24 18:00:00", 5400,
         "cap021224_1630x1800.avi"},
        // A clause's name is taken even when the line is refused.
        {"23:00 - 01:00 file=\"late.avi\"", After, "02/12/24 23:00:00", "02/12/24 01:00:00", -1, "late.avi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The file clause is matched case-insensitively and may have blanks before its '='. A
        // doubled quote inside the name stands for one quote, and a missing closing quote lets the
        // name run to the end of the line. A value without quotes, or a blank after the '=',
        // leaves the name empty. A "file=" glued to the finish or inside a longer word such as
        // profile= is no clause, so the name is generated.
        EXPECT_EQ(Parse(c.line), c.message == nullptr);
        EXPECT_EQ(Str(Item.Message), Str(c.message));
        EXPECT_EQ(Item.Start.Text(), aStrd(c.start));
        EXPECT_EQ(Item.Finish.Text(), aStrd(c.finish));
        EXPECT_EQ(Item.Duration, c.duration);
        EXPECT_EQ(Item.FileName.Strd(), aStrd(c.fileName));
    }
}

TEST_F(ChronelItemTest, JobTextIsTheNormalisedLineAndParsesBackOnAnotherDay) {
    struct Case {
        const char* line;
        const char* jobText;
    } cases[] = {
        {"16:30 - 18:00", "02/12/24 16:30:00 - 02/12/24 18:00:00    file=\"cap021224_1630x1800.avi\""},
        {"12/24 23:00 - 12/25 1:00:30 file=\"a\"\"b.avi\"",
         "02/12/24 23:00:00 - 02/12/25 01:00:30    file=\"a\"\"b.avi\""},
        {"16:30 - 18:00 file=my.avi", "02/12/24 16:30:00 - 02/12/24 18:00:00    file=\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(Parse(c.line));
        // JobText writes both dates in full and always includes the file clause, even an empty
        // one, with inner quotes doubled.
        const std::string jobText = Item.JobText();
        EXPECT_EQ(jobText, c.jobText);

        const ChronelItem first = Item;
        // Parsing the text again on 15 June 2011 must give the same stamps, which shows nothing in
        // it depends on CapNow. The clock is then put back for the next case.
        Clock.Set(At(2011, 6, 15, 8, 0));
        ASSERT_TRUE(Parse(jobText));
        Clock.Set(At(2002, 12, 24, 10, 0));
        EXPECT_EQ(Item.Start.Stamp, first.Start.Stamp);
        EXPECT_EQ(Item.Finish.Stamp, first.Finish.Stamp);
        EXPECT_EQ(Item.FileName.Strd(), first.FileName.Strd());
        EXPECT_EQ(Item.Duration, first.Duration);
    }
}

TEST_F(ChronelItemTest, FillRowShowsTheJobOrWhatAFailedLineLeft) {
    JobRow row;
    // The row starts with five stale subitems. FillRow leaves four: finish, file name, and state
    // and detail, which it clears.
    row.SubItems = {"old", "old", "old", "old", "old"};
    Parse("16:30 - 18:00");
    Item.FillRow(row);
    EXPECT_EQ(row.Caption, "02/12/24 16:30:00");
    EXPECT_EQ(row.SubItems,
              (std::vector<std::string>{"02/12/24 18:00:00", "cap021224_1630x1800.avi", "", ""}));

    // A refused line still shows the start and finish it read, with no file name and its message
    // as the detail.
    Parse("16:30 18:00");
    Item.FillRow(row);
    EXPECT_EQ(row.Caption, "02/12/24 16:30:00");
    EXPECT_EQ(row.SubItems,
              (std::vector<std::string>{"02/12/24 18:00:00", "", "", "Date/Time format error"}));
}

TEST_F(ChronelItemTest, RowTextRebuildsTheLineWithoutDoublingQuotes) {
    struct Case {
        JobRow row;
        const char* text;
    } cases[] = {
        {{"02/12/24 16:30:00", {"02/12/24 18:00:00", "a.avi", "Done", "1.50MB"}},
         "02/12/24 16:30:00 - 02/12/24 18:00:00    File=\"a.avi\""},
        {{"02/12/24 16:30:00", {"02/12/24 18:00:00", "", "", "Date/Time format error"}},
         "02/12/24 16:30:00 - 02/12/24 18:00:00"},
        {{"02/12/24 16:30:00", {"02/12/24 18:00:00", "a\"b.avi"}},
         "02/12/24 16:30:00 - 02/12/24 18:00:00    File=\"a\"b.avi\""},
        {{"16:30", {}}, "16:30 - "},
    };
    // RowText uses only the caption and the first two subitems. It writes File= with the name as
    // it stands, quotes not doubled, and leaves the clause out when the name is empty. A row
    // without a finish still gets " - ".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ChronelItem::RowText(c.row), c.text);
    }
}

TEST_F(ChronelItemTest, ParseRowJudgesTheRowAgainAndMarksAFailure) {
    // Valid: the row stays as it is.
    JobRow row = RowOf("16:30 - 18:00 file=\"news.avi\"");
    row.SubItems[2] = "Waiting";
    const JobRow before = row;
    Clock.Set(At(2002, 12, 25, 9, 0)); // the row's dates, not today's, count
    CapNow.SetNow();
    // A valid row is left exactly as it was, state included.
    EXPECT_TRUE(Item.ParseRow(row));
    EXPECT_EQ(row.Caption, before.Caption);
    EXPECT_EQ(row.SubItems, before.SubItems);
    EXPECT_EQ(Item.Start.Text(), aStrd("02/12/24 16:30:00"));
    EXPECT_EQ(Item.FileName.Strd(), aStrd("news.avi"));
    Clock.Set(At(2002, 12, 24, 10, 0));

    // A line refused when added shows complete texts, so its row runs when its turn comes.
    row = RowOf("16:30 18:00");
    // Although its line was refused, the row's start and finish texts are complete, so the row
    // parses and gets the generated name.
    EXPECT_TRUE(Item.ParseRow(row));
    EXPECT_EQ(Item.FileName.Strd(), aStrd("cap021224_1630x1800.avi"));

    // Invalid: state and detail give way to "Error" and the message.
    row = RowOf("23:00 - 01:00");
    row.SubItems[2] = "Waiting";
    row.SubItems[3] = "detail";
    // Only state and detail are overwritten; the finish stays.
    EXPECT_FALSE(Item.ParseRow(row));
    EXPECT_EQ(row.SubItems, (std::vector<std::string>{"02/12/24 01:00:00", "", "Error",
                                                      "Start Date/Time after Finish Date/Time"}));

    // A row cut short by hand still ends with the two columns.
    row = JobRow{"16:30", {"nonsense"}};
    // Error and the message are appended after what the short row holds, not placed at indexes 2
    // and 3.
    EXPECT_FALSE(Item.ParseRow(row));
    EXPECT_EQ(row.SubItems, (std::vector<std::string>{"nonsense", "Error", "Date/Time format error"}));
}

TEST_F(ChronelItemTest, LogLineIsTheRowTextWithStateAndDetail) {
    JobRow row = RowOf("16:30 - 18:00");
    row.SubItems[2] = "Done";
    row.SubItems[3] = "1.50GB";
    // LogLine is RowText, then four blanks, then state and detail separated by one blank.
    EXPECT_EQ(ChronelItem::LogLine(row),
              "02/12/24 16:30:00 - 02/12/24 18:00:00    File=\"cap021224_1630x1800.avi\"    Done 1.50GB");

    row = RowOf("00:00 - 20:00:01");
    // ParseRow is called first to write Error and the too-long message into the row. With no file
    // name, the log line has no File clause.
    Item.ParseRow(row);
    EXPECT_EQ(ChronelItem::LogLine(row),
              "02/12/24 00:00:00 - 02/12/24 20:00:01    Error Duration more then 20 hours");
}

} // namespace
