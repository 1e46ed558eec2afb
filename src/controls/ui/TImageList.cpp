/*
 * Holds icons of one fixed size in a vector. Add, Set and Clear each emit Changed after they
 * modify it. Pixmap renders an icon at a device pixel ratio and stretches any result that is not
 * exactly the list's size. Draw uses the pixel ratio of the painter's device. The list registers
 * itself with ComponentOrder when it is built.
 */
#include "TImageList.h"

#include <algorithm>

#include "ComponentOrder.h"

TImageList::TImageList(int32_t width, int32_t height, QObject* parent)
    : QObject(parent), W(std::max(1, width)), H(std::max(1, height)) {
    ComponentOrder::Register(this);
}

int32_t TImageList::Add(const QIcon& picture) {
    Pictures.push_back(picture);
    emit Changed();
    return Count() - 1;
}

void TImageList::Set(int32_t index, const QIcon& picture) {
    // A negative index is ignored and emits nothing.
    if (index < 0) return;
    // Set(5) on a list of 2 grows it to 6, with null icons at 2 through 4.
    if (index >= Count()) Pictures.resize(static_cast<size_t>(index) + 1);
    Pictures[static_cast<size_t>(index)] = picture;
    emit Changed();
}

void TImageList::Clear() {
    Pictures.clear();
    emit Changed();
}

QIcon TImageList::Picture(int32_t index) const {
    return index >= 0 && index < Count() ? Pictures[static_cast<size_t>(index)] : QIcon();
}

QPixmap TImageList::Pixmap(int32_t index, qreal ratio) const {
    const QIcon icon = Picture(index);
    if (icon.isNull()) return {};
    QPixmap p = icon.pixmap(QSize(W, H), ratio);
    // An icon that has no drawing of this exact size comes back scaled to fit; make it the list's size.
    if (p.deviceIndependentSize().toSize() != QSize(W, H)) {
        p = p.scaled(QSize(W, H) * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        p.setDevicePixelRatio(ratio);
    }
    return p;
}

void TImageList::Draw(QPainter& painter, int32_t x, int32_t y, int32_t index) const {
    // A painter with no device draws at ratio 1.
    const QPixmap p = Pixmap(index, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    if (!p.isNull()) painter.drawPixmap(x, y, p);
}
