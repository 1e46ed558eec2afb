/*
 * Builds and caches embossed gray copies of an image list's pictures, and repaints the labels that
 * show them when those copies go stale. Grayed builds the copy for one pixel ratio on first demand
 * by running Emboss over every picture, and keeps it in Copies. A Changed signal or the list's
 * destruction clears Copies and calls update on each live label, so the next paint rebuilds the
 * copy. AddLabel and RemoveLabel keep the set of labels that TListCashe counts through LabelCount.
 */
#include "TListControl.h"

#include <QImage>

#include <algorithm>
#include <cmath>

#include "SysColors.h"

namespace {

// The 16 colours of a 4-bit bitmap.
constexpr QRgb Basic[16] = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// Picks the entry of Basic closest by squared RGB distance; on a tie the earlier entry wins.
// Example: (200,200,200) is at distance 192 from (192,192,192) and 9075 from white, so it maps to
// the silver entry.
QRgb Nearest(QRgb c) {
    QRgb best = Basic[0];
    int bestDistance = 1 << 30;
    for (QRgb b : Basic) {
        const int dr = qRed(c) - qRed(b), dg = qGreen(c) - qGreen(b), db = qBlue(c) - qBlue(b);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = b;
        }
    }
    return best;
}

} // namespace

TListControl::TListControl(TImageList* list) : Source(list) {
    connect(list, &TImageList::Changed, this, &TListControl::ListChanged);
    // A list that goes away takes its pictures with it: its labels show none from then on.
    connect(list, &QObject::destroyed, this, [this] {
        Copies.clear();
        for (const QPointer<QWidget>& l : Labels)
            if (l) l->update();
    });
}

void TListControl::AddLabel(QWidget* label) {
    // A label added twice keeps one entry, so a single RemoveLabel call takes it off again.
    if (std::find(Labels.begin(), Labels.end(), label) == Labels.end()) Labels.emplace_back(label);
}

void TListControl::RemoveLabel(QWidget* label) {
    // Also drops entries whose label has been destroyed, so after this LabelCount counts only live
    // labels.
    Labels.erase(std::remove_if(Labels.begin(), Labels.end(),
                                [label](const QPointer<QWidget>& l) { return !l || l == label; }),
                 Labels.end());
}

void TListControl::ListChanged() {
    Copies.clear();
    for (const QPointer<QWidget>& l : Labels)
        if (l) l->update();
}

QPixmap TListControl::Emboss(const QPixmap& picture, const QColor& face, const QColor& highlight,
                             const QColor& shadow) {
    const qreal ratio = picture.devicePixelRatio();
    // Painting onto an opaque face-coloured image flattens alpha, so half-transparent pixels are
    // judged by their blend with the face.
    QImage drawn(picture.size(), QImage::Format_RGB32);
    drawn.fill(face);
    {
        QImage source = picture.toImage();
        source.setDevicePixelRatio(1.0); // work in device pixels
        QPainter p(&drawn);
        p.drawImage(0, 0, source);
    }
    const int w = drawn.width(), h = drawn.height();
    // One pixel of the picture's own size: the relief is as wide at 200% as at 100%.
    const int step = std::max(1, static_cast<int>(std::lround(ratio)));
    QImage result(drawn.size(), QImage::Format_ARGB32);
    result.fill(face);
    // One flag per device pixel whose nearest basic colour is black, kept apart because the later
    // passes overwrite result.
    std::vector<bool> black(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb q = Nearest(drawn.pixel(x, y));
            if (q == qRgb(255, 255, 255)) result.setPixel(x, y, highlight.rgb());
            black[static_cast<size_t>(y * w + x)] = q == qRgb(0, 0, 0);
        }
    }
    // The offset highlight is drawn before the shadow pass, so a black pixel that it lands on
    // still ends as shadow; black pixels within step of the right or bottom edge cast no
    // highlight.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (black[static_cast<size_t>(y * w + x)] && x + step < w && y + step < h)
                result.setPixel(x + step, y + step, highlight.rgb());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (black[static_cast<size_t>(y * w + x)]) result.setPixel(x, y, shadow.rgb());
    // The colour of the bottom-left pixel is the transparent one.
    const QRgb clear = result.pixel(0, h - 1);
    // Every pixel equal to the corner colour becomes fully transparent, whatever pass set it; with
    // a face-coloured corner this clears all pixels that were neither black nor white nor lit.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (result.pixel(x, y) == clear) result.setPixel(x, y, qRgba(0, 0, 0, 0));
    QPixmap out = QPixmap::fromImage(result);
    // Restoring the ratio makes the copy draw at the picture's logical size.
    out.setDevicePixelRatio(ratio);
    return out;
}

QPixmap TListControl::Grayed(int32_t index, qreal ratio) {
    // The index is checked before any build, so a bad index never starts one.
    if (!Source || index < 0 || index >= Source->Count()) return {};
    auto found = Copies.find(ratio);
    // Keyed by the exact ratio value; a new ratio builds a full vector of Count entries, and null
    // pictures stay null instead of being embossed.
    if (found == Copies.end()) {
        std::vector<QPixmap> copy;
        copy.reserve(static_cast<size_t>(Source->Count()));
        // The system colours are read once per build, so a colour change shows only after Copies
        // is cleared.
        const QColor face = SysColors::ButtonFace();
        const QColor highlight = SysColors::ButtonHighlight();
        const QColor shadow = SysColors::ButtonShadow();
        for (int32_t i = 0; i < Source->Count(); ++i) {
            const QPixmap p = Source->Pixmap(i, ratio);
            copy.push_back(p.isNull() ? p : Emboss(p, face, highlight, shadow));
        }
        found = Copies.emplace(ratio, std::move(copy)).first;
    }
    return found->second[static_cast<size_t>(index)];
}

void TListControl::DrawGrayed(QPainter& painter, int32_t x, int32_t y, int32_t index) {
    // Without a paint device the ratio is taken as 1.0.
    const QPixmap p = Grayed(index, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    if (!p.isNull()) painter.drawPixmap(x, y, p);
}
