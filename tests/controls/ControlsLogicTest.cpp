#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeyHint.h"
#include "LabelLayout.h"
#include "PanelLayout.h"
#include "VirtualKeys.h"

namespace {

TEST(VirtualKeysTest, NamesKeepTheirTableOrderAndCodes) {
    ASSERT_EQ(KeyNameCount(), 115); // every name of the list, vkNone .. vkQuote
    EXPECT_STREQ(KeyNameAt(0).Name, "vkNone");
    EXPECT_STREQ(KeyNameAt(KeyNameCount() - 1).Name, "vkQuote");
    struct Case {
        const char* name;
        TVirtualKey key;
    };
    const Case cases[] = {{"vkNone", 0},      {"vkBack", 8},        {"vkEnter", 13},  {"vkEscape", 27},
                          {"vkA", 65},        {"vkZ", 90},          {"vkNum0", 96},   {"vkNumDiv", 111},
                          {"vkF1", 112},      {"vkF24", 135},       {"vkTilde", 192}, {"vkQuote", 222},
                          {"vkPrintScr", 44}, {"vkScrollLock", 145}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyName(c.key).Str(), c.name);
    }
    // Codes strictly increase along the table, so no name appears twice.
    for (int32_t i = 1; i < KeyNameCount(); ++i)
        EXPECT_LT(KeyNameAt(i - 1).Key, KeyNameAt(i).Key);
    EXPECT_TRUE(KeyName(7).Empty());
}

