#pragma once

#include <cstdint>

// The side of a label at which its picture stands (and, with a margin, the side its content keeps to).
enum TButtonLayout : uint8_t { taGlyphLeft, taGlyphTop, taGlyphRight, taGlyphBottom };

// Where the content sits across the layout direction when a margin is set.
enum TLayoutSecondary : uint8_t { talCenter, talLeftTop, talRightBottom };

// A rectangle of a label's pixels, right and bottom exclusive.
struct LabelRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    friend bool operator==(const LabelRect&, const LabelRect&) = default;
};

// How a label places its picture and its text block: the arithmetic of TALabel's painting.
class LabelLayout {
public:
    // Centres x in y (halves truncated toward zero); with margin >= 0 then moves it against the side
    // that side chooses along its direction, m pixels in, and against the side that secondary chooses
    // across it. A negative margin leaves it centred.
    static LabelRect Place(LabelRect x, const LabelRect& y, int32_t margin, TButtonLayout side,
                           TLayoutSecondary secondary);

    // The width the text may wrap in: the label's width - 2, less the picture and the spacing when the
    // picture stands beside the text, less twice a positive margin then too.
    static int32_t WrapWidth(int32_t labelWidth, bool hasPicture, int32_t pictureWidth, TButtonLayout layout,
                             int32_t spacing, int32_t margin);

    // Places a picture of pw x ph (hasPicture) and a text block of tw x th (hasText) in r: each alone is
    // placed with the margin and the layout; together they form one block, picture and text spacing
    // apart with the picture at the layout's side, placed as a whole. Writes the picture's and the
    // text's rectangles (unchanged when absent).
    static void Arrange(const LabelRect& r, bool hasPicture, int32_t pw, int32_t ph, bool hasText, int32_t tw,
                        int32_t th, TButtonLayout layout, TLayoutSecondary secondary, int32_t margin,
                        int32_t spacing, LabelRect& picture, LabelRect& text);
};
