#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaptureStation.h"

namespace {

using Texts = std::vector<std::string>;

// The operator's everyday case, in simulated time: the line 16:30 - 18:00 typed at 16:29, the queue
// started while connected, and the main loop ticking every 100 ms until 18:01.
TEST_F(CaptureStation, ARecordingFromScriptToFile) {
    Clock.Set(At(16, 29));
    Connect();
    AddLines({";Comment", "16:30 - 18:00"});
    ASSERT_EQ(List.Count(), 1);
    Queue.StartStop();
    ASSERT_TRUE(Runner.Running);

    Texts stages{DetailOf(0)};
    std::string firstCapturingSize;
    while (LocalTimeToMs(Clock.Now()) < Ms(18, 1)) {
        // The main window redraws the job's display only when JobStateCount moves.
        const int32_t stateBefore = Runner.JobState;
        const int32_t countBefore = Runner.JobStateCount;
        ASSERT_EQ(Step(), QueueStepResult::StillRunning);
        if (Runner.JobState != stateBefore) {
            EXPECT_NE(Runner.JobStateCount, countBefore);
        }
        if (DetailOf(0) != stages.back()) {
            stages.push_back(DetailOf(0));
            if (stages.back() == "Capturing...") firstCapturingSize = StateOf(0);
        }
        const int64_t now = LocalTimeToMs(Clock.Now());
        if (now == Ms(17, 0)) {
            // Recording since 16:29:59.100 at 6000 KB/s, an hour to go.
            EXPECT_EQ(StateOf(0), "10552MB");
            EXPECT_EQ(DetailOf(0), "Capturing...");
            EXPECT_EQ(Runner.Remaining, 3600);
            EXPECT_EQ(Runner.Total, 5400);
        }
    }
    EXPECT_EQ(stages, (Texts{"", "Preparing...", "Ready", "Capturing...", "Closing", "Done"}));
    EXPECT_EQ(firstCapturingSize, "0 B");

    // What the server was told, and when.
    ASSERT_EQ(Commands(),
              (Texts{OpenFileOf("cap021224_1630x1800.avi"), "StartCapture(0, 0)", "StopCapture()"}));
    EXPECT_EQ(Board.Commands[0].AtMs, Ms(16, 29, 0, 100));
    EXPECT_GE(Board.Commands[1].AtMs, Ms(16, 29, 59));
    EXPECT_LT(Board.Commands[1].AtMs, Ms(16, 30));
    EXPECT_GT(Board.Commands[2].AtMs, Ms(18, 0));
    EXPECT_LE(Board.Commands[2].AtMs, Ms(18, 0, 0, 100));

    // The row as the log keeps it: 5401 s at 6000 KB/s.
    EXPECT_EQ(ChronelItem::LogLine(List.Row(0)),
              "02/12/24 16:30:00 - 02/12/24 18:00:00    File=\"cap021224_1630x1800.avi\"    31646MB Done");
    EXPECT_EQ(List.Selected(), 0);
    EXPECT_EQ(Runner.JobState, 0);
    EXPECT_EQ(Queue.CurrentRow, 1);

    // The queue idles with nothing left and stops when asked.
    Queue.StartStop();
    EXPECT_EQ(Step(), QueueStepResult::StopCompleted);
    EXPECT_EQ(Commands().size(), 3u);
}

} // namespace
