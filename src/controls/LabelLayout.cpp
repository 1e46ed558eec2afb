/*
 * Computes where a label paints its picture and text: Place centres one rectangle in another and
 * may pin it to edges, WrapWidth gives the text's wrapping width, and Arrange places picture and
 * text as one block, then each part inside it.
 */
#include "LabelLayout.h"

#include <algorithm>

namespace {

TButtonLayout Opposite(TButtonLayout side) {
    switch (side) {
    case taGlyphLeft:
        return taGlyphRight;
    case taGlyphRight:
        return taGlyphLeft;
    case taGlyphTop:
        return taGlyphBottom;
    case taGlyphBottom:
        return taGlyphTop;
    }
    return side;
}

bool Horizontal(TButtonLayout side) {
    return side == taGlyphLeft || side == taGlyphRight;
}

} // namespace

LabelRect LabelLayout::Place(LabelRect x, const LabelRect& y, int32_t margin, TButtonLayout side,
                             TLayoutSecondary secondary) {
    const int32_t w = x.Width(), h = x.Height();
    // Halves truncate toward zero: a 10-wide x in a 15-wide y starts at y.Left + 2.
    x.Left = y.Left + (y.Width() - w) / 2;
    x.Top = y.Top + (y.Height() - h) / 2;
    if (margin >= 0) {
        const bool across = !Horizontal(side); // the secondary placement works across the direction
        // A left or right side pins x to that edge; for a top or bottom side, secondary picks the
        // horizontal edge instead, and talCenter keeps the centre.
        if (side == taGlyphLeft || (across && secondary == talLeftTop))
            x.Left = y.Left + margin;
        else if (side == taGlyphRight || (across && secondary == talRightBottom))
            x.Left = y.Right - margin - w;
        if (side == taGlyphTop || (!across && secondary == talLeftTop))
            x.Top = y.Top + margin;
        else if (side == taGlyphBottom || (!across && secondary == talRightBottom))
            x.Top = y.Bottom - margin - h;
    }
    // Only Left and Top moved, so Right and Bottom are rebuilt from the kept width and height.
    x.Right = x.Left + w;
    x.Bottom = x.Top + h;
    return x;
}

int32_t LabelLayout::WrapWidth(int32_t labelWidth, bool hasPicture, int32_t pictureWidth,
                               TButtonLayout layout, int32_t spacing, int32_t margin) {
    int32_t w = labelWidth - 2;
    if (hasPicture && Horizontal(layout)) {
        w -= spacing + pictureWidth;
        if (margin > 0) w -= 2 * margin;
    }
    return w;
}

void LabelLayout::Arrange(const LabelRect& r, bool hasPicture, int32_t pw, int32_t ph, bool hasText,
                          int32_t tw, int32_t th, TButtonLayout layout, TLayoutSecondary secondary,
                          int32_t margin, int32_t spacing, LabelRect& picture, LabelRect& text) {
    const LabelRect g{0, 0, pw, ph};
    const LabelRect t{0, 0, tw, th};
    if (hasPicture && hasText) {
        // Side by side, the block is picture + spacing + text wide, e.g. 16 + 4 + 40 = 60, and as
        // high as the taller; stacked, the other way round.
        LabelRect u{0, 0, std::max(pw, tw), std::max(ph, th)};
        if (Horizontal(layout))
            u.Right = pw + spacing + tw;
        else
            u.Bottom = ph + spacing + th;
        u = Place(u, r, margin, layout, secondary);
        // Inside the block both get margin 0, so the picture keeps to the layout's side and the
        // text to the opposite one.
        picture = Place(g, u, 0, layout, secondary);
        text = Place(t, u, 0, Opposite(layout), secondary);
    } else if (hasText) {
        text = Place(t, r, margin, layout, secondary);
    } else if (hasPicture) {
        picture = Place(g, r, margin, layout, secondary);
    }
}
