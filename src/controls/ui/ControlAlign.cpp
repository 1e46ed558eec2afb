#include "ControlAlign.h"

#include <QVariant>

namespace {
constexpr const char* AlignProperty = "chronelAlign";
} // namespace

void ControlAlign::Set(QWidget* control, TAlign align) {
    // The panel watches its children's dynamic properties, so this also re-arranges it.
    if (control && Of(control) != align) control->setProperty(AlignProperty, static_cast<int>(align));
}

TAlign ControlAlign::Of(const QWidget* control) {
    const QVariant v = control ? control->property(AlignProperty) : QVariant();
    const int a = v.isValid() ? v.toInt() : 0;
    return a >= alNone && a <= alClient ? static_cast<TAlign>(a) : alNone;
}
