#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ChronelItem.h"
#include "JobList.h"
#include "ManCapFace.h"

// What one step of the capture queue did: it did not run, a requested stop completed in this step,
// or it runs on.
enum class QueueStepResult { NotRunning, StopCompleted, StillRunning };

// The capture queue: turns time-script lines into rows of the job list and runs them one after the
// other through the job runner. The rows are the queue and its history: CurrentRow counts the rows the
// queue has taken (the runner works on row CurrentRow, counting from 1); rows before it are history,
// rows after it are still to come. Taken rows are never run again.
//
// The queue runs while the runner's Running flag is set: StartStop sets it while the capture link is
// connected and asks for a stop otherwise, which completes once the runner is idle. QueueStep is one
// step of the main loop (every 100 ms while the capture page is active). While the link is not
// connected a running queue takes no new row: the rows wait, so that after a lost server the operator
// can stop, reconnect and start again with nothing lost.
//
// Holds references to the runner and the list, which outlive it. User-interface thread only.
class CapQueue {
public:
    // Rows taken so far; only grows.
    int32_t CurrentRow = 0;
    // The operator asked for a stop; the queue stops once the runner is idle.
    bool StopRequested = false;

    CapQueue(ManCapFace& runner, JobList& list) : Runner(runner), List(list) {}

    // Refreshes CapNow and appends a row for every script line, valid or not (an invalid one shows its
    // message). Lines beginning with ";" are comments; empty lines (a trailing CR removed) are skipped.
    void AddScriptLines(std::span<const std::string> lines);
    // Removes the rows the queue has not taken and answers them as script lines (ChronelItem::RowText),
    // in the order they had in the list.
    std::vector<std::string> TakeBackUnprocessed();
    // When running: asks for a stop and aborts the running job. Otherwise starts the queue, but only
    // while the capture link is connected.
    void StartStop();
    // The runner's Tick, then, while running: shows the state of the row being run (selected and
    // focused), making the runner idle once its job has ended; completes a requested stop once the
    // runner is idle (ChangeCount += 1); else, with the runner idle and the link connected, takes the
    // next row, selects it and begins it.
    QueueStepResult QueueStep();

private:
    ManCapFace& Runner;
    JobList& List;
    ChronelItem Item;
};
