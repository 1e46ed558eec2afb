/*
 * Reads each named desktop colour from the active group of the application palette on every call,
 * so no colour is cached. Mix blends two colours channel by channel.
 */
#include "SysColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {
QColor Role(QPalette::ColorRole role) {
    return QGuiApplication::palette().color(QPalette::Active, role);
}
} // namespace

QColor SysColors::ButtonFace() {
    return Role(QPalette::Button);
}
QColor SysColors::Window() {
    return Role(QPalette::Base);
}
QColor SysColors::WindowText() {
    return Role(QPalette::Text);
}
QColor SysColors::ButtonText() {
    return Role(QPalette::ButtonText);
}
QColor SysColors::ButtonHighlight() {
    return Role(QPalette::Light);
}
QColor SysColors::ButtonShadow() {
    return Role(QPalette::Dark);
}
QColor SysColors::Highlight() {
    return Role(QPalette::Highlight);
}
QColor SysColors::HighlightText() {
    return Role(QPalette::HighlightedText);
}

QColor SysColors::Mix(const QColor& a, const QColor& b) {
    // Integer division drops the fraction: mixing red 255 with red 0 gives 127. Alpha is not
    // averaged, so the result is always opaque.
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}
