/*
 * Drives PlayService directly, without a daemon, on a SimAirServer board and an installed
 * FakeClock, to check how paths outside the media roots are refused. The fixture builds a media
 * folder holding clip.mpg and link.mpg, a symlink to a file in a sibling folder outside it, and
 * registers the media folder as the only root. It also collects every log line in Lines and
 * initializes the service for one caller. The tests then call the service as that caller and read
 * the cue state and error text back through GetStatus and GetErrorText.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Clock.h"
#include "PlayService.h"
#include "SimAirServer.h"
#include "TestFolder.h"

namespace {

using Caller = PlayService::Caller;

// The playback service on a simulated board in simulated time, with one media folder holding a clip
// and a link out of it.
class PlayServiceTest : public ::testing::Test {
protected:
    // Members are initialized in declaration order: Media is built from Temp, and Installed
    // installs Clock, so neither may move above the member it uses.
    TestFolder Temp;
    std::string Media = Temp / "media";
    FakeClock Clock{LocalTime{}};
    ScopedClock Installed{Clock};
    ServerLog Log{"chronel-playserver", LogLevel::Warning};
    std::vector<std::string> Lines;
    MediaRoots Roots;
    SimAirServer Board;
    std::unique_ptr<PlayService> Service;
    const Caller Console{"cccc", "unix:"};

    void SetUp() override {
        MakeFolder(Media);
        MakeFolder(Temp / "outside");
        WriteFile(Media + "/clip.mpg", "x");
        WriteFile(Temp / "outside/other.mpg", "x");
        std::filesystem::create_symlink(Temp / "outside/other.mpg", Media + "/link.mpg");
        std::string reason;
        ASSERT_TRUE(Roots.Add(Media, reason));
        Log.SetSink([this](const std::string& line) { Lines.push_back(line); });
        Service = std::make_unique<PlayService>(Board, Roots, Log, [] { return int64_t{0}; });
        ASSERT_EQ(Service->Initialize(Console, 32), AirOk);
    }

    int32_t CueState() {
        int32_t play = 0, cue = 0;
        Service->GetStatus(Console, play, cue);
        return cue;
    }
    std::string ErrorText() {
        std::string text;
        Service->GetErrorText(Console, text);
        return text;
    }
};

// Three ways out of the root: a path that is outside directly, a symlink inside the root, and a
// ".." escape.
TEST_F(PlayServiceTest, PathsOutsideTheMediaFoldersAreRefusedInEachOperationsOwnWay) {
    for (const std::string& path :
         {Temp / "outside/other.mpg", Media + "/link.mpg", Media + "/../outside/other.mpg"}) {
        SCOPED_TRACE(path);
        // Lines is cleared for each path, so the three lines counted below come from the refused
        // CueFile, Play and GetFileLength.
        Lines.clear();
        EXPECT_EQ(Service->CueFile(Console, path), AirFailed);
        EXPECT_EQ(CueState(), 4);
        EXPECT_EQ(ErrorText(), "Path outside media folders: " + path);
        EXPECT_EQ(Service->Play(Console), AirFailed) << "nothing plays after a refused cue";

        double seconds = 0;
        EXPECT_EQ(Service->GetFileLength(Console, path, seconds), AirFailed);
        EXPECT_EQ(seconds, -1.0);
        ASSERT_EQ(Lines.size(), 3u) << "one log line per refusal";
    }
    // names starts out non-empty to show that a refused listing clears it.
    std::string names = "stale";
    EXPECT_EQ(Service->GetFileList(Console, Temp / "outside/", names), AirFailed);
    EXPECT_EQ(names, "");
    EXPECT_EQ(Board.CuedPath(), "") << "the board saw a refused path";

    // Inside, everything works, and the refusal is forgotten.
    EXPECT_EQ(Service->GetFileList(Console, Media + "/", names), AirOk);
    // The listing includes link.mpg, even though cueing it was refused above.
    EXPECT_EQ(names, "clip.mpg\nlink.mpg\n");
    EXPECT_EQ(Service->CueFile(Console, Media + "/clip.mpg"), AirOk);
    EXPECT_EQ(CueState(), 2);
    // Advancing the fake clock by 600 takes the cue state from 2 to 3.
    Clock.Advance(600);
    EXPECT_EQ(CueState(), 3);
    EXPECT_EQ(Service->Play(Console), AirOk);
    EXPECT_EQ(Board.PlayingPath(), Media + "/clip.mpg");
}

} // namespace
