/*
 * Arranges a panel's widget children by alignment (a child's own, or ForceAlign for unaligned
 * ones) through PanelLayout, and optionally sizes the panel and its container to what the children
 * prefer (Tight). A child's move, resize, show, hide or alignment change reaches eventFilter,
 * which calls Arrange(child). Arrange first calls Fit, which hands the request up through the
 * parent panels so that the outermost one measures and decides, and then places the children.
 * Measure derives PrefWidth and PrefHeight from the children, looking through tab widgets and
 * other containers to their single panel. An outermost tight panel then resizes its container, or
 * its window once queued layout passes have run; the flags Arranging, Fitting, ArrangePending and
 * WindowFitPending stop reentry and repeated queued calls.
 */
#include "TAPanel.h"

#include <QChildEvent>
#include <QDynamicPropertyChangeEvent>
#include <QLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QTabWidget>

#include <vector>

#include "ComponentOrder.h"
#include "ControlAlign.h"
#include "SysColors.h"

namespace {

// The name of the dynamic property read as a widget's alignment; setting it on the panel re-places
// the panel, and setting it on a child rearranges the panel.
constexpr const char* AlignProperty = "chronelAlign";

// Only direct widget children are returned; child top-level windows such as dialogs parented to
// the widget are left out.
std::vector<QWidget*> ChildWidgets(const QWidget* w) {
    std::vector<QWidget*> kids;
    for (QObject* o : w->children())
        if (o->isWidgetType() && !static_cast<QWidget*>(o)->isWindow())
            kids.push_back(static_cast<QWidget*>(o));
    return kids;
}

// isVisibleTo(panel) counts a child as shown when it would be visible together with the panel, so
// a hidden panel still lays out its children as if it were shown.
PanelItem ItemOf(const QWidget* w, TAlign align, const QWidget* panel) {
    PanelItem item;
    item.Left = w->x();
    item.Top = w->y();
    item.Width = w->width();
    item.Height = w->height();
    item.Align = align;
    item.Shown = w->isVisibleTo(panel);
    return item;
}

// Draws a 3-D frame `width` pixels wide inside r and shrinks r by it.
void Frame3D(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight, int width) {
    // The loop stops early once r collapses. As in the label, the top and left edges stop one
    // pixel short so that the bottom-right colour owns two corners; right() and bottom() are the
    // inclusive last pixels.
    for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
        p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        r.adjust(1, 1, -1, -1);
    }
}

} // namespace

// A non-panel parent is watched for resizes so that an aligned panel keeps to its edges
// (PlaceInParent); a panel parent places its children itself.
TAPanel::TAPanel(QWidget* parent) : QWidget(parent) {
    ComponentOrder::Register(this);
    if (parent && !qobject_cast<TAPanel*>(parent)) {
        WatchedParent = parent;
        parent->installEventFilter(this);
    }
}

// ---- properties ------------------------------------------------------------------------------------

void TAPanel::SetCaption(const QString& caption) {
    CaptionText = caption;
    update();
}

void TAPanel::SetBevelInner(TBevelCut bevel) {
    Inner = bevel;
    Changed();
}

void TAPanel::SetBevelOuter(TBevelCut bevel) {
    Outer = bevel;
    Changed();
}

// The bevel stays at least one pixel and the border at least zero; only bevels that are not bvNone
// count towards Border().
void TAPanel::SetBevelWidth(int32_t width) {
    BevelPixels = std::max(1, width);
    Changed();
}

void TAPanel::SetBorderWidth(int32_t width) {
    BorderPixels = std::max(0, width);
    Changed();
}

void TAPanel::SetColor(const QColor& color) {
    Background = color;
    update();
}

void TAPanel::SetForceAlign(TAlign align) {
    Force = align;
    Changed();
}

void TAPanel::SetSpacing(int32_t spacing) {
    Gap = spacing;
    Changed();
}

void TAPanel::SetTight(bool on) {
    IsTight = on;
    Changed();
}

