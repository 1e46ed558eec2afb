#pragma once

#include <QWidget>

#include "PanelLayout.h"

// The alignment of any control inside an auto-aligning panel (TAPanel), kept with the control itself so
// that standard widgets take part like the program's own controls. A control without one is alNone.
// Setting it makes the parent panel arrange its children again. User-interface thread only.
class ControlAlign {
public:
    static void Set(QWidget* control, TAlign align);
    static TAlign Of(const QWidget* control);
};
