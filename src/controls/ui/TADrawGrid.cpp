/*
 * Implements a scrolling grid whose cells the owner paints through callbacks, with fixed leading
 * rows and columns, a current cell and an optional one-line text editor. Column widths and row
 * heights live in two vectors, and Left and Top name the first scrollable column and row shown.
 * The scroll bars count rows and columns rather than pixels: UpdateScrollBars pushes Top and Left
 * into them and scrollContentsBy reads them back. The editor is created on first use, placed over
 * its cell, and hands its text to OnSetEditText when it closes unless editing was refused or
 * abandoned.
 */
#include "TADrawGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "ComponentOrder.h"

// Starts with 5 x 5 cells of the default size; registering gives the grid its place in the
// window's component order.
TADrawGrid::TADrawGrid(QWidget* parent)
    : QAbstractScrollArea(parent), ColWidths(5, DefColWidth), RowHeights(5, DefRowHeight) {
    ComponentOrder::Register(this);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the dirty area itself, so Qt need not clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // A step of 1 moves one row or column, because the bar values are row and column numbers.
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
    UpdateScrollBars();
}

TADrawGrid::~TADrawGrid() = default;

// ---- structure -------------------------------------------------------------------------------------

void TADrawGrid::SetColCount(int32_t count) {
    // At least one column always exists, so count - 1 below is never negative.
    count = std::max(1, count);
    if (count == ColCount()) return;
    // An editor on a removed column is closed without handing its text over.
    if (EditorOpen && EditCol >= count) HideEditor(false);
    ColWidths.resize(static_cast<size_t>(count), DefColWidth);
    // At least one column stays scrollable: with 3 columns at most 2 are fixed.
    FixedColCount = std::min(FixedColCount, count - 1);
    CurCol = std::clamp(CurCol, FixedColCount, count - 1);
    Left = std::clamp(Left, FixedColCount, count - 1);
    UpdateScrollBars();
    viewport()->update();
}

void TADrawGrid::SetRowCount(int32_t count) {
    count = std::max(1, count);
    if (count == RowCount()) return;
    if (EditorOpen && EditRow >= count) HideEditor(false);
    RowHeights.resize(static_cast<size_t>(count), DefRowHeight);
    FixedRowCount = std::min(FixedRowCount, count - 1);
    CurRow = std::clamp(CurRow, FixedRowCount, count - 1);
    Top = std::clamp(Top, FixedRowCount, count - 1);
    UpdateScrollBars();
    viewport()->update();
}

void TADrawGrid::SetFixedCols(int32_t count) {
    const int32_t old = FixedColCount;
    // Example: with 4 columns, asking for 10 fixed columns gives 3.
    FixedColCount = std::clamp(count, 0, ColCount() - 1);
    // A grid that was not moved away from its first scrollable cell keeps starting there.
    if (CurCol == old) CurCol = FixedColCount;
    if (Left == old) Left = FixedColCount;
    // Otherwise the current column and Left are only pushed out of the fixed area, never moved
    // back toward it.
    CurCol = std::max(CurCol, FixedColCount);
    Left = std::max(Left, FixedColCount);
    UpdateScrollBars();
    viewport()->update();
}

void TADrawGrid::SetFixedRows(int32_t count) {
    const int32_t old = FixedRowCount;
    FixedRowCount = std::clamp(count, 0, RowCount() - 1);
    if (CurRow == old) CurRow = FixedRowCount;
    if (Top == old) Top = FixedRowCount;
    CurRow = std::max(CurRow, FixedRowCount);
    Top = std::max(Top, FixedRowCount);
    UpdateScrollBars();
    viewport()->update();
}

void TADrawGrid::SetDefaultColWidth(int32_t width) {
    DefColWidth = std::max(0, width);
    // Resets every column, including ones given their own width by SetColWidth.
    std::fill(ColWidths.begin(), ColWidths.end(), DefColWidth);
    UpdateScrollBars();
    PlaceEditor();
    viewport()->update();
}

void TADrawGrid::SetDefaultRowHeight(int32_t height) {
    DefRowHeight = std::max(0, height);
    std::fill(RowHeights.begin(), RowHeights.end(), DefRowHeight);
    UpdateScrollBars();
    PlaceEditor();
    viewport()->update();
}