void TAPanel::SetCenter(bool on) {
    IsCenter = on;
    Changed();
}

// Every setter that affects geometry comes here; the caption and the colour only repaint.
void TAPanel::Changed() {
    Arrange(nullptr);
    update();
}

// This is the total inset on each side. Example: a border of 2 with both bevels set and a bevel
// width of 1 gives 4.
int32_t TAPanel::Border() const {
    return BorderPixels + (Outer != bvNone ? BevelPixels : 0) + (Inner != bvNone ? BevelPixels : 0);
}

// A child's own alignment wins, so ForceAlign only reaches children whose alignment is alNone.
TAlign TAPanel::EffectiveAlign(const QWidget* child) const {
    const TAlign own = ControlAlign::Of(child);
    return own != alNone ? own : Force;
}

// ---- arrangement -----------------------------------------------------------------------------------

void TAPanel::Arrange(QWidget* trigger) {
    // Arranging blocks reentry from the geometry changes made below. Clearing ArrangePending turns
    // an already queued ArrangeLater into a no-op.
    if (Arranging) return;
    Arranging = true;
    ArrangePending = false;
    // Fitting comes first, because it may resize this panel through its parents, and the children
    // are placed into the size that results.
    Fit(trigger);

    const std::vector<QWidget*> kids = ChildWidgets(this);
    std::vector<PanelItem> items;
    items.reserve(kids.size());
    bool aligned = Force != alNone || IsCenter;
    int32_t triggerIndex = -1;
    for (QWidget* k : kids) {
        // triggerIndex tells PanelLayout which item caused the arrangement; it stays -1 when there
        // is no trigger or the trigger is not a child.
        if (k == trigger) triggerIndex = static_cast<int32_t>(items.size());
        aligned = aligned || ControlAlign::Of(k) != alNone;
        items.push_back(ItemOf(k, EffectiveAlign(k), this));
    }
    // With nothing aligned the children stay exactly where they were put.
    if (aligned) {
        const int32_t b = Border();
        // The children are arranged in the area inside Border() on every side.
        PanelLayout::Arrange({b, b, width() - b, height() - b}, Gap, IsCenter, items, triggerIndex,
                             [&kids](int32_t i, PanelItem& item) {
                                 QWidget* k = kids[static_cast<size_t>(i)];
                                 const QRect before = k->geometry();
                                 k->setGeometry(item.Left, item.Top, item.Width, item.Height);
                                 item.Width = k->width(); // what a control with size limits really took
                                 item.Height = k->height();
                                 // A hidden panel gets no resize event; it arranges its children now.
                                 auto* panel = qobject_cast<TAPanel*>(k);
                                 if (panel && !panel->isVisible() && k->geometry() != before)
                                     panel->Arrange();
                             });
    }
    Arranging = false;
}

// Fitting stops the loop that starts when a parent's Arrange calls this panel's Fit again, either
// directly or through the resize events it causes.
void TAPanel::Fit(QWidget* trigger) {
    if (Fitting > 0) return;
    ++Fitting;
    // Measuring a panel child first makes its stored PrefWidth and PrefHeight current before
    // ContentPreference reads them.
    if (auto* child = qobject_cast<TAPanel*>(trigger)) child->Measure(); // a tight child sizes itself first
    if (auto* parentPanel = qobject_cast<TAPanel*>(parentWidget())) {
        // The parent measures this panel and passes the request up: the outermost panel decides.
        parentPanel->Arrange(this);
    } else {
        // Only the outermost panel measures itself here and, when tight, sizes its container.
        Measure();
        if (IsTight) FitContainer();
    }
    --Fitting;
}

// A result of zero in either dimension means no preference. A tab widget is measured through its
// current page, and any other widget through the single panel it holds.
PanelSize TAPanel::ContentPreference(const QWidget* child) const {
    if (auto* panel = qobject_cast<const TAPanel*>(child)) return {panel->PrefWidth, panel->PrefHeight};
    if (auto* tabs = qobject_cast<const QTabWidget*>(child)) {
        const QWidget* page = tabs->currentWidget();
        return page ? InnerPanelPreference(page, tabs) : PanelSize{};
    }
    return InnerPanelPreference(child, child);
}

