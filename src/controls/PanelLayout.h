#pragma once

#include <cstdint>
#include <functional>
#include <span>

// Where a control keeps to inside its container: stacked against a side, filling what the sides left
// (alClient), or nowhere in particular (alNone).
enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

// One child of a panel as the arrangement sees it: its bounds (read, then written by Arrange), its
// effective alignment, whether it is shown, and the size it prefers (read by Measure).
struct PanelItem {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    TAlign Align = alNone;
    bool Shown = true;
    int32_t PrefWidth = 0;
    int32_t PrefHeight = 0;
};

// A working rectangle, right and bottom exclusive.
struct PanelArea {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

struct PanelSize {
    int32_t Width = 0;
    int32_t Height = 0;
};

// The arithmetic of the auto-aligning panel, without widgets.
class PanelLayout {
public:
    // Called after a child was given new bounds; may set Width and Height to what the child really took
    // (a control with size limits), which is what the following children are stacked after.
    using PlaceFn = std::function<void(int32_t index, PanelItem& item)>;

    // Places the shown children in six passes: alTop, alBottom, alLeft, alRight, alClient and, only when
    // center, alNone (centred in what is left). Within a pass the children keep the order of their
    // positions (top to bottom, bottom to top, left to right, right to left; child order for alClient
    // and alNone), the child at index trigger (-1: none) winning ties. Spacing is left after every
    // child stacked against a side. Sizes that would come out negative keep the child's own.
    static void Arrange(PanelArea area, int32_t spacing, bool center, std::span<PanelItem> items,
                        int32_t trigger, const PlaceFn& placed = {});

    // The size of a child as it asks it of the panel: its current size, with the dimension across its
    // side (both for alClient) replaced by its content's preference cw or ch (0: none). Writes PrefWidth
    // and PrefHeight.
    static void Prefer(PanelItem& item, int32_t cw, int32_t ch);

    // The size the shown children need: the sum along the stacking axes with spacing, the largest
    // preference across them, the extents of free children, the border added on each side. 0 in a
    // dimension means no preference.
    static PanelSize Measure(std::span<const PanelItem> items, int32_t spacing, bool center, int32_t border);
};
