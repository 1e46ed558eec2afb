/*
 * Works out the button's look from a few flags (latched down, held by the mouse, under the mouse,
 * flat, default, enabled) in UpdateLook, which each setter and mouse handler calls after changing
 * a flag. A left press sets IsPressed, and moves keep IsHot in step with the cursor. A release
 * over the button toggles Down for grouped buttons and then clicks. Group members are the siblings
 * under the same parent and keep each other in step through TellGroup and GroupMessage. KeyDown
 * and DialogKey are how the window's key router clicks the button from the keyboard.
 */
#include "TAStateButton.h"

#include <QPointer>

#include <cmath>

#include "KeyHint.h"

TAStateButton::TAStateButton(QWidget* parent) : TALabel(parent) {
    UpdateLook();
}

// ---- look ------------------------------------------------------------------------------------------

void TAStateButton::UpdateLook() {
    // A disabled button cannot stay held, so a press that was running when it was disabled ends
    // here.
    if (!isEnabled()) IsPressed = false;
    // Pressed, then dragged off the button: IsPressed is true and IsHot is false, so the button is
    // drawn up until the cursor comes back.
    const bool shownDown = IsDown || (IsPressed && IsHot);
    SetShifted(shownDown);
    SetGrayed(!isEnabled());
    SetBorder(IsDefault);
    // A flat button shows a raised bevel only while it is enabled and held or hovered; otherwise
    // it has no bevel.
    if (shownDown)
        SetBevel(bvLowered);
    else if (!IsFlat || (isEnabled() && (IsPressed || IsHot)))
        SetBevel(bvRaised);
    else
        SetBevel(bvNone);
    // A latched button's face is lighter.
    SetHighlightColor(shownDown && !IsHot ? QColor(Qt::white) : QColor());
}

void TAStateButton::SetFlat(bool on) {
    IsFlat = on;
    UpdateLook();
}

void TAStateButton::SetDefault(bool on) {
    IsDefault = on;
    UpdateLook();
    RebuildHint();
}

// ---- down and groups -------------------------------------------------------------------------------

void TAStateButton::SetDown(bool down) {
    // Group 0 is a push button, so it is always up. A down member of a group above 0 refuses to
    // rise unless AllUp; a negative group toggles freely.
    if (Group == 0) down = false;
    if (down == IsDown || (IsDown && Group > 0 && !AllUp)) return;
    IsDown = down;
    UpdateLook();
    if (down && Group > 0) TellGroup();
}

void TAStateButton::SetGroupIndex(int32_t index) {
    Group = index;
    // GroupMessage copies the sender's AllUp, so joining a group hands this button's AllUp to the
    // other members.
    TellGroup();
}

void TAStateButton::SetAllowAllUp(bool on) {
    AllUp = on;
    TellGroup();
}

void TAStateButton::TellGroup() {
    // Only children of the same parent widget hear the message, so members of one group must be
    // siblings.
    if (Group == 0 || !parentWidget()) return;
    for (QObject* o : parentWidget()->children())
        if (auto* b = qobject_cast<TAStateButton*>(o); b && b != this) b->GroupMessage(Group, this);
}

void TAStateButton::GroupMessage(int32_t index, TAStateButton* sender) {
    if (index != Group) return;
    // This member rises only when the sender is down too, so after TellGroup the sender is the one
    // member left down.
    if (sender->IsDown && IsDown) {
        IsDown = false;
        UpdateLook();
    }
    AllUp = sender->AllUp;
}

// ---- keys and hint ---------------------------------------------------------------------------------

void TAStateButton::SetCancel(bool on) {
    IsCancel = on;
    RebuildHint();
}

void TAStateButton::SetKey(TVirtualKey key) {
    ShortcutKey = key;
    RebuildHint();
}

void TAStateButton::SetKeyMods(TKeyModifiers mods) {
    ShortcutMods = mods;
    RebuildHint();
}

void TAStateButton::SetHint(const QString& hint) {
    SetHintText(hint);
    RebuildHint();
}

