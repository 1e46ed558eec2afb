/*
 * Tests SimAirServer on its own in simulated time, then MrvAirFace, the link that creates servers
 * through the fixture's factory. The simulator tests cover the driver delay and fault, load and
 * play timing, failed loads and file listing. The link tests cover behaviour with no server,
 * connecting to the stored machine name, and how the play folder falls back to the work folder.
 * The simulator's timing follows the fixture's fake clock, so Clock.Advance stands in for waiting.
 */
#include <gtest/gtest.h>

#include "MrvAirFace.h"
#include "PlaybackFixture.h"
#include "SimAirServer.h"

namespace {

class SimAirServerTest : public PlaybackFixture {
protected:
    // Both start at -9, so a GetStatus that fails to write a value shows up.
    int32_t Play = -9, Cue = -9;
    void Status(SimAirServer& sim) { sim.GetStatus(Play, Cue); }
};

// The driver reports 0 until DriverDelay has passed and 2 after it. Once DriverFault is set it
// reports 1, even after the delay.
TEST_F(SimAirServerTest, DriverBecomesAvailableAfterItsDelayOrStaysFaulty) {
    SimAirServer sim;
    sim.DriverDelay = 2000;
    int32_t driver = -1;
    sim.GetDriverState(driver);
    EXPECT_EQ(driver, 0);
    Clock.Advance(2000);
    sim.GetDriverState(driver);
    EXPECT_EQ(driver, 2);
    sim.DriverFault = 1;
    sim.GetDriverState(driver);
    EXPECT_EQ(driver, 1);
}

// A cued file reports cue state 2 for 499 ms and 3 at 500 ms. Play moves play state from 1 to 2
// and clears the cue. A 12.5 s length ends playback at exactly 12500 ms.
TEST_F(SimAirServerTest, LoadsAndPlaysInSimulatedTime) {
    const std::string clip = MakeFile("a.avi");
    SimAirServer sim;
    sim.SetFileLength(clip, 12.5);
    Status(sim);
    EXPECT_EQ(Play, 0); // not initialised
    sim.Initialize(32);
    sim.CueFile(clip);
    Status(sim);
    EXPECT_EQ(Play, 1);
    EXPECT_EQ(Cue, 2);
    double length = -1;
    // While the file is still loading, the length query fails and sets the length to 0.
    EXPECT_EQ(sim.GetCuedLength(length), AirFailed);
    EXPECT_EQ(length, 0.0);
    Clock.Advance(499);
    Status(sim);
    EXPECT_EQ(Cue, 2);
    Clock.Advance(1);
    Status(sim);
    EXPECT_EQ(Cue, 3);
    sim.GetCuedLength(length);
    EXPECT_EQ(length, 12.5);

    EXPECT_EQ(sim.Play(), AirOk);
    Status(sim);
    EXPECT_EQ(Play, 2);
    EXPECT_EQ(Cue, 0);
    EXPECT_EQ(sim.PlayingPath(), clip);
    Clock.Advance(12499);
    Status(sim);
    EXPECT_EQ(Play, 2);
    Clock.Advance(1);
    Status(sim);
    EXPECT_EQ(Play, 1);
    // Play clears the cue, so a second Play has nothing to play: it fails and the play count stays
    // 1.
    EXPECT_EQ(sim.Play(), AirFailed); // nothing loaded
    EXPECT_EQ(sim.PlayCount(), 1);
}

// A missing file and a file whose length is set to -1 both end their load with cue state 4, and
// the error text names the path.
TEST_F(SimAirServerTest, FailedLoadsGiveCueStateFourWithAText) {
    const std::string bad = MakeFile("bad.avi");
    SimAirServer sim;
    sim.Initialize(32);
    sim.SetFileLength(bad, -1.0);
    for (const std::string& path : {(Folder / "missing.avi").string(), bad}) {
        SCOPED_TRACE(path);
        sim.CueFile(path);
        Clock.Advance(500);
        Status(sim);
        EXPECT_EQ(Cue, 4);
        std::string text;
        sim.GetErrorText(text);
        EXPECT_NE(text.find(path), std::string::npos) << text;
    }
}

// The listing holds files only, "a.avi" before "b.avi" although b was made first, with a newline
// after each name. A missing folder fails with an empty list. A file without a set length measures
// 10 s, and a missing file fails with -1.
TEST_F(SimAirServerTest, ListsAndMeasuresRealFiles) {
    const std::string b = MakeFile("b.avi");
    MakeFile("a.avi");
    std::filesystem::create_directory(Folder / "sub");
    SimAirServer sim;
    std::string names;
    EXPECT_EQ(sim.GetFileList(Folder.string() + "/", names), AirOk);
    EXPECT_EQ(names, "a.avi\nb.avi\n");
    EXPECT_EQ(sim.GetFileList((Folder / "none").string() + "/", names), AirFailed);
    EXPECT_EQ(names, "");

    double seconds = 0;
    sim.GetFileLength(b, seconds);
    EXPECT_EQ(seconds, 10.0);
    sim.SetFileLength(b, 3.25);
    sim.GetFileLength(b, seconds);
    EXPECT_EQ(seconds, 3.25);
    EXPECT_EQ(sim.GetFileLength((Folder / "c.avi").string(), seconds), AirFailed);
    EXPECT_EQ(seconds, -1.0);
}

// ---- the link ----

using MrvAirFaceTest = PlaybackFixture;

// RefuseServers makes the factory answer null, so Connect fails while PlaybackMode stays true.
// Every call after that does nothing, and every query answers 0 or an empty string.
TEST_F(MrvAirFaceTest, WithoutServerEveryOperationDoesNothing) {
    MrvAirFace link;
    RefuseServers = true;
    EXPECT_FALSE(link.Connect());
    EXPECT_TRUE(link.PlaybackMode);
    link.PollDriverState();
    link.InitServer();
    link.PollStatus();
    link.Cue("/a.avi");
    link.Play();
    EXPECT_EQ(link.DriverState + link.PlayState + link.CueState, 0);
    EXPECT_EQ(link.CuedLength(), 0.0);
    EXPECT_EQ(link.FileLength("/a.avi"), 0.0);
    EXPECT_EQ(link.ErrorText(), "");
    EXPECT_EQ(link.FileList(), "");
}

// Connect hands the stored MachineName to the factory. Disconnect zeroes all three states and
// drops the server but keeps playback mode. An empty name is passed on as it is.
TEST_F(MrvAirFaceTest, ConnectsOnTheStoredMachineAndDisconnectKeepsTheMode) {
    MrvAirFace& link = Player().Link;
    MachineName.SetText("studio-2");
    ASSERT_TRUE(link.Connect());
    EXPECT_EQ(LastMachine, "studio-2");
    EXPECT_EQ(link.Server(), Sim);
    link.PollDriverState();
    link.InitServer();
    EXPECT_EQ(link.DriverState, 2);
    EXPECT_EQ(link.PlayState, 1);
    link.Disconnect();
    EXPECT_FALSE(link.Connected);
    EXPECT_TRUE(link.PlaybackMode);
    EXPECT_EQ(link.DriverState + link.PlayState + link.CueState, 0);
    EXPECT_EQ(link.Server(), nullptr);

    MachineName.SetText("");
    link.Connect();
    EXPECT_EQ(LastMachine, ""); // this machine
}

// An empty path takes the work folder, and an empty path with an empty work folder gives "/". A
// trailing separator is added when missing, and a trailing backslash counts as one.
TEST_F(MrvAirFaceTest, PlayFolderEndsWithASeparator) {
    const struct {
        const char* Path;
        const char* Work;
        const char* Stored;
    } cases[] = {
        {"", "", "/"},
        {"", "/media/work", "/media/work/"},
        {"/media/films/", "/w", "/media/films/"},
        {"/media/films", "/w", "/media/films/"},
        {"D:\\films\\", "", "D:\\films\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        WorkFolder.SetText(c.Work);
        Player().Link.SetPlayFolder(c.Path);
        EXPECT_EQ(Player().Link.PlayFolder.Text().Str(), c.Stored);
    }
}

// With no play folder set, FileList lists the work folder, which is then stored with a trailing
// "/".
TEST_F(MrvAirFaceTest, FileListStartsFromTheWorkFolder) {
    MakeFile("news.avi");
    WorkFolder.SetText(Folder.string());
    MrvAirFace& link = Player().Link;
    link.Connect();
    EXPECT_EQ(link.FileList(), "news.avi\n");
    EXPECT_EQ(link.PlayFolder.Text().Str(), Folder.string() + "/");
}

} // namespace
