#pragma once

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <vector>

#include "IGridView.h"

// Grid options (a set of bits).
enum TGridOption : uint32_t {
    goFixedVertLine = 1u << 0,
    goFixedHorzLine = 1u << 1,
    goVertLine = 1u << 2,
    goHorzLine = 1u << 3,
    goRangeSelect = 1u << 4, // accepted, selection stays the current cell
    goEditing = 1u << 5,
    goTabs = 1u << 6,
    goRowSelect = 1u << 7,
    goAlwaysShowEditor = 1u << 8,
};
using TGridOptions = uint32_t;

enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

// How a cell is being painted (a set of bits).
enum TGridDrawStateFlag : uint32_t { gdSelected = 1u, gdFocused = 2u, gdFixed = 4u };
using TGridDrawState = uint32_t;

// An owner-drawn grid: fixed rows and columns, column widths and row heights, grid lines, scroll bars
// that scroll by whole cells, a current cell, cells painted by the owner through OnDrawCell, and an
// in-place text editor fed by OnGetEditText and read back through OnSetEditText.
//
// Beyond a plain grid: OnCellClick and OnCellDblClick report the cell clicked; OnEditShow may veto the
// editor per cell; the editor's text is handed to OnSetEditText only when editing ends (and not at all
// after a veto or Escape); the current cell is painted as selected and focused even without the
// keyboard focus; InvalidateCell, InvalidateRow and ClampScroll are public. It is also the view that
// list logic talks to (IGridView).
//
// Cells are addressed (column, row), counting from 0 and including the fixed ones. Pixel positions are
// in the viewport's coordinates. Events are called synchronously on the user-interface thread; the
// painter of OnDrawCell is Canvas(), valid only while a cell is painted.
class TADrawGrid : public QAbstractScrollArea, public IGridView {
    Q_OBJECT

public:
    using TDrawCellEvent = std::function<void(TADrawGrid* sender, int32_t col, int32_t row, const QRect& rect,
                                              TGridDrawState state)>;
    using TGetEditEvent = std::function<void(TADrawGrid* sender, int32_t col, int32_t row, QString& value)>;
    using TSetEditEvent =
        std::function<void(TADrawGrid* sender, int32_t col, int32_t row, const QString& value)>;
    using TACellClickEvent = std::function<void(TADrawGrid* sender, int32_t col, int32_t row)>;
    using TACanEvent = std::function<void(TADrawGrid* sender, int32_t col, int32_t row, bool& can)>;
    using TNotifyEvent = std::function<void(TADrawGrid* sender)>;

    explicit TADrawGrid(QWidget* parent = nullptr);
    ~TADrawGrid() override;

    // Structure. Counts are at least 1; fixed counts stay below the counts. Changing the default width
    // or height resets every column or row to it.
    int32_t ColCount() const { return static_cast<int32_t>(ColWidths.size()); }
    void SetColCount(int32_t count);
    int32_t RowCount() const override { return static_cast<int32_t>(RowHeights.size()); }
    void SetRowCount(int32_t count) override;
    int32_t FixedCols() const { return FixedColCount; }
    void SetFixedCols(int32_t count);
    int32_t FixedRows() const { return FixedRowCount; }
    void SetFixedRows(int32_t count);
    int32_t DefaultColWidth() const { return DefColWidth; }
    void SetDefaultColWidth(int32_t width);
    int32_t DefaultRowHeight() const { return DefRowHeight; }
    void SetDefaultRowHeight(int32_t height);
    int32_t ColWidth(int32_t col) const;
    void SetColWidth(int32_t col, int32_t width);
    int32_t RowHeight(int32_t row) const;
    void SetRowHeight(int32_t row, int32_t height);
    int32_t GridLineWidth() const { return LineWidth; }
    void SetGridLineWidth(int32_t width);
    TGridOptions Options() const { return GridOptions; }
    void SetOptions(TGridOptions options);
    TScrollStyle ScrollBars() const { return Bars; }
    void SetScrollBars(TScrollStyle bars);
    bool DefaultDrawing() const { return DefDrawing; }
    void SetDefaultDrawing(bool on);