// The panel's preference grows by the frame's extra size around it. Example: a panel 296 wide that
// prefers 300, inside a tab widget 320 wide, gives 300 + (320 - 296) = 324.
PanelSize TAPanel::InnerPanelPreference(const QWidget* container, const QWidget* frame) {
    const TAPanel* panel = SinglePanelOf(container);
    // Until it is shown, a container's own layout (a page control's pages) has not placed the panel,
    // and a frame measured then would be wrong; the panel fits again when it is shown.
    if (!panel || !panel->isVisible()) return {};
    // The panel's own alignment; no ForceAlign reaches across the container.
    PanelItem item = ItemOf(panel, ControlAlign::Of(panel), container);
    // Only the panel's own alignment reaches this item. A zero result stays zero, and no frame
    // size is added to it.
    PanelLayout::Prefer(item, panel->PrefWidth, panel->PrefHeight);
    PanelSize size{item.PrefWidth, item.PrefHeight};
    if (size.Width > 0) size.Width += frame->width() - panel->width();
    if (size.Height > 0) size.Height += frame->height() - panel->height();
    return size;
}

// A container counts only when it holds exactly one widget child and that child is a panel; no
// children, or two, give null.
TAPanel* TAPanel::SinglePanelOf(const QWidget* container) {
    if (!container) return nullptr;
    const std::vector<QWidget*> kids = ChildWidgets(container);
    return kids.size() == 1 ? qobject_cast<TAPanel*>(kids.front()) : nullptr;
}

// A tab page is recognised by its parent being a QStackedWidget whose own parent is a QTabWidget
// that lists the page.
QTabWidget* TAPanel::PageControlOf(const QWidget* page) {
    if (!page || !qobject_cast<QStackedWidget*>(page->parentWidget())) return nullptr;
    auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
    return tabs && tabs->indexOf(const_cast<QWidget*>(page)) >= 0 ? tabs : nullptr;
}

// Each child's preference is combined with its current geometry and alignment, and
// PanelLayout::Measure adds gaps and borders. A panel that is not tight only stores the result.
void TAPanel::Measure() {
    std::vector<PanelItem> items;
    for (QWidget* k : ChildWidgets(this)) {
        PanelItem item = ItemOf(k, EffectiveAlign(k), this);
        const PanelSize content = ContentPreference(k);
        PanelLayout::Prefer(item, content.Width, content.Height);
        items.push_back(item);
    }
    const PanelSize size = PanelLayout::Measure(items, Gap, IsCenter, Border());
    PrefWidth = size.Width;
    PrefHeight = size.Height;
    if (!IsTight) return;
    int w = width(), h = height();
    // A tight panel changes only the sides its alignment leaves free: height for alTop and
    // alBottom, width for alLeft and alRight, both for alNone, neither for alClient.
    switch (ControlAlign::Of(this)) {
    case alTop:
    case alBottom:
        if (PrefHeight > 0) h = PrefHeight;
        break;
    case alLeft:
    case alRight:
        if (PrefWidth > 0) w = PrefWidth;
        break;
    case alNone:
        if (PrefWidth > 0) w = PrefWidth;
        if (PrefHeight > 0) h = PrefHeight;
        break;
    case alClient:
        break;
    }
    if (w != width() || h != height()) {
        resize(w, h);
        // A hidden panel gets no resize event, so it arranges its children now.
        if (!isVisible()) Arrange();
    }
}

// A window is fitted later, and a tab widget only for the page it is showing; any other container
// is resized now.
void TAPanel::FitContainer() {
    QWidget* c = parentWidget();
    if (!c) return;
    if (c->isWindow()) {
        FitWindowLater();
        return;
    }
    if (QTabWidget* tabs = PageControlOf(c)) {
        if (c->isVisible() && tabs->currentWidget() == c) ResizeContainer(tabs);
        return;
    }
    ResizeContainer(c);
}

