#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "TADrawGrid.h"

namespace {

// A shown, active grid like the play list's: no fixed cells, no grid lines, rows of 20 pixels, a
// vertical scroll bar only, editing on; it records what reaches its events.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        Grid = std::make_unique<TADrawGrid>();
        Grid->setFrameShape(QFrame::NoFrame);
        Grid->SetColCount(4);
        Grid->SetRowCount(5);
        Grid->SetFixedCols(0);
        Grid->SetFixedRows(0);
        Grid->SetDefaultRowHeight(20);
        Grid->SetDefaultColWidth(60);
        Grid->SetGridLineWidth(0);
        Grid->SetScrollBars(ssVertical);
        Grid->SetOptions(goEditing | goTabs);
        Grid->resize(300, 200);
        Grid->OnCellClick = [this](TADrawGrid*, int32_t c, int32_t r) { Clicks.push_back({c, r}); };
        Grid->OnCellDblClick = [this](TADrawGrid*, int32_t c, int32_t r) { DblClicks.push_back({c, r}); };
        Grid->OnGetEditText = [](TADrawGrid*, int32_t c, int32_t r, QString& text) {
            text = QStringLiteral("cell %1,%2").arg(c).arg(r);
        };
        Grid->OnSetEditText = [this](TADrawGrid*, int32_t c, int32_t r, const QString& text) {
            Handed.push_back(std::to_string(c) + "," + std::to_string(r) + "=" + text.toStdString());
        };
        Grid->show();
        Grid->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Grid.get()));
        Grid->setFocus();
    }

    QPoint CellCentre(int32_t c, int32_t r) const { return Grid->CellRect(c, r).center(); }
    void Click(const QPoint& at) { QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, at); }

    struct Cell {
        int32_t c, r;
        bool operator==(const Cell&) const = default;
    };
    std::unique_ptr<TADrawGrid> Grid;
    std::vector<Cell> Clicks, DblClicks;
    std::vector<std::string> Handed;
};

TEST_F(GridTest, ClickMovesTheCurrentCellAndReportsIt) {
    Click(CellCentre(2, 3));
    EXPECT_EQ(Grid->Col(), 2);
    EXPECT_EQ(Grid->Row(), 3);
    EXPECT_EQ(Clicks, (std::vector<Cell>{{2, 3}}));

    // Below the last row there is no cell: no click, the current cell stays.
    Click(QPoint(30, 5 * 20 + 30));
    EXPECT_EQ(Clicks.size(), 1u);
    EXPECT_EQ(Grid->Row(), 3);
}

TEST_F(GridTest, DoubleClickReportsOnceWithoutASecondClick) {
    // A double click arrives as a click followed by a double-click press and its release.
    Click(CellCentre(1, 2));
    QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, CellCentre(1, 2));
    EXPECT_EQ(DblClicks, (std::vector<Cell>{{1, 2}}));
    EXPECT_EQ(Clicks, (std::vector<Cell>{{1, 2}}));
    EXPECT_FALSE(Grid->EditorMode());
}

TEST_F(GridTest, TextIsHandedOverOnlyWhenEditingEnds) {
    Grid->SetCurrentCell(1, 1);
    // The first character opens the editor with itself; the following ones go to the editor.
    for (const char* key : {"a", "b", "c"})
        QTest::keyClicks(QApplication::focusWidget(), key);
    ASSERT_TRUE(Grid->EditorMode());
    EXPECT_EQ(QApplication::focusWidget(), Grid->InplaceEditor());
    EXPECT_TRUE(Handed.empty());
    QTest::keyClick(Grid->InplaceEditor(), Qt::Key_Return);
    EXPECT_FALSE(Grid->EditorMode());
    EXPECT_EQ(Handed, (std::vector<std::string>{"1,1=abc"}));

    // F2 opens the editor with the cell's text; moving down ends editing and hands it over.
    QTest::keyClick(Grid.get(), Qt::Key_F2);
    ASSERT_TRUE(Grid->EditorMode());
    EXPECT_EQ(Grid->InplaceEditor()->text(), QStringLiteral("cell 1,1"));
    QTest::keyClick(Grid->InplaceEditor(), Qt::Key_Down);
    EXPECT_EQ(Handed.back(), "1,1=cell 1,1");
    EXPECT_EQ(Grid->Row(), 2);
}

TEST_F(GridTest, EscapeDropsTheTypedText) {
    Grid->SetCurrentCell(2, 0);
    for (const char* key : {"x", "y"})
        QTest::keyClicks(QApplication::focusWidget(), key);
    ASSERT_TRUE(Grid->EditorMode());
    QTest::keyClick(Grid->InplaceEditor(), Qt::Key_Escape);
    EXPECT_FALSE(Grid->EditorMode());
    EXPECT_TRUE(Grid->EditVetoed());
    EXPECT_TRUE(Handed.empty());
    EXPECT_TRUE(Grid->hasFocus());

    // The next edit is allowed again and hands its text over.
    QTest::keyClicks(Grid.get(), "z");
    EXPECT_FALSE(Grid->EditVetoed());
    QTest::keyClick(Grid->InplaceEditor(), Qt::Key_Return);
    EXPECT_EQ(Handed, (std::vector<std::string>{"2,0=z"}));
}

