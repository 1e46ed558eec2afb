#pragma once

#include <QIcon>
#include <QObject>
#include <QPainter>
#include <QPixmap>

#include <cstdint>
#include <vector>

// A list of pictures of one size, addressed by index, as buttons, grid cells and list views show them.
// Pictures are icons (vector drawings stay sharp at any pixel ratio). Changed is emitted after every
// change of the pictures, so holders of derived copies (the grayed copies of TListControl) rebuild.
// User-interface thread only.
class TImageList : public QObject {
    Q_OBJECT

public:
    explicit TImageList(int32_t width = 16, int32_t height = 16, QObject* parent = nullptr);

    int32_t Width() const { return W; }
    int32_t Height() const { return H; }
    int32_t Count() const { return static_cast<int32_t>(Pictures.size()); }

    // Appends a picture; answers its index.
    int32_t Add(const QIcon& picture);
    // Puts a picture at index, growing the list with empty pictures as needed (index >= 0).
    void Set(int32_t index, const QIcon& picture);
    void Clear();
    // The picture at index; a null icon for an index outside the list.
    QIcon Picture(int32_t index) const;
    // The picture at index rendered at a pixel ratio (device pixels Width x ratio); null when absent.
    QPixmap Pixmap(int32_t index, qreal ratio) const;
    // Draws the picture at index with its top-left at (x, y), sharp at the painter's pixel ratio.
    // Nothing for an index outside the list.
    void Draw(QPainter& painter, int32_t x, int32_t y, int32_t index) const;

signals:
    void Changed();

private:
    int32_t W;
    int32_t H;
    std::vector<QIcon> Pictures;
};
