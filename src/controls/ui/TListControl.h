#pragma once

#include <QObject>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <vector>

#include "TImageList.h"

// The companion of one image list used by labels: knows the labels that show its pictures and keeps
// the grayed (embossed) copy that disabled buttons draw from. The copy is built on first demand, for
// each pixel ratio separately, and dropped whenever the list changes; the labels are then repainted.
// Owned by TListCashe. User-interface thread only.
class TListControl : public QObject {
    Q_OBJECT

public:
    explicit TListControl(TImageList* list);

    TImageList* List() const { return Source; }

    void AddLabel(QWidget* label);
    void RemoveLabel(QWidget* label);
    int32_t LabelCount() const { return static_cast<int32_t>(Labels.size()); }

    // The grayed copy of picture index at a pixel ratio (building the whole copy for that ratio when
    // missing); null for an index outside the list.
    QPixmap Grayed(int32_t index, qreal ratio);
    // Draws the grayed copy of picture index with its top-left at (x, y).
    void DrawGrayed(QPainter& painter, int32_t x, int32_t y, int32_t index);

    // The embossed look of one picture: its black pixels become a shadow with a highlight one pixel
    // right and down, its white pixels a highlight, everything else transparent; colours are first
    // reduced to the 16 basic ones, over the button face.
    static QPixmap Emboss(const QPixmap& picture, const QColor& face, const QColor& highlight,
                          const QColor& shadow);

private:
    void ListChanged();

    QPointer<TImageList> Source;
    std::vector<QPointer<QWidget>> Labels;
    std::map<qreal, std::vector<QPixmap>> Copies; // by pixel ratio
};