int32_t TADrawGrid::ColWidth(int32_t col) const {
    return col >= 0 && col < ColCount() ? ColWidths[static_cast<size_t>(col)] : 0;
}

void TADrawGrid::SetColWidth(int32_t col, int32_t width) {
    if (col < 0 || col >= ColCount()) return;
    ColWidths[static_cast<size_t>(col)] = std::max(0, width);
    UpdateScrollBars();
    PlaceEditor();
    viewport()->update();
}

int32_t TADrawGrid::RowHeight(int32_t row) const {
    return row >= 0 && row < RowCount() ? RowHeights[static_cast<size_t>(row)] : 0;
}

void TADrawGrid::SetRowHeight(int32_t row, int32_t height) {
    if (row < 0 || row >= RowCount()) return;
    RowHeights[static_cast<size_t>(row)] = std::max(0, height);
    UpdateScrollBars();
    PlaceEditor();
    viewport()->update();
}

void TADrawGrid::SetGridLineWidth(int32_t width) {
    LineWidth = std::max(0, width);
    UpdateScrollBars();
    PlaceEditor();
    viewport()->update();
}

void TADrawGrid::SetOptions(TGridOptions options) {
    GridOptions = options;
    // Turning editing off or row selection on closes the editor, and the text is still handed over
    // unless it was vetoed.
    if (!(options & goEditing) || (options & goRowSelect)) HideEditor(true);
    UpdateScrollBars();
    PlaceEditor();
    viewport()->update();
}

void TADrawGrid::SetScrollBars(TScrollStyle bars) {
    Bars = bars;
    UpdateScrollBars();
}

void TADrawGrid::SetDefaultDrawing(bool on) {
    DefDrawing = on;
    viewport()->update();
}

// ---- geometry --------------------------------------------------------------------------------------

int32_t TADrawGrid::LineV() const {
    // Either vertical line option reserves LineWidth after every column, fixed or not, so all the
    // geometry uses one spacing.
    return GridOptions & (goVertLine | goFixedVertLine) ? LineWidth : 0;
}

int32_t TADrawGrid::LineH() const {
    return GridOptions & (goHorzLine | goFixedHorzLine) ? LineWidth : 0;
}

int32_t TADrawGrid::FixedWidth() const {
    int32_t w = 0;
    for (int32_t i = 0; i < FixedColCount; ++i)
        w += ColWidth(i) + LineV();
    return w;
}

int32_t TADrawGrid::FixedHeight() const {
    int32_t h = 0;
    for (int32_t i = 0; i < FixedRowCount; ++i)
        h += RowHeight(i) + LineH();
    return h;
}

QRect TADrawGrid::CellRect(int32_t col, int32_t row) const {
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return {};
    if ((col >= FixedColCount && col < Left) || (row >= FixedRowCount && row < Top)) return {};
    int32_t x = col < FixedColCount ? 0 : FixedWidth();
    for (int32_t i = col < FixedColCount ? 0 : Left; i < col; ++i)
        x += ColWidth(i) + LineV();
    int32_t y = row < FixedRowCount ? 0 : FixedHeight();
    for (int32_t i = row < FixedRowCount ? 0 : Top; i < row; ++i)
        y += RowHeight(i) + LineH();
    if (x >= viewport()->width() || y >= viewport()->height()) return {}; // below or right of the view
    return QRect(x, y, ColWidth(col), RowHeight(row));
}

// Returns false for a point at negative coordinates or beyond the last visible row or column. col
// and row are written either way, as -1 when no cell matched.
bool TADrawGrid::MouseToCell(const QPoint& pos, int32_t& col, int32_t& row) const {
    // A grid line counts to the cell before it.
    auto find = [](int32_t p, int32_t fixed, int32_t first, int32_t count, int32_t line, auto size) {
        int32_t at = 0;
        for (int32_t i = 0; i < count; ++i) {
            // After the fixed cells the walk jumps to the first scrolled cell, skipping those
            // scrolled off.
            if (i == fixed) i = std::max(i, first);
            if (i >= count) break;
            const int32_t next = at + size(i) + line;
            if (p >= at && p < next) return i;
            at = next;
        }
        return -1;
    };
    col = find(pos.x(), FixedColCount, Left, ColCount(), LineV(), [this](int32_t i) { return ColWidth(i); });
    row = find(pos.y(), FixedRowCount, Top, RowCount(), LineH(), [this](int32_t i) { return RowHeight(i); });
    return pos.x() >= 0 && pos.y() >= 0 && col >= 0 && row >= 0;
}

