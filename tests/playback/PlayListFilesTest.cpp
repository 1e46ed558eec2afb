#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ChnItemList.h"
#include "PlayTime.h"
#include "PlaybackFixture.h"

namespace {

// A play list with its player open on a simulated server that knows four clips.
class PlayListFilesTest : public PlaybackFixture {
protected:
    std::string A, B, C, D;

    void SetUp() override {
        PlaybackFixture::SetUp();
        A = MakeFile("a.avi");
        B = MakeFile("b.avi");
        C = MakeFile("c.avi");
        D = MakeFile("d.avi");
        OpenPlayer();
        Sim->SetFileLength(A, 10.0);
        Sim->SetFileLength(B, 5.0);
        Sim->SetFileLength(C, 20.0);
        Sim->SetFileLength(D, 4.0);
        BindList();
    }

    std::string Script() const {
        return "wait operator\r\n"
               "movie 0:00:10.00 [0.1] " +
               A +
               "\r\n"
               "movie (0:00:05.00) " +
               B +
               "\r\n"
               "\r\n"
               "wait time 10:01:00.00\r\n"
               "movie 0:00:20.00 " +
               C +
               "\r\n"
               "\r\n"
               "wait follow\r\n"
               "movie 0:00:04.00 " +
               D + "\r\n";
    }
    std::string Kinds() const {
        std::string kinds;
        for (int32_t row = 0; row < List.Count(); ++row)
            kinds += (row ? " " : "") + std::to_string(List.Item(row)->Kind);
        return kinds;
    }
    std::string Load(const std::string& text) {
        const std::string path = MakeFile("list.air", text);
        EXPECT_TRUE(List.LoadScript(path).Ok);
        return path;
    }
};

TEST_F(PlayListFilesTest, SavedScriptLoadsBackTheSame) {
    const std::string path = Load(Script());
    EXPECT_EQ(Kinds(), "14 5 5 19 15 5 19 16 5 19");
    EXPECT_EQ(List.Item(1)->Length, 10000);
    EXPECT_EQ(List.Item(1)->State, stIdle); // prepared
    EXPECT_FALSE(List.Item(2)->Blocking);
    EXPECT_EQ(List.Item(4)->Start, 36060000);

    std::filesystem::remove(path);
    ASSERT_TRUE(List.SaveScript(path).Ok);
    EXPECT_EQ(ReadFile(path), Script());
    ASSERT_TRUE(List.LoadScript(path).Ok);
    EXPECT_EQ(List.ScriptText(), Script());
    EXPECT_TRUE(Box.Errors.empty());
}

TEST_F(PlayListFilesTest, LengthsOfOtherKindsSurviveLoadAndSave) {
    const std::string path = MakeFile("stills.air", "");
    Load("wait operator\r\npause 0:00:03.00\r\npicture 0:00:05.00 [0.5] p.bmp\r\n");
    ASSERT_EQ(Kinds(), "14 1 4 19");
    EXPECT_EQ(List.Item(1)->Length, 3000);
    EXPECT_EQ(List.Item(2)->Length, 5000);
    ASSERT_TRUE(List.SaveScript(path).Ok);
    Load(ReadFile(path));
    EXPECT_EQ(List.Item(1)->Length, 3000);
    EXPECT_EQ(List.Item(2)->Length, 5000);
}

TEST_F(PlayListFilesTest, LoadPlacesRowsInBlocksAndHolds) {
    Player().Hold = false;
    Load("movie " + A + "\n\nnonsense\nwait follow\rwait time 12:00\r\nsummary\n\n\nmovie " + B);
    // The first row is not a wait: the erased list's wait operator opens the first block. Two waits
    // in a row give an empty block. Lines not understood go.
    EXPECT_EQ(Kinds(), "14 5 19 16 19 15 5 19");
    EXPECT_EQ(List.EditLine, 6);
    EXPECT_EQ(List.StartLine, 0);
    EXPECT_EQ(List.NextPos, 0);
    EXPECT_EQ(List.CuedRow, 0);
    EXPECT_TRUE(Player().Hold);
    EXPECT_EQ(Grid.Rows, 8);

    Load("just words\r\n");
    EXPECT_EQ(Kinds(), "14 19");
    EXPECT_EQ(List.EditLine, 0);
}

TEST_F(PlayListFilesTest, AnyFileLoadsWithoutHarm) {
    std::string bytes = std::string("wait time 9:00:00\0\0\r\n", 21) + "movie " + A + "\r\n";
    bytes += std::string("\0\0\0\r\n", 5);
    bytes += "shout " + std::string(200000, 'x') + "\n";
    bytes += std::string("\xff\xfe\x80 movie\r\n", 10);
    bytes += "wait time ::::..--**\n";
    std::string noise;
    for (int i = 0; i < 4096; ++i)
        noise += static_cast<char>((i * 7919) % 256);
    Load(bytes + noise);
    ASSERT_GE(List.Count(), 5);
    EXPECT_EQ(List.Item(0)->Kind, ikWaitTime);
    EXPECT_EQ(List.Item(0)->Start, 32400000);
    EXPECT_EQ(List.Item(1)->Kind, ikMovie);
    EXPECT_EQ(List.Item(2)->Name.Length(), 200000);
    EXPECT_TRUE(List.Item(List.Count() - 1)->IsSummary());
    // Whatever was read is saved again as readable lines.
    const std::string saved = (Folder / "again.air").string();
    ASSERT_TRUE(List.SaveScript(saved).Ok);
    const std::string first = List.ScriptText();
    Load(ReadFile(saved));
    EXPECT_EQ(List.ScriptText(), first);
}

TEST_F(PlayListFilesTest, FailedLoadKeepsTheList) {
    Load(Script());
    const std::string before = List.ScriptText();
    Player().Hold = false;

    // A file that is not there is ignored.
    const ScriptFileStatus missing = List.LoadScript((Folder / "none.air").string());
    EXPECT_FALSE(missing.Ok);
    EXPECT_TRUE(missing.Missing);
    EXPECT_TRUE(Box.Errors.empty());

    // One that cannot be read is reported, and the operator's list stays.
    std::filesystem::create_directory(Folder / "folder.air");
    const ScriptFileStatus unreadable = List.LoadScript((Folder / "folder.air").string());
    EXPECT_FALSE(unreadable.Ok);
    ASSERT_EQ(Box.Errors.size(), 1u);
    EXPECT_NE(Box.Errors[0].find("folder.air"), std::string::npos);
    EXPECT_EQ(List.ScriptText(), before);
    EXPECT_FALSE(Player().Hold);
}

TEST_F(PlayListFilesTest, FailedSaveLeavesTheOldFile) {
    const std::string path = Load(Script());
    List.Erase();
    // A target that cannot be replaced: a folder of the same name.
    std::filesystem::create_directory(Folder / "taken.air");
    const ScriptFileStatus status = List.SaveScript((Folder / "taken.air").string());
    EXPECT_FALSE(status.Ok);
    ASSERT_EQ(Box.Errors.size(), 1u);
    EXPECT_NE(Box.Errors[0].find("taken.air"), std::string::npos);
    // A folder that does not exist.
    EXPECT_FALSE(List.SaveScript((Folder / "no" / "x.air").string()).Ok);
    EXPECT_EQ(Box.Errors.size(), 2u);

    // Saving over the old script replaces it whole, and nothing else is left in the folder.
    EXPECT_EQ(ReadFile(path), Script());
    ASSERT_TRUE(List.SaveScript(path).Ok);
    EXPECT_EQ(ReadFile(path), "wait operator\r\n");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 5); // the four clips and the script
}