TEST(KeyHintTest, AppendsTheKeysAndReplacesAnOldSuffix) {
    struct Case {
        const char* hint;
        bool def, cancel;
        TVirtualKey key;
        TKeyModifiers mods;
        const char* expected;
    };
    const Case cases[] = {
        {"#Take (Enter)", true, false, vkEnter, vkmNone, "#Take (Enter)"},
        {"#Take", false, false, vkEnter, vkmNone, "#Take (Enter)"},
        {"Close", true, true, 0, vkmNone, "Close (Enter,Escape)"},
        {" (Enter,Escape)", false, true, 0, vkmNone, " (Escape)"},
        {"Save script  (old)", false, false, 0, vkmNone, "Save script"},
        {"Load", false, false, vkL, vkmCtrl, "Load (Ctrl+L)"},
        {"Load (Ctrl+L)", false, false, vkF5, vkmShiftCtrlAlt, "Load (Shift+Ctrl+Alt+F5)"},
        {"Odd", false, false, 0x07, vkmNone, "Odd (7)"}, // no name: "$07" less two characters
        {"Plain (text", false, false, 0, vkmNone, "Plain (text"},
        {"(all of it)", false, false, 0, vkmNone, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        EXPECT_EQ(KeyHint(c.hint, c.def, c.cancel, c.key, c.mods), c.expected);
    }
    EXPECT_EQ(KeyHintName(vkRightBracket), "RightBracket");
}

TEST(LabelLayoutTest, PlacesAgainstTheChosenSides) {
    const LabelRect y{0, 0, 100, 40};
    const LabelRect x{0, 0, 30, 10};
    struct Case {
        const char* what;
        int32_t margin;
        TButtonLayout side;
        TLayoutSecondary secondary;
        LabelRect expected;
    };
    const Case cases[] = {
        {"centred without margin", -1, taGlyphBottom, talRightBottom, {35, 15, 65, 25}},
        {"margin 4, top left", 4, taGlyphLeft, talLeftTop, {4, 4, 34, 14}},
        {"margin 0 at the left, centred across", 0, taGlyphLeft, talCenter, {0, 15, 30, 25}},
        {"right side", 2, taGlyphRight, talCenter, {68, 15, 98, 25}},
        {"top side, to the right", 3, taGlyphTop, talRightBottom, {67, 3, 97, 13}},
        {"bottom side, to the left", 1, taGlyphBottom, talLeftTop, {1, 29, 31, 39}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LabelLayout::Place(x, y, c.margin, c.side, c.secondary), c.expected);
    }
    // A block larger than the space is centred with the halves truncated toward zero.
    EXPECT_EQ(LabelLayout::Place({0, 0, 13, 13}, {0, 0, 10, 10}, -1, taGlyphLeft, talCenter),
              (LabelRect{-1, -1, 12, 12}));
}

TEST(LabelLayoutTest, DefaultMarginIgnoresLayoutForASingleBlock) {
    const LabelRect r{0, 0, 75, 25};
    for (TButtonLayout layout : {taGlyphLeft, taGlyphTop, taGlyphRight, taGlyphBottom}) {
        for (TLayoutSecondary secondary : {talCenter, talLeftTop, talRightBottom}) {
            LabelRect g, t;
            LabelLayout::Arrange(r, false, 0, 0, true, 40, 13, layout, secondary, -1, 4, g, t);
            EXPECT_EQ(t, (LabelRect{17, 6, 57, 19}));
            LabelLayout::Arrange(r, true, 16, 16, false, 0, 0, layout, secondary, -1, 4, g, t);
            EXPECT_EQ(g, (LabelRect{29, 4, 45, 20}));
        }
    }
}

TEST(LabelLayoutTest, PictureAndTextFormOneBlock) {
    const LabelRect r{0, 0, 100, 30};
    LabelRect g, t;
    // 16 + 4 + 40 = 60 wide, centred: the picture at 20, the text after the spacing.
    LabelLayout::Arrange(r, true, 16, 16, true, 40, 12, taGlyphLeft, talCenter, -1, 4, g, t);
    EXPECT_EQ(g, (LabelRect{20, 7, 36, 23}));
    EXPECT_EQ(t, (LabelRect{40, 9, 80, 21}));
    // Picture above the text, the block kept 2 pixels from the top.
    LabelLayout::Arrange({0, 0, 60, 60}, true, 16, 16, true, 40, 12, taGlyphTop, talCenter, 2, 4, g, t);
    EXPECT_EQ(g, (LabelRect{22, 2, 38, 18}));
    EXPECT_EQ(t, (LabelRect{10, 22, 50, 34}));
    // The wrapping width leaves room for a picture beside the text and for both margins.
    EXPECT_EQ(LabelLayout::WrapWidth(100, true, 16, taGlyphLeft, 4, 3), 100 - 2 - 20 - 6);
    EXPECT_EQ(LabelLayout::WrapWidth(100, true, 16, taGlyphTop, 4, 3), 98);
}

// Children as a designer left them; the panel arranges them in place.
struct Child {
    int32_t left, top, width, height;
    TAlign align;
};

std::vector<PanelItem> Items(std::initializer_list<Child> children) {
    std::vector<PanelItem> items;
    for (const Child& c : children) {
        PanelItem item;
        item.Left = c.left;
        item.Top = c.top;
        item.Width = c.width;
        item.Height = c.height;
        item.Align = c.align;
        items.push_back(item);
    }
    return items;
}

std::string Bounds(const PanelItem& i) {
    return std::to_string(i.Left) + "," + std::to_string(i.Top) + " " + std::to_string(i.Width) + "x" +
           std::to_string(i.Height);
}

TEST(PanelLayoutTest, RowOfButtonsStacksFromTheRight) {
    // A bottom row 371 wide: three 89-wide buttons (aligned right by the panel) and a picture at the left.
    auto items = Items({{282, 4, 89, 25, alRight},
                        {189, 4, 89, 25, alRight},
                        {96, 4, 89, 25, alRight},
                        {0, 4, 25, 25, alLeft}});
    PanelLayout::Arrange({0, 0, 371, 33}, 4, false, items, -1);
    EXPECT_EQ(Bounds(items[0]), "282,0 89x33");
    EXPECT_EQ(Bounds(items[1]), "189,0 89x33");
    EXPECT_EQ(Bounds(items[2]), "96,0 89x33");
    EXPECT_EQ(Bounds(items[3]), "0,0 25x33");

    // The order comes from the positions, not from the child order; the trigger wins ties.
    auto shuffled = Items({{96, 4, 89, 25, alRight}, {282, 4, 89, 25, alRight}, {189, 4, 89, 25, alRight}});
    PanelLayout::Arrange({0, 0, 371, 33}, 4, false, shuffled, -1);
    EXPECT_EQ(shuffled[0].Left, 96);
    EXPECT_EQ(shuffled[1].Left, 282);
    auto tie = Items({{282, 0, 89, 25, alRight}, {282, 0, 89, 25, alRight}});
    PanelLayout::Arrange({0, 0, 371, 33}, 4, false, tie, 1);
    EXPECT_EQ(tie[1].Left, 282);
    EXPECT_EQ(tie[0].Left, 189);
}

TEST(PanelLayoutTest, ColumnKeepsDesignedTopsAndTakesInnerWidth) {
    // Border 8 inside a 200 x 300 panel: the working rectangle is 8..192 x 8..292.
    auto items = Items({{8, 8, 120, 21, alTop}, {8, 37, 50, 65, alTop}, {20, 110, 70, 25, alTop}});
    PanelLayout::Arrange({8, 8, 192, 292}, 8, false, items, -1);
    EXPECT_EQ(Bounds(items[0]), "8,8 184x21");
    EXPECT_EQ(Bounds(items[1]), "8,37 184x65");
    EXPECT_EQ(Bounds(items[2]), "8,110 184x25");
}

TEST(PanelLayoutTest, ClientChildrenShareTheRestAndSidesKeepTheirOwnSize) {
    auto items = Items({{0, 0, 10, 30, alTop},
                        {0, 0, 10, 30, alTop},
                        {0, 0, 40, 10, alLeft},
                        {5, 5, 1, 1, alClient},
                        {6, 6, 2, 2, alClient}});
    PanelLayout::Arrange({0, 0, 100, 50}, 0, false, items, -1);
    // After two 30-high rows the rectangle is 60..50: the left child keeps its own height.
    EXPECT_EQ(Bounds(items[2]), "0,60 40x10");
    // An empty remainder leaves client children alone.
    EXPECT_EQ(Bounds(items[3]), "5,5 1x1");

    auto clients = Items({{0, 0, 1, 1, alClient}, {3, 3, 2, 2, alClient}, {0, 0, 20, 100, alLeft}});
    PanelLayout::Arrange({0, 0, 100, 50}, 5, false, clients, -1);
    EXPECT_EQ(Bounds(clients[0]), "25,0 75x50");
    EXPECT_EQ(Bounds(clients[1]), "25,0 75x50");

    // Centring uses what the sides left; hidden children take no room and are not moved.
    auto centred = Items({{0, 0, 100, 10, alTop}, {0, 0, 20, 10, alNone}, {7, 7, 100, 30, alTop}});
    centred[2].Shown = false;
    PanelLayout::Arrange({0, 0, 100, 50}, 0, true, centred, -1);
    EXPECT_EQ(Bounds(centred[1]), "40,25 20x10");
    EXPECT_EQ(Bounds(centred[2]), "7,7 100x30");
}

TEST(PanelLayoutTest, MeasureAddsAlongTheStackAndTakesTheLargestAcross) {
    // A column of two plain controls (no preference across) and a panel that prefers 150 wide.
    auto items = Items({{0, 0, 80, 20, alTop}, {0, 0, 90, 30, alTop}, {0, 0, 50, 40, alTop}});
    PanelLayout::Prefer(items[0], 0, 0);
    PanelLayout::Prefer(items[1], 0, 0);
    PanelLayout::Prefer(items[2], 150, 99);
    const PanelSize size = PanelLayout::Measure(items, 4, false, 2);
    EXPECT_EQ(size.Width, 2 + 150 + 2);
    EXPECT_EQ(size.Height, 2 + 20 + 4 + 30 + 4 + 40 + 2);

    // Plain controls alone give no width at all: they never widen a panel across the stack.
    auto plain = Items({{0, 0, 80, 20, alTop}});
    PanelLayout::Prefer(plain[0], 0, 0);
    EXPECT_EQ(PanelLayout::Measure(plain, 4, false, 2).Width, 0);

    // Free children count by their extents from the client origin.
    auto free = Items({{10, 5, 30, 20, alNone}, {0, 0, 25, 40, alLeft}});
    for (auto& i : free)
        PanelLayout::Prefer(i, 0, 0);
    const PanelSize both = PanelLayout::Measure(free, 3, false, 1);
    EXPECT_EQ(both.Width, 41); // the free child's right edge 40 beats border + 25, then the far border
    EXPECT_EQ(both.Height, 26);
}

} // namespace
