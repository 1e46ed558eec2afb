#pragma once

#include <cstdint>
#include <vector>

#include "JobRow.h"

// The job list of the capture page as a model: its rows (JobRow, five texts each), the selected row
// and the focused row. The rows are at once the capture queue and its history (CapQueue). The
// window's list view shows this model and follows its selection; Changes tells it when to look again.
// Rows are counted from 0 here; -1 means "no row". User-interface thread only.
class JobList {
public:
    int32_t Count() const { return static_cast<int32_t>(Rows.size()); }
    // The row at index, which must lie in 0..Count()-1. A reference valid until rows are added or
    // deleted. Whoever changes a row's texts through it calls RowChanged.
    JobRow& Row(int32_t index) { return Rows[static_cast<size_t>(index)]; }
    const JobRow& Row(int32_t index) const { return Rows[static_cast<size_t>(index)]; }

    // A new empty row at the end; valid until rows are added or deleted.
    JobRow& Append();
    // Deletes the row at index (nothing for an index out of range); the selected and focused row
    // keep pointing at the same rows, or at none when theirs went.
    void Delete(int32_t index);

    int32_t Selected() const { return SelectedRow; }
    int32_t Focused() const { return FocusedRow; }
    // Makes index (or none, for an index out of range) the selected and the focused row.
    void SelectAndFocus(int32_t index);

    // Raised by every change of the rows or of the selection.
    int32_t Changes() const { return ChangeCount; }
    void RowChanged(int32_t index);

private:
    std::vector<JobRow> Rows;
    int32_t SelectedRow = -1;
    int32_t FocusedRow = -1;
    int32_t ChangeCount = 0;
};
