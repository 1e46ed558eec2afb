/*
 * Holds the job list's rows with selected and focused indices kept in step, and bumps ChangeCount
 * on each real change so the view knows to redraw.
 */
#include "JobList.h"

JobRow& JobList::Append() {
    ++ChangeCount;
    return Rows.emplace_back();
}

void JobList::Delete(int32_t index) {
    if (index < 0 || index >= Count()) return;
    Rows.erase(Rows.begin() + index);
    // Indices past the deleted row move up one, e.g. deleting row 1 turns a selection of 3 into 2.
    for (int32_t* row : {&SelectedRow, &FocusedRow}) {
        if (*row == index)
            *row = -1;
        else if (*row > index)
            --*row;
    }
    ++ChangeCount;
}

void JobList::SelectAndFocus(int32_t index) {
    if (index < 0 || index >= Count()) index = -1;
    if (SelectedRow == index && FocusedRow == index) return;
    SelectedRow = FocusedRow = index;
    ++ChangeCount;
}

void JobList::RowChanged(int32_t index) {
    if (index >= 0 && index < Count()) ++ChangeCount;
}
