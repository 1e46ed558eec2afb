/*
 * Lays out a panel's children without widgets: Arrange runs one pass per alignment, sorts each
 * pass's children by position and lets Place stack each against a shrinking working area. Prefer
 * records the size each child asks for; Measure reads those PrefWidth and PrefHeight values, so
 * Prefer runs on the children before Measure.
 */
#include "PanelLayout.h"

#include <algorithm>
#include <vector>

namespace {

// Bottom and right compare far edges, so the lowest or rightmost child is stacked outermost;
// alClient and alNone never precede, keeping child order.
bool Precedes(TAlign k, const PanelItem& a, const PanelItem& b) {
    switch (k) {
    case alTop:
        return a.Top < b.Top;
    case alBottom:
        return a.Top + a.Height > b.Top + b.Height;
    case alLeft:
        return a.Left < b.Left;
    case alRight:
        return a.Left + a.Width > b.Left + b.Width;
    default:
        return false;
    }
}

void Place(TAlign k, PanelArea& r, int32_t spacing, PanelItem& item, int32_t index,
           const PanelLayout::PlaceFn& placed) {
    const int32_t w = item.Width;
    const int32_t h = item.Height;
    const int32_t rw = r.Right - r.Left;
    const int32_t rh = r.Bottom - r.Top;
    auto set = [&](int32_t left, int32_t top, int32_t width, int32_t height) {
        item.Left = left;
        item.Top = top;
        // An area already used up gives a negative size, which falls back to the child's own: a
        // 30-high alLeft child in an area from Top 50 to Bottom 40 keeps 30.
        item.Width = width < 0 ? w : width;
        item.Height = height < 0 ? h : height;
        if (placed) placed(index, item);
    };
    switch (k) {
    case alTop:
        set(r.Left, r.Top, rw, h);
        // Shrinks by what the child really took, after placed may have changed it, plus spacing.
        r.Top += item.Height + spacing;
        break;
    case alBottom:
        set(r.Left, r.Bottom - h, rw, h);
        r.Bottom -= item.Height + spacing;
        break;
    case alLeft:
        set(r.Left, r.Top, w, rh);
        r.Left += item.Width + spacing;
        break;
    case alRight:
        set(r.Right - w, r.Top, w, rh);
        r.Right -= item.Width + spacing;
        break;
    case alClient:
        // The area is not shrunk, so several alClient children overlap; with no room left the
        // child keeps its bounds.
        if (rw > 0 && rh > 0) set(r.Left, r.Top, rw, rh);
        break;
    case alNone:
        set((r.Left + r.Right - w) / 2, (r.Top + r.Bottom - h) / 2, w, h);
        break;
    }
}

} // namespace

void PanelLayout::Arrange(PanelArea area, int32_t spacing, bool center, std::span<PanelItem> items,
                          int32_t trigger, const PlaceFn& placed) {
    static constexpr TAlign passes[] = {alTop, alBottom, alLeft, alRight, alClient, alNone};
    const int32_t count = static_cast<int32_t>(items.size());
    std::vector<int32_t> order;
    order.reserve(items.size());
    for (TAlign k : passes) {
        // alNone is the last pass, so this skips only the centring.
        if (k == alNone && !center) break;
        order.clear();
        auto takes = [&](int32_t i) { return items[i].Shown && items[i].Align == k; };
        // Putting the trigger first makes it win ties, since later children go in only before one
        // they strictly precede.
        if (trigger >= 0 && trigger < count && takes(trigger)) order.push_back(trigger);
        for (int32_t i = 0; i < count; ++i) {
            if (i == trigger || !takes(i)) continue;
            auto at = std::find_if(order.begin(), order.end(),
                                   [&](int32_t j) { return Precedes(k, items[i], items[j]); });
            order.insert(at, i);
        }
        for (int32_t i : order)
            Place(k, area, spacing, items[i], i, placed);
    }
}

void PanelLayout::Prefer(PanelItem& item, int32_t cw, int32_t ch) {
    item.PrefWidth = item.Width;
    item.PrefHeight = item.Height;
    switch (item.Align) {
    case alTop:
    case alBottom:
        item.PrefWidth = cw;
        break;
    case alLeft:
    case alRight:
        item.PrefHeight = ch;
        break;
    case alClient:
        item.PrefWidth = cw;
        item.PrefHeight = ch;
        break;
    case alNone:
        break;
    }
}

PanelSize PanelLayout::Measure(std::span<const PanelItem> items, int32_t spacing, bool center,
                               int32_t border) {
    // w and h sum the stacking axes, across and acrossHeight keep the largest preference across
    // them, freeRight and freeBottom the far edges of uncentred free children.
    int32_t w = 0, h = 0, across = 0, acrossHeight = 0, freeRight = 0, freeBottom = 0;
    for (const PanelItem& c : items) {
        if (!c.Shown) continue;
        switch (c.Align) {
        case alTop:
        case alBottom:
            across = std::max(across, c.PrefWidth);
            h += c.Height + spacing;
            break;
        case alLeft:
        case alRight:
            w += c.Width + spacing;
            acrossHeight = std::max(acrossHeight, c.PrefHeight);
            break;
        case alClient:
            across = std::max(across, c.PrefWidth);
            acrossHeight = std::max(acrossHeight, c.PrefHeight);
            break;
        case alNone:
            if (center) {
                across = std::max(across, c.Width);
                acrossHeight = std::max(acrossHeight, c.Height);
            } else {
                freeRight = std::max(freeRight, c.Left + c.Width);
                freeBottom = std::max(freeBottom, c.Top + c.Height);
            }
            break;
        }
    }
    // Free children are measured from the client origin, which already lies inside the first border.
    auto finish = [&](int32_t sum, int32_t largest, int32_t extent) {
        // Two 20-high alTop children, spacing 4, border 2: h 48, less the trailing spacing 44,
        // plus a border 46, then the other border 48.
        if (largest > 0) sum += largest + spacing;
        if (sum > 0) sum -= spacing;
        if (sum > 0) sum += border;
        sum = std::max(sum, extent);
        if (sum > 0) sum += border;
        return sum;
    };
    return {finish(w, across, freeRight), finish(h, acrossHeight, freeBottom)};
}
