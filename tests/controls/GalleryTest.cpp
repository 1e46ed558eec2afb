/*
 * Runs the gallery program named by CHRONEL_GALLERY in a child process, hands it an empty
 * temporary directory, and requires a normal exit with code 0 within one minute; each of the six
 * expected sheet images must then load and show enough variety.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

namespace {

// The gallery renders every sheet, and none of them is blank.
TEST(GalleryTest, RendersEverySheet) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess gallery;
    gallery.start(QStringLiteral(CHRONEL_GALLERY), {dir.path()});
    ASSERT_TRUE(gallery.waitForFinished(60000));
    EXPECT_EQ(gallery.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(gallery.exitCode(), 0) << gallery.readAllStandardError().toStdString();

    for (const char* name :
         {"timecode.png", "buttons.png", "grid.png", "panels.png", "pictures.png", "pictures-zoom.png"}) {
        SCOPED_TRACE(name);
        const QImage image(dir.filePath(QString::fromLatin1(name)));
        ASSERT_FALSE(image.isNull());
        QSet<QRgb> colours;
        // Every third pixel in each direction is sampled, and more than eight distinct colours
        // counts as not blank.
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 8);
    }
}

} // namespace
