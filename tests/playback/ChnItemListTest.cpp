#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChnItemList.h"
#include "PlayTime.h"
#include "PlaybackFixture.h"

namespace {

// The play list with rows made directly from script lines ("" for a summary; the final summary is
// added), a recording grid and a plain channel player at 10:00.
class ChnItemListTest : public ::testing::Test {
protected:
    FakeClock Clock{At(2003, 3, 10, 10, 0)};
    ScopedClock Installed{Clock};
    RecordingMessageBox Box;
    ScopedMessageBox BoxInstalled{Box};
    ChnPlayer Player;
    RecordingGrid Grid;
    ChnItemList List;

    void SetUp() override {
        Player.Open(0, PlayerOptions());
        List.Bind(&Grid);
        List.Player = &Player;
        List.Arm(true);
    }
    void TearDown() override { List.Erase(); }

    void Rows(std::initializer_list<const char*> lines) {
        List.Erase();
        List.Items.Clear();
        for (const char* line : lines) {
            auto item = std::make_unique<ChnItem>(ikSummary);
            if (*line) {
                EXPECT_TRUE(item->ParseLine(line)) << line;
            }
            item->State = stIdle;
            List.Items.Append(std::move(item));
        }
        List.Items.Append(std::make_unique<ChnItem>(ikSummary));
        Grid.SetRowCount(List.Count());
        List.SetEditLine(0);
        Grid.Forget();
    }