int32_t TADrawGrid::VisibleColCount() const {
    const int32_t width = viewport()->width();
    int32_t x = FixedWidth(), n = 0;
    for (int32_t i = Left; i < ColCount(); ++i) {
        x += ColWidth(i);
        if (x > width) break;
        x += LineV();
        ++n;
    }
    return n;
}

int32_t TADrawGrid::VisibleRowCount() const {
    const int32_t height = viewport()->height();
    int32_t y = FixedHeight(), n = 0;
    for (int32_t i = Top; i < RowCount(); ++i) {
        y += RowHeight(i);
        if (y > height) break;
        y += LineH();
        ++n;
    }
    return n;
}

bool TADrawGrid::CellInside(int32_t col, int32_t row) const {
    return col >= 0 && col < ColCount() && row >= 0 && row < RowCount();
}

// ---- scrolling -------------------------------------------------------------------------------------

int32_t TADrawGrid::MaxTopRow() const {
    const int32_t room = viewport()->height() - FixedHeight();
    int32_t top = RowCount(), total = 0;
    for (int32_t i = RowCount() - 1; i >= FixedRowCount; --i) {
        total += RowHeight(i) + LineH();
        if (total - LineH() > room) break;
        top = i;
    }
    // When not even the last row fits, top stays RowCount() and is clamped to the last row.
    return std::clamp(top, FixedRowCount, RowCount() - 1);
}

int32_t TADrawGrid::MaxLeftCol() const {
    const int32_t room = viewport()->width() - FixedWidth();
    int32_t left = ColCount(), total = 0;
    for (int32_t i = ColCount() - 1; i >= FixedColCount; --i) {
        total += ColWidth(i) + LineV();
        if (total - LineV() > room) break;
        left = i;
    }
    return std::clamp(left, FixedColCount, ColCount() - 1);
}

void TADrawGrid::UpdateScrollBars() {
    // Set while the bars change, so the scrollContentsBy calls they trigger leave Top and Left
    // alone.
    SyncingBars = true;
    const bool vertical = Bars == ssVertical || Bars == ssBoth;
    const bool horizontal = Bars == ssHorizontal || Bars == ssBoth;
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    QScrollBar* v = verticalScrollBar();
    // The maximum is at least Top, so the bar does not clamp setValue(Top) and a Top beyond
    // MaxTopRow survives.
    v->setRange(FixedRowCount, std::max(MaxTopRow(), Top));
    v->setPageStep(std::max(1, VisibleRowCount()));
    v->setValue(Top);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(FixedColCount, std::max(MaxLeftCol(), Left));
    h->setPageStep(std::max(1, VisibleColCount()));
    h->setValue(Left);
    SyncingBars = false;
}

// The pixel deltas are ignored; the new Top and Left are taken from the bar values.
void TADrawGrid::scrollContentsBy(int, int) {
    if (SyncingBars) return;
    const int32_t top = std::clamp(verticalScrollBar()->value(), FixedRowCount, RowCount() - 1);
    const int32_t left = std::clamp(horizontalScrollBar()->value(), FixedColCount, ColCount() - 1);
    if (top == Top && left == Left) return;
    Top = top;
    Left = left;
    PlaceEditor();
    viewport()->update();
}

void TADrawGrid::SetTopRow(int32_t row) {
    row = std::clamp(row, FixedRowCount, RowCount() - 1);
    if (row == Top) return;
    Top = row;
    UpdateScrollBars();
    PlaceEditor();
    viewport()->update();
}

void TADrawGrid::SetLeftCol(int32_t col) {
    col = std::clamp(col, FixedColCount, ColCount() - 1);
    if (col == Left) return;
    Left = col;
    UpdateScrollBars();
    PlaceEditor();
    viewport()->update();
}