// Each setter that changes Default, Cancel, Key, KeyMods or the hint calls this, so the hint text
// follows the current keys.
void TAStateButton::RebuildHint() {
    const std::string text =
        KeyHint(StoredHint().toStdString(), IsDefault, IsCancel, ShortcutKey, ShortcutMods);
    SetHintText(QString::fromStdString(text));
}

bool TAStateButton::KeyDown(TVirtualKey key, TKeyModifiers mods) {
    // Visibility does not matter: a button on a hidden page of the window still answers its key.
    if (!isEnabled() || ShortcutKey == 0 || key != ShortcutKey || mods != ShortcutMods) return false;
    KeyClick = true;
    // QPointer becomes null if Click destroys the button, so no member is read after that.
    const QPointer<TAStateButton> alive(this);
    Click();
    // A button deleted by its own click has used the key.
    if (!alive) return true;
    const bool used = KeyClick;
    KeyClick = false;
    return used;
}

bool TAStateButton::DialogKey(TVirtualKey key, TKeyModifiers mods) {
    // The match is exact: Ctrl+Enter does not press the default button.
    if (!isEnabled() || mods != vkmNone) return false;
    if ((key == vkEnter && IsDefault) || (key == vkEscape && IsCancel)) {
        Click();
        return true;
    }
    return false;
}

// ---- mouse -----------------------------------------------------------------------------------------

bool TAStateButton::Inside(const QMouseEvent* event) const {
    const QPointF at = event->position();
    // floor rather than truncation: x = -0.5 becomes -1 and counts as outside, not as column 0.
    const int x = static_cast<int>(std::floor(at.x())), y = static_cast<int>(std::floor(at.y()));
    return x >= 0 && x < width() && y >= 0 && y < height();
}

void TAStateButton::mousePressEvent(QMouseEvent* event) {
    TALabel::mousePressEvent(event);
    // A second press while the button is already held is ignored; only a left release ends the
    // hold.
    if (event->button() != Qt::LeftButton || !isEnabled() || IsPressed) return;
    IsPressed = true;
    IsHot = true;
    UpdateLook();
    repaint();
}

void TAStateButton::mouseMoveEvent(QMouseEvent* event) {
    TALabel::mouseMoveEvent(event);
    if (!IsPressed) return;
    const bool inside = Inside(event);
    // The button is repainted only when the cursor crosses its edge.
    if (inside == IsHot) return;
    IsHot = inside;
    UpdateLook();
    repaint();
}

void TAStateButton::mouseReleaseEvent(QMouseEvent* event) {
    TALabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !IsPressed) return;
    IsPressed = false;
    const bool inside = Inside(event);
    if (inside) {
        IsHot = false;
        // Down is toggled before Click, so OnClick sees the new state. A down radio button without
        // AllUp refuses SetDown(false) and stays down.
        if (Group != 0) SetDown(!IsDown);
        UpdateLook();
        repaint();
        // OnClick may delete the button (a window torn down by its own button).
        const QPointer<TAStateButton> alive(this);
        // While OnClick runs, the button is drawn without hover; hover is restored below once
        // Click returns.
        Click();
        if (!alive) return;
    } else {
        UpdateLook();
    }
    // If the cursor is still over an enabled button after the click, the button is hot again.
    IsHot = inside && isEnabled();
    UpdateLook();
}

void TAStateButton::DblClick() {
    // A double click reaches OnDblClick only on a button that is down.
    if (IsDown) TALabel::DblClick();
}

void TAStateButton::MouseEnter() {
    TALabel::MouseEnter();
    if (!isEnabled()) return;
    IsHot = true;
    UpdateLook();
}

void TAStateButton::MouseLeave() {
    TALabel::MouseLeave();
    IsHot = false;
    UpdateLook();
}

void TAStateButton::EnabledChanged() {
    if (isEnabled()) {
        // While the button was disabled, MouseEnter left IsHot false. On enabling, the base class
        // is told of the hover change and IsHot is synced with the cursor.
        const bool over = underMouse();
        if (over != IsHot) {
            if (over)
                TALabel::MouseEnter();
            else
                TALabel::MouseLeave();
        }
        IsHot = over;
    }
    UpdateLook();
}
