/*
 * Adapts TimecodePainter to a Qt widget. The display is the painter's canvas: it draws the
 * painter's shapes into a backing image and asks the widget to repaint only the rectangles that
 * changed. The widget's events reach eventFilter, where a paint event copies the image, and
 * resize, screen and palette changes make a new image or redraw it. Attach must make the image
 * before the painter is attached, because attaching clears the box through Begin and Fill.
 */
#include "aTimecodeDisplay.h"

#include <QEvent>
#include <QPaintEvent>

namespace {

// TcColour keeps red in the low byte, then green, then blue, so 0x0000FF becomes pure red; the top
// byte is ignored.
QColor ToQColor(TcColour c) {
    return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
}

// This is the inverse of ToQColor; the alpha channel of the palette colour is dropped.
TcColour FromQColor(const QColor& c) {
    return static_cast<TcColour>(c.red()) | static_cast<TcColour>(c.green()) << 8 |
           static_cast<TcColour>(c.blue()) << 16;
}

QRect ToQRect(const TcRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

} // namespace

aTimecodeDisplay::aTimecodeDisplay(QObject* parent) : QObject(parent) {
    Painter.Clear();
}

aTimecodeDisplay::~aTimecodeDisplay() {
    Detach();
}

// The QPointer is already null once the widget has been destroyed. Otherwise the live widget loses
// the filter and every connection to this object, including the destroyed handler that captures
// this.
void aTimecodeDisplay::Detach() {
    if (BoxWidget) {
        BoxWidget->removeEventFilter(this);
        disconnect(BoxWidget, nullptr, this, nullptr);
    }
    BoxWidget = nullptr;
    Backing = QImage();
}

void aTimecodeDisplay::Attach(QWidget* box, int32_t pairs, bool withBar) {
    Detach();
    BoxWidget = box;
    if (box) {
        // The image covers every pixel, so Qt need not clear the box before the paint event.
        box->setAttribute(Qt::WA_OpaquePaintEvent);
        box->installEventFilter(this);
        // BoxWidget clears itself when the widget is destroyed. The handler also drops the image
        // and leaves the painter without a canvas, keeping its pairs and bar setting.
        connect(box, &QObject::destroyed, this, [this] {
            Backing = QImage();
            Painter.Attach(nullptr, Painter.Pairs(), Painter.WithBar());
        });
        MakeImage();
    }
    Painter.Attach(box ? static_cast<TimecodeCanvas*>(this) : nullptr, pairs, withBar);
}

void aTimecodeDisplay::MakeImage() {
    const qreal ratio = BoxWidget->devicePixelRatioF();
    // A zero-size widget still gets a 1x1 image, so Backing is never null while a box is attached.
    // The image is sized in device pixels and tagged with the ratio, so drawing uses widget
    // coordinates.
    const QSize size = BoxWidget->size().expandedTo(QSize(1, 1));
    Backing = QImage(size * ratio, QImage::Format_RGB32);
    Backing.setDevicePixelRatio(ratio);
}

bool aTimecodeDisplay::eventFilter(QObject* watched, QEvent* event) {
    if (watched != BoxWidget) return false;
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter p(BoxWidget);
        // Each rectangle of the region is copied from the matching device-pixel area of the image.
        // Returning true keeps the widget's own paint handler from painting over it.
        for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
            p.drawImage(r, Backing,
                        QRectF(QPointF(r.topLeft()) * Backing.devicePixelRatio(),
                               QSizeF(r.size()) * Backing.devicePixelRatio()));
        return true;
    }
    case QEvent::Resize:
        MakeImage();
        // The new image is blank, so Relayout redraws everything into it.
        Painter.Relayout();
        break;
    case QEvent::ScreenChangeInternal: // another pixel ratio
        MakeImage();
        Painter.Redraw();
        break;
    case QEvent::PaletteChange:
        Painter.Redraw();
        break;
    default:
        break;
    }
    // Returning false lets the widget handle these events as well.
    return false;
}

int32_t aTimecodeDisplay::Width() const {
    return BoxWidget ? BoxWidget->width() : 0;
}

int32_t aTimecodeDisplay::Height() const {
    return BoxWidget ? BoxWidget->height() : 0;
}

TcColour aTimecodeDisplay::BoxColour() const {
    return FromQColor(BoxWidget->palette().color(BoxWidget->backgroundRole()));
}

TcColour aTimecodeDisplay::FontColour() const {
    return FromQColor(BoxWidget->palette().color(BoxWidget->foregroundRole()));
}

void aTimecodeDisplay::Begin() {
    // A second Begin keeps the painter that is already open. Without an image no painter is
    // opened, and Fill then does nothing.
    if (!Drawing && !Backing.isNull()) Drawing = std::make_unique<QPainter>(&Backing);
}

void aTimecodeDisplay::End() {
    Drawing.reset();
}

void aTimecodeDisplay::Fill(const TcShape& shape, TcColour colour) {
    if (!Drawing) return;
    const QColor c = ToQColor(colour);
    const QRect r = ToQRect(shape.Rect);
    if (shape.Corner <= 0) {
        Drawing->fillRect(r, c);
        return;
    }
    // Corner is used as a diameter. Antialiasing is switched off again afterwards, so later plain
    // rectangles keep hard edges.
    Drawing->setRenderHint(QPainter::Antialiasing, true);
    Drawing->setPen(Qt::NoPen);
    Drawing->setBrush(c);
    Drawing->drawRoundedRect(QRectF(r), shape.Corner / 2.0, shape.Corner / 2.0);
    Drawing->setRenderHint(QPainter::Antialiasing, false);
}

void aTimecodeDisplay::Changed(const TcRect& r) {
    // Empty rectangles are skipped; Qt merges the update requests into the next paint event.
    if (BoxWidget && !r.Empty()) BoxWidget->update(ToQRect(r));
}