// Moves Top only as far as needed. It starts from the current Top, or from the row itself when the
// row lies above Top, then steps down until the rows from top through row fit in the room. Fixed
// rows and columns never cause scrolling.
void TADrawGrid::ScrollIntoView(int32_t col, int32_t row) {
    // Before the grid is shown its viewport has no size yet; showEvent brings the cell into view.
    if (!isVisible()) return;
    if (row >= FixedRowCount) {
        int32_t top = std::min(Top, row);
        const int32_t room = viewport()->height() - FixedHeight();
        auto span = [&](int32_t from) {
            int32_t h = 0;
            for (int32_t i = from; i <= row; ++i)
                h += RowHeight(i) + LineH();
            return h - LineH();
        };
        // The loop stops at row itself, so a row taller than the room becomes Top and is cut off
        // at the bottom.
        while (top < row && span(top) > room)
            ++top;
        SetTopRow(top);
    }
    if (col >= FixedColCount) {
        int32_t left = std::min(Left, col);
        const int32_t room = viewport()->width() - FixedWidth();
        auto span = [&](int32_t from) {
            int32_t w = 0;
            for (int32_t i = from; i <= col; ++i)
                w += ColWidth(i) + LineV();
            return w - LineV();
        };
        while (left < col && span(left) > room)
            ++left;
        SetLeftCol(left);
    }
}

// Pulls Top and Left back when the cells after them would leave empty space, for example after the
// grid grew; it only ever lowers them. A direction without a scroll bar is reset to 0, which
// SetTopRow and SetLeftCol raise to the first scrollable row or column.
void TADrawGrid::ClampScroll() {
    // The fixed rows and columns are not counted: with one fixed row as high as the others, the strict
    // test for rows then lets exactly the client height be filled.
    const int32_t lv = GridOptions & goVertLine ? LineWidth : 0;
    const int32_t lh = GridOptions & goHorzLine ? LineWidth : 0;
    int32_t left = ColCount();
    int32_t total = lv;
    for (int32_t i = ColCount() - 1; i >= 0; --i) {
        total += ColWidth(i) + lv;
        if (total > viewport()->width()) break; // columns fit while the total does not exceed the width
        left = i;
    }
    int32_t top = RowCount();
    total = lh;
    for (int32_t i = RowCount() - 1; i >= 0; --i) {
        total += RowHeight(i) + lh;
        if (total >= viewport()->height()) break; // rows fit only while the total stays below it
        top = i;
    }
    if (Bars == ssNone || Bars == ssHorizontal) top = 0;
    if (Bars == ssNone || Bars == ssVertical) left = 0;
    if (Top > top) SetTopRow(top);
    if (Left > left) SetLeftCol(left);
}

// ---- current cell and editor -----------------------------------------------------------------------

void TADrawGrid::SetCurrentCell(int32_t col, int32_t row) {
    MoveCurrent(col, row);
}

// Clamps the target into the scrollable area, so a key that runs off an edge stops there. Moving
// to another cell closes the editor (handing its text over) and repaints the old and new cells.
// The cell is scrolled into view even when it did not change.
void TADrawGrid::MoveCurrent(int32_t col, int32_t row) {
    col = std::clamp(col, FixedColCount, ColCount() - 1);
    row = std::clamp(row, FixedRowCount, RowCount() - 1);
    if (col != CurCol || row != CurRow) {
        HideEditor(true);
        InvalidateCell(CurCol, CurRow);
        CurCol = col;
        CurRow = row;
    }
    ScrollIntoView(col, row);
    InvalidateCell(col, row);
    if ((GridOptions & goAlwaysShowEditor) && !EditorOpen) ShowEditor();
}

bool TADrawGrid::CanEditShow() {
    // Editing needs the editing option, no row selection, a visible grid, and the focus on the
    // grid or its editor unless the editor is always shown. OnEditShow is told the verdict for the
    // current cell before it is acted on.
    bool can = (GridOptions & goEditing) && !(GridOptions & goRowSelect) && isVisible() &&
               (hasFocus() || (Editor && Editor->hasFocus()) || (GridOptions & goAlwaysShowEditor));
    if (OnEditShow) OnEditShow(this, CurCol, CurRow, can);
    if (!can && EditorOpen) {
        // Makes HideEditor drop the text of the editor it closes.
        Vetoed = true;
        HideEditor(false);
    }
    // Vetoed stays set while editing is refused, so no later close hands text over either.
    Vetoed = !can;
    return can;
}