void TAPanel::FitWindowLater() {
    // Qt lays page controls and other managed containers out in passes of its own; a window is fitted
    // once they have settled, so a frame measured half-way never grows it for good.
    if (WindowFitPending) return;
    // One queued fit at a time; FitWindow clears the flag as it starts, so a later request queues
    // again.
    WindowFitPending = true;
    QMetaObject::invokeMethod(
        this, [this] { FitWindow(); }, Qt::QueuedConnection);
}

void TAPanel::FitWindow() {
    WindowFitPending = false;
    QWidget* c = parentWidget();
    if (!c || !c->isWindow() || !IsTight) return;
    Measure();
    // A sizeable window only grows; a fixed one takes the preferred size exactly. The window keeps
    // whatever lies between its edges and the panel.
    const bool sizeable = c->minimumSize() != c->maximumSize();
    int dw = 0, dh = 0;
    if (PrefWidth > 0 && (sizeable ? width() < PrefWidth : width() != PrefWidth)) dw = PrefWidth - width();
    if (PrefHeight > 0 && (sizeable ? height() < PrefHeight : height() != PrefHeight))
        dh = PrefHeight - height();
    if (dw == 0 && dh == 0) return;
    const QSize panel = size() + QSize(dw, dh);
    const QSize target = c->size() + QSize(dw, dh);
    if (sizeable)
        c->resize(target);
    else
        c->setFixedSize(target);
    resize(panel);
}

void TAPanel::ResizeContainer(QWidget* container) {
    // A container that sits inside another panel is sized by that panel, which measures it through
    // its single panel.
    if (auto* outer = qobject_cast<TAPanel*>(container->parentWidget())) {
        outer->Arrange(container); // it measures the container through its single panel
        return;
    }
    // The container's own alignment is used, falling back to this panel's ForceAlign; an alClient
    // container takes its size from outside and is left alone.
    TAlign k = ControlAlign::Of(container);
    if (k == alNone) k = Force;
    if (k == alClient) return;
    // Twice: the first resize may change this panel through the container's own arrangement.
    for (int pass = 0; pass < 2; ++pass) {
        int w = container->width(), h = container->height();
        // The new size is the preference plus whatever the container has around this panel; the
        // width changes only for alLeft, alRight and alNone, and the height only for alTop,
        // alBottom and alNone.
        if (PrefWidth > 0 && (k == alLeft || k == alRight || k == alNone))
            w = PrefWidth + container->width() - width();
        if (PrefHeight > 0 && (k == alTop || k == alBottom || k == alNone))
            h = PrefHeight + container->height() - height();
        container->resize(w, h);
    }
}

// A panel parent or a parent with a Qt layout places the panel itself, so only other parents are
// handled here. alTop and alBottom keep the panel's height and alLeft and alRight its width;
// right() and bottom() are inclusive, hence the + 1.
void TAPanel::PlaceInParent() {
    QWidget* p = parentWidget();
    if (!p || qobject_cast<TAPanel*>(p) || p->layout()) return;
    const QRect r = p->contentsRect();
    const int w = width(), h = height();
    switch (ControlAlign::Of(this)) {
    case alNone:
        return;
    case alClient:
        setGeometry(r);
        break;
    case alTop:
        setGeometry(r.left(), r.top(), r.width(), h);
        break;
    case alBottom:
        setGeometry(r.left(), r.bottom() + 1 - h, r.width(), h);
        break;
    case alLeft:
        setGeometry(r.left(), r.top(), w, r.height());
        break;
    case alRight:
        setGeometry(r.right() + 1 - w, r.top(), w, r.height());
        break;
    }
    if (!isVisible()) Arrange();
}

// Requests coalesce into one queued call. The lambda checks the flag again because an Arrange in
// between clears it; the call is bound to this object, so Qt drops it if the panel is destroyed
// first.
void TAPanel::ArrangeLater() {
    if (ArrangePending) return;
    ArrangePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (ArrangePending) Arrange();
        },
        Qt::QueuedConnection);
}

