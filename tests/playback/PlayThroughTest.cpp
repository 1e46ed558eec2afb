#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ChnItemList.h"
#include "PlayTime.h"
#include "PlaybackFixture.h"

namespace {

// Whole play lists played through a simulated server in simulated time, ticked as the main loop does.
class PlayThroughTest : public PlaybackFixture {
protected:
    std::string Clip(const std::string& name, double seconds) {
        const std::string path = MakeFile(name);
        Lengths[path] = seconds;
        return path;
    }
    // Opens the player on a server whose driver needs 300 ms, and binds the list.
    void Start() {
        Template.DriverDelay = 300;
        EXPECT_FALSE(Player().Open(0, PlayerOptions()));
        BindList();
        Run(200);
        EXPECT_FALSE(Player().Ready);
        Run(100);
        ASSERT_TRUE(Player().Ready);
        for (const auto& [path, seconds] : Lengths)
            Sim->SetFileLength(path, seconds);
    }
    void Load(const std::string& script) { ASSERT_TRUE(List.LoadScript(MakeFile("day.air", script)).Ok); }
    std::string StateText(int32_t row) const { return Str(List.CellLook(ChnItemList::ColState, row).Text); }
    int32_t PlayerNow() { return Player().Now; }

    std::map<std::string, double> Lengths;
};

TEST_F(PlayThroughTest, OperatorTakeThenRowsFollowUntilAPicture) {
    const std::string a = Clip("a.avi", 3.0), b = Clip("b.avi", 2.0), c = Clip("c.avi", 4.0);
    const std::string picture = MakeFile("p.bmp");
    Start();
    Load("wait operator\r\nmovie " + a + "\r\nmovie " + b + "\r\n\r\nwait follow\r\nmovie " + c +
         "\r\npicture " + picture + "\r\n");
    // rows: 0 wait operator, 1 a, 2 b, 3 summary, 4 wait follow, 5 c, 6 picture, 7 summary

    Run(100);
    EXPECT_EQ(Player().Cued, List.Item(1)); // the first movie is cued
    Run(100);
    EXPECT_EQ(StateText(1), "LOAD");
    Run(500);
    EXPECT_EQ(StateText(1), "READY");
    Run(5000); // a wait operator waits
    EXPECT_EQ(Sim->PlayCount(), 0);
    EXPECT_EQ(List.StartLine, 0);

    List.Take(); // the operator
    List.RecalcTimes();
    const int32_t takeA = PlayerNow();
    EXPECT_EQ(List.Item(1)->Start, takeA);
    EXPECT_EQ(List.Item(0)->Start, takeA);
    EXPECT_EQ(Sim->PlayingPath(), a);
    EXPECT_EQ(StateText(1), ""); // back to waiting once taken
    EXPECT_FALSE(Player().Hold);

    Run(2900);
    EXPECT_EQ(Sim->PlayingPath(), a);
    EXPECT_EQ(StateText(2), "READY");
    Run(100); // a's end, seen from the play state, and b follows in the same tick
    EXPECT_EQ(Sim->PlayingPath(), b);
    EXPECT_EQ(List.Item(2)->Start, takeA + 3000);

    Run(2000); // the next block follows b
    EXPECT_EQ(Sim->PlayingPath(), c);
    EXPECT_EQ(List.Item(5)->Start, takeA + 5000);
    EXPECT_EQ(List.Item(4)->Start, takeA + 5000); // the wait was passed then

    Run(4000); // c ends; the picture is cued but never loaded: the list stops there
    EXPECT_EQ(Sim->PlayingPath(), "");
    Run(10000);
    EXPECT_EQ(Player().Cued, List.Item(6));
    EXPECT_EQ(List.Item(6)->State, stIdle);
    EXPECT_EQ(List.StartLine, 6);
    EXPECT_EQ(Sim->PlayCount(), 3);
    EXPECT_TRUE(Box.Messages.empty());
}

TEST_F(PlayThroughTest, WaitTimeOfTheNextDayIsMetAfterMidnight) {
    Clock.Set(At(2003, 3, 10, 23, 59));
    const std::string a = Clip("a.avi", 3.0), b = Clip("b.avi", 2.0);
    Start();
    Load("wait operator\r\nmovie " + a + "\r\n\r\nwait time *0:00:30.00\r\nmovie " + b + "\r\n");
    Run(700);
    List.Take(); // at 23:59:01
    Run(3000);
    EXPECT_EQ(List.StartLine, 3);
    EXPECT_EQ(PlayerNow(), 86344000);
    EXPECT_EQ(Str(List.Item(3)->StartText()), "*0:00:30.00");
    EXPECT_EQ(Str(List.Item(3)->LengthText()), "+0:01:26.00"); // a ended at 23:59:04

    Run(OneDay + 29900 - PlayerNow()); // 00:00:29.9: not yet
    EXPECT_EQ(Sim->PlayCount(), 1);
    EXPECT_EQ(PlayerNow(), OneDay + 29900);
    Run(100);
    EXPECT_EQ(Sim->PlayingPath(), b);
    EXPECT_EQ(List.Item(4)->Start, OneDay + 30000);

    Run(2100); // b ends and the list with it: the player holds
    EXPECT_EQ(List.StartLine, 5);
    EXPECT_EQ(Player().Cued, nullptr);
    EXPECT_TRUE(Player().Hold);
}

TEST_F(PlayThroughTest, FileThatFailsToLoadIsReportedOnceAndStopsTheList) {
    const std::string a = Clip("a.avi", 3.0), b = Clip("b.avi", 2.0);
    Start();
    Load("wait operator\r\nmovie " + a + "\r\nmovie " + b + "\r\n");
    Run(700);
    std::filesystem::remove(b); // gone between preparing and loading
    List.Take();
    Run(10000);
    EXPECT_EQ(StateText(2), "ERROR");
    ASSERT_EQ(Box.Messages.size(), 1u);
    EXPECT_EQ(Box.Messages[0].Caption, "Prepare Error");
    EXPECT_NE(Box.Messages[0].Text.find(b), std::string::npos);

    List.Take(); // the operator cannot pass it either
    Run(1000);
    EXPECT_EQ(List.StartLine, 2);
    EXPECT_EQ(Sim->PlayCount(), 1);
    EXPECT_EQ(Box.Messages.size(), 1u);
}

} // namespace