TEST_F(PlayListFilesTest, RowsLoadedBeforeTheServerIsReadyAreInError) {
    Player().Close();
    ASSERT_FALSE(Player().Ready);
    Load(Script());
    EXPECT_EQ(List.Item(1)->State, stError);
    EXPECT_EQ(List.Item(1)->Length, 10000); // as the file gave it
}

// ---- start times ----

// Three blocks: a wait operator with a 10 s movie and a 5 s one that does not block, a wait for 10:01
// with a 20 s movie, and a wait for the previous block with a 4 s movie. The clock stands at 10:00.
class RecalcTimesTest : public PlayListFilesTest {
protected:
    void SetUp() override {
        PlayListFilesTest::SetUp();
        Load(Script());
        List.RecalcTimes();
    }
    std::vector<std::string> Times() const {
        std::vector<std::string> times;
        for (int32_t row = 0; row < List.Count(); ++row)
            times.push_back(Str(List.Item(row)->StartText()) + " " + Str(List.Item(row)->LengthText()));
        return times;
    }
    void Tick(int32_t ms) {
        Clock.Advance(ms);
        Player().Tick();
        Grid.Forget();
        List.RecalcTimes();
    }
};

TEST_F(RecalcTimesTest, EstimatesBeforeAnyTake) {
    const std::vector<std::string> expected = {
        "10:00:00.00 ",             // the wait operator: now
        "+0:00:00.00 0:00:10.00",   // counted from the take to come
        "+0:00:10.06 (0:00:05.00)", // after a's length and the gap
        "+0:00:10.13 =0:00:10.13",  // the block ends; the non-blocking clip adds only its gap
        "10:01:00.00 +0:00:49.87",  // to wait after the first block's estimated end
        "10:01:00.00 0:00:20.00",
        "10:01:20.06 =0:00:20.06",
        "10:01:20.06 ",
        "10:01:20.06 0:00:04.00",
        "10:01:24.13 =0:00:04.06",
    };
    EXPECT_EQ(Times(), expected);
    EXPECT_EQ(List.BlockLength, 0);

    // Only what changed is repainted: the wait operator's start and the waiting time.
    Tick(100);
    EXPECT_EQ(Grid.Repaints, (std::map<int32_t, int32_t>{{0, 1}, {4, 1}}));
    EXPECT_EQ(Grid.CellRepaintsOf(ChnItemList::ColStart, 0), 1);
    EXPECT_EQ(Grid.CellRepaintsOf(ChnItemList::ColLength, 4), 1);
    Grid.Forget();
    List.RecalcTimes();
    EXPECT_TRUE(Grid.Repaints.empty());
}