    // The rows in short: wo wt wf for waits, | for a summary, m movie, p pause, pic picture, - none.
    std::string Shape() const {
        std::string shape;
        for (int32_t row = 0; row < List.Count(); ++row) {
            const ChnItem& item = *List.Item(row);
            const char* code = "?";
            switch (item.Kind) {
            case ikWaitOperator:
                code = "wo";
                break;
            case ikWaitTime:
                code = "wt";
                break;
            case ikWaitFollow:
                code = "wf";
                break;
            case ikSummary:
                code = "|";
                break;
            case ikMovie:
                code = "m";
                break;
            case ikPause:
                code = "p";
                break;
            case ikPicture:
                code = "pic";
                break;
            case ikNone:
                code = "-";
                break;
            default:
                break;
            }
            shape += (row ? " " : "") + std::string(code);
        }
        return shape;
    }
    // Start line, next position, cued row and edit line.
    std::string Markers() const {
        return "S" + std::to_string(List.StartLine) + " N" + std::to_string(List.NextPos) + " C" +
               std::to_string(List.CuedRow) + " E" + std::to_string(List.EditLine);
    }
};

TEST_F(ChnItemListTest, ErasedListIsOneEmptyBlock) {
    Rows({"wait operator", "movie a.avi", ""});
    Grid.ScrollsToTop = 0;
    Player.Hold = false;
    List.Erase();
    EXPECT_EQ(Shape(), "wo |");
    EXPECT_EQ(Markers(), "S0 N0 C0 E0");
    EXPECT_EQ(Grid.Rows, 2);
    EXPECT_EQ(Grid.ScrollsToTop, 1);
    EXPECT_TRUE(Player.Hold);
    EXPECT_EQ(List.EditItem, List.Item(0));

    // The row after the wait is cued, even the summary; the start line stays on the wait.
    EXPECT_EQ(List.CueNext(), List.Item(1));
    EXPECT_EQ(Markers(), "S0 N1 C1 E0");
}

TEST_F(ChnItemListTest, CueNextStepsThroughBlocksToTheEnd) {
    Rows({"wait operator", "movie a.avi", "movie b.avi", "", "wait follow", ""});
    // Each step: what CueNext answers (row, or -1 for none) and the markers after it. Between the
    // steps the start line moves to NextPos, as a take does.
    const struct {
        int32_t Cued;
        const char* Markers;
    } steps[] = {
        {1, "S0 N2 C1 E0"},  // the wait's first row
        {2, "S2 N3 C2 E0"},  // the next row of the block
        {5, "S4 N6 C5 E0"},  // past the summary to the next wait, whose block is empty
        {-1, "S6 N6 C0 E0"}, // the end: the start line on the final summary
        {-1, "S6 N6 C0 E0"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Markers);
        ChnItem* cued = List.CueNext();
        EXPECT_EQ(cued, step.Cued < 0 ? nullptr : List.Item(step.Cued));
        EXPECT_EQ(Markers(), step.Markers);
        List.StartLine = List.NextPos;
    }
}

TEST_F(ChnItemListTest, TakeDueByTheStartRow) {
    const struct {
        const char* Wait;
        int32_t Ahead; // ms from Player.Now to the wait time's Start
        bool Armed, Ready, Due;
    } cases[] = {
        {"wait time", 40, true, true, true},     {"wait time", 41, true, true, false},
        {"wait time", -5000, true, true, true},  {"wait follow", 0, true, true, true},
        {"wait operator", 0, true, true, false}, {"wait follow", 0, false, true, false},
        {"wait follow", 0, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Wait << " " << c.Ahead << (c.Armed ? "" : " not armed")
                                        << (c.Ready ? "" : " not ready"));
        Rows({"wait operator", "movie a.avi", "", c.Wait, "movie b.avi"});
        List.SetStartLine(3, false);
        List.Item(3)->Start = Player.Now + c.Ahead;
        Player.Cued = List.CueNext();
        Player.Cued->State = c.Ready ? stReady : stLoad;
        Player.Hold = false;
        List.Armed = c.Armed;
        EXPECT_EQ(List.TakeDue(), c.Due);
        List.Armed = true;
    }
    // A content row at the start line goes as soon as the player is ready.
    Rows({"wait operator", "movie a.avi", "movie b.avi"});
    List.SetStartLine(2, false);
    Player.Cued = List.CueNext();
    Player.Cued->State = stReady;
    Player.Hold = false;
    EXPECT_TRUE(List.TakeDue());
}

TEST_F(ChnItemListTest, TakeSetsRealStartsAndMovesTheStartLine) {
    Rows({"wait operator", "movie a.avi", "movie b.avi"});
    Player.Cued = List.CueNext();
    List.Item(1)->Estimated = true;
    Player.Cued->State = stLoad;
    List.Take(); // the player cannot take a row still loading: the list stays
    EXPECT_EQ(Markers(), "S0 N2 C1 E0");
    EXPECT_EQ(List.Item(0)->Start, 0);

    Clock.Advance(1500);
    Player.Cued->State = stReady;
    List.Take();
    EXPECT_EQ(Markers(), "S2 N2 C1 E0");
    EXPECT_EQ(List.Item(0)->Start, Player.Now);
    EXPECT_EQ(List.Item(1)->Start, Player.Now);
    EXPECT_FALSE(List.Item(1)->Estimated);
    EXPECT_EQ(Player.Now, 36001500);
}

// The longest length a script can give (just under 2^31 ms) neither wraps the times after it round to
// negative ones nor overflows, before the take or while it plays.
TEST_F(ChnItemListTest, LongestLengthKeepsTheTimesAfterItInRange) {
    Rows({"wait follow", "pause 596:31:23.64", "pause 1"});
    const std::vector<std::string> expected = {
        "10:00:00.00 ",
        "10:00:00.00 *572:31:23.64",
        "*572:31:23.64 0:00:01.00", // as late as a time can be
        "*572:31:23.64 =*572:31:23.64",
    };
    const auto times = [this] {
        std::vector<std::string> texts;
        for (int32_t row = 0; row < List.Count(); ++row)
            texts.push_back(Str(List.Item(row)->StartText()) + " " + Str(List.Item(row)->LengthText()));
        return texts;
    };
    List.RecalcTimes();
    EXPECT_EQ(times(), expected);

    Player.Cued = List.CueNext();
    Player.Cued->State = stReady;
    List.Take();
    ChnPlayItem& pause = Player.Layers[ChnPlayer::LayerPause];
    pause.State = stRunning;
    Clock.Advance(100);
    Player.Tick();
    EXPECT_EQ(pause.Elapsed, 100);
    EXPECT_EQ(pause.Remain, 2147483540);
    List.RecalcTimes();
    EXPECT_EQ(times()[2], expected[2]);
}

// ---- editing ----

TEST_F(ChnItemListTest, AddingInInsertAndReplaceMode) {
    const struct {
        const char* What;
        bool Insert;
        int32_t EditLine;
        int32_t Add; // the kind added: a wait kind through AddWait, else AddItem
        const char* Shape;
        int32_t EditAfter;
    } cases[] = {
        {"insert after a content row", true, 1, ikPause, "wo m p pic |", 2},
        {"replace a content row", false, 1, ikPause, "wo p pic |", 1},
        {"content never replaces a wait", false, 0, ikPause, "wo p m pic |", 1},
        {"insert before the final summary", true, 3, ikPause, "wo m pic p |", 3},
        {"a wait after a content row opens a block", true, 1, ikWaitFollow, "wo m | wf pic |", 3},
        {"a wait replacing a content row", false, 1, ikWaitFollow, "wo | wf pic |", 2},
        {"a wait replaces a wait", false, 0, ikWaitTime, "wt m pic |", 0},
        {"a wait on the final summary", false, 3, ikWaitOperator, "wo m pic | wo |", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Rows({"wait operator", "movie a.avi", "picture p.bmp"});
        List.InsertMode = c.Insert;
        List.SetEditLine(c.EditLine);
        if (ChnItem::IsWait(static_cast<ItemKind>(c.Add))) {
            List.AddWait(static_cast<ItemKind>(c.Add));
        } else {
            List.AddItem(static_cast<ItemKind>(c.Add), 0, 2000, 0, false);
        }
        EXPECT_EQ(Shape(), c.Shape);
        EXPECT_EQ(List.EditLine, c.EditAfter);
        EXPECT_EQ(List.EditItem, List.Item(c.EditAfter));
        EXPECT_EQ(List.InsertMode, c.Insert);
        EXPECT_EQ(Grid.Rows, List.Count());
    }
    // The new rows carry their values.
    Rows({"wait operator"});
    List.AddWait(ikWaitTime);
    EXPECT_EQ(List.EditItem->Start, OneDay);
    List.AddItem(ikPause, 0, 2000, 500, false);
    EXPECT_EQ(List.EditItem->Length, 2000);
    EXPECT_EQ(List.EditItem->Fade, 500); // given as it stands, whatever the kind
}

TEST_F(ChnItemListTest, ForcedInsertKeepsReplaceMode) {
    Rows({"wait operator", "movie a.avi"});
    List.InsertMode = false;
    List.SetEditLine(1);
    List.AddItem(ikPause, 0, 1000, 0, true);
    EXPECT_EQ(Shape(), "wo m p |");
    EXPECT_FALSE(List.InsertMode);
}

TEST_F(ChnItemListTest, AddingAtThePlayedEndPlaysTheNewRowNext) {
    Rows({"wait operator", "movie a.avi"});
    List.SetStartLine(2, false); // played to the end
    List.SetEditLine(2);
    List.AddItem(ikPause, 0, 1000, 0, false);
    EXPECT_EQ(Shape(), "wo m p |");
    EXPECT_EQ(List.StartLine, 2);
    EXPECT_EQ(List.NextPos, 2);
    EXPECT_TRUE(Player.Hold);

    // Away from the end the start line keeps its row.
    Rows({"wait operator", "movie a.avi", "movie b.avi"});
    List.SetStartLine(2, false);
    List.SetEditLine(0);
    List.AddItem(ikPause, 0, 1000, 0, false);
    EXPECT_EQ(Shape(), "wo p m m |");
    EXPECT_EQ(List.StartLine, 3);
}

TEST_F(ChnItemListTest, EditingAtTheCuedRowDropsTheCue) {
    Rows({"wait operator", "movie a.avi", "movie b.avi"});
    Player.Cued = List.CueNext();
    Player.Hold = false;
    List.InsertMode = false;
    List.SetEditLine(1);
    List.AddItem(ikPause, 0, 1000, 0, false);
    EXPECT_EQ(Player.Cued, nullptr);
    EXPECT_TRUE(Player.Hold);
    EXPECT_EQ(List.CuedRow, 0);
}

TEST_F(ChnItemListTest, DeleteRules) {
    const struct {
        const char* What;
        int32_t EditLine;
        const char* Shape;
        int32_t EditAfter;
    } cases[] = {
        {"row 0", 0, "wo m | wf m |", 0},
        {"the last row", 5, "wo m | wf m |", 5},
        {"a summary", 2, "wo m | wf m |", 2},
        {"a content row", 1, "wo | wf m |", 1},
        {"a wait after a summary joins the blocks", 3, "wo m m |", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Rows({"wait operator", "movie a.avi", "", "wait follow", "movie b.avi"});
        List.SetEditLine(c.EditLine);
        List.DeleteEditRow();
        EXPECT_EQ(Shape(), c.Shape);
        EXPECT_EQ(List.EditLine, c.EditAfter);
        EXPECT_EQ(Grid.Rows, List.Count());
    }
}

TEST_F(ChnItemListTest, DeletingShiftsTheMarkers) {
    Rows({"wait operator", "movie a.avi", "", "wait follow", "movie b.avi", "movie c.avi"});
    List.SetStartLine(3, false);
    Player.Cued = List.CueNext(); // b is cued
    ASSERT_EQ(Markers(), "S3 N5 C4 E0");
    List.SetEditLine(1);
    List.DeleteEditRow();
    EXPECT_EQ(Markers(), "S2 N4 C3 E1");
    EXPECT_EQ(Player.Cued, List.Item(3));

    // Deleting the cued row drops the cue and holds the player.
    Player.Hold = false;
    List.SetEditLine(3);
    List.DeleteEditRow();
    EXPECT_EQ(Shape(), "wo | wf m |");
    EXPECT_EQ(Player.Cued, nullptr);
    EXPECT_TRUE(Player.Hold);
}

TEST_F(ChnItemListTest, DeletedRowIsNeverLeftCuedInThePlayer) {
    Rows({"wait operator", "movie a.avi", "movie b.avi"});
    Player.Cued = List.CueNext();
    List.Armed = false; // the cue is then not dropped, but the row must not outlive its cue
    List.SetEditLine(1);
    List.DeleteEditRow();
    EXPECT_EQ(Player.Cued, nullptr);
    Player.Cued = List.CueNext();
    List.Erase();
    EXPECT_EQ(Player.Cued, nullptr);
}

TEST_F(ChnItemListTest, CycleWaitGoesRoundThreeKinds) {
    Rows({"wait operator", "movie a.avi", "", "wait operator", "movie b.avi"});
    const ItemKind expected[] = {ikWaitFollow, ikWaitTime, ikWaitOperator};
    for (ItemKind kind : expected) {
        List.CycleWait(3);
        EXPECT_EQ(List.Item(3)->Kind, kind);
    }
    EXPECT_EQ(List.Item(3)->Start, OneDay);
    EXPECT_EQ(Str(List.Item(3)->StartText()), "*0:00:00.00");

    // Cycling the wait of the current step holds the player and drops the cue.
    Player.Cued = List.CueNext();
    Player.Hold = false;
    List.CycleWait(0);
    EXPECT_TRUE(Player.Hold);
    EXPECT_EQ(Player.Cued, nullptr);
    List.CycleWait(1); // not a wait: nothing
    EXPECT_EQ(List.Item(1)->Kind, ikMovie);
}

TEST_F(ChnItemListTest, ClicksOnTheGrid) {
    Rows({"wait operator", "movie a.avi", "pause 5"});
    List.CellClick(ChnItemList::ColLength, 1);
    EXPECT_FALSE(List.Item(1)->Blocking);
    List.CellClick(ChnItemList::ColLength, 2); // a pause has its own length
    EXPECT_TRUE(List.Item(2)->Blocking);
    List.CellClick(ChnItemList::ColState, 0);
    EXPECT_EQ(List.Item(0)->Kind, ikWaitFollow);
    List.CellClick(ChnItemList::ColEditMarker, 2);
    EXPECT_EQ(List.EditLine, 2);
    EXPECT_EQ(Grid.Row, 2);
    List.CellClick(ChnItemList::ColEditMarker, 9); // outside the list
    EXPECT_EQ(List.EditLine, 2);
    List.CellDblClick(ChnItemList::ColStartMarker, 2);
    EXPECT_EQ(List.StartLine, 2);
    List.CellDblClick(ChnItemList::ColStartMarker, 3); // the final summary: clamped to it
    EXPECT_EQ(List.StartLine, 3);
}

// ---- the grid's cells ----

TEST_F(ChnItemListTest, CellLooks) {
    Rows({"wait operator", "movie [0.1] a.avi", "movie (0:00:05.00) b.avi", "picture p.bmp", "",
          "wait time 9:00", "shout Hello"});
    List.Item(1)->State = stReady;
    List.Item(3)->State = stError;
    List.Item(5)->Length = -3600000; // passed an hour ago
    List.SetStartLine(1, false);
    List.ShowEditLine(true); // the edit line on the last row
    List.SetEditLine(6);
    constexpr uint32_t Window = aCellLook::WindowColour;
    const struct {
        int32_t Column, Row;
        uint32_t Colour;
        int32_t Icon;
        const char* Text;
        bool RightLine;
    } cases[] = {
        {0, 1, aCellLook::Rgb(255, 192, 192), 38, "", true},  // the start marker
        {1, 1, aCellLook::Rgb(0, 128, 0), -1, "READY", true}, // state
        {2, 1, aCellLook::Rgb(255, 192, 192), -1, "0:00:00.00", true},
        {3, 1, aCellLook::Rgb(255, 208, 255), -1, "0:00:00.10", true}, // a blocking movie's length
        {3, 2, aCellLook::Rgb(192, 255, 255), -1, "(0:00:05.00)", true},
        {2, 0, aCellLook::Rgb(208, 208, 208), -1, "0:00:00.00", true}, // played
        {1, 0, aCellLook::Rgb(255, 208, 255), 19, "", true},           // a wait's kind
        {6, 0, Window, -1, "* * * * *", true},
        {6, 7, Window, -1, "* * * * *", true},
        {1, 3, aCellLook::Rgb(255, 0, 0), -1, "ERROR", true},
        {3, 3, aCellLook::Rgb(255, 255, 192), -1, "", true}, // editable
        {4, 3, aCellLook::Rgb(255, 255, 192), -1, "", true},
        {5, 3, Window, 52, "", true},
        {6, 3, Window, -1, "p.bmp", true},
        {3, 5, aCellLook::Rgb(255, 0, 0), -1, "-1:00:00.00", true}, // a wait time passed
        {2, 5, aCellLook::Rgb(255, 255, 192), -1, "0:09:00.00", true},
        {4, 4, Window, -1, "", false}, // fade and icon cells of summaries join
        {5, 5, Window, -1, "", false},
        {6, 6, aCellLook::Rgb(255, 255, 192), -1, "Hello", true},
        {7, 6, aCellLook::Rgb(192, 255, 192), 36, "", true}, // the edit marker, insert mode
        {5, 6, aCellLook::Rgb(192, 255, 192), 49, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.Column << " row " << c.Row);
        const aCellLook look = List.CellLook(c.Column, c.Row);
        EXPECT_EQ(look.Colour, c.Colour);
        EXPECT_EQ(look.Icon, c.Icon);
        EXPECT_EQ(Str(look.Text), c.Text);
        EXPECT_EQ(look.RightLine, c.RightLine);
    }
    List.InsertMode = false;
    EXPECT_EQ(List.CellLook(7, 6).Icon, 37);
    List.Armed = false;
    const aCellLook start = List.CellLook(0, 1);
    EXPECT_TRUE(start.Grayed);
    EXPECT_EQ(List.CellLook(1, 1).Colour, aCellLook::Rgb(0, 128, 0));
    EXPECT_EQ(List.CellLook(2, 1).Colour, aCellLook::Rgb(208, 208, 208));
    EXPECT_EQ(List.CellLook(4, 1).Text.Str(), "0.1");
    EXPECT_TRUE(List.CellLook(4, 1).Centred);
}

TEST_F(ChnItemListTest, OnlyEditableCellsOpenTheEditor) {
    Rows({"wait time 9:00", "movie a.avi", "picture [0.5] p.bmp", "shout Hello"});
    const struct {
        int32_t Column, Row;
        bool Editable;
        const char* Text;
    } cases[] = {
        {2, 0, true, "0:09:00.00"}, {2, 1, false, "unchanged"}, {3, 1, false, "unchanged"},
        {3, 2, true, "0:00:00.50"}, {4, 2, true, "0.5"},        {6, 2, false, "unchanged"},
        {6, 3, true, "Hello"},      {3, 3, true, "0:00:00.00"}, {2, 9, false, "unchanged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.Column << " row " << c.Row);
        bool answer = true;
        List.CanEdit(c.Column, c.Row, answer);
        EXPECT_EQ(answer, c.Editable);
        bool refused = false;
        List.CanEdit(c.Column, c.Row, refused);
        EXPECT_FALSE(refused);
        std::string text = "unchanged";
        if (c.Editable || c.Row > 3) List.GetEditText(c.Column, c.Row, text);
        EXPECT_EQ(text, c.Text);
    }
    List.SetEditText(3, 2, "no digits");
    EXPECT_EQ(List.Item(2)->Length, 0);
    EXPECT_EQ(List.Item(2)->Fade, 0);
    List.SetEditText(4, 2, "0.3");
    EXPECT_EQ(List.Item(2)->Fade, 300);
    EXPECT_EQ(List.Item(2)->Length, 300);
    List.SetEditText(2, 0, "*0:30");
    EXPECT_EQ(List.Item(0)->Start, OneDay + 30000);
    List.SetEditText(6, 3, "Back at 6");
    EXPECT_EQ(Str(List.Item(3)->Name.Strd()), "Back at 6");
}

} // namespace