TEST_F(GridTest, VetoKeepsTheEditorClosedAndSpaceClicks) {
    Grid->OnEditShow = [](TADrawGrid*, int32_t c, int32_t, bool& can) { can = can && c != 0; };
    Grid->SetCurrentCell(0, 2);
    Clicks.clear();
    QTest::keyClicks(Grid.get(), "typed");
    Click(CellCentre(0, 2)); // a click on the current cell would open the editor
    QTest::keyClick(Grid.get(), Qt::Key_F2);
    EXPECT_FALSE(Grid->EditorMode());
    EXPECT_TRUE(Grid->EditVetoed());
    EXPECT_TRUE(Handed.empty());
    EXPECT_EQ(Clicks, (std::vector<Cell>{{0, 2}}));

    // Space where the editor is refused clicks the cell; where it opens, it does not.
    QTest::keyClick(Grid.get(), Qt::Key_Space);
    EXPECT_EQ(Clicks.size(), 2u);
    Grid->SetCurrentCell(1, 2);
    QTest::keyClick(Grid.get(), Qt::Key_Space);
    EXPECT_TRUE(Grid->EditorMode());
    EXPECT_EQ(Clicks.size(), 2u);

    // An editor open on a cell that becomes refused closes without handing its text over.
    Grid->OnEditShow = [](TADrawGrid*, int32_t, int32_t, bool& can) { can = false; };
    Grid->SetCurrentCell(1, 2);
    Grid->SetEditorMode(true);
    EXPECT_TRUE(Grid->EditorMode()); // already open: not asked again
    Grid->SetCurrentCell(1, 3);      // moving hands the text of (1, 2) over
    EXPECT_EQ(Handed, (std::vector<std::string>{"1,2= "}));
}

TEST(GridPaintTest, CurrentCellLooksFocusedWithoutTheFocus) {
    QWidget other;
    TADrawGrid grid(&other);
    grid.resize(300, 150);
    grid.SetCurrentCell(2, 3);
    std::vector<TGridDrawState> states;
    grid.OnDrawCell = [&](TADrawGrid* g, int32_t c, int32_t r, const QRect&, TGridDrawState state) {
        EXPECT_NE(g->Canvas(), nullptr);
        if (c == 2 && r == 3) states.push_back(state);
    };
    ASSERT_FALSE(grid.hasFocus());
    grid.grab();
    EXPECT_EQ(states, (std::vector<TGridDrawState>{gdSelected | gdFocused}));
    EXPECT_EQ(grid.Canvas(), nullptr);
}

TEST(GridScrollTest, ClampScrollPullsBackEmptySpace) {
    struct Case {
        const char* what;
        TScrollStyle bars;
        int32_t fixedRows, rows, top, expectedTop;
    };
    const Case cases[] = {
        {"rows 11..19 fill 180 of 200; row 10 would reach 200", ssVertical, 0, 20, 15, 11},
        {"the fixed row is not counted: 11 as without it", ssVertical, 1, 20, 15, 11},
        {"already clamped tighter stays", ssVertical, 0, 20, 5, 5},
        {"all rows fit: back to the top", ssVertical, 0, 8, 5, 0},
        {"all rows fit below a fixed row: back to the first", ssVertical, 1, 8, 5, 1},
        {"no vertical scroll bar: back to the top", ssHorizontal, 0, 20, 15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TADrawGrid grid;
        grid.setFrameShape(QFrame::NoFrame);
        grid.SetColCount(2);
        grid.SetFixedCols(0);
        grid.SetFixedRows(c.fixedRows);
        grid.SetRowCount(c.rows);
        grid.SetDefaultRowHeight(20);
        grid.SetDefaultColWidth(50);
        grid.SetGridLineWidth(0);
        grid.SetScrollBars(c.bars);
        grid.resize(200, 200);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        ASSERT_EQ(grid.viewport()->height(), 200);
        grid.SetTopRow(c.top);
        ASSERT_EQ(grid.TopRow(), c.top);
        grid.ClampScroll();
        EXPECT_EQ(grid.TopRow(), c.expectedTop);
    }
}

TEST(GridScrollTest, CurrentCellScrollsIntoViewAndRowsRepaint) {
    TADrawGrid grid;
    grid.setFrameShape(QFrame::NoFrame);
    grid.SetFixedRows(1);
    grid.SetRowCount(30);
    grid.resize(200, 24 * 5);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.SetCurrentCell(2, 20);
    EXPECT_EQ(grid.Row(), 20);
    const QRect r = grid.CellRect(2, 20);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_LE(r.bottom(), grid.viewport()->height() - 1);
    grid.ScrollToTop();
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_TRUE(grid.CellRect(2, 20).isEmpty());
    EXPECT_FALSE(grid.CellRect(2, 0).isEmpty()); // fixed rows stay
}

} // namespace