void TADrawGrid::ShowEditor() {
    // Only a scrollable current cell can be edited, and an editor that is already open is left as
    // it is.
    if (EditorOpen || CurCol < FixedColCount || CurRow < FixedRowCount) return;
    if (!CanEditShow()) return;
    if (!Editor) {
        // Created once as a child of the viewport, so it clips with the cells, and reused
        // afterwards. The event filter routes its keys and its focus loss to eventFilter.
        Editor = new QLineEdit(viewport());
        Editor->setFrame(false);
        Editor->installEventFilter(this);
    }
    EditCol = CurCol;
    EditRow = CurRow;
    QString text;
    // Without OnGetEditText the editor opens empty.
    if (OnGetEditText) OnGetEditText(this, EditCol, EditRow, text);
    Editor->setText(text);
    // The whole text is selected so that typing replaces it.
    Editor->selectAll();
    EditorOpen = true;
    ScrollIntoView(EditCol, EditRow);
    PlaceEditor();
    Editor->setFocus(Qt::OtherFocusReason);
}

// Example: typing 'x' on a closed cell opens the editor holding just 'x' with the cursor after it.
// With the editor already open, 'x' is inserted at the cursor and replaces any selection.
void TADrawGrid::ShowEditorChar(const QString& text) {
    const bool wasOpen = EditorOpen;
    ShowEditor();
    // When the editor was refused, the character is dropped.
    if (!EditorOpen) return;
    // The character that opens the editor replaces the cell's text, as typing over the selection would.
    if (wasOpen) {
        Editor->insert(text);
    } else {
        Editor->setText(text);
        Editor->end(false);
    }
}

// handOver passes the text to OnSetEditText unless Vetoed was set by a refusal or by Escape.
// EditorOpen is cleared first, so anything called while closing sees the editor as closed.
void TADrawGrid::HideEditor(bool handOver) {
    if (!EditorOpen) return;
    EditorOpen = false;
    const QString text = Editor->text();
    // The focus returns to the grid before the editor hides, so Qt does not hand it to the next
    // control.
    if (Editor->hasFocus()) setFocus(Qt::OtherFocusReason);
    Editor->hide();
    InvalidateCell(EditCol, EditRow);
    if (handOver && !Vetoed && OnSetEditText) OnSetEditText(this, EditCol, EditRow, text);
}

void TADrawGrid::SetEditorMode(bool on) {
    if (on)
        ShowEditor();
    else
        HideEditor(true);
}

void TADrawGrid::PlaceEditor() {
    if (!EditorOpen || !Editor) return;
    // A cell scrolled out of view hides the editor but keeps it open; PlaceEditor shows it again
    // when the cell returns.
    const QRect r = CellRect(EditCol, EditRow);
    if (r.isEmpty()) {
        Editor->hide();
        return;
    }
    Editor->setGeometry(r);
    Editor->show();
}

// ---- repaint requests ------------------------------------------------------------------------------

void TADrawGrid::InvalidateCell(int32_t col, int32_t row) {
    const QRect r = CellRect(col, row);
    // Widened by one line width to the right and below, so the grid lines after the cell repaint
    // too.
    if (!r.isEmpty()) viewport()->update(r.adjusted(0, 0, LineV(), LineH()));
}

void TADrawGrid::InvalidateRow(int32_t row) {
    QRect area;
    // Reaches one column past the fully visible ones, to cover the cell cut off at the right edge.
    const int32_t last = std::min(ColCount() - 1, Left + VisibleColCount());
    for (int32_t c = Left; c <= last; ++c)
        area |= CellRect(c, row).adjusted(0, 0, LineV(), LineH());
    if (!area.isEmpty()) viewport()->update(area);
}

void TADrawGrid::InvalidateAll() {
    viewport()->update();
}

// ---- painting --------------------------------------------------------------------------------------

void TADrawGrid::PaintCell(QPainter& p, int32_t col, int32_t row, const QRect& rect, TGridDrawState state) {
    p.save();
    p.setClipRect(rect);
    if (DefDrawing) {
        const QPalette& pal = palette();
        QColor fill = pal.color(QPalette::Base);
        if (state & gdFixed)
            fill = pal.color(QPalette::Button);
        else if (state & gdSelected)
            fill = pal.color(QPalette::Highlight);
        p.fillRect(rect, fill);
        if (state & gdFixed) {
            p.setPen(pal.color(QPalette::Light));
            p.drawLine(rect.topLeft(), rect.topRight());
            p.drawLine(rect.topLeft(), rect.bottomLeft());
            p.setPen(pal.color(QPalette::Mid));
            p.drawLine(rect.bottomLeft(), rect.bottomRight());
            p.drawLine(rect.topRight(), rect.bottomRight());
        }
    }
    if (OnDrawCell) OnDrawCell(this, col, row, rect, state);
    p.restore();
}

