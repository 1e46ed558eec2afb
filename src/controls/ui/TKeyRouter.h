#pragma once

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "VirtualKeys.h"

// Brings key-downs to the graphic controls (TALabel and TAStateButton) of one window, the way the
// window's form management routes shortcuts:
// - every key-down of the window, before the focused widget sees it, is offered to the window's
//   graphic controls in component order (KeyDown with the virtual-key code and the modifier bits); the
//   first that takes it consumes it;
// - Enter and Escape that the focused widget did not use are offered to them as dialog keys.
// Qt's keys are mapped to virtual-key codes by one table (VirtualKey).
//
// Install makes a router owned by the window; it watches the application's events for that window.
// User-interface thread only.
class TKeyRouter : public QObject {
    Q_OBJECT

public:
    static TKeyRouter* Install(QWidget* window);

    // The virtual-key code of a key event (0 when the key has none) and its modifier bits.
    static TVirtualKey VirtualKey(const QKeyEvent* event);
    static TVirtualKey VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers);
    static TKeyModifiers Modifiers(Qt::KeyboardModifiers modifiers);

    // Offers a key-down to the graphic controls of window in component order; true when one took it.
    static bool OfferKeyDown(QWidget* window, TVirtualKey key, TKeyModifiers mods);
    // Offers Enter or Escape as a dialog key; true when a control took it.
    static bool OfferDialogKey(QWidget* window, TVirtualKey key, TKeyModifiers mods);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TKeyRouter(QWidget* window);

    QPointer<QWidget> Window;
    // The key press being delivered: Qt hands one event up the parent chain, and each step passes
    // the application's filter again; only the first is offered as a shortcut.
    const QEvent* Current = nullptr;
};
