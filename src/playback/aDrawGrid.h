#pragma once

#include <cstdint>
#include <string>

#include "IGridView.h"
#include "aStrd.h"

// How one cell of a draw grid looks, decided by the list logic and painted by the window's grid.
struct aCellLook {
    static constexpr uint32_t WindowColour = 0xFF000000; // the system's window colour

    uint32_t Colour = WindowColour; // background as 0xRRGGBB, or WindowColour
    bool RightLine = true;          // a line in the button-face colour along the right edge (the
                                    // bottom line is always drawn)
    int32_t Icon = -1;              // image index of the playback page's image list, centred; -1 none
    bool Grayed = false;            // the icon from the grayed copy of the image list
    aStrd Text;                     // black, vertically centred; a ring temporary or a view of the row
    bool Centred = false;           // the text centred, else 4 pixels from the left edge

    static constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }
};

// Connects a draw grid (IGridView, not owned, may be null) to an object that paints and edits its
// cells itself through the operations below; the base versions do nothing. The window's grid calls
// them from its paint, editor and click events. User-interface thread only.
class aDrawGrid {
public:
    IGridView* Grid = nullptr;

    virtual ~aDrawGrid() = default;

    // Attaches grid (not owned; may be null). The window wires the grid's events to the operations.
    void Bind(IGridView* grid) { Grid = grid; }

    // How the cell looks when painted.
    virtual aCellLook CellLook(int32_t column, int32_t row) const;
    // The grid is about to open its cell editor; answer (in and out) may be set to false.
    virtual void CanEdit(int32_t column, int32_t row, bool& answer);
    // The editor needs the cell's text; text is left as it is for cells without one.
    virtual void GetEditText(int32_t column, int32_t row, std::string& text);
    // The editor hands back the text.
    virtual void SetEditText(int32_t column, int32_t row, aStrd text);
    virtual void CellClick(int32_t column, int32_t row);
    virtual void CellDblClick(int32_t column, int32_t row);

    // Makes (column, row) the grid's current cell, which scrolls it into view.
    void MakeCellCurrent(int32_t column, int32_t row) {
        if (Grid) Grid->SetCurrentCell(column, row);
    }
};