// ---- events ----------------------------------------------------------------------------------------

void TAPanel::resizeEvent(QResizeEvent* event) {
    // While this panel is arranging, its running arrangement already works with the new size.
    QWidget::resizeEvent(event);
    if (!Arranging) Arrange();
}

void TAPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The outermost panel arranges once more when everything around it has been laid out.
    if (!qobject_cast<TAPanel*>(parentWidget())) ArrangeLater();
    // The first time a tab page is shown after another one was, its panel fits the page control to
    // the page now shown.
    QWidget* page = parentWidget();
    QTabWidget* tabs = PageControlOf(page);
    // Only a page's single panel takes part, and only once. Clearing the flag on every page's
    // panel makes each of them fit again the first time it is shown after another page.
    if (!tabs || SinglePanelOf(page) != this || PageLaidOut) return;
    for (int i = 0; i < tabs->count(); ++i)
        if (TAPanel* p = SinglePanelOf(tabs->widget(i))) p->PageLaidOut = false;
    PageLaidOut = true;
    Arrange();
}

void TAPanel::childEvent(QChildEvent* event) {
    // Children are watched for geometry, visibility and alignment changes from the moment they are
    // added until they are removed.
    if (event->child()->isWidgetType()) {
        if (event->added())
            event->child()->installEventFilter(this);
        else if (event->removed())
            event->child()->removeEventFilter(this);
        // A child being added is not constructed yet: arrange once the event loop runs.
        ArrangeLater();
    }
    QWidget::childEvent(event);
}

bool TAPanel::event(QEvent* event) {
    // An alignment set on the panel itself snaps it to its parent's edges.
    if (event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == AlignProperty)
        PlaceInParent();
    // The watch moves with the panel: the old parent stops being filtered, and a new parent is
    // watched only when it is not a panel.
    if (event->type() == QEvent::ParentChange) {
        if (WatchedParent) WatchedParent->removeEventFilter(this);
        WatchedParent = nullptr;
        if (parentWidget() && !qobject_cast<TAPanel*>(parentWidget())) {
            WatchedParent = parentWidget();
            WatchedParent->installEventFilter(this);
        }
    }
    return QWidget::event(event);
}

bool TAPanel::eventFilter(QObject* watched, QEvent* event) {
    // A parent resize re-places the panel; events are never consumed.
    if (watched == WatchedParent) {
        if (event->type() == QEvent::Resize) PlaceInParent();
        return false;
    }
    // Move and Resize events caused by this panel's own setGeometry calls are ignored while it is
    // arranging, and so are events from widgets that are no longer its children.
    if (Arranging || !watched->isWidgetType() || static_cast<QWidget*>(watched)->parentWidget() != this)
        return false;
    auto* child = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        Arrange(child);
        break;
    case QEvent::DynamicPropertyChange:
        if (static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == AlignProperty) Arrange(child);
        break;
    default:
        break;
    }
    return false;
}

// ---- painting --------------------------------------------------------------------------------------

void TAPanel::paintEvent(QPaintEvent*) {
    // The area between the two bevels is not drawn on; it keeps the fill, or the parent's pixels
    // when there is no valid Background. The caption is one line, centred inside the inner bevel.
    QPainter p(this);
    QRect r = rect();
    const QColor light = SysColors::ButtonHighlight();
    const QColor shadow = SysColors::ButtonShadow();
    if (Background.isValid()) p.fillRect(r, Background);
    if (Outer != bvNone)
        Frame3D(p, r, Outer == bvRaised ? light : shadow, Outer == bvRaised ? shadow : light, BevelPixels);
    r.adjust(BorderPixels, BorderPixels, -BorderPixels, -BorderPixels);
    if (Inner != bvNone)
        Frame3D(p, r, Inner == bvRaised ? light : shadow, Inner == bvRaised ? shadow : light, BevelPixels);
    if (!CaptionText.isEmpty()) {
        p.setPen(palette().color(foregroundRole()));
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, CaptionText);
    }
}
