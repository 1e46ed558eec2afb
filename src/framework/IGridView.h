#pragma once

#include <cstdint>

// What list logic (the play list) asks of the grid that shows it. The draw grid of the window
// implements it; tests use a recording fake. Rows and columns count from 0. Called on the
// user-interface thread only; the view is not owned by whoever holds this pointer.
class IGridView {
public:
    virtual ~IGridView() = default;

    virtual int32_t RowCount() const = 0;
    virtual void SetRowCount(int32_t rows) = 0;
    // Repaint requests: the view repaints the cell, the row or everything at its next paint.
    virtual void InvalidateCell(int32_t column, int32_t row) = 0;
    virtual void InvalidateRow(int32_t row) = 0;
    virtual void InvalidateAll() = 0;
    // The current cell (the focused one); making a cell current scrolls it into view.
    virtual int32_t CurrentColumn() const = 0;
    virtual int32_t CurrentRow() const = 0;
    virtual void SetCurrentCell(int32_t column, int32_t row) = 0;
    virtual void ScrollToTop() = 0;
};