    // The current cell; making a cell current ends editing and scrolls the cell into view.
    int32_t Col() const { return CurCol; }
    int32_t Row() const { return CurRow; }
    void SetCol(int32_t col) { SetCurrentCell(col, CurRow); }
    void SetRow(int32_t row) { SetCurrentCell(CurCol, row); }

    // Scrolling: the first scrollable row and column shown, and how many are shown in full.
    int32_t TopRow() const { return Top; }
    void SetTopRow(int32_t row);
    int32_t LeftCol() const { return Left; }
    void SetLeftCol(int32_t col);
    int32_t VisibleColCount() const;
    int32_t VisibleRowCount() const;

    // Geometry: the rectangle of a cell (empty when no part of it is in view), and the cell under a
    // point (false when there is none).
    QRect CellRect(int32_t col, int32_t row) const;
    bool MouseToCell(const QPoint& pos, int32_t& col, int32_t& row) const;

    // The in-place editor: open or not, opening (as F2 does) and closing it (handing the text over).
    bool EditorMode() const { return EditorOpen; }
    void SetEditorMode(bool on);
    QLineEdit* InplaceEditor() const { return Editor; }
    // Set when opening the editor was refused or editing was abandoned; cleared when it is allowed again.
    bool EditVetoed() const { return Vetoed; }

    // The painter of the cell being painted; null outside OnDrawCell.
    QPainter* Canvas() const { return Painting; }

    // Repaint requests for one cell, and for one row (the visible columns and one more).
    void InvalidateCell(int32_t col, int32_t row) override;
    void InvalidateRow(int32_t row) override;
    void InvalidateAll() override;

    // Pulls the scroll position back so that no empty space shows after the last row or column.
    void ClampScroll();

    // IGridView
    int32_t CurrentColumn() const override { return CurCol; }
    int32_t CurrentRow() const override { return CurRow; }
    void SetCurrentCell(int32_t col, int32_t row) override;
    void ScrollToTop() override { SetTopRow(FixedRowCount); }

    TDrawCellEvent OnDrawCell;
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;
    TNotifyEvent OnDblClick;
    TACellClickEvent OnCellClick;    // a click on a cell, or Space where the editor did not open
    TACellClickEvent OnCellDblClick; // a double click on a cell
    TACanEvent OnEditShow;           // may the editor show on this cell? (can in and out)

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

    // The grid's answer whether the editor may show on the current cell, after OnEditShow; closes an
    // open editor that may no longer show.
    virtual bool CanEditShow();

private:
    int32_t LineV() const; // width of the vertical lines
    int32_t LineH() const;
    int32_t FixedWidth() const;
    int32_t FixedHeight() const;
    int32_t MaxTopRow() const;
    int32_t MaxLeftCol() const;
    void UpdateScrollBars();
    void ScrollIntoView(int32_t col, int32_t row);
    void MoveCurrent(int32_t col, int32_t row);
    void ShowEditor();
    void ShowEditorChar(const QString& text);
    void HideEditor(bool handOver);
    void PlaceEditor();
    bool CellInside(int32_t col, int32_t row) const;
    void PaintCell(QPainter& p, int32_t col, int32_t row, const QRect& rect, TGridDrawState state);
    bool NavigateKey(QKeyEvent* event);

    int32_t DefColWidth = 64;
    int32_t DefRowHeight = 24;
    std::vector<int32_t> ColWidths;
    std::vector<int32_t> RowHeights;
    int32_t FixedColCount = 1;
    int32_t FixedRowCount = 1;
    int32_t LineWidth = 1;
    TGridOptions GridOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    TScrollStyle Bars = ssBoth;
    bool DefDrawing = true;
    int32_t CurCol = 1;
    int32_t CurRow = 1;
    int32_t Top = 1;
    int32_t Left = 1;
    bool EditorOpen = false;
    int32_t EditCol = 0;
    int32_t EditRow = 0;
    bool Vetoed = false;
    bool SyncingBars = false;
    QPointer<QLineEdit> Editor;
    QPainter* Painting = nullptr;
};