void TADrawGrid::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    const QRect dirty = event->rect();
    const QPalette& pal = palette();
    p.fillRect(dirty, pal.color(QPalette::Base));
    // Points at this painter only while the paint runs; it is reset to null at the end.
    Painting = &p;
    const int32_t lv = LineV(), lh = LineH();
    const int32_t width = viewport()->width(), height = viewport()->height();
    const QColor lineColour = pal.color(QPalette::Midlight);
    int32_t y = 0;
    for (int32_t r = 0; r < RowCount() && y < height; ++r) {
        // Jumps from the last fixed row to Top, skipping the rows scrolled off.
        if (r == FixedRowCount) r = std::max(r, Top);
        if (r >= RowCount()) break;
        const int32_t h = RowHeight(r);
        // Rows outside the dirty area are not painted but still advance y.
        if (y + h + lh > dirty.top() && y <= dirty.bottom()) {
            int32_t x = 0;
            for (int32_t c = 0; c < ColCount() && x < width; ++c) {
                if (c == FixedColCount) c = std::max(c, Left);
                if (c >= ColCount()) break;
                const int32_t w = ColWidth(c);
                const QRect cell(x, y, w, h);
                if (cell.adjusted(0, 0, lv, lh).intersects(dirty)) {
                    const bool fixed = c < FixedColCount || r < FixedRowCount;
                    // The current cell is painted last, below.
                    if (fixed || c != CurCol || r != CurRow)
                        PaintCell(p, c, r, cell, fixed ? TGridDrawState{gdFixed} : 0u);
                    // The vertical line covers the row height plus the horizontal line, so the
                    // corner where they meet is filled.
                    if (lv > 0) p.fillRect(QRect(x + w, y, lv, h + lh), lineColour);
                    if (lh > 0) p.fillRect(QRect(x, y + h, w + lv, lh), lineColour);
                }
                x += w + lv;
            }
        }
        y += h + lh;
    }
    // The current cell always looks focused: the owner draws it selected and focused and the dotted
    // frame goes over it, whether or not the grid has the keyboard focus.
    const QRect current = CellRect(CurCol, CurRow);
    if (!current.isEmpty() && CurCol >= FixedColCount && CurRow >= FixedRowCount &&
        current.intersects(dirty)) {
        PaintCell(p, CurCol, CurRow, current, gdSelected | gdFocused);
        p.save();
        // Drawing with XOR keeps the dotted frame visible on any fill colour.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QPen dots(Qt::white, 1, Qt::CustomDashLine);
        dots.setDashPattern({1, 1});
        p.setPen(dots);
        p.setBrush(Qt::NoBrush);
        // Shrunk by one pixel because a one-pixel pen makes drawRect reach one pixel past the
        // right and bottom edges.
        p.drawRect(current.adjusted(0, 0, -1, -1));
        p.restore();
    }
    Painting = nullptr;
}

// The viewport has its size only once the grid is shown, so the bars and the scroll position are
// settled here; ScrollIntoView returned early before this point.
void TADrawGrid::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    UpdateScrollBars();
    ScrollIntoView(CurCol, CurRow);
    if ((GridOptions & goAlwaysShowEditor) && !EditorOpen) ShowEditor();
}

// A new size changes which rows and columns fit, so the bar ranges and the editor's place are
// worked out again.
void TADrawGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    PlaceEditor();
}

// ---- mouse and keys --------------------------------------------------------------------------------

void TADrawGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Any left press takes the focus, even one outside the cells.
    setFocus(Qt::MouseFocusReason);
    int32_t col = 0, row = 0;
    if (!MouseToCell(event->position().toPoint(), col, row)) return;
    // Presses on fixed cells change nothing.
    if (col < FixedColCount || row < FixedRowCount) return;
    if (col == CurCol && row == CurRow) {
        if (GridOptions & goEditing) ShowEditor();
    } else {
        MoveCurrent(col, row);
    }
    // Only a press that landed on the (now) current cell is a cell click; the empty area below the
    // last row is no cell.
    if (col == CurCol && row == CurRow && OnCellClick) OnCellClick(this, col, row);
}

