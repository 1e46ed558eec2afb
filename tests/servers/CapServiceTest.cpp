/*
 * Drives CapService against a simulated capture board and checks its behaviour through GetState,
 * the log lines and the finished-recording callback. It covers which paths an open refuses, who
 * may control a recording, when a silent session's recording is orphaned and how another session
 * takes over, size and free-space limits, and shutdown. Pass moves the fake clock and the steady
 * time the service reads by the same amount. The service's Sleep calls Pass, so waits inside the
 * service cost no real time. Run is the polling loop: one Tick per 100 ms, with an optional
 * GetState first, as a console would poll.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapService.h"
#include "Clock.h"
#include "SimCapServer.h"
#include "TestFolder.h"

namespace {

using Caller = CapService::Caller;

// What GetState answers: capture state, error state, finish reason.
struct StateValues {
    // -1 in each field shows a value that GetState never wrote.
    int32_t Capture = -1, Error = -1, Reason = -1;
    bool operator==(const StateValues&) const = default;
};

std::ostream& operator<<(std::ostream& out, const StateValues& s) {
    return out << "{" << s.Capture << ", " << s.Error << ", " << s.Reason << "}";
}

// The capture service on a simulated board, in simulated time: the board runs on a fake clock and the
// service's steady time moves with it, so orphan times and the close of a file take no real time. The
// log is kept as lines; finished recordings as a list.
class CapServiceTest : public ::testing::Test {
protected:
    TestFolder Temp;
    std::string Media = Temp / "media";
    FakeClock Clock{LocalTime{}};
    ScopedClock Installed{Clock};
    int64_t SteadyMs = 1000;
    std::vector<std::string> Lines;
    ServerLog Log{"chronel-capserver", LogLevel::Info};
    MediaRoots Roots;
    SimCapServer Board;
    std::vector<CapService::Finished> Finished;
    CapService::Limits Limits;
    std::unique_ptr<CapService> Service;

    const Caller A{"aaaa", "unix:"};
    const Caller B{"bbbb", "unix:"};

    void SetUp() override {
        MakeFolder(Media);
        MakeFolder(Temp / "outside");
        // "media/out" is a symbolic link to a folder outside the media root, so a path through it
        // has to be refused even though its text starts inside the root.
        std::filesystem::create_directory_symlink(Temp / "outside", Media + "/out");
        std::string reason;
        ASSERT_TRUE(Roots.Add(Media, reason));
        Log.SetSink([this](const std::string& line) { Lines.push_back(line); });
        // A session that makes no call for 10 s loses its recording, which is orphaned. A
        // free-space minimum of 0 keeps free space from ending recordings unless a case raises it.
        Limits.OrphanAfterMs = 10000;
        Limits.MinFreeMB = 0;
        Make();
    }

    // The service gets Limits when it is built, so a test that changes Limits calls Make again to
    // rebuild it.
    void Make() {
        CapService::Time time;
        time.NowMs = [this] { return SteadyMs; };
        time.Sleep = [this](int64_t ms) { Pass(ms); };
        Service = std::make_unique<CapService>(Board, Roots, Log, Limits, time);
        Service->OnFinished = [this](const CapService::Finished& f) { Finished.push_back(f); };
    }

    void Pass(int64_t ms) {
        Clock.Advance(ms);
        SteadyMs += ms;
    }
    // Time passes in ticks of 100 ms; caller (when given) polls at every tick as a console does.
    void Run(int64_t ms, const Caller* caller = nullptr) {
        // Counts up in steps of 100, so 400 ms is four ticks and a length that is not a multiple
        // of 100 gets one more tick.
        for (int64_t t = 0; t < ms; t += 100) {
            Pass(100);
            if (caller) State(*caller);
            Service->Tick();
        }
    }

    StateValues State(const Caller& caller) {
        StateValues s;
        int32_t reserved = 0;
        Service->GetState(caller, s.Capture, s.Error, s.Reason, reserved);
        return s;
    }

    // caller opens name in the media folder and starts recording.
    void Record(const Caller& caller, const std::string& name) {
        // The 400 ms of polling lets the file open before capture starts; {2, 1, 0} is the
        // recording state the other tests compare against.
        ASSERT_EQ(Service->OpenFile(caller, Media + "/" + name, 1, 1, 1, 1), CapOk);
        Run(400, &caller);
        ASSERT_EQ(Service->StartCapture(caller, 0, 0), CapOk);
        ASSERT_EQ(State(caller), (StateValues{2, 1, 0}));
    }

    bool Logged(const std::string& text) const {
        for (const std::string& line : Lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

// Each refused path must give CapFailed, state {0, 2, 6}, a "refused" log line with its reason, no
// board command and no file on disk. The first good open afterwards clears the refusal and creates
// the target at once.
TEST_F(CapServiceTest, RefusedOpensFailWithAFileErrorAndTouchNothing) {
    WriteFile(Media + "/taken.avi", "an earlier recording");
    struct Case {
        std::string Path;
        std::string Why;
    };
    // Covers escaping with "..", escaping through the symlink, an absolute path elsewhere, a
    // missing folder, the root itself, an existing file, and a name over 4096 characters.
    const std::vector<Case> cases = {
        {Media + "/../outside/a.avi", "path outside media folders"},
        {Media + "/out/a.avi", "path outside media folders"},
        {"/tmp/a.avi", "path outside media folders"},
        {Media + "/missing/a.avi", "folder does not exist"},
        {Media, "path is a media folder"},
        {Media + "/taken.avi", "never overwritten"},
        {Media + "/" + std::string(5000, 'x'), "longer than 4096"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path.substr(0, 120));
        Lines.clear();
        EXPECT_EQ(Service->OpenFile(A, c.Path, 1, 1, 1, 1), CapFailed);
        EXPECT_EQ(State(A), (StateValues{0, 2, 6}));
        EXPECT_TRUE(Logged("event=refused op=OpenFile")) << testing::PrintToString(Lines);
        EXPECT_TRUE(Logged(c.Why)) << testing::PrintToString(Lines);
    }
    EXPECT_TRUE(Board.Commands.empty()) << "the board saw a refused path";
    EXPECT_EQ(ReadFile(Media + "/taken.avi"), "an earlier recording");
    EXPECT_FALSE(Exists(Temp / "outside/a.avi"));

    // The next good open clears the refusal.
    ASSERT_EQ(Service->OpenFile(A, Media + "/good.avi", 1, 1, 1, 1), CapOk);
    Run(400);
    EXPECT_EQ(State(A), (StateValues{1, 1, 0}));
    EXPECT_EQ(Service->CurrentFile(), Media + "/good.avi");
    EXPECT_TRUE(Exists(Media + "/good.avi")) << "the target is reserved at once";
}

// When the board refuses an open, the state is {0, 2, 8} and no reserved file is left behind, so
// the same path can be opened again.
TEST_F(CapServiceTest, AnOpenTheBoardRefusesLeavesNoReservationBehind) {
    Board.SetDriverState(1);
    EXPECT_EQ(Service->OpenFile(A, Media + "/a.avi", 1, 1, 1, 1), CapFailed);
    EXPECT_EQ(State(A), (StateValues{0, 2, 8}));
    EXPECT_FALSE(Exists(Media + "/a.avi"));
    Board.SetDriverState(2);
    EXPECT_EQ(Service->OpenFile(A, Media + "/a.avi", 1, 1, 1, 1), CapOk) << "a retry is not blocked";
}

// While A records, every control call from B fails without reaching the board. B can still read
// the recording's state. A keeps polling during the run, so its recording is never orphaned.
TEST_F(CapServiceTest, ALiveSessionsRecordingIsNotAnotherSessionsToEnd) {
    Record(A, "a.avi");
    Board.Commands.clear();
    EXPECT_EQ(Service->OpenFile(B, Media + "/b.avi", 1, 1, 1, 1), CapFailed);
    EXPECT_EQ(Service->StopCapture(B), CapFailed);
    EXPECT_EQ(Service->CloseFile(B), CapFailed);
    EXPECT_EQ(Service->StartCapture(B, 0, 0), CapFailed);
    EXPECT_TRUE(Board.Commands.empty());
    EXPECT_FALSE(Exists(Media + "/b.avi"));
    Run(5000, &A);
    EXPECT_EQ(State(B), (StateValues{2, 1, 0})) << "B still sees the recording";
    EXPECT_TRUE(Finished.empty());

    // Its own session ends it as always.
    EXPECT_EQ(Service->StopCapture(A), CapOk);
    Run(600, &A);
    ASSERT_EQ(Finished.size(), 1u);
    EXPECT_EQ(Finished[0].FinishReason, 2);
    EXPECT_EQ(Service->CurrentFile(), "");
}

// A's recording is orphaned only after 10 s without a call from A; B's polling does not keep it
// alive. Stopping and refused opens from B leave the orphan running. Only B's good open finishes
// it with reason 2, and B's file then becomes the current one.
TEST_F(CapServiceTest, AnOrphanedRecordingGoesOnUntilTheNextSessionOpensAFile) {
    Record(A, "a.avi");
    // A falls silent; B only watches.
    Run(9900, &B);
    EXPECT_FALSE(Logged("recording-orphaned"));
    Run(200, &B);
    EXPECT_TRUE(Logged("event=recording-orphaned path=" + Media + "/a.avi session=aaaa"));
    Run(20000, &B);
    EXPECT_EQ(State(B), (StateValues{2, 1, 0})) << "the recording goes on";
    EXPECT_TRUE(Finished.empty());
    EXPECT_EQ(Service->StopCapture(B), CapFailed) << "only an open ends an orphan";
    WriteFile(Media + "/taken.avi", "an earlier recording");
    for (const std::string& refused : {Media + "/taken.avi", Temp / "outside/b.avi"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(Service->OpenFile(B, refused, 1, 1, 1, 1), CapFailed);
        EXPECT_TRUE(Finished.empty()) << "an open that is refused ended the orphan";
        EXPECT_EQ(State(B), (StateValues{2, 1, 0}));
    }

    ASSERT_EQ(Service->OpenFile(B, Media + "/b.avi", 1, 1, 1, 1), CapOk);
    ASSERT_EQ(Finished.size(), 1u);
    EXPECT_EQ(Finished[0].Path, Media + "/a.avi");
    EXPECT_EQ(Finished[0].FinishReason, 2);
    // The recording ran for 9900 + 200 + 20000 = 30100 ms at 6000 KB/s, which is about 176 MB.
    EXPECT_NEAR(Finished[0].RecordedMB, 6000.0 * 30.1 / 1024, 6.0);
    EXPECT_TRUE(Logged("orphaned=yes"));
    EXPECT_EQ(Service->CurrentFile(), Media + "/b.avi");
    Run(400, &B);
    EXPECT_EQ(State(B), (StateValues{1, 1, 0}));
    EXPECT_EQ(Service->StartCapture(B, 0, 0), CapOk) << "B controls its file";
}

// After 11 s of silence, A's next GetState logs that the session is back and keeps its recording,
// so B's open is refused and nothing finishes.
TEST_F(CapServiceTest, AControllerThatComesBackKeepsItsRecording) {
    Record(A, "a.avi");
    Run(11000);
    EXPECT_TRUE(Logged("recording-orphaned"));
    EXPECT_EQ(State(A), (StateValues{2, 1, 0}));
    EXPECT_TRUE(Logged("event=session-back session=aaaa"));
    Run(1000, &A);
    EXPECT_EQ(Service->OpenFile(B, Media + "/b.avi", 1, 1, 1, 1), CapFailed);
    EXPECT_TRUE(Finished.empty());
}

// A 10 MB file cap ends the recording with reason 4 after about 10*1024/6000 s. A free-space
// minimum of 1e15 MB can't be met, so that recording ends with reason 3. A board refusal
// afterwards reports reason 8, not the earlier limit.
TEST_F(CapServiceTest, LimitsEndARecordingWithTheirReason) {
    struct Case {
        double MinFreeMB;
        double MaxFileMB;
        int32_t Reason;
    };
    for (const Case& c : std::vector<Case>{{0, 10, 4}, {1e15, 0, 3}}) {
        SCOPED_TRACE(c.Reason);
        Limits.MinFreeMB = c.MinFreeMB;
        Limits.MaxFileMB = c.MaxFileMB;
        Make();
        Finished.clear();
        const std::string name = "limit" + std::to_string(c.Reason) + ".avi";
        Record(A, name);
        Run(3000, &A); // 10 MB at 6000 KB/s: 1.7 s
        ASSERT_EQ(Finished.size(), 1u);
        EXPECT_EQ(Finished[0].FinishReason, c.Reason);
        EXPECT_EQ(State(A), (StateValues{0, 1, c.Reason})) << "the console sees why it ended";
        if (c.Reason == 4) {
            EXPECT_NEAR(Finished[0].RecordedMB, 10.0, 1.0);
        }
        // A later open that the board refuses shows the board's reason, not the old limit.
        Board.SetDriverState(1);
        EXPECT_EQ(Service->OpenFile(A, Media + "/next" + name, 1, 1, 1, 1), CapFailed);
        EXPECT_EQ(State(A), (StateValues{0, 2, 8}));
        Board.SetDriverState(2);
        Board.Commands.clear();
    }
}

// Shutdown finishes the open recording with reason 2, leaves state {0, 1, 2}, and its last board
// command is StopCapture().
TEST_F(CapServiceTest, ShutdownFinalisesTheOpenFile) {
    Record(A, "a.avi");
    Run(1000, &A);
    Service->Shutdown();
    ASSERT_EQ(Finished.size(), 1u);
    EXPECT_EQ(Finished[0].FinishReason, 2);
    EXPECT_EQ(State(A), (StateValues{0, 1, 2}));
    EXPECT_EQ(Board.Commands.back().Text, "StopCapture()") << "stopped, not cancelled";
}

} // namespace
