/*
 * Tests the capture job runner on its own by building a job row from a script line, handing it to
 * Begin and then moving a fake clock while calling Tick. The checks cover the job state, the
 * commands the simulated server received with their times, and the texts ShowState writes. Judging
 * by the ShowState table, job states 0 to 6 read as empty, Preparing, Ready, Capturing, Closing,
 * Done and Error. Cases that run several jobs in one test call SetJobState(0) before the next
 * Begin.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaptureStation.h"

namespace {

// The job runner on its own, driven by hand: rows are made from script lines and begun directly.
class ManCapFaceTest : public CaptureStation {
protected:
    // The single row that each BeginLine refills and that State, Detail and Show read from.
    JobRow Row;

    // Sets CapNow and ticks the runner once before Begin, in the same order the lifetime test
    // below uses; the result is whatever Begin answers for the filled row.
    bool BeginLine(const std::string& line) {
        CapNow.SetNow();
        ChronelItem item;
        item.ParseLine(line);
        item.FillRow(Row);
        Runner.Tick();
        return Runner.Begin(Row);
    }
    // A line from now to minutes later (both on the minute, without date).
    std::string LineFromNow(int minutes) const {
        const LocalTime now = Clock.Now();
        // The end time is worked out in milliseconds, so it can cross an hour: 16:59 plus 1 minute
        // gives 17:0. The fields are not zero-padded, so 9:05 is written as "9:5".
        const LocalTime later = MsToLocalTime(LocalTimeToMs(now) + minutes * 60000);
        return std::to_string(now.Hour) + ":" + std::to_string(now.Minute) + " - " +
               std::to_string(later.Hour) + ":" + std::to_string(later.Minute);
    }
    // Column 2 holds the recorded size or "Error", and column 3 holds the stage or the reason for
    // failure.
    std::string State() const { return std::string(Row.SubItem(2)); }
    std::string Detail() const { return std::string(Row.SubItem(3)); }
    void Show() { Runner.ShowState(Row); }
};

// A refused Begin leaves the runner idle, marks the row as Error with the reason in the detail
// column, and sends nothing to the server. A finish only half a second away already counts as
// passed.
TEST_F(ManCapFaceTest, BeginRefusesRowsThatCannotRun) {
    Connect();
    struct Case {
        LocalTime now;
        const char* line;
        const char* detail;
    } cases[] = {
        {At(16, 0), "23:00 - 01:00", ChronelItem::StartAfterFinish},
        {At(16, 29, 59, 500), "16:00 - 16:30", ManCapFace::FinishPassed}, // 0.5 s ahead
        {At(16, 30), "16:00 - 16:30", ManCapFace::FinishPassed},
        {At(17, 0), "16:00 - 16:30", ManCapFace::FinishPassed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Clock.Set(c.now);
        EXPECT_FALSE(BeginLine(c.line));
        EXPECT_EQ(Runner.JobState, 0);
        EXPECT_EQ(State(), "Error");
        EXPECT_EQ(Detail(), c.detail);
        EXPECT_EQ(Row.SubItems.size(), 4u);
    }
    EXPECT_TRUE(Commands().empty());

    // One whole second ahead is enough.
    EXPECT_TRUE(BeginLine("16:00 - 17:00:01"));
    EXPECT_EQ(Runner.JobState, 1);
}

// A separator is added only when the folder lacks one, and a backslash folder keeps its own
// separator. An empty folder leaves the bare file name.
TEST_F(ManCapFaceTest, TheRecordingPathJoinsWorkFolderAndFileName) {
    Connect();
    const std::pair<const char*, const char*> cases[] = {
        {"", "cap021224_1700x1800.avi"},
        {"/video", "/video/cap021224_1700x1800.avi"},
        {"/video/", "/video/cap021224_1700x1800.avi"},
        {"D:\\video\\", "D:\\video\\cap021224_1700x1800.avi"}};
    for (const auto& [folder, path] : cases) {
        Runner.WorkFolder.SetText(folder);
        // Cleared on each pass so that Commands() shows only this case's OpenFile, and Abort
        // clears the job for the next Begin.
        Board.Commands.clear();
        ASSERT_TRUE(BeginLine("17:00 - 18:00"));
        EXPECT_EQ(Commands(),
                  std::vector<std::string>{"OpenFile(\"" + std::string(path) + "\", 1, 1, 1, 1)"});
        Runner.Abort();
    }
}

// Total and Remaining start as the whole span, 16:00 to 16:20, which is 1200 s. Once capture
// begins just after 16:10, Remaining counts down to the finish: 599 s. While closing it goes back
// to Total.
TEST_F(ManCapFaceTest, AJobBegunLateRecordsUntilItsFinish) {
    Connect();
    Clock.Set(At(16, 10));
    ASSERT_TRUE(BeginLine("16:00 - 16:20"));
    EXPECT_EQ(Runner.Total, 1200);
    EXPECT_EQ(Runner.Remaining, 1200);
    Runner.Tick();
    EXPECT_EQ(Runner.JobState, 1);
    TickUntil(Ms(16, 10) + Board.PrepareMs);
    EXPECT_EQ(Runner.JobState, 2); // the tick that saw Ready
    Runner.Tick();
    EXPECT_EQ(Runner.JobState, 3);
    EXPECT_EQ(Commands().back(), "StartCapture(0, 0)");
    Runner.Tick();
    EXPECT_EQ(Runner.Remaining, 599);
    EXPECT_EQ(Runner.Total, 1200);

    TickUntil(Ms(16, 20));
    EXPECT_EQ(Runner.JobState, 3);
    EXPECT_EQ(Runner.Remaining, 0);
    TickUntil(Ms(16, 20, 0, 100));
    EXPECT_EQ(Runner.JobState, 4);
    EXPECT_EQ(Runner.Remaining, 1200);
    TickUntil(Ms(16, 20, 0, 100) + Board.CloseMs);
    EXPECT_EQ(Runner.JobState, 5);
    Show();
    EXPECT_EQ(Detail(), "Done");
    // 6000 KB/s times 599.8 s gives 3598800 KB, and dividing by 1024 gives about 3514.5 MB, which
    // is shown as 3514MB.
    EXPECT_EQ(State(), "3514MB"); // 6000 KB/s for 599.8 s
}

// At 16:29:59 the job is still Ready. The next tick, at 16:29:59.200, is less than a second before
// the start, so it sends StartCapture, stamped with that tick's time.
TEST_F(ManCapFaceTest, CaptureStartsLessThanASecondBeforeTheStart) {
    Connect();
    ASSERT_TRUE(BeginLine("16:30 - 18:00"));
    TickUntil(Ms(16, 29, 59));
    EXPECT_EQ(Runner.JobState, 2);
    Clock.Set(At(16, 29, 59, 200));
    Runner.Tick();
    EXPECT_EQ(Runner.JobState, 3);
    EXPECT_EQ(Board.Commands.back().Text, "StartCapture(0, 0)");
    EXPECT_EQ(Board.Commands.back().AtMs, Ms(16, 29, 59, 200));
}

// Aborting before capture starts closes the file and fails the job as "Cancel" with 0 MB recorded.
// A second Abort on the failed job sends nothing more.
TEST_F(ManCapFaceTest, AbortWhileReadyCancelsWithoutRecording) {
    Connect();
    ASSERT_TRUE(BeginLine("16:30 - 18:00"));
    TickUntil(Ms(16, 1));
    ASSERT_EQ(Runner.JobState, 2);
    Runner.Abort();
    EXPECT_EQ(Runner.JobState, 6);
    EXPECT_EQ(Commands().back(), "CloseFile()");
    Show();
    EXPECT_EQ(State(), "Error");
    EXPECT_EQ(Detail(), "Cancel");
    EXPECT_EQ(Runner.RecordedMB, 0);
    const size_t sent = Board.Commands.size();
    Runner.Abort(); // nothing more to do
    EXPECT_EQ(Board.Commands.size(), sent);
}

// Aborting during capture takes the normal closing path: StopCapture, Remaining reset to Total,
// then Done with a size other than zero.
TEST_F(ManCapFaceTest, AbortWhileCapturingEndsAsDone) {
    Connect();
    ASSERT_TRUE(BeginLine("16:00 - 18:00"));
    TickUntil(Ms(16, 10));
    ASSERT_EQ(Runner.JobState, 3);
    Runner.Abort();
    EXPECT_EQ(Runner.JobState, 4);
    EXPECT_EQ(Runner.Remaining, Runner.Total);
    EXPECT_EQ(Commands().back(), "StopCapture()");
    TickUntil(Ms(16, 10) + Board.CloseMs);
    EXPECT_EQ(Runner.JobState, 5);
    Show();
    EXPECT_EQ(Detail(), "Done");
    EXPECT_NE(State(), "0 B");
}

// Each case waits until the job reaches the given state, injects the fault, and expects the next
// tick to fail the job with that detail. An unnamed reason shows as its number.
TEST_F(ManCapFaceTest, ServerFaultsFailTheJob) {
    struct Case {
        const char* name;
        int32_t faultInState;
        void (*fault)(SimCapServer&);
        const char* detail;
    } cases[] = {
        // The file closes with a Break as it would have anyway: the error state alone fails the job.
        {"error while closing", 4, [](SimCapServer& b) { b.InjectError(2); }, "Break"},
        {"error while preparing", 1, [](SimCapServer& b) { b.InjectError(); }, "Morvane error"},
        {"disk full", 3, [](SimCapServer& b) { b.SetDiskFullAtMB(0.01); }, "No disk space"},
        {"reason 12", 3, [](SimCapServer& b) { b.InjectError(12); }, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the disk limit set by the previous case before reconnecting.
        Board.SetDiskFullAtMB(0);
        Connect();
        ASSERT_TRUE(BeginLine(LineFromNow(1)));
        // Stops at Done or later, so a case whose state never comes up fails the ASSERT instead of
        // looping.
        while (Runner.JobState != c.faultInState && Runner.JobState < 5) {
            Clock.Advance(100);
            Runner.Tick();
        }
        ASSERT_EQ(Runner.JobState, c.faultInState);
        c.fault(Board);
        Clock.Advance(100);
        Runner.Tick();
        EXPECT_EQ(Runner.JobState, 6);
        Show();
        EXPECT_EQ(State(), "Error");
        EXPECT_EQ(Detail(), c.detail);
        Runner.SetJobState(0);
    }
}

// The server goes away in the middle of a recording: the job must not show "Capturing..." for ever.
TEST_F(ManCapFaceTest, AServerThatStopsAnsweringFailsTheJob) {
    // Covers a server lost while preparing (1) and while capturing (3).
    for (const int32_t lostInState : {1, 3}) {
        SCOPED_TRACE(lostInState);
        Connect();
        ASSERT_TRUE(BeginLine(LineFromNow(60)));
        while (Runner.JobState != lostInState) {
            Clock.Advance(100);
            Runner.Tick();
        }
        const int32_t changes = Runner.ChangeCount;
        Board.SetAnswering(false);
        // The first LostAfterFailedPolls - 1 unanswered ticks leave the job as it is. The next one
        // marks the link lost, raises ChangeCount once and fails the job.
        for (int i = 1; i < MrvCapFace::LostAfterFailedPolls; ++i) {
            Clock.Advance(100);
            Runner.Tick();
            EXPECT_EQ(Runner.JobState, lostInState);
        }
        Clock.Advance(100);
        Runner.Tick();
        EXPECT_FALSE(Runner.Connected);
        EXPECT_EQ(Runner.ChangeCount, changes + 1);
        EXPECT_EQ(Runner.JobState, 6);
        Show();
        EXPECT_EQ(State(), "Error");
        Board.SetAnswering(true);
        Runner.SetJobState(0);
        // Answering is restored and the file closed so that the next pass opens a fresh recording.
        Board.CloseFile();
    }
}

// The job before failed on a server error; a lost answer right after the next job began must not
// fail that job on the error it still remembers.
TEST_F(ManCapFaceTest, ALostAnswerDoesNotFailAJobOnTheErrorBeforeIt) {
    Connect();
    ASSERT_TRUE(BeginLine("16:30 - 17:00"));
    TickUntil(Ms(16, 1));
    // The error fails the first job on the next tick, and the server is left holding it.
    Board.InjectError();
    TickUntil(Ms(16, 1, 0, 100));
    ASSERT_EQ(Runner.JobState, 6);
    Runner.SetJobState(0);

    ASSERT_TRUE(BeginLine("17:00 - 18:00"));
    Board.SetAnswering(false);
    // While the server gives no answers, the new job stays in Preparing, and once answers return
    // it reaches Ready.
    TickUntil(Ms(16, 1, 0, 200));
    EXPECT_EQ(Runner.JobState, 1);
    Board.SetAnswering(true);
    TickUntil(Ms(16, 2));
    EXPECT_EQ(Runner.JobState, 2);
}

// ChangeCount moves only when the driver state read from the server changes. Once the state is 2,
// later server values are no longer read.
TEST_F(ManCapFaceTest, DriverStateChangesRaiseChangeCount) {
    Board.SetDriverState(1);
    Connect();
    const int32_t changes = Runner.ChangeCount;
    Runner.Tick(); // 0 -> 1
    EXPECT_EQ(Runner.DriverState, 1);
    EXPECT_EQ(Runner.ChangeCount, changes + 1);
    Runner.Tick();
    EXPECT_EQ(Runner.ChangeCount, changes + 1);
    Board.SetDriverState(2);
    Runner.Tick();
    EXPECT_EQ(Runner.DriverState, 2);
    EXPECT_EQ(Runner.ChangeCount, changes + 2);
    Board.SetDriverState(0);
    Runner.Tick(); // an available driver is not asked again
    EXPECT_EQ(Runner.DriverState, 2);
}

TEST_F(ManCapFaceTest, ShowStateWritesStateAndDetail) {
    JobRow row;
    ChronelItem item;
    CapNow.SetNow();
    item.ParseLine("16:30 - 18:00");
    item.FillRow(row);
    Runner.RecordedMB = 15.5;
    Runner.FinishReason = 3;
    // Columns 0 and 1 keep the finish time and file name in every state. The size appears from
    // Capturing on, and state 6 takes its detail from FinishReason, where 3 gives "No disk space".
    const std::vector<std::pair<std::string, std::string>> expected = {{"", ""},
                                                                       {"", "Preparing..."},
                                                                       {"", "Ready"},
                                                                       {"15.5MB", "Capturing..."},
                                                                       {"15.5MB", "Closing"},
                                                                       {"15.5MB", "Done"},
                                                                       {"Error", "No disk space"}};
    for (int32_t state = 0; state <= 6; ++state) {
        Runner.JobState = state;
        Runner.ShowState(row);
        ASSERT_EQ(row.SubItems.size(), 4u);
        EXPECT_EQ(row.SubItems[0], "02/12/24 18:00:00");
        EXPECT_EQ(row.SubItems[1], "cap021224_1630x1800.avi");
        EXPECT_EQ(std::make_pair(row.SubItems[2], row.SubItems[3]), expected[static_cast<size_t>(state)])
            << state;
    }
    Runner.JobState = 0;
}

// Sizes under 1 KB are shown in bytes, and KB with two decimals; 4.77 MB shows as 4.76MB. With a
// reference count, a shown count of 10 or less is printed as is, and above that as a percentage:
// 30 of 1000 gives 3%, 11 gives 1%. A reference of 0 always keeps the plain count.
TEST_F(ManCapFaceTest, ProgressText) {
    struct Case {
        double mb;
        uint32_t shown, reference;
        const char* text;
    } cases[] = {
        {500.0 / 1048576, 0, 0, "500 B"},
        {1.5 / 1024, 0, 0, "1.50KB"},
        {4.77, 0, 0, "4.76MB"},
        {15.5, 0, 0, "15.5MB"},
        {4005, 0, 0, "4005MB"},
        {4.77, 3, 1000, "4.76MB (3-)"},
        {4.77, 30, 1000, "4.76MB (3%-)"},
        {4.77, 10, 1000, "4.76MB (10-)"},
        {4.77, 11, 1000, "4.76MB (1%-)"},
        {4.77, 12, 0, "4.76MB (12-)"},
        {4.77, 1000, 1000, "4.76MB (100%-)"},
    };
    for (const Case& c : cases) {
        Runner.RecordedMB = c.mb;
        Runner.ShownCount = c.shown;
        Runner.ReferenceCount = c.reference;
        EXPECT_EQ(Runner.ProgressText().Str(), c.text) << c.mb << " " << c.shown << "/" << c.reference;
    }
}

// Closing the program in the middle of a recording cancels it and lets the server go.
TEST(ManCapFaceLifetime, DestructionCancelsARunningJob) {
    // The runner lives in an inner scope over a server borrowed from board, so board outlives it
    // and records what its destructor sends.
    FakeClock clock{At(16, 0)};
    ScopedClock installed{clock};
    SimCapServer board;
    ScopedCapServerFactory factory{[&board](const std::string&) -> std::unique_ptr<ITMrvCapServer> {
        return std::make_unique<BorrowedCapServer>(board);
    }};
    aClRoot::ResetForTesting();
    {
        aClEntry group;
        group.DeclareTop("Settings", nullptr, aFlags{clKey});
        ManCapFace runner(group);
        runner.MachineName.SetText("station");
        runner.ConnectWithSettings();
        JobRow row;
        ChronelItem item;
        CapNow.SetNow();
        item.ParseLine("16:00 - 17:00");
        item.FillRow(row);
        runner.Tick();
        ASSERT_TRUE(runner.Begin(row));
        while (runner.JobState != 3) {
            clock.Advance(100);
            runner.Tick();
        }
        // Only commands sent during destruction remain: one CloseFile for the job and one for the
        // link, after which the server is no longer capturing.
        board.Commands.clear();
    }
    aClRoot::ResetForTesting();
    ASSERT_EQ(board.Commands.size(), 2u);
    EXPECT_EQ(board.Commands[0].Text, "CloseFile()"); // the job's
    EXPECT_EQ(board.Commands[1].Text, "CloseFile()"); // the link's
    int32_t capture = -1, error = -1, reason = -1, reserved = -1;
    board.GetState(capture, error, reason, reserved);
    EXPECT_EQ(capture, 0);
    EXPECT_EQ(reason, 5);
}

} // namespace
