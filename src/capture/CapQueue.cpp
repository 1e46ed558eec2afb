/*
 * Turns script lines into job-list rows through one reused ChronelItem and lets the main loop
 * drive the runner by calling QueueStep repeatedly. CurrentRow is the shared cursor between rows
 * handed to the runner and rows still waiting.
 */
#include "CapQueue.h"

#include <string_view>

void CapQueue::AddScriptLines(std::span<const std::string> lines) {
    // Refreshed once per batch, so every line takes its missing date fields from the same instant.
    CapNow.SetNow();
    for (std::string_view line : lines) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == ';') continue;
        Item.ParseLine(line);
        Item.FillRow(List.Append());
    }
}

std::vector<std::string> CapQueue::TakeBackUnprocessed() {
    std::vector<std::string> lines;
    for (int32_t row = CurrentRow; row < List.Count(); ++row)
        lines.push_back(ChronelItem::RowText(List.Row(row)));
    // Deleting from the end keeps the indices of the remaining rows stable and never touches taken
    // rows.
    while (List.Count() > CurrentRow)
        List.Delete(List.Count() - 1);
    return lines;
}

void CapQueue::StartStop() {
    if (Runner.Running) {
        StopRequested = true;
        Runner.Abort();
    } else {
        // Stays stopped unless the link is connected.
        Runner.Running = Runner.Connected;
    }
}

QueueStepResult CapQueue::QueueStep() {
    Runner.Tick();
    if (!Runner.Running) return QueueStepResult::NotRunning;

    if (CurrentRow > 0 && CurrentRow <= List.Count() && Runner.JobState != 0) {
        const int32_t row = CurrentRow - 1;
        List.SelectAndFocus(row);
        Runner.ShowState(List.Row(row));
        List.RowChanged(row);
        // Resetting JobState to 0 lets the stop or the next row below follow in this same step.
        if (Runner.JobState == 5 || Runner.JobState == 6) Runner.SetJobState(0);
    }
    if (StopRequested && Runner.JobState == 0) {
        Runner.Running = false;
        StopRequested = false;
        ++Runner.ChangeCount;
        return QueueStepResult::StopCompleted;
    }
    if (List.Count() > CurrentRow && Runner.JobState == 0 && Runner.Connected) {
        ++CurrentRow;
        List.SelectAndFocus(CurrentRow - 1);
        Runner.Begin(List.Row(CurrentRow - 1));
        List.RowChanged(CurrentRow - 1);
    }
    return QueueStepResult::StillRunning;
}
