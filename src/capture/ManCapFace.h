#pragma once

#include <cstdint>

#include "ChronelItem.h"
#include "JobRow.h"
#include "SetCapFace.h"
#include "aStrd.h"

// The capture job runner: carries one capture job at a time from its row in the job list to a finished
// recording, on top of the capture link and the stored capture settings it derives from. The main window
// owns exactly one for the whole run of the program. It never picks rows: the capture queue (CapQueue)
// hands them over one by one and reads the state back.
//
// Job states and the texts of the job list's fifth column:
//   0 idle ""; 1 preparing "Preparing..." (file opened, waiting for the server to be ready);
//   2 ready "Ready" (waiting for the start instant); 3 capturing "Capturing..."; 4 closing "Closing"
//   (stop sent, waiting for the server to close the file); 5 done "Done"; 6 error, the finish reason's
//   text (FinishReasonText).
// Recording begins up to one second before the start instant and stops on the first tick after the
// finish instant. A start already past is no error: the job records from now until its finish.
//
// A job whose server is lost (the link dropped it, MrvCapFace.h) ends in state 6 on the next tick,
// whatever state it was in, rather than waiting for answers that cannot come. A tick whose poll went
// unanswered moves the job nowhere: it waits for fresh answers.
//
// Times are CapNow's (CapDateTime.h), refreshed by Tick. No virtual operations; user-interface thread
// only, Tick every 100 ms from the main loop.
class ManCapFace : public SetCapFace {
public:
    static constexpr char TextPreparing[] = "Preparing...";
    static constexpr char TextReady[] = "Ready";
    static constexpr char TextCapturing[] = "Capturing...";
    static constexpr char TextClosing[] = "Closing";
    static constexpr char TextDone[] = "Done";
    static constexpr char TextError[] = "Error";
    static constexpr char FinishPassed[] = "Current time already > finish time!";

    // The job being run, parsed afresh from its row by Begin.
    ChronelItem Job;
    // Seconds the job should record (its duration), set by Begin.
    int32_t Total = 0;
    // Seconds left until the finish while recording; Total once recording has ended.
    int32_t Remaining = 0;
    // The job state above; change it with SetJobState only.
    int32_t JobState = 0;
    // Raised on every SetJobState, also when the value stays; the main window redraws when it differs
    // from the value it last saw.
    int32_t JobStateCount = 0;

    // Declares the capture settings under group (SetCapFace).
    explicit ManCapFace(const aClEntry& group);
    // A job still in states 1 to 4 is cancelled (state 6, CloseFile, one poll); then the link closes.
    ~ManCapFace();

    // Starts the job of a job-list row. JobState := 0; the row is parsed again (CapNow as the last Tick
    // left it); a row that does not parse, or whose finish is less than a whole second ahead, is refused:
    // false, the row shows "Error" and the message, JobState stays 0. Otherwise Total and Remaining
    // become the duration, JobState 1, and OpenFile is sent for "WorkFolder" + "/" + the file name
    // ("/" only when the folder does not already end in "/" or "\"; an empty folder gives the bare name).
    bool Begin(JobRow& row);
    // Refreshes CapNow, asks for the driver state while it is not available (ChangeCount += 1 when it
    // changed), and while a job is in states 1 to 5 polls the server and moves the job on.
    void Tick();
    // Ends the current job early: in states 1 and 2 CloseFile and state 6 (nothing was recorded); in
    // states 3 and 4 StopCapture and state 4, so the job ends as "Done" with what it recorded. Polls once
    // when it did something; nothing in states 0, 5 and 6.
    void Abort();
    // Writes the job state into the row's State column and fifth column (sub-items 2 and 3): the
    // progress text for states 3 to 5, "Error" for 6, else empty; and the state's text above.
    void ShowState(JobRow& row) const;
    // The recorded size ("4.76MB"), with the dropped frames when there are any: " (12-)" as a count, or
    // " (3%-)" once they are more than one percent of the frames. A ring temporary.
    aStrd ProgressText() const;

    // JobState := state; JobStateCount += 1.
    void SetJobState(int32_t state);
};
