#pragma once

#include "TALabel.h"

// A TALabel that behaves as a push button (GroupIndex 0), a radio button among its siblings with the
// same GroupIndex (> 0) or an independent toggle (< 0); it can be the window's default button (Enter,
// drawn with a black border) or cancel button (Escape), and can have its own shortcut Key with exactly
// the modifiers KeyMods, which works wherever the focus is in the window (through the key router).
// Its hint carries the keys that press it, e.g. "Take (Enter)" or "Load (Ctrl+L)".
//
// OnClick comes from a mouse click, from Enter or Escape, and from the shortcut key; while a click of
// the shortcut key runs, KeyClick is set, and a handler that clears it declines the key (it then goes
// on to its normal destination). OnDblClick comes only from a double click on a button that is down.
// User-interface thread only.
class TAStateButton : public TALabel {
    Q_OBJECT

public:
    explicit TAStateButton(QWidget* parent = nullptr);

    bool Flat() const { return IsFlat; }
    void SetFlat(bool on);
    bool Down() const { return IsDown; }
    // Always false for a push button; a down radio button rises only when AllowAllUp; going down
    // releases the other members of the group.
    void SetDown(bool down);
    int32_t GroupIndex() const { return Group; }
    void SetGroupIndex(int32_t index);
    // Shared by all members of a group: setting it on one sets it on all.
    bool AllowAllUp() const { return AllUp; }
    void SetAllowAllUp(bool on);
    bool Default() const { return IsDefault; }
    void SetDefault(bool on);
    bool Cancel() const { return IsCancel; }
    void SetCancel(bool on);
    TVirtualKey Key() const { return ShortcutKey; }
    void SetKey(TVirtualKey key);
    TKeyModifiers KeyMods() const { return ShortcutMods; }
    void SetKeyMods(TKeyModifiers mods);

    // Stores the hint with the keys of the button appended (any old suffix replaced).
    void SetHint(const QString& hint) override;

    bool Pressed() const { return IsPressed; }
    bool Hot() const { return IsHot; }

    // The shortcut key: an enabled button whose Key and KeyMods match exactly clicks.
    bool KeyDown(TVirtualKey key, TKeyModifiers mods) override;
    // Enter for a default button, Escape for a cancel button, with no modifier held.
    bool DialogKey(TVirtualKey key, TKeyModifiers mods) override;

    // Set while a click raised by the shortcut key runs; clear it to decline the key.
    bool KeyClick = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void DblClick() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void EnabledChanged() override;

private:
    void UpdateLook();
    void RebuildHint();
    void TellGroup();
    void GroupMessage(int32_t index, TAStateButton* sender);
    bool Inside(const QMouseEvent* event) const;

    bool IsFlat = false;
    bool IsDown = false;
    int32_t Group = 0;
    bool AllUp = false;
    bool IsDefault = false;
    bool IsCancel = false;
    TVirtualKey ShortcutKey = 0;
    TKeyModifiers ShortcutMods = vkmNone;
    bool IsPressed = false;
    bool IsHot = false;
};
