/*
 * Drives CapQueue through the CaptureStation fixture, where a fake clock and a simulated capture
 * board stand in for time and hardware. Script lines become rows in a JobList. StartStop starts or
 * stops the ManCapFace runner, and each Step advances the clock 100 ms and calls QueueStep.
 * QueueStep takes rows in order through CurrentRow, which names the next row to take, and opens a
 * file on the board for a job it runs. The tests check row texts, board commands, stopping while
 * ready or while capturing, a lost server, and handing untaken rows back as lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaptureStation.h"

namespace {

using Texts = std::vector<std::string>;

class CapQueueTest : public CaptureStation {
protected:
    // The caption holds the start, and the subitems follow in column order: finish, file name,
    // state and detail.
    Texts RowTexts(int32_t row) const {
        Texts texts{List.Row(row).Caption};
        texts.insert(texts.end(), List.Row(row).SubItems.begin(), List.Row(row).SubItems.end());
        return texts;
    }
};

TEST_F(CapQueueTest, AddScriptLinesQueuesEveryLineButCommentsAndEmptyOnes) {
    // Lines starting with ';' are comments and are skipped, as are empty lines and a lone "\r". A
    // blank before the ';' makes it an ordinary line, which fails to parse. Lines that fail still
    // get rows, with no file name and FormatError as the detail.
    AddLines({";Comment", "16:30 - 18:00", "", "\r", "16:30 18:00\r", ";16:00 - 17:00", " ;not a comment"});
    ASSERT_EQ(List.Count(), 3);
    EXPECT_EQ(RowTexts(0),
              (Texts{"02/12/24 16:30:00", "02/12/24 18:00:00", "cap021224_1630x1800.avi", "", ""}));
    EXPECT_EQ(RowTexts(1),
              (Texts{"02/12/24 16:30:00", "02/12/24 18:00:00", "", "", ChronelItem::FormatError}));
    EXPECT_EQ(RowTexts(2),
              (Texts{"02/12/24 16:00:00", "02/12/24 16:00:00", "", "", ChronelItem::FormatError}));
    // Adding rows leaves CurrentRow at the first row.
    EXPECT_EQ(Queue.CurrentRow, 0);
}

TEST_F(CapQueueTest, TakeBackUnprocessedReturnsTheRowsNotTaken) {
    const Texts script = {"09:00 - 10:00", "10:00 - 11:00", "11:00 - 12:00", "17:00 - 18:00",
                          "18:00 - 19:00 file=\"late news.avi\""};
    const Texts lines = {"02/12/24 09:00:00 - 02/12/24 10:00:00    File=\"cap021224_0900x1000.avi\"",
                         "02/12/24 10:00:00 - 02/12/24 11:00:00    File=\"cap021224_1000x1100.avi\"",
                         "02/12/24 11:00:00 - 02/12/24 12:00:00    File=\"cap021224_1100x1200.avi\"",
                         "02/12/24 17:00:00 - 02/12/24 18:00:00    File=\"cap021224_1700x1800.avi\"",
                         "02/12/24 18:00:00 - 02/12/24 19:00:00    File=\"late news.avi\""};
    // Before any run every row comes back.
    AddLines(script);
    // Each row comes back rebuilt in full form with File= and its generated or given name, and the
    // rows are removed from the list.
    EXPECT_EQ(Queue.TakeBackUnprocessed(), lines);
    EXPECT_EQ(List.Count(), 0);

    // A run that took three rows (all refused, their finish being past) leaves the last two.
    AddLines(script);
    Connect();
    Queue.StartStop();
    // Each Step takes one row. With the clock near 16:00, the first three jobs have already
    // finished, so CurrentRow reaches 3 without anything being recorded.
    for (int i = 0; i < 3; ++i)
        Step();
    ASSERT_EQ(Queue.CurrentRow, 3);
    // Only the rows already taken stay in the list.
    const Texts rest = Queue.TakeBackUnprocessed();
    EXPECT_EQ(rest, Texts(lines.begin() + 3, lines.end()));
    ASSERT_EQ(List.Count(), 3);
    EXPECT_EQ(DetailOf(2), ManCapFace::FinishPassed);
    // A second call gives nothing back, since every row left has been taken.
    EXPECT_EQ(Queue.TakeBackUnprocessed(), Texts{});

    // The lines given back make the same rows again, and the running queue takes them up.
    const Texts before = RowTexts(0);
    AddLines(rest);
    // Turning the lines into rows and back gives the same text, including the quoted name with a
    // blank in it.
    EXPECT_EQ(Queue.TakeBackUnprocessed(), rest);
    AddLines(rest);
    // Adding the lines again while the queue runs lets the next Step take the 17:00 job and open
    // its file.
    Step();
    EXPECT_EQ(Queue.CurrentRow, 4);
    EXPECT_EQ(Commands(), Texts{OpenFileOf("cap021224_1700x1800.avi")});
    // Rows already taken are not rewritten by adding or taking back.
    EXPECT_EQ(RowTexts(0), before);
}

TEST_F(CapQueueTest, StartingWithoutConnectionDoesNothing) {
    AddLines({"17:00 - 18:00"});
    Queue.StartStop();
    EXPECT_FALSE(Runner.Running);
    // Without a connection StartStop leaves the runner stopped, so Step reports NotRunning and
    // takes no row.
    EXPECT_EQ(Step(), QueueStepResult::NotRunning);
    EXPECT_EQ(Queue.CurrentRow, 0);
}

TEST_F(CapQueueTest, AStopWhileReadyEndsTheJobAndRestartingGoesOn) {
    Connect();
    AddLines({"16:30 - 17:00", "17:00 - 17:30"});
    Queue.StartStop();
    ASSERT_TRUE(Runner.Running);
    // By 16:01 the first job, due at 16:30, is prepared and waiting, and the queue has selected
    // and focused its row.
    StepUntil(Ms(16, 1));
    ASSERT_EQ(DetailOf(0), "Ready");
    EXPECT_EQ(List.Selected(), 0);
    EXPECT_EQ(List.Focused(), 0);

    const int32_t changes = Runner.ChangeCount;
    Queue.StartStop();
    EXPECT_TRUE(Queue.StopRequested);
    EXPECT_EQ(Runner.JobState, 6);
    // A stop while ready completes on the next Step. The row is marked Error with Cancel, the
    // runner counts one change, and CurrentRow has already moved past the row.
    EXPECT_EQ(Step(), QueueStepResult::StopCompleted);
    EXPECT_FALSE(Runner.Running);
    EXPECT_FALSE(Queue.StopRequested);
    EXPECT_EQ(Runner.ChangeCount, changes + 1);
    EXPECT_EQ(StateOf(0), "Error");
    EXPECT_EQ(DetailOf(0), "Cancel");
    EXPECT_EQ(Step(), QueueStepResult::NotRunning);
    EXPECT_EQ(Queue.CurrentRow, 1);

    // Starting again goes on with the next row; the row taken before is never run again.
    Board.Commands.clear();
    // Clearing the board's commands first means the check below sees only the second job's
    // OpenFile.
    Queue.StartStop();
    // The first Step after the restart takes and selects row 1; the next one starts preparing it.
    EXPECT_EQ(Step(), QueueStepResult::StillRunning);
    EXPECT_EQ(Queue.CurrentRow, 2);
    EXPECT_EQ(List.Selected(), 1);
    Step();
    EXPECT_EQ(DetailOf(1), "Preparing...");
    EXPECT_EQ(DetailOf(0), "Cancel");
    EXPECT_EQ(Commands(), Texts{OpenFileOf("cap021224_1700x1730.avi")});
}

TEST_F(CapQueueTest, AStopWhileCapturingWaitsForTheFileToClose) {
    Connect();
    AddLines({"16:00 - 17:00", "17:00 - 18:00"});
    Queue.StartStop();
    StepUntil(Ms(16, 10));
    ASSERT_EQ(DetailOf(0), "Capturing...");
    Queue.StartStop();
    EXPECT_EQ(Runner.JobState, 4);
    // A stop during capture does not end the job at once: the next Step shows Closing, and the
    // stop completes only once the file is closed.
    EXPECT_EQ(Step(), QueueStepResult::StillRunning);
    EXPECT_EQ(DetailOf(0), "Closing");
    QueueStepResult result = QueueStepResult::StillRunning;
    // Up to 100 Steps, 10 simulated seconds, are allowed for the close. The loop ends as soon as
    // Step reports anything other than StillRunning.
    for (int i = 0; i < 100 && result == QueueStepResult::StillRunning; ++i)
        result = Step();
    EXPECT_EQ(result, QueueStepResult::StopCompleted);
    EXPECT_EQ(DetailOf(0), "Done");
    // Worked size: 599.5 s × 6000 KB/s = 3,597,000 KB, and 3,597,000 ÷ 1024 = 3512.7, shown as
    // 3512MB.
    EXPECT_EQ(StateOf(0), "3512MB"); // 6000 KB/s from 16:00:00.500 to 16:10:00.000
    EXPECT_EQ(Queue.CurrentRow, 1);
}

TEST_F(CapQueueTest, InvalidRowsAreJudgedAgainWhenTheirTurnComes) {
    Connect();
    // The first stays invalid; the second failed only for its missing minus, which its row supplies.
    AddLines({"23:00 - 01:00", "16:30 18:00"});
    ASSERT_EQ(DetailOf(1), ChronelItem::FormatError);
    Queue.StartStop();
    // The first row is judged again at its turn and fails without sending anything to the board.
    Step();
    EXPECT_EQ(Queue.CurrentRow, 1);
    EXPECT_EQ(StateOf(0), "Error");
    EXPECT_EQ(DetailOf(0), ChronelItem::StartAfterFinish);
    EXPECT_TRUE(Board.Commands.empty());
    // The second row's texts were filled in complete when it was added, so this time they parse
    // and its file is opened.
    Step();
    EXPECT_EQ(Queue.CurrentRow, 2);
    EXPECT_EQ(Commands(), Texts{OpenFileOf("cap021224_1630x1800.avi")});
    Step();
    EXPECT_EQ(StateOf(1), "");
    EXPECT_EQ(DetailOf(1), "Preparing...");
}

// The server goes away in the middle of a recording: the job fails, and the queue keeps its other
// rows until the operator has stopped it, reconnected and started it again.
TEST_F(CapQueueTest, AfterALostServerTheQueueWaitsForTheOperator) {
    Connect();
    AddLines({"16:00 - 16:30", "16:40 - 17:00"});
    Queue.StartStop();
    StepUntil(Ms(16, 10));
    ASSERT_EQ(DetailOf(0), "Capturing...");
    const int32_t changes = Runner.ChangeCount;

    Board.SetAnswering(false);
    // Once the board stops answering, the row keeps showing Capturing for LostAfterFailedPolls − 1
    // Steps. The next Step disconnects the runner, marks the row Error with None, and counts one
    // change.
    for (int i = 1; i < MrvCapFace::LostAfterFailedPolls; ++i) {
        Step();
        EXPECT_EQ(DetailOf(0), "Capturing...");
    }
    Step();
    EXPECT_FALSE(Runner.Connected);
    EXPECT_EQ(Runner.ChangeCount, changes + 1);
    EXPECT_EQ(StateOf(0), "Error");
    EXPECT_EQ(DetailOf(0), "None");
    StepUntil(Ms(16, 41));
    // While disconnected the queue does not take the next row, even after its start time has
    // passed, and the row keeps empty state and detail.
    EXPECT_EQ(Queue.CurrentRow, 1);
    EXPECT_EQ(RowTexts(1),
              (Texts{"02/12/24 16:40:00", "02/12/24 17:00:00", "cap021224_1640x1700.avi", "", ""}));

    Queue.StartStop();
    EXPECT_EQ(Step(), QueueStepResult::StopCompleted);
    // The server comes back without the recording it lost.
    Board.SetAnswering(true);
    Board.CloseFile();
    Connect();
    Queue.StartStop();
    // After the restart the second row is taken and already capturing by 16:42, since its 16:40
    // start has passed.
    StepUntil(Ms(16, 42));
    EXPECT_EQ(Queue.CurrentRow, 2);
    EXPECT_EQ(DetailOf(1), "Capturing...");
}

TEST(JobList, TheSelectionStaysWithItsRow) {
    JobList list;
    for (int i = 0; i < 4; ++i)
        list.Append().Caption = std::to_string(i);
    list.SelectAndFocus(2);
    int32_t changes = list.Changes();
    // Selecting the row that is already selected counts no change.
    list.SelectAndFocus(2);
    EXPECT_EQ(list.Changes(), changes);
    // Deleting a row above the selection moves the selection with its row, so row 2 becomes row 1
    // and is still captioned "2".
    list.Delete(0);
    EXPECT_GT(list.Changes(), changes);
    EXPECT_EQ(list.Selected(), 1);
    EXPECT_EQ(list.Row(list.Selected()).Caption, "2");
    list.Delete(1);
    // Deleting the selected row sets both selection and focus to -1.
    EXPECT_EQ(list.Selected(), -1);
    EXPECT_EQ(list.Focused(), -1);
    // An out-of-range index selects nothing, and deleting row 7 of 2 changes nothing.
    list.SelectAndFocus(5);
    EXPECT_EQ(list.Selected(), -1);
    changes = list.Changes();
    list.Delete(7);
    EXPECT_EQ(list.Changes(), changes);
    EXPECT_EQ(list.Count(), 2);
}

} // namespace
