/*
 * Builds icons from SVG drawings compiled in as Qt resources and fills two image lists from
 * constant tables of index, drawing name and meaning. Picture loads one drawing into a renderer
 * and wraps it in an icon engine that redraws it at each requested size. Fill walks a table and
 * sets each picture at its index. The Playback and Capture spans return the same tables the fill
 * functions use, so a list's contents and its description cannot disagree.
 */
#include "PictureLists.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

#include <memory>

namespace {

// Renders an SVG drawing at whatever size and pixel ratio a pixmap is asked for, so the pictures stay
// sharp at 200% and need no icon plugin.
class SvgPictureEngine : public QIconEngine {
public:
    // The renderer is shared, so every copy of the icon draws from one parsed drawing.
    explicit SvgPictureEngine(std::shared_ptr<QSvgRenderer> renderer) : Renderer(std::move(renderer)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        Renderer->render(painter, QRectF(rect));
    }
    // Fills with transparency first so the parts the drawing leaves blank stay see-through, then
    // renders the whole drawing stretched over the requested size.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap p(size);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return p;
    }
    // The clone shares the renderer instead of loading the file again.
    QIconEngine* clone() const override { return new SvgPictureEngine(Renderer); }
    QString key() const override { return QStringLiteral("ChronelSvgPicture"); }

private:
    std::shared_ptr<QSvgRenderer> Renderer;
};

// The indexes have gaps (4, 6 to 15 ...) that stay empty in the list. The playback page's buttons
// and grid refer to these numbers, so renumbering an entry changes what they show.
constexpr PictureLists::Entry PlaybackPictures[] = {
    {1, "clock", "wait for a time of day"},
    {2, "title", "title"},
    {3, "movie", "movie clip"},
    {5, "folder_open", "load a play script"},
    {16, "wait_follow", "wait for the previous block"},
    {19, "hand", "wait for the operator"},
    {20, "sound", "sound"},
    {21, "logo", "logo on"},
    {23, "sound_off", "sound off"},
    {24, "logo_off", "logo off"},
    {25, "title_off", "title off"},
    {27, "default2", "default picture 2"},
    {28, "default1", "default picture"},
    {29, "timeline_file", "timeline file"},
    {30, "delete", "delete the item"},
    {31, "pencil", "edit line"},
    {32, "floppy", "save the play script"},
    {34, "eraser", "clear the play script"},
    {35, "anim_logo", "animated logo"},
    {36, "insert_after", "insert after the current item"},
    {37, "replace", "replace the current item"},
    {38, "start_line", "start line"},
    {40, "pause", "pause"},
    {41, "video2", "video input 2"},
    {42, "video1", "video input"},
    {43, "refresh", "refresh the film folder"},
    {49, "shout", "shout"},
    {50, "wait_shout", "shout and wait"},
    {51, "pin", "keep the start line visible"},
    {52, "picture", "picture"},
};

constexpr PictureLists::Entry CapturePictures[] = {
    {0, "stop", "stop or abort"},
    {4, "record", "start"},
};

// A drawing that fails to load gives a null icon, which is still set at its index.
void Fill(TImageList& list, std::span<const PictureLists::Entry> entries) {
    for (const PictureLists::Entry& e : entries)
        list.Set(e.Index, PictureLists::Picture(QString::fromLatin1(e.Name)));
}

} // namespace

std::span<const PictureLists::Entry> PictureLists::Playback() {
    return PlaybackPictures;
}

std::span<const PictureLists::Entry> PictureLists::Capture() {
    return CapturePictures;
}

void PictureLists::FillPlayback(TImageList& list) {
    Fill(list, PlaybackPictures);
}

void PictureLists::FillCapture(TImageList& list) {
    Fill(list, CapturePictures);
}

QIcon PictureLists::Picture(const QString& name) {
    // The drawings are compiled into this static library; make sure the linker keeps them.
    Q_INIT_RESOURCE(pictures);
    // The name becomes the resource path, so "clock" loads :/pictures/clock.svg.
    auto renderer = std::make_shared<QSvgRenderer>(QStringLiteral(":/pictures/%1.svg").arg(name));
    // An unknown name or an unreadable drawing gives an invalid renderer and so a null icon.
    if (!renderer->isValid()) return {};
    return QIcon(new SvgPictureEngine(std::move(renderer)));
}
