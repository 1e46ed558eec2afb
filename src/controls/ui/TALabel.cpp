/*
 * Implements the label's properties, event forwarding and painting. Setters that change only what
 * is drawn store the value and call update(); setters that change the background (bevel, border,
 * colours) go through UpdateOpaque, which recomputes whether a background is filled and then
 * repaints. Painting works inward from the edge: an optional black border, then an optional bevel,
 * each one pixel wide and each shrinking the fill rectangle, then the fill and the second-colour
 * triangle. Picture and caption are then placed by LabelLayout over the whole client rectangle.
 * The image list is held in TListCashe while it is set, and the same cache supplies the grayed
 * copy of the picture.
 */
#include "TALabel.h"

#include <QEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

#include "ComponentOrder.h"
#include "SysColors.h"
#include "TListCashe.h"

// With the default fields (no border, no bevel, following the parent, no second or highlight
// colour), UpdateOpaque leaves the new label transparent.
TALabel::TALabel(QWidget* parent) : QWidget(parent) {
    ComponentOrder::Register(this);
    resize(25, 25);
    UpdateOpaque();
}

// Images is a QPointer, so a list destroyed earlier reads as null here and no release is made for
// it.
TALabel::~TALabel() {
    if (Images) TListCashe::Instance().Release(this, Images);
}

// ---- properties ------------------------------------------------------------------------------------

void TALabel::SetCaption(const QString& caption) {
    CaptionText = caption;
    update();
}

void TALabel::SetAlignment(TTextAlignment alignment) {
    TextAlign = alignment;
    update();
}

void TALabel::SetBevel(TBevelCut bevel) {
    BevelCut = bevel;
    UpdateOpaque();
}

void TALabel::SetBorder(bool on) {
    HasBorder = on;
    UpdateOpaque();
}

void TALabel::SetShifted(bool on) {
    IsShifted = on;
    update();
}

void TALabel::SetGrayed(bool on) {
    IsGrayed = on;
    update();
}

void TALabel::SetLayout(TButtonLayout layout) {
    GlyphLayout = layout;
    update();
}

void TALabel::SetLayoutSecondary(TLayoutSecondary secondary) {
    Secondary = secondary;
    update();
}

void TALabel::SetMargin(int32_t margin) {
    MarginValue = margin;
    update();
}

void TALabel::SetSpacing(int32_t spacing) {
    SpacingValue = spacing;
    update();
}

// Returning early for the same list keeps the one hold already taken, rather than releasing it and
// taking it again.
void TALabel::SetImageList(TImageList* list) {
    if (list == Images) return;
    if (Images) TListCashe::Instance().Release(this, Images);
    Images = list;
    if (list) TListCashe::Instance().Use(this, list);
    update();
}

void TALabel::SetImageIndex(int32_t index) {
    Index = index;
    update();
}

// While FollowsParent is set, the colour is read from the parent's background role on every call,
// so a palette change of the parent shows on the next paint; a label without a parent uses its own
// Window colour.
QColor TALabel::Color() const {
    if (!FollowsParent) return OwnColor;
    const QWidget* p = parentWidget();
    return p ? p->palette().color(p->backgroundRole()) : palette().color(QPalette::Window);
}

void TALabel::SetColor(const QColor& color) {
    OwnColor = color;
    FollowsParent = false;
    UpdateOpaque();
}

void TALabel::SetParentColor(bool on) {
    FollowsParent = on;
    UpdateOpaque();
}

void TALabel::SetSecondColor(const QColor& color) {
    Second = color;
    UpdateOpaque();
}

void TALabel::SetHighlightColor(const QColor& color) {
    Highlight = color;
    UpdateOpaque();
}

// Following the parent with none of these extras means no fill at all, so the parent shows through
// the label.
void TALabel::UpdateOpaque() {
    IsOpaque = HasBorder || BevelCut != bvNone || !FollowsParent || Second.isValid() || Highlight.isValid();
    update();
}

void TALabel::SetHint(const QString& hint) {
    SetHintText(hint);
}

void TALabel::SetHintRaw(const QString& hint) {
    SetHintText(hint);
}

// The text is kept even while hints are off, so that SetShowHint(true) restores the tool tip
// without setting the hint again.
void TALabel::SetHintText(const QString& hint) {
    HintText = hint;
    setToolTip(HintShown ? HintText : QString());
}

void TALabel::SetShowHint(bool on) {
    HintShown = on;
    setToolTip(HintShown ? HintText : QString());
}

// A plain label declines every key; subclasses override these to take keys.
bool TALabel::KeyDown(TVirtualKey, TKeyModifiers) {
    return false;
}

bool TALabel::DialogKey(TVirtualKey, TKeyModifiers) {
    return false;
}

void TALabel::Click() {
    if (OnClick) OnClick(this);
}

void TALabel::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TALabel::MouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
}

void TALabel::MouseLeave() {
    if (OnMouseLeave) OnMouseLeave(this);
}

// Enabling or disabling the label overwrites any Grayed value set by hand.
void TALabel::EnabledChanged() {
    SetGrayed(!isEnabled());
}

// ---- events ----------------------------------------------------------------------------------------

void TALabel::mousePressEvent(QMouseEvent* event) {
    if (OnMouseDown) OnMouseDown(this, event);
}

void TALabel::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove) OnMouseMove(this, event);
}

void TALabel::mouseReleaseEvent(QMouseEvent* event) {
    if (OnMouseUp) OnMouseUp(this, event);
}

void TALabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press as well, unless OnDblClick deleted the label.
    const QPointer<TALabel> alive(this);
    DblClick();
    if (alive) mousePressEvent(event);
}

void TALabel::enterEvent(QEnterEvent*) {
    MouseEnter();
}

void TALabel::leaveEvent(QEvent*) {
    MouseLeave();
}

// Parent and palette changes can change Color() when it follows the parent, and a font change
// changes the measured text, so each of them repaints.
void TALabel::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::EnabledChange:
        EnabledChanged();
        break;
    case QEvent::ParentChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

// ---- painting --------------------------------------------------------------------------------------

void TALabel::paintEvent(QPaintEvent*) {
    // The highlight is mixed into both background colours before any edge colour is derived, so
    // the bevel's dark edge follows the highlighted face.
    QPainter p(this);
    QColor face = Color();
    QColor second = Second;
    if (Highlight.isValid()) {
        face = SysColors::Mix(face, Highlight);
        if (second.isValid()) second = SysColors::Mix(second, Highlight);
    }
    const QColor light = Qt::white;
    const QColor dark = SysColors::Mix(face, Qt::black);

    // r and b are exclusive edges. Example: a 25 x 25 label with a border and a bevel ends with l
    // = t = 2 and r = b = 23, so the fill is 21 x 21.
    int l = 0, t = 0, r = width(), b = height();
    if (HasBorder) {
        p.fillRect(QRect(l, t, r - l, 1), Qt::black);
        p.fillRect(QRect(l, b - 1, r - l, 1), Qt::black);
        p.fillRect(QRect(l, t, 1, b - t), Qt::black);
        p.fillRect(QRect(r - 1, t, 1, b - t), Qt::black);
        ++l, ++t, --r, --b;
    }
    if (BevelCut != bvNone) {
        const QColor topLeft = BevelCut == bvRaised ? light : dark;
        const QColor bottomRight = BevelCut == bvRaised ? dark : light;
        // The top and left edges stop one pixel short, so the bottom-right colour owns the
        // top-right and bottom-left corners.
        p.fillRect(QRect(l, t, r - l - 1, 1), topLeft);
        p.fillRect(QRect(l, t, 1, b - t - 1), topLeft);
        p.fillRect(QRect(r - 1, t, 1, b - t), bottomRight);
        p.fillRect(QRect(l, b - 1, r - l, 1), bottomRight);
        ++l, ++t, --r, --b;
    }
    // The size check skips the fill when border and bevel have used up the whole label; the
    // triangle covers the upper-right half of the filled area.
    if (IsOpaque && r > l && b > t) {
        p.fillRect(QRect(l, t, r - l, b - t), face);
        if (second.isValid()) {
            p.setPen(Qt::NoPen);
            p.setBrush(second);
            p.drawPolygon(QPolygon({QPoint(l, t), QPoint(r, t), QPoint(r, b)}));
        }
    }

    // Content, placed in the whole client rectangle.
    const LabelRect whole{0, 0, width(), height()};
    const bool hasPicture = Images != nullptr;
    const int32_t pw = hasPicture ? Images->Width() : 0;
    const int32_t ph = hasPicture ? Images->Height() : 0;
    QString text = CaptionText;
    // Each "|" becomes a line break; word wrap may break lines further.
    text.replace(QLatin1Char('|'), QLatin1Char('\n'));
    const bool hasText = !text.isEmpty();
    int flags = Qt::TextWordWrap | Qt::AlignTop;
    flags |= TextAlign == taLeftJustify    ? Qt::AlignLeft
             : TextAlign == taRightJustify ? Qt::AlignRight
                                           : Qt::AlignHCenter;
    int32_t tw = 0, th = 0;
    if (hasText) {
        // The wrap width leaves room for a picture beside the text; the std::max calls keep the
        // measuring rectangle at least one pixel.
        const int32_t wrap =
            LabelLayout::WrapWidth(width(), hasPicture, pw, GlyphLayout, SpacingValue, MarginValue);
        const QRect block = fontMetrics().boundingRect(
            QRect(0, 0, std::max(1, wrap), std::max(1, height() - 2)), flags, text);
        tw = block.width();
        th = block.height();
    }
    // Background and frame are already painted, so an empty label still shows them.
    if (!hasText && !hasPicture) return;
    LabelRect g, tr;
    LabelLayout::Arrange(whole, hasPicture, pw, ph, hasText, tw, th, GlyphLayout, Secondary, MarginValue,
                         SpacingValue, g, tr);
    // Shifted moves picture and text one pixel down and right together.
    const int shift = IsShifted ? 1 : 0;
    if (hasPicture) {
        // When the cache has no grayed copy of the list, the picture is drawn normally even while
        // grayed.
        TListControl* grayed = IsGrayed ? TListCashe::Instance().Find(Images) : nullptr;
        if (grayed)
            grayed->DrawGrayed(p, g.Left + shift, g.Top + shift, Index);
        else
            Images->Draw(p, g.Left + shift, g.Top + shift, Index);
    }
    if (hasText) {
        const QRect box(tr.Left + shift, tr.Top + shift, tr.Width(), tr.Height());
        // The highlight copy goes one pixel down and right and the shadow copy is drawn over it,
        // which gives the embossed look.
        if (IsGrayed) {
            p.setPen(SysColors::ButtonHighlight());
            p.drawText(box.translated(1, 1), flags, text);
            p.setPen(SysColors::ButtonShadow());
            p.drawText(box, flags, text);
        } else {
            p.setPen(palette().color(foregroundRole()));
            p.drawText(box, flags, text);
        }
    }
}
