/*
 * Tests SimCapServer, the simulated capture board, on a fake clock with a fresh temporary folder.
 * Look reads the state and progress as a test sees them; Capture opens a file, waits PrepareMs and
 * starts. The tests follow a file through preparing, ready, capturing and closing, and check frame
 * counts and megabytes against elapsed time. They also inject faults, silence the board, and check
 * the real volume figures and the command log.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Clock.h"
#include "SimCapServer.h"

namespace {

LocalTime At(int hour, int minute, int second = 0) {
    return MakeLocalTime(2002, 12, 24, hour, minute, second);
}

struct Seen {
    // The signed fields start at -1, so a value the board never wrote stands out.
    int32_t Capture = -1, Error = -1, Reason = -1;
    uint32_t Reference = 0, Shown = 0;
    double RecordedMB = -1, Volume1 = -1, Volume2 = -1;
};

// A board on a clock standing at 24 Dec 2002 16:00, with a fresh folder to record into.
class SimCapServerTest : public ::testing::Test {
protected:
    FakeClock Clock{At(16, 0)};
    ScopedClock Installed{Clock};
    std::filesystem::path Folder;
    SimCapServer Board;

    SimCapServerTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "chronel-sim-XXXXXX").string();
        // mkdtemp fills in the X's in place. If it fails, Folder stays empty.
        Folder = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~SimCapServerTest() override {
        std::error_code error;
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(Folder, error);
    }

    std::string FileIn(const char* name) const { return (Folder / name).string(); }

    Seen Look() {
        Seen s;
        // The reserved state value is read and dropped.
        int32_t reserved = 0;
        Board.GetState(s.Capture, s.Error, s.Reason, reserved);
        Board.GetProgress(s.Reference, s.Shown, s.RecordedMB, s.Volume1, s.Volume2);
        return s;
    }

    // Opens a file, waits until the board is ready and starts capturing.
    void Capture() {
        // A failed ASSERT here returns only from this helper, not from the test.
        ASSERT_EQ(Board.OpenFile(FileIn("a.avi"), 1, 1, 1, 1), CapOk);
        Clock.Advance(Board.PrepareMs);
        ASSERT_EQ(Board.StartCapture(0, 0), CapOk);
    }
};

TEST_F(SimCapServerTest, GoesThroughOpenReadyCapturingClosingNotOpened) {
    ASSERT_EQ(Board.OpenFile(FileIn("a.avi"), 1, 1, 1, 1), CapOk);
    // The board is in state 0 while preparing, and StartCapture fails until PrepareMs has fully
    // passed.
    EXPECT_EQ(Look().Capture, 0); // preparing
    EXPECT_EQ(Board.StartCapture(0, 0), CapFailed);
    Clock.Advance(Board.PrepareMs - 1);
    EXPECT_EQ(Look().Capture, 0);
    Clock.Advance(1);
    // At exactly PrepareMs the file is ready: state 1 with error state 1.
    EXPECT_EQ(Look().Capture, 1);
    EXPECT_EQ(Look().Error, 1);

    ASSERT_EQ(Board.StartCapture(0, 0), CapOk);
    Clock.Advance(10'000);
    Seen s = Look();
    EXPECT_EQ(s.Capture, 2);
    // Ten seconds at the default 6000 KB/s is 6000 * 10 / 1024 MB.
    EXPECT_DOUBLE_EQ(s.RecordedMB, 6000.0 * 10 / 1024);

    ASSERT_EQ(Board.StopCapture(), CapOk);
    Clock.Advance(Board.CloseMs - 1);
    s = Look();
    // Closing lasts CloseMs in state 3, and the recorded size stays frozen during it.
    EXPECT_EQ(s.Capture, 3);
    EXPECT_DOUBLE_EQ(s.RecordedMB, 6000.0 * 10 / 1024); // nothing more is recorded while closing
    Clock.Advance(1);
    s = Look();
    EXPECT_EQ(s.Capture, 0);
    // After closing, the state is 0 with reason 2. The size stays readable until the next OpenFile
    // resets it and the reason.
    EXPECT_EQ(s.Reason, 2);
    EXPECT_DOUBLE_EQ(s.RecordedMB, 6000.0 * 10 / 1024); // readable until the next file

    ASSERT_EQ(Board.OpenFile(FileIn("b.avi"), 1, 1, 1, 1), CapOk);
    s = Look();
    EXPECT_EQ(s.Reason, 0);
    EXPECT_EQ(s.RecordedMB, 0);
}

TEST_F(SimCapServerTest, CountsFramesAtTheRateOfTheStandard) {
    struct Case {
        bool pal;
        int64_t ms;
        uint32_t frames;
    } cases[] = {{true, 10'000, 250}, {false, 10'000, 299}, {false, 1001 * 60, 1800}, {true, 39, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pal " << c.pal << ", " << c.ms << " ms");
        Board.SetVideoInput(0, c.pal ? 1 : 0);
        // At 1024 KB/s the recorded size is one megabyte per second. With 30 drops per thousand,
        // the shown count is frames * 30 / 1000.
        Board.SetCompression(1024, 100, 0);
        Board.SetDropsPerThousand(30);
        Capture();
        Clock.Advance(c.ms);
        const Seen s = Look();
        EXPECT_EQ(s.Reference, c.frames);
        EXPECT_EQ(s.Shown, c.frames * 30 / 1000);
        EXPECT_DOUBLE_EQ(s.RecordedMB, c.ms / 1000.0);
        // The board and the clock carry over between cases, so each case closes its file.
        Board.CloseFile();
    }
}

// The station's clock corrected backwards must not freeze a recording.
TEST_F(SimCapServerTest, AClockSetBackLosesNoTime) {
    Capture();
    Clock.Advance(10'000);
    EXPECT_DOUBLE_EQ(Look().RecordedMB, 6000.0 * 10 / 1024);
    // Setting the clock an hour back neither removes recorded time nor stops the count; the next
    // second adds one second's worth.
    Clock.Advance(-3'600'000);
    EXPECT_DOUBLE_EQ(Look().RecordedMB, 6000.0 * 10 / 1024);
    Clock.Advance(1000);
    EXPECT_DOUBLE_EQ(Look().RecordedMB, 6000.0 * 11 / 1024);
    Board.StopCapture();
    Clock.Advance(Board.CloseMs);
    EXPECT_EQ(Look().Reason, 2);
}

TEST_F(SimCapServerTest, CloseFileCancelsAtOnce) {
    Capture();
    Clock.Advance(1000);
    // CloseFile ends the file at once with reason 5 and skips the closing state, so StopCapture
    // has nothing left to stop.
    ASSERT_EQ(Board.CloseFile(), CapOk);
    const Seen s = Look();
    EXPECT_EQ(s.Capture, 0);
    EXPECT_EQ(s.Reason, 5);
    EXPECT_EQ(Board.StopCapture(), CapFailed);
}

TEST_F(SimCapServerTest, UnusablePathsFailWithAFileError) {
    // None of these can be opened: an empty path, the folder with an empty name, a missing
    // subfolder, the folder itself and the root. The failure shows only when preparation ends.
    const std::string cases[] = {"", FileIn(""), FileIn("missing/a.avi"), Folder.string(), "/"};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        Board.OpenFile(path, 1, 1, 1, 1);
        Clock.Advance(Board.PrepareMs);
        const Seen s = Look();
        EXPECT_EQ(s.Capture, 0);
        EXPECT_EQ(s.Error, 2);
        EXPECT_EQ(s.Reason, 6);
    }
    // A bare name lies in the server's own folder.
    Board.OpenFile("a.avi", 1, 1, 1, 1);
    Clock.Advance(Board.PrepareMs);
    EXPECT_EQ(Look().Capture, 1);
}

TEST_F(SimCapServerTest, InjectedFaultsEndTheFile) {
    // Error state 2 at any moment.
    Capture();
    // InjectError ends the file immediately with error state 2 and reason 8.
    Board.InjectError();
    Seen s = Look();
    EXPECT_EQ(s.Capture, 0);
    EXPECT_EQ(s.Error, 2);
    EXPECT_EQ(s.Reason, 8);

    // The disk fills at 100 MB: at 1024 KB/s that is 100 s in, whenever the board is next asked.
    Board.SetCompression(1024, 100, 0);
    Board.SetDiskFullAtMB(100);
    Capture();
    // 150 s would be 150 MB, but the file stops at 100 MB with error state 1 and reason 3.
    Clock.Advance(150'000);
    s = Look();
    EXPECT_EQ(s.Capture, 0);
    EXPECT_EQ(s.Error, 1);
    EXPECT_EQ(s.Reason, 3);
    EXPECT_DOUBLE_EQ(s.RecordedMB, 100);
    Board.SetDiskFullAtMB(0);

    // The driver goes away 5 s into a recording.
    Capture();
    // SetDriverState(0, 5000) drops the driver 5000 ms from now. The board is still capturing at
    // 4999 ms and has ended by 6999 ms, with the 5 MB recorded before the drop, since 1024 KB/s
    // still holds from earlier.
    Board.SetDriverState(0, 5000);
    Clock.Advance(4999);
    EXPECT_EQ(Look().Capture, 2);
    Clock.Advance(2000);
    s = Look();
    EXPECT_EQ(s.Capture, 0);
    EXPECT_EQ(s.Error, 2);
    EXPECT_EQ(s.Reason, 8);
    EXPECT_DOUBLE_EQ(s.RecordedMB, 5.0);
    int32_t driver = -1;
    Board.GetDriverState(driver);
    EXPECT_EQ(driver, 0);
    Board.OpenFile(FileIn("b.avi"), 1, 1, 1, 1);
    Clock.Advance(Board.PrepareMs);
    // Without a driver, a new file ends with reason 8 as soon as it is prepared.
    EXPECT_EQ(Look().Reason, 8); // no board, no file

    Board.SetDriverState(1);
    Board.GetDriverState(driver);
    EXPECT_EQ(driver, 1);
}

TEST_F(SimCapServerTest, ABoardThatStopsAnsweringFailsEveryCallAndChangesNothing) {
    Capture();
    Board.SetAnswering(false);
    int32_t a = 7, b = 7, c = 7, d = 7;
    // Each silenced call returns CapFailed and zeroes its outputs, which were preset to 7 or "x".
    EXPECT_EQ(Board.GetState(a, b, c, d), CapFailed);
    EXPECT_EQ(a + b + c + d, 0);
    uint32_t reference = 7, shown = 7;
    double recorded = 7, volume1 = 7, volume2 = 7;
    EXPECT_EQ(Board.GetProgress(reference, shown, recorded, volume1, volume2), CapFailed);
    EXPECT_EQ(reference + shown, 0u);
    EXPECT_EQ(recorded + volume1 + volume2, 0);
    std::string list = "x";
    EXPECT_EQ(Board.GetAudioDevices(list), CapFailed);
    EXPECT_EQ(list, "");
    EXPECT_EQ(Board.GetDriverState(a), CapFailed);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(Board.StopCapture(), CapFailed);
    EXPECT_EQ(Board.CloseFile(), CapFailed);
    EXPECT_EQ(Board.QueryVolume(Folder.string(), volume1, volume2), CapFailed);
    EXPECT_EQ(volume1 + volume2, 0);

    Clock.Advance(1000);
    Board.SetAnswering(true);
    const Seen s = Look();
    // Silence only hides the board; the recording went on, one second at 6000 KB/s.
    EXPECT_EQ(s.Capture, 2); // the recording went on
    EXPECT_DOUBLE_EQ(s.RecordedMB, 6000.0 / 1024);
}

TEST_F(SimCapServerTest, VolumesAreTheRealFileSystemsFigures) {
    double free = -1, total = -1;
    EXPECT_EQ(Board.QueryVolume(Folder.string(), free, total), CapOk);
    EXPECT_GT(total, 0);
    EXPECT_GE(free, 0);
    EXPECT_LE(free, total);
    // GetProgress answers the figures of the folder last asked about.
    Seen s = Look();
    EXPECT_EQ(s.Volume2, total);

    // A missing path still succeeds, with both figures 0, and these replace the figures
    // GetProgress reports.
    EXPECT_EQ(Board.QueryVolume(FileIn("missing"), free, total), CapOk);
    EXPECT_EQ(free, 0);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(Look().Volume2, 0);

    // Opening a file asks about its folder.
    Board.OpenFile(FileIn("a.avi"), 1, 1, 1, 1);
    EXPECT_GT(Look().Volume2, 0);
}

TEST_F(SimCapServerTest, ListsOneEntryPerLine) {
    std::string devices, ports;
    EXPECT_EQ(Board.GetAudioDevices(devices), CapOk);
    EXPECT_EQ(Board.GetVideoPorts(ports), CapOk);
    // Entries are separated by newlines, with no newline after the last.
    EXPECT_EQ(devices, "Sim line input\nSim microphone\nSim digital input");
    EXPECT_EQ(ports, "Sim composite\nSim S-Video\nSim component");
}

TEST_F(SimCapServerTest, KeepsTheCommandsWithTheirInstants) {
    // Each command records the clock's instant when it was sent. Reads such as GetState are not
    // logged.
    const int64_t start = LocalTimeToMs(At(16, 0));
    Board.SetVideoInput(2, 1);
    Board.OpenFile(FileIn("a.avi"), 1, 1, 1, 1);
    Clock.Advance(400);
    Board.StartCapture(0, 0);
    int32_t a, b, c, d;
    Board.GetState(a, b, c, d);
    Board.StopCapture();
    const std::vector<std::pair<int64_t, std::string>> expected = {
        {start, "SetVideoInput(2, 1)"},
        {start, "OpenFile(\"" + FileIn("a.avi") + "\", 1, 1, 1, 1)"},
        {start + 400, "StartCapture(0, 0)"},
        {start + 400, "StopCapture()"}};
    std::vector<std::pair<int64_t, std::string>> seen;
    for (const SimCapServer::Command& command : Board.Commands)
        seen.emplace_back(command.AtMs, command.Text);
    EXPECT_EQ(seen, expected);

    // The log keeps at most MaxCommands entries.
    for (size_t i = 0; i < SimCapServer::MaxCommands + 5; ++i)
        Board.CloseFile();
    EXPECT_EQ(Board.Commands.size(), SimCapServer::MaxCommands);
}

} // namespace
