#pragma once

#include <QColor>

// The desktop's own colours under the names the controls are drawn with, read from the application's
// palette each time (so a palette change shows at the next paint). User-interface thread only.
class SysColors {
public:
    static QColor ButtonFace();      // the face of buttons and panels
    static QColor Window();          // the background of editable areas (grids, lists, edits)
    static QColor WindowText();      // text on Window
    static QColor ButtonText();      // text on ButtonFace
    static QColor ButtonHighlight(); // the lit edge of a 3-D frame
    static QColor ButtonShadow();    // the shaded edge of a 3-D frame
    static QColor Highlight();       // the background of selected items
    static QColor HighlightText();   // text on Highlight

    // Averages the red, green and blue of two colours separately, dropping the fraction.
    static QColor Mix(const QColor& a, const QColor& b);
};
