/*
 * Checks how TAPanel places its children through small windows whose geometries are compared after
 * showing or settling. Put adds labels with a ControlAlign alignment, and Panel builds panels
 * without an inner bevel. The cases cover a forced alignment that packs unaligned children, and a
 * panel with no aligned children that leaves them alone. They also cover reflow when one child
 * changes, and tight panels whose preferred size widens or grows a window, a tab widget or an
 * enclosing tight panel.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include "ControlAlign.h"
#include "TALabel.h"
#include "TAPanel.h"

namespace {

// Lets queued arrangement and window fitting run.
void Settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The parent owns the label; with alNone it stays where it is put unless the panel forces an
// alignment.
QWidget* Put(QWidget* parent, int x, int y, int w, int h, TAlign align = alNone) {
    auto* c = new TALabel(parent);
    c->setGeometry(x, y, w, h);
    ControlAlign::Set(c, align);
    return c;
}

// The inner bevel is switched off so it adds no inset; the column test turns it back on, which
// takes a border width of 7 to 8.
TAPanel* Panel(QWidget* parent, TAlign align = alNone) {
    auto* p = new TAPanel(parent);
    p->SetBevelInner(bvNone);
    ControlAlign::Set(p, align);
    return p;
}

TEST(PanelTest, ButtonRowLandsWhereDesigned) {
    QWidget window;
    window.resize(400, 100);
    TAPanel* row = Panel(&window);
    row->setGeometry(0, 60, 371, 33);
    row->SetSpacing(4);
    QWidget* b1 = Put(row, 282, 4, 89, 25);
    QWidget* b2 = Put(row, 189, 4, 89, 25);
    QWidget* b3 = Put(row, 96, 4, 89, 25);
    QWidget* picture = Put(row, 3, 4, 25, 25, alLeft);
    // With right alignment forced, the unaligned buttons pack from the right edge with spacing 4:
    // 371−89=282, 282−4−89=189 and 189−4−89=96, which is where they were placed. The picture keeps
    // its own alLeft and moves from 3 to 0, and all children take the full height of 33.
    row->SetForceAlign(alRight);
    EXPECT_EQ(b1->x(), 282);
    EXPECT_EQ(b2->x(), 189);
    EXPECT_EQ(b3->x(), 96);
    EXPECT_EQ(picture->x(), 0);
    EXPECT_EQ(b1->height(), 33);
}

TEST(PanelTest, NothingAlignedNothingMoves) {
    QWidget window;
    TAPanel* panel = Panel(&window);
    panel->resize(200, 100);
    QWidget* a = Put(panel, 13, 17, 40, 20);
    QWidget* b = Put(panel, 150, 70, 30, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Resizing the shown panel and one child leaves both children exactly at their own geometry.
    panel->resize(100, 50);
    a->resize(41, 21);
    EXPECT_EQ(a->geometry(), QRect(13, 17, 41, 21));
    EXPECT_EQ(b->geometry(), QRect(150, 70, 30, 30));
}

TEST(PanelTest, ChildrenFollowEachOtherWhenOneChanges) {
    QWidget window;
    window.resize(300, 200);
    TAPanel* column = Panel(&window, alClient);
    column->SetForceAlign(alTop);
    column->SetSpacing(8);
    column->SetBorderWidth(7);
    column->SetBevelInner(bvLowered); // border 8 in all
    QWidget* a = Put(column, 8, 8, 50, 21);
    QWidget* b = Put(column, 8, 37, 50, 65);
    QWidget* c = Put(column, 8, 110, 50, 25);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(column->geometry(), QRect(0, 0, 300, 200)); // the client panel fills the window
    // Border 8 and spacing 8 give width 300−16=284 and tops 8, 8+21+8=37 and 37+65+8=110; a 400
    // wide window then makes c 400−16=384 wide.
    EXPECT_EQ(a->geometry(), QRect(8, 8, 284, 21));
    EXPECT_EQ(b->geometry(), QRect(8, 37, 284, 65));
    EXPECT_EQ(c->geometry(), QRect(8, 110, 284, 25));

    b->resize(b->width(), 30); // the one below moves up at once
    EXPECT_EQ(c->y(), 37 + 30 + 8);
    b->hide();
    EXPECT_EQ(c->y(), 37);
    window.resize(400, 200);
    EXPECT_EQ(c->width(), 384);
}

TEST(PanelTest, TightPanelWidensASizeableWindowButNeverNarrowsIt) {
    QWidget window;
    window.resize(200, 100);
    TAPanel* panel = Panel(&window, alClient);
    QWidget* left = Put(panel, 0, 0, 150, 20, alLeft);
    Put(panel, 0, 0, 150, 20, alLeft);
    panel->SetTight(true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Settle();
    // Two left-aligned labels of 150 ask for 300, which widens the 200 wide window; after the
    // first shrinks to 50 the panel asks for 200, but the window keeps 300.
    EXPECT_EQ(panel->PreferredWidth(), 300);
    EXPECT_EQ(window.width(), 300);
    EXPECT_EQ(window.height(), 100); // left-aligned plain controls ask for no height

    left->resize(50, 20);
    Settle();
    EXPECT_EQ(panel->PreferredWidth(), 200);
    EXPECT_EQ(window.width(), 300);

    // A window of fixed size takes the preferred size exactly.
    window.setFixedSize(window.size());
    // With its size fixed, the window takes 10+150=160 exactly and so narrows.
    left->resize(10, 20);
    Settle();
    EXPECT_EQ(window.width(), 160);
}

TEST(PanelTest, NestedTightPanelsGrowTheWindow) {
    QWidget window;
    window.resize(300, 100);
    TAPanel* outer = Panel(&window, alClient);
    outer->SetTight(true);
    outer->SetForceAlign(alTop);
    TAPanel* header = Panel(outer);
    header->SetTight(true);
    header->setGeometry(0, 0, 300, 40);
    QWidget* field = Put(header, 0, 0, 100, 30, alTop);
    TAPanel* body = Panel(outer);
    body->setGeometry(0, 40, 300, 50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The tight header shrinks to its top-aligned field of 30, and the body, packed below it with
    // no spacing, starts at 30; after the field grows to 90, the outer panel asks for 90+50=140.
    EXPECT_EQ(header->height(), 30);
    EXPECT_EQ(body->y(), 30);

    field->resize(100, 90); // the header grows, the outer panel needs more, the window grows
    Settle();
    EXPECT_EQ(header->PreferredHeight(), 90);
    EXPECT_EQ(header->height(), 90);
    EXPECT_EQ(body->y(), 90);
    EXPECT_EQ(outer->PreferredHeight(), 140);
    EXPECT_EQ(window.height(), 140);
}

TEST(PanelTest, TabPagesFitThePageControlWhenShown) {
    QWidget window;
    window.resize(500, 400);
    auto* tabs = new QTabWidget(&window);
    tabs->setGeometry(0, 0, 300, 200);
    TAPanel* pages[2];
    const int heights[2] = {60, 150};
    for (int i = 0; i < 2; ++i) {
        auto* page = new QWidget;
        tabs->addTab(page, QStringLiteral("Page %1").arg(i));
        pages[i] = Panel(page, alClient);
        pages[i]->SetTight(true);
        Put(pages[i], 0, 0, 80, heights[i], alTop);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Settle();
    // The tab frame is measured rather than assumed because it depends on the style; the tab
    // widget's height follows the current page's preferred height, 60 or 150.
    const int frame = tabs->height() - pages[0]->height();
    EXPECT_EQ(pages[0]->PreferredHeight(), 60);
    EXPECT_EQ(tabs->height(), 60 + frame);

    tabs->setCurrentIndex(1);
    Settle();
    EXPECT_EQ(tabs->height(), 150 + tabs->height() - pages[1]->height());
    EXPECT_EQ(pages[1]->height(), 150);
    tabs->setCurrentIndex(0);
    Settle();
    EXPECT_EQ(pages[0]->height(), 60);
}

TEST(PanelTest, PageControlInAPanelAsksForItsPagesSize) {
    QWidget window;
    window.resize(400, 300);
    TAPanel* outer = Panel(&window, alClient);
    outer->SetTight(true);
    auto* tabs = new QTabWidget(outer);
    ControlAlign::Set(tabs, alClient); // a client child passes its height preference on
    tabs->setGeometry(0, 0, 400, 100);
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("Only"));
    TAPanel* inner = Panel(page, alClient);
    inner->SetTight(true);
    Put(inner, 0, 0, 80, 250, alTop);
    Put(outer, 0, 0, 80, 40, alBottom);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Settle();
    // With the frame measured the same way, the outer panel asks for the page's 250 plus the frame
    // plus the bottom label's 40.
    const int frame = tabs->height() - inner->height();
    EXPECT_EQ(inner->height(), 250);
    EXPECT_EQ(outer->PreferredHeight(), 250 + frame + 40);
    EXPECT_EQ(window.height(), 250 + frame + 40);
    EXPECT_EQ(outer->PreferredWidth(), 0); // plain controls and the page ask for no width
}

} // namespace