void TADrawGrid::mouseReleaseEvent(QMouseEvent* event) {
    // Left releases are accepted so they do not pass on to the parent.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QAbstractScrollArea::mouseReleaseEvent(event);
}

void TADrawGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    // OnDblClick fires for every left double-click, OnCellDblClick only when it lands on the
    // current cell.
    if (OnDblClick) OnDblClick(this);
    int32_t col = 0, row = 0;
    if (MouseToCell(event->position().toPoint(), col, row) && col == CurCol && row == CurRow &&
        CellInside(col, row) && OnCellDblClick)
        OnCellDblClick(this, col, row);
}

// Returns false for keys that do not navigate, so the caller can handle them; MoveCurrent clamps
// the target. Example: PageDown with 10 visible rows from row 5 aims at row 15.
bool TADrawGrid::NavigateKey(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    int32_t col = CurCol, row = CurRow;
    switch (event->key()) {
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_Left:
        --col;
        break;
    case Qt::Key_Right:
        ++col;
        break;
    case Qt::Key_PageUp:
        row -= std::max(1, VisibleRowCount());
        break;
    case Qt::Key_PageDown:
        row += std::max(1, VisibleRowCount());
        break;
    case Qt::Key_Home:
        if (ctrl)
            row = FixedRowCount;
        else
            col = FixedColCount;
        break;
    case Qt::Key_End:
        if (ctrl)
            row = RowCount() - 1;
        else
            col = ColCount() - 1;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (!(GridOptions & goTabs)) return false;
        // Shift+Tab usually arrives as Backtab, but Tab with Shift held is also taken as
        // backwards.
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        col += back ? -1 : 1;
        // Tab wraps from the last column to the first scrollable column of the next row, and
        // backwards from the first to the last column of the previous row. On the last or first
        // row it stops at the edge.
        if (col >= ColCount() && row + 1 < RowCount()) {
            col = FixedColCount;
            ++row;
        } else if (col < FixedColCount && row > FixedRowCount) {
            col = ColCount() - 1;
            --row;
        }
        break;
    }
    default:
        return false;
    }
    MoveCurrent(col, row);
    return true;
}

// Navigation keys are handled first. F2 always asks for the editor, which CanEditShow refuses
// without goEditing; Enter asks only with editing on and otherwise goes to the base class.
void TADrawGrid::keyPressEvent(QKeyEvent* event) {
    if (NavigateKey(event)) return;
    switch (event->key()) {
    case Qt::Key_F2:
        ShowEditor();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (GridOptions & goEditing) {
            ShowEditor();
            return;
        }
        break;
    default: {
        const QString text = event->text();
        // Keys without printable text go to the base class.
        if (text.isEmpty() || !text.at(0).isPrint()) break;
        // With editing on, a typed character opens the editor with it; Space that opened nothing is a
        // click on the current cell.
        if ((GridOptions & goEditing) && !(GridOptions & goRowSelect)) ShowEditorChar(text);
        if (text == QLatin1String(" ") && !EditorOpen && CellInside(CurCol, CurRow) && OnCellClick)
            OnCellClick(this, CurCol, CurRow);
        return;
    }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool TADrawGrid::focusNextPrevChild(bool next) {
    // Returning false keeps Tab in the grid, where keyPressEvent moves between cells.
    if (GridOptions & goTabs) return false; // Tab moves between cells
    return QAbstractScrollArea::focusNextPrevChild(next);
}

bool TADrawGrid::eventFilter(QObject* watched, QEvent* event) {
    // Only the editor's events are handled here, and each key handled is consumed so the line edit
    // never sees it.
    if (watched != Editor) return QAbstractScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Escape:
            // Abandon: close without handing the text over.
            Vetoed = true;
            HideEditor(false);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            HideEditor(true);
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            HideEditor(true);
            // The editor closes before the move, so its text goes to the cell it was opened on.
            NavigateKey(key);
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Without goTabs, Tab is left to Qt's normal handling.
            if (!(GridOptions & goTabs)) break;
            HideEditor(true);
            NavigateKey(key);
            return true;
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusOut && EditorOpen) {
        // Editing ends when the operator turns to another control of the window; not when the whole
        // window loses the focus or a context menu opens.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) HideEditor(true);
    }
    // Any event not handled above passes on to the line edit.
    return false;
}
