/*
 * Tests MrvCapFace, the link to a capture server, against a SimCapServer that a factory lends, on
 * a fake clock. Each test connects by machine name and drives the board through the link or
 * directly. It then checks the link's mirrored fields, the commands the board logged and the
 * change count. The free-standing tests check the text helpers for finish reasons and volume
 * figures without any connection.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "BorrowedCapServer.h"
#include "Clock.h"
#include "MrvCapFace.h"
#include "ScopedCapServerFactory.h"
#include "SimCapServer.h"

namespace {

// A link whose factory lends it the fixture's board, except for the machine "unreachable".
class MrvCapFaceTest : public ::testing::Test {
protected:
    // The fake clock is installed for the fixture's lifetime, so the board's timings move only
    // with Clock.Advance.
    FakeClock Clock{LocalTime{2002, 12, 24, 2, 16, 0, 0, 0}};
    ScopedClock Installed{Clock};
    // Board, Asked and the factory are declared before Link, so they are built before it and
    // destroyed after it.
    SimCapServer Board;
    std::vector<std::string> Asked;
    ScopedCapServerFactory Factory{[this](const std::string& name) -> std::unique_ptr<ITMrvCapServer> {
        Asked.push_back(name);
        // Every name is recorded before the answer. A null server stands for a machine that cannot
        // be reached.
        if (name == "unreachable") return nullptr;
        return std::make_unique<BorrowedCapServer>(Board);
    }};
    MrvCapFace Link;

    std::vector<std::string> Commands() const {
        std::vector<std::string> texts;
        for (const SimCapServer::Command& c : Board.Commands)
            texts.push_back(c.Text);
        return texts;
    }
    // Brings the board to two seconds of capturing: PrepareMs for the file to get ready, then 2000
    // ms. It then forgets the commands, so a test sees only what is sent afterwards.
    void Capturing() {
        Board.OpenFile("a.avi", 1, 1, 1, 1);
        Clock.Advance(Board.PrepareMs);
        Board.StartCapture(0, 0);
        Clock.Advance(2000);
        Board.Commands.clear();
    }
};

// Puts non-zero values in every mirrored field, so a test can see whether an operation touched
// them.
void Fill(MrvCapFace& link) {
    link.CaptureState = 2;
    link.ErrorState = 1;
    link.FinishReason = 4;
    link.StateReserved = 9;
    link.DriverState = 1;
    link.ReferenceCount = 11;
    link.ShownCount = 12;
    link.RecordedMB = 13;
    link.VolumeFigure1 = 14;
    link.VolumeFigure2 = 15;
}

void ExpectFilled(const MrvCapFace& link) {
    EXPECT_EQ(link.CaptureState, 2);
    EXPECT_EQ(link.ErrorState, 1);
    EXPECT_EQ(link.FinishReason, 4);
    EXPECT_EQ(link.StateReserved, 9);
    EXPECT_EQ(link.DriverState, 1);
    EXPECT_EQ(link.ReferenceCount, 11u);
    EXPECT_EQ(link.ShownCount, 12u);
    EXPECT_EQ(link.RecordedMB, 13);
    EXPECT_EQ(link.VolumeFigure1, 14);
    EXPECT_EQ(link.VolumeFigure2, 15);
}

// This is what a link holds after it lost its server or never got one: no server, not connected,
// every figure zero.
void ExpectZero(const MrvCapFace& link) {
    EXPECT_FALSE(link.Connected);
    EXPECT_EQ(link.Server, nullptr);
    EXPECT_EQ(link.CaptureState + link.ErrorState + link.FinishReason + link.StateReserved + link.DriverState,
              0);
    EXPECT_EQ(link.ReferenceCount + link.ShownCount, 0u);
    EXPECT_EQ(link.RecordedMB + link.VolumeFigure1 + link.VolumeFigure2, 0);
}

TEST_F(MrvCapFaceTest, EveryOperationIsHarmlessWhileNotConnected) {
    Fill(Link);
    Link.ApplySettings(1, true, 6000, 1);
    Link.QueryFolder("/tmp");
    Link.OpenFile("a.avi");
    Link.StartCapture();
    Link.StopCapture();
    Link.CloseFile();
    Link.Poll();
    Link.PollDriver();
    // Without a server the lists come back empty and nothing reaches the board.
    EXPECT_EQ(Link.AudioDevices(), "");
    EXPECT_EQ(Link.VideoPorts(), "");
    ExpectFilled(Link);
    EXPECT_FALSE(Link.Connected);
    EXPECT_TRUE(Board.Commands.empty());
}

TEST_F(MrvCapFaceTest, ConnectsAndPollsTheServer) {
    ASSERT_TRUE(Link.Connect("station"));
    EXPECT_TRUE(Link.Connected);
    Board.SetVideoInput(0, 1);
    Board.SetDropsPerThousand(100);
    // With PAL input, two seconds are 50 frames, and 100 drops per thousand leave 5 shown. The
    // board's default rate of 6000 KB/s gives 6000 * 2 / 1024 MB.
    Capturing();
    Link.Poll();
    Link.PollDriver();
    EXPECT_EQ(Link.CaptureState, 2);
    EXPECT_EQ(Link.ErrorState, 1);
    EXPECT_EQ(Link.DriverState, 2);
    EXPECT_EQ(Link.ReferenceCount, 50u);
    EXPECT_EQ(Link.ShownCount, 5u);
    EXPECT_DOUBLE_EQ(Link.RecordedMB, 6000.0 * 2 / 1024);
    EXPECT_EQ(Link.AudioDevices(), SimCapServer::AudioDeviceList);
    EXPECT_EQ(Link.VideoPorts(), SimCapServer::VideoPortList);
    // The factory is asked once, with the name as given.
    EXPECT_EQ(Asked, std::vector<std::string>{"station"});
}

TEST_F(MrvCapFaceTest, AnUnreachableMachineLeavesEverythingAtZero) {
    ASSERT_TRUE(Link.Connect("station"));
    Capturing();
    Link.Poll();
    ASSERT_EQ(Link.CaptureState, 2);
    // A failed Connect first lets go of the old server, which closes its capturing file, and then
    // leaves every field at zero.
    EXPECT_FALSE(Link.Connect("unreachable"));
    ExpectZero(Link);
    // The server held before was let go properly.
    EXPECT_EQ(Commands(), std::vector<std::string>{"CloseFile()"});
}

TEST_F(MrvCapFaceTest, MachineNameIsCutTo255Characters) {
    const std::string ascii(300, 'm');
    std::string wide;
    // 300 two-byte characters. The cut keeps 255 characters, which is 510 bytes, so no character
    // is split.
    for (int i = 0; i < 300; ++i)
        wide += "\xC3\xA9"; // é, two bytes each
    Link.Connect("");
    Link.Connect(ascii);
    Link.Connect(wide);
    ASSERT_EQ(Asked.size(), 3u);
    // An empty name is still passed to the factory.
    EXPECT_EQ(Asked[0], "");
    EXPECT_EQ(Asked[1], ascii.substr(0, 255));
    EXPECT_EQ(Asked[2], wide.substr(0, 510));
}

TEST_F(MrvCapFaceTest, ApplySettingsSendsInOrder) {
    Link.Connect("station");
    // Each call sends four commands in a fixed order: input port with the standard, audio format
    // for the sound device, frame size (720x576 for PAL, 720x480 otherwise) and compression rate.
    Link.ApplySettings(3, true, 8000, 2);
    Link.ApplySettings(0, false, 1000, 0);
    EXPECT_EQ(Commands(),
              (std::vector<std::string>{"SetVideoInput(3, 1)", "SetAudioFormat(2, 44100, 16, 2)",
                                        "SetVideoFormat(720, 576, 0, 1)", "SetCompression(8000, 100, 0)",
                                        "SetVideoInput(0, 0)", "SetAudioFormat(0, 44100, 16, 2)",
                                        "SetVideoFormat(720, 480, 0, 1)", "SetCompression(1000, 100, 0)"}));
}

TEST_F(MrvCapFaceTest, DisconnectWhileCapturingClosesTheFile) {
    Link.Connect("station");
    Capturing();
    Link.Poll();
    // Disconnecting during a capture closes the file on the server. A later Poll sends nothing, so
    // the log keeps its single entry.
    Link.Disconnect();
    ExpectZero(Link);
    EXPECT_EQ(Commands(), std::vector<std::string>{"CloseFile()"});
    Link.Poll();
    EXPECT_EQ(Board.Commands.size(), 1u);
}

TEST_F(MrvCapFaceTest, QueryFolderStoresTheVolumeFigures) {
    Link.Connect("station");
    Link.QueryFolder("/");
    EXPECT_GT(Link.VolumeFigure2, 0);
    // The first figure is the free space and never exceeds the second, which is the total.
    EXPECT_LE(Link.VolumeFigure1, Link.VolumeFigure2);
    EXPECT_EQ(Commands(), std::vector<std::string>{"QueryVolume(\"/\")"});
}

// The server goes away in the middle of a recording: single lost answers are survived, three in a row
// drop the connection.
TEST_F(MrvCapFaceTest, AServerThatStopsAnsweringIsDroppedAfterThreeFailedPolls) {
    Link.Connect("station");
    Capturing();
    Link.Poll();
    Link.PollDriver();
    // Failures of Poll and PollDriver count together toward the three in a row.
    const int32_t changes = Link.ChangeCount;

    Board.SetAnswering(false);
    Link.Poll();
    Link.PollDriver();
    // Lost answers leave the last values in place.
    EXPECT_TRUE(Link.Connected);
    EXPECT_EQ(Link.CaptureState, 2);
    EXPECT_EQ(Link.DriverState, 2);
    EXPECT_GT(Link.RecordedMB, 0);
    Board.SetAnswering(true);
    // A single answered Poll sets the count of failures back to zero.
    Link.Poll(); // one answer in between starts the count again
    Board.SetAnswering(false);
    Link.Poll();
    // Two failures in a row: the link stays connected and no change is counted.
    Link.Poll();
    EXPECT_TRUE(Link.Connected);
    EXPECT_EQ(Link.ChangeCount, changes);

    // The third failure in a row drops the server, zeroes the fields and counts one change.
    // Polling without a server counts no change.
    Link.PollDriver();
    ExpectZero(Link);
    EXPECT_EQ(Link.ChangeCount, changes + 1);
    Link.Poll();
    EXPECT_EQ(Link.ChangeCount, changes + 1);
}

TEST(MrvCapFaceTexts, FinishReasonText) {
    // Reasons 0 to 8 have names. Any other value, negative ones included, is shown as its number.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "None"},   {1, "Finish"},     {2, "Break"},        {3, "No disk space"}, {4, "File size limit"},
        {5, "Cancel"}, {6, "File error"}, {7, "WaveIn error"}, {8, "Morvane error"}, {9, "9"},
        {12, "12"},    {-1, "-1"}};
    MrvCapFace link;
    for (const auto& [reason, text] : cases) {
        link.FinishReason = reason;
        EXPECT_EQ(link.FinishReasonText().Str(), text) << reason;
    }
}

TEST(MrvCapFaceTexts, VolumeText) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double free, total;
        const char* text;
    } cases[] = {
        {0, 0, "0 B / 0 B"},
        {1.5 / 1024, 120, "1.50KB / 120MB"},
        {38100, 1024.0 * 1024 * 3, "37.2GB / 3.00TB"},
        {0.5 / 1024 / 1024, 1023.0 / 1024 / 1024, "0 B / 1023 B"}, // fractions of bytes dropped
        {-5, nan, "0 B / 0 B"},
    };
    MrvCapFace link;
    for (const Case& c : cases) {
        link.VolumeFigure1 = c.free;
        link.VolumeFigure2 = c.total;
        EXPECT_EQ(link.VolumeText().Str(), c.text) << c.free << " / " << c.total;
    }
    // The conversion saturates at the largest int64_t instead of overflowing.
    EXPECT_EQ(MrvCapFace::MegabytesToBytes(1e300), std::numeric_limits<int64_t>::max());
}

} // namespace