TEST_F(RecalcTimesTest, RealStartsAfterTheTake) {
    Run(700); // a is cued and loaded
    ASSERT_EQ(List.Item(1)->State, stReady);
    Clock.Advance(1300); // 10:00:02
    List.Take();
    List.RecalcTimes();
    const std::vector<std::string> expected = {
        "10:00:02.00 ",             // passed at the take
        "10:00:02.00 0:00:10.00",   // its real start
        "10:00:12.00 (0:00:05.00)", // when a ends
        "10:00:12.06 =0:00:10.13",
        "10:01:00.00 +0:00:47.93",
        "10:01:00.00 0:00:20.00",
        "10:01:20.06 =0:00:20.06",
        "10:01:20.06 ",
        "10:01:20.06 0:00:04.00",
        "10:01:24.13 =0:00:04.06",
    };
    EXPECT_EQ(Times(), expected);
    EXPECT_EQ(List.BlockLength, 10130);
    EXPECT_EQ(List.BlockRemain, 10065);
    EXPECT_EQ(List.BlockElapsed, 65);

    // While a plays, its end does not move, and nothing needs repainting.
    Tick(3000);
    EXPECT_TRUE(Grid.Repaints.empty());
    EXPECT_EQ(List.BlockRemain, 7065);
    EXPECT_EQ(Times(), expected);
}

TEST_F(RecalcTimesTest, BlockFiguresFollowThePlayingBlock) {
    Run(61000); // the first block waits for the operator, past 10:01
    EXPECT_EQ(List.StartLine, 0);
    List.Take(); // a at 10:01:01
    // a ends after 10 s; b does not block, so c, whose time has passed, follows once loaded.
    Run(10600);
    const ChnItem& c = *List.Item(5);
    EXPECT_EQ(c.Start, 36071600);
    EXPECT_FALSE(c.Estimated);
    // The wait time had passed 11.5 s before when it was last counted, just before c went.
    EXPECT_EQ(Str(List.Item(4)->LengthText()), "-0:00:11.50");
    Run(10000);
    EXPECT_EQ(List.BlockLength, 20065);
    EXPECT_EQ(List.BlockRemain, 10065);
    EXPECT_EQ(List.BlockElapsed, 10000);
}

} // namespace
