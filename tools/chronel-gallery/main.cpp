// chronel-gallery: renders the console's controls in their main states into PNG files, for reviewers
// to look at. Usage: chronel-gallery <output folder>. Runs on the offscreen platform unless another
// one is chosen; exits 1 when a file cannot be written.

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "ControlAlign.h"
#include "PictureLists.h"
#include "SysColors.h"
#include "TADrawGrid.h"
#include "TALabel.h"
#include "TAPanel.h"
#include "TAStateButton.h"
#include "TImageList.h"
#include "TListCashe.h"
#include "aTimecodeDisplay.h"

namespace {

// Runs the event loop five times because handling one batch of events (show, resize, layout,
// paint) can post more, and a single pass may leave some of them waiting.
void Settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Writes image as a PNG named name inside dir and prints the written path on standard output, or a
// message on standard error. Returns whether it worked so main can combine the results of all
// pages.
bool Save(const QImage& image, const QDir& dir, const char* name) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    if (image.save(path, "PNG")) {
        std::printf("%s\n", qPrintable(path));
        return true;
    }
    std::fprintf(stderr, "chronel-gallery: cannot write %s\n", qPrintable(path));
    return false;
}

// Shows a page on the (offscreen) screen so every control is laid out and painted, then grabs it.
QImage Grab(QWidget& page) {
    // The page is shown and activated before the grab, so it is laid out and drawn as the active
    // window.
    page.show();
    page.activateWindow();
    Settle();
    return page.grab().toImage();
}

// Makes the title that sits above each sample: an 18-pixel-high, left-aligned label with no
// margin. The returned pointer is not used by any caller.
TALabel* Caption(QWidget* parent, const QString& text, int x, int y, int w) {
    auto* l = new TALabel(parent);
    l->setGeometry(x, y, w, 18);
    l->SetCaption(text);
    l->SetAlignment(taLeftJustify);
    l->SetMargin(0);
    return l;
}

// ---- timecode displays -----------------------------------------------------------------------------

QImage TimecodePage() {
    // The page lives on the stack. Boxes and captions are created with new as its children.
    QWidget page;
    page.resize(860, 330);
    // One timecode sample: its box geometry, the pair count and bar flag passed to Attach, the
    // value, the bar's position and total, the box colours, and its caption.
    struct Box {
        int x, y, w, h, pairs;
        bool bar;
        Timecode value;
        int position, total;
        QColor back, ink;
        const char* what;
    };
    // Each caption names the case its row shows. For example, position 30 of total 100 is "bar at
    // 30%", 3 of 4 is "bar at 75%", and 0 of 10 is "empty bar".
    const Box boxes[] = {
        {10, 30, 400, 80, 4, true, MakeTimecode(false, 12, 34, 56, 78), 30, 100, Qt::black,
         QColor(60, 255, 90), "400 x 80, four pairs, bar at 30%"},
        {430, 30, 420, 80, 3, false, MakeTimecode(false, 16, 30, 5, 0), 0, 0, QColor(20, 20, 40),
         QColor(255, 200, 40), "time of day, no bar"},
        {10, 150, 260, 56, 3, true, ToTimecode(-90, 1), 3, 4, Qt::black, Qt::white, "negative, bar at 75%"},
        {290, 150, 260, 56, 4, true, ToTimecode(12345, 100), 0, 10, QColor(240, 240, 240), Qt::black,
         "hundredths, empty bar"},
        {570, 150, 280, 56, 3, true, MakeTimecode(false, 105, 0, 0, 0), 5, 0, Qt::black,
         QColor(120, 200, 255), "105 hours, full bar"},
        {10, 250, 140, 30, 3, false, MakeTimecode(false, 0, 59, 59, 0), 0, 0, Qt::black, QColor(60, 255, 90),
         "small"},
        {170, 250, 70, 20, 3, true, MakeTimecode(false, 1, 0, 0, 0), 1, 2, Qt::black, QColor(60, 255, 90),
         "tiny"},
        {260, 250, 20, 20, 3, false, MakeTimecode(false, 1, 0, 0, 0), 0, 0, Qt::black, QColor(60, 255, 90),
         "too narrow"},
        {400, 250, 160, 40, 3, true, TimecodeBlank, 0, 0, Qt::black, QColor(60, 255, 90), "blank"},
    };
    // The displays are created without a parent, so this vector owns them. Because it is declared
    // after page, they are destroyed before the boxes they are attached to.
    std::vector<std::unique_ptr<aTimecodeDisplay>> displays;
    for (const Box& b : boxes) {
        // The caption sits 20 px above its box and is at least 120 px wide, so narrow boxes such
        // as the 70 px "tiny" one still get a readable title.
        Caption(&page, QString::fromLatin1(b.what), b.x, b.y - 20, std::max(b.w, 120));
        auto* box = new QWidget(&page);
        box->setGeometry(b.x, b.y, b.w, b.h);
        // The box background and ink come from the palette's Window and WindowText roles.
        QPalette pal = box->palette();
        pal.setColor(QPalette::Window, b.back);
        pal.setColor(QPalette::WindowText, b.ink);
        box->setPalette(pal);
        auto display = std::make_unique<aTimecodeDisplay>();
        display->Attach(box, b.pairs, b.bar);
        display->SetBarColors(255, TcColourNone); // red remaining part, done part in the box colour
        display->SetValue(b.value);
        // Only boxes with a bar get a position and total.
        if (b.bar) display->SetProgress(b.position, b.total);
        displays.push_back(std::move(display));
    }
    return Grab(page);
}

// ---- buttons and labels ----------------------------------------------------------------------------

QImage ButtonPage(TImageList& images) {
    // The panel has no parent, so the unique_ptr owns it and frees it, with all its children,
    // after the grab.
    auto* pagePtr = new TAPanel;
    std::unique_ptr<TAPanel> page(pagePtr);
    page->resize(640, 420);
    page->SetBevelInner(bvNone);
    int x = 10, y = 30;
    // Places buttons left to right, each with its caption 20 px above it. The step is the larger
    // of w + 24 and 150, and the row wraps once x passes 600. With w = 110, buttons go at 10, 160,
    // 310 and 460, then x becomes 610 and wraps to 10. The next row starts h + 45 below, using the
    // height of the button that ended the row.
    auto add = [&](const QString& title, const std::function<void(TAStateButton*)>& setUp, int w = 110,
                   int h = 30) {
        Caption(page.get(), title, x, y - 20, std::max(w + 20, 140));
        auto* b = new TAStateButton(page.get());
        b->setGeometry(x, y, w, h);
        // Every button gets the picture list first. Text-only samples clear it again with nullptr
        // in their setUp.
        b->SetImageList(&images);
        setUp(b);
        x += std::max(w + 24, 150);
        if (x > 600) {
            x = 10;
            y += h + 45;
        }
        return b;
    };
    add(QStringLiteral("push"), [](TAStateButton* b) {
        b->SetCaption(QStringLiteral("Load"));
        b->SetImageIndex(5);
    });
    // A group of its own (99) with all-up allowed, so this single button acts as a toggle that
    // starts down.
    add(QStringLiteral("toggle, down"), [](TAStateButton* b) {
        b->SetCaption(QStringLiteral("Pause script"));
        b->SetImageList(nullptr);
        b->SetGroupIndex(99);
        b->SetAllowAllUp(true);
        b->SetDown(true);
    });
    // Insert and replace share group 1, and insert starts down.
    TAStateButton* insert = add(
        QStringLiteral("radio: insert"),
        [](TAStateButton* b) {
            b->SetImageIndex(36);
            b->SetGroupIndex(1);
            b->SetDown(true);
        },
        40);
    add(
        QStringLiteral("radio: replace"),
        [](TAStateButton* b) {
            b->SetImageIndex(37);
            b->SetGroupIndex(1);
        },
        40);
    Q_UNUSED(insert);
    // The default sample is also given the Enter key.
    add(QStringLiteral("default (Enter)"), [](TAStateButton* b) {
        b->SetCaption(QStringLiteral("Start"));
        b->SetImageList(nullptr);
        b->SetDefault(true);
        b->SetKey(vkEnter);
    });
    add(QStringLiteral("disabled"), [](TAStateButton* b) {
        b->SetCaption(QStringLiteral("Save"));
        b->SetImageIndex(32);
        b->setEnabled(false);
    });
    add(
        QStringLiteral("disabled, picture"),
        [](TAStateButton* b) {
            b->SetImageIndex(3);
            b->setEnabled(false);
        },
        40);
    add(
        QStringLiteral("flat"),
        [](TAStateButton* b) {
            b->SetImageIndex(43);
            b->SetFlat(true);
        },
        40);
    add(
        QStringLiteral("flat, toggled"),
        [](TAStateButton* b) {
            b->SetImageIndex(51);
            b->SetFlat(true);
            b->SetGroupIndex(2);
            b->SetAllowAllUp(true);
            b->SetDown(true);
        },
        40);
    add(
        QStringLiteral("picture on top"),
        [](TAStateButton* b) {
            b->SetCaption(QStringLiteral("Wait time"));
            b->SetImageIndex(1);
            b->SetLayout(taGlyphTop);
        },
        90, 48);
    add(
        QStringLiteral("two lines"),
        [](TAStateButton* b) {
            b->SetCaption(QStringLiteral("Capture|settings"));
            b->SetImageIndex(20);
        },
        110, 40);
    add(
        QStringLiteral("margin 4, left top"),
        [](TAStateButton* b) {
            b->SetCaption(QStringLiteral("Delete"));
            b->SetImageIndex(30);
            b->SetMargin(4);
            b->SetLayoutSecondary(talLeftTop);
        },
        110, 40);
    add(QStringLiteral("cancel, disabled text"), [](TAStateButton* b) {
        b->SetCaption(QStringLiteral("Close"));
        b->SetImageList(nullptr);
        b->SetCancel(true);
        b->setEnabled(false);
    });

    // Labels: two-colour background, highlight, frames.
    y += 75;
    // The labels start a new row at the left edge, 75 px below the last button row.
    x = 10;
    // Each label is 130 × 30, and labels are placed every 160 px along the row.
    auto label = [&](const QString& title, const std::function<void(TALabel*)>& setUp) {
        Caption(page.get(), title, x, y - 20, 150);
        auto* l = new TALabel(page.get());
        l->setGeometry(x, y, 130, 30);
        setUp(l);
        x += 160;
    };
    label(QStringLiteral("label, second colour"), [](TALabel* l) {
        l->SetCaption(QStringLiteral("ON AIR"));
        l->SetColor(QColor(255, 192, 192));
        l->SetSecondColor(QColor(255, 255, 192));
        l->SetBorder(true);
    });
    label(QStringLiteral("label, highlight"), [](TALabel* l) {
        l->SetCaption(QStringLiteral("Ready"));
        l->SetColor(QColor(0, 128, 0));
        l->SetHighlightColor(Qt::white);
        l->SetBevel(bvLowered);
    });
    // Captures images by reference because this label draws a picture from the list.
    label(QStringLiteral("label, raised, picture"), [&images](TALabel* l) {
        l->SetCaption(QStringLiteral("Sound"));
        l->SetImageList(&images);
        l->SetImageIndex(20);
        l->SetBevel(bvRaised);
        l->SetLayout(taGlyphRight);
    });
    label(QStringLiteral("plain label"), [](TALabel* l) {
        l->SetCaption(QStringLiteral("Machine name:"));
        l->SetAlignment(taLeftJustify);
        l->SetMargin(0);
    });
    // The image is taken before the unique_ptr frees the panel on return.
    return Grab(*page);
}

// ---- draw grid -------------------------------------------------------------------------------------

QImage GridPage(TImageList& images) {
    QWidget page;
    page.resize(640, 260);
    auto* grid = new TADrawGrid(&page);
    grid->setGeometry(10, 10, 620, 240);
    // Ten rows, one for each entry of rows below. OnDrawCell indexes rows[r], so the row count
    // must not grow past that array.
    grid->SetColCount(8);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetRowCount(10);
    // The grid draws no lines of its own; OnDrawCell draws the cell borders instead.
    grid->SetGridLineWidth(0);
    grid->SetDefaultRowHeight(20);
    grid->SetScrollBars(ssVertical);
    grid->SetOptions(goEditing | goTabs | goAlwaysShowEditor);
    // Column 4 has width 0, so it does not show, and OnDrawCell draws nothing for it.
    const int widths[8] = {22, 60, 90, 90, 0, 22, 250, 22};
    for (int c = 0; c < 8; ++c)
        grid->SetColWidth(c, widths[c]);
    struct Row {
        const char* state;
        const char* start;
        const char* length;
        int kindIcon;
        const char* name;
    };
    // In each row, the state is either a word, drawn as a coloured bar, or a number, used as a
    // picture index. A kindIcon of -1 means no picture.
    const Row rows[] = {
        {"", "", "", -1, "* * * * *"},
        {"19", "10:00:00.00", "", 19, "wait operator"},
        {"", "10:00:00.00", "0:01:30.00", 3, "news_open.avi"},
        {"READY", "10:01:30.00", "(0:00:42.10)", 3, "weather.avi"},
        {"LOAD", "10:02:12.10", "0:00:10.00", 52, "station.png"},
        {"1", "12:00:00.00", "-0:05:12.00", 1, "wait time"},
        {"ERROR", "12:00:00.00", "0:00:05.00", 20, "jingle.wav"},
        {"", "12:00:05.00", "0:00:03.00", 49, "Back after the break"},
        {"", "", "=0:07:30.00", -1, ""},
        {"", "", "", -1, "* * * * *"},
    };
    // Keeps the grid's own answer and narrows it to the one cell (column 3, row 2).
    grid->OnEditShow = [](TADrawGrid*, int32_t c, int32_t r, bool& can) { can = can && c == 3 && r == 2; };
    // The editor always receives the same text as row 2's length column.
    grid->OnGetEditText = [](TADrawGrid*, int32_t, int32_t, QString& text) {
        text = QStringLiteral("0:01:30.00");
    };
    // Captures rows and images by reference. Both outlive the grid, which is deleted with page
    // when GridPage returns.
    grid->OnDrawCell = [&](TADrawGrid* g, int32_t c, int32_t r, const QRect& rect, TGridDrawState) {
        QPainter& p = *g->Canvas();
        const Row& row = rows[r];
        QColor back = SysColors::Window();
        const QString state = QString::fromLatin1(row.state);
        // The first matching case sets the background. For example, cell (2, 3) fails "c == 2 && r
        // < 3" and takes the pink of "c <= 2 && r == 3"; cell (3, 2) is the pale yellow of the
        // edited cell.
        if (c == 3 && r == 2)
            back = QColor(255, 255, 192);
        else if (c == 3 && r == 3)
            back = QColor(192, 255, 255);
        else if (c == 3 && r == 6)
            back = QColor(255, 208, 255);
        else if (c == 3 && r == 5)
            back = QColor(255, 0, 0);
        else if (c >= 5 && r == 7)
            back = QColor(192, 255, 192);
        else if (c == 2 && r < 3)
            back = QColor(208, 208, 208);
        else if (c <= 2 && r == 3)
            back = QColor(255, 192, 192);
        p.fillRect(rect, back);
        // Draws the bottom and right edges in the button face colour, standing in for the grid
        // lines set to width 0.
        p.setPen(SysColors::ButtonFace());
        p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        p.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
        // Centres a 16 × 16 picture in the cell. With column 5 at 22 px wide and rows at 20 px
        // high, the offsets are (22 − 16) / 2 = 3 and (20 − 16) / 2 = 2.
        auto icon = [&](int index) {
            images.Draw(p, rect.left() + (rect.width() - 16) / 2, rect.top() + (rect.height() - 16) / 2,
                        index);
        };
        auto text = [&](const QString& t) {
            p.setPen(Qt::black);
            // Text is black, inset 4 px from the left, and centred vertically.
            p.drawText(rect.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, t);
        };
        switch (c) {
        case 0:
            if (r == 3) icon(38);
            break;
        case 1:
            if (state == QLatin1String("READY")) {
                // The bar stops one pixel short of the bottom, so the border line drawn above
                // stays visible.
                p.fillRect(rect.adjusted(0, 0, 0, -1), QColor(0, 128, 0));
                text(state);
            } else if (state == QLatin1String("LOAD")) {
                p.fillRect(rect.adjusted(0, 0, 0, -1), QColor(255, 255, 0));
                text(state);
            } else if (state == QLatin1String("ERROR")) {
                p.fillRect(rect.adjusted(0, 0, 0, -1), QColor(255, 0, 0));
                text(state);
            } else if (!state.isEmpty()) {
                // Any other non-empty state is read as a picture index: "19" draws picture 19 and
                // "1" draws picture 1.
                icon(state.toInt());
            }
            break;
        case 2:
            text(QString::fromLatin1(row.start));
            break;
        case 3:
            text(QString::fromLatin1(row.length));
            break;
        case 5:
            if (row.kindIcon >= 0) icon(row.kindIcon);
            break;
        case 6:
            text(QString::fromLatin1(row.name));
            break;
        case 7:
            if (r == 7) icon(36);
            break;
        default:
            break;
        }
    };
    grid->SetCurrentCell(3, 2); // opens the editor on the one editable cell
    return Grab(page);
}

// ---- panels ----------------------------------------------------------------------------------------

QImage PanelPage(TImageList& images) {
    QWidget window;
    window.resize(620, 320);
    auto* root = new TAPanel(&window);
    // The root panel fills the window. Its border width and spacing separate the header, column,
    // buttons and client panel.
    ControlAlign::Set(root, alClient);
    root->SetBevelInner(bvNone);
    root->SetBorderWidth(6);
    root->SetSpacing(6);

    auto* header = new TAPanel(root);
    ControlAlign::Set(header, alTop);
    // Aligned panels get a starting geometry here; the header's useful value is its 34 px height.
    header->setGeometry(0, 0, 600, 34);
    header->SetBevelOuter(bvRaised);
    header->SetBevelInner(bvNone);
    header->SetCaption(QStringLiteral("Capture settings (raised panel with a caption)"));

    auto* column = new TAPanel(root);
    ControlAlign::Set(column, alLeft);
    column->setGeometry(0, 40, 220, 200);
    // Children of the column are forced to align top and are stacked label, edit, label, edit with
    // 8 px between them.
    column->SetForceAlign(alTop);
    column->SetSpacing(8);
    column->SetBorderWidth(7); // with the lowered inner bevel: 8 in all
    const char* fields[] = {"Machine name:", "Work folder:", "Video standard:"};
    for (const char* f : fields) {
        auto* l = new TALabel(column);
        l->resize(100, 18);
        l->SetCaption(QString::fromLatin1(f));
        l->SetAlignment(taLeftJustify);
        l->SetMargin(0);
        auto* e = new QLineEdit(column);
        e->resize(100, 24);
        // The text is "studio-" followed by the field's first letter, e.g. "Machine name:" gives
        // "studio-M".
        e->setText(QStringLiteral("studio-%1").arg(f[0]));
    }

    auto* buttons = new TAPanel(root);
    ControlAlign::Set(buttons, alBottom);
    buttons->setGeometry(0, 280, 600, 33);
    // Buttons are forced to the right with 4 px between them.
    buttons->SetForceAlign(alRight);
    buttons->SetSpacing(4);
    buttons->SetBevelInner(bvNone);
    const char* captions[] = {"Close", "Disconnect", "Connect"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new TAStateButton(buttons);
        // The step of 93 is the 89 px width plus the 4 px spacing. Close (i = 0) starts at 507,
        // Disconnect at 414, and Connect at 321. Connect is the default button and Close the
        // cancel button.
        b->setGeometry(600 - (i + 1) * 93, 0, 89, 33);
        b->SetCaption(QString::fromLatin1(captions[i]));
        if (i == 2) b->SetDefault(true);
        if (i == 0) b->SetCancel(true);
    }
    auto* picture = new TALabel(buttons);
    picture->resize(25, 25);
    picture->SetImageList(&images);
    picture->SetImageIndex(43);
    // The picture is given its own left alignment inside the button panel.
    ControlAlign::Set(picture, alLeft);

    auto* client = new TAPanel(root);
    ControlAlign::Set(client, alClient);
    client->SetCenter(true);
    client->SetCaption(QString());
    auto* centred = new TALabel(client);
    centred->resize(220, 40);
    centred->SetCaption(QStringLiteral("Client panel, centred content|(lowered inner bevel)"));

    // The window is shown and settled first, so the root is arranged again at its shown size
    // before the grab.
    window.show();
    Settle();
    root->Arrange();
    return Grab(window);
}

// ---- pictures --------------------------------------------------------------------------------------

QImage PictureSheet(TImageList& playback, TImageList& capture) {
    // One section of the sheet: its title, the picture list to draw from, and the entries listing
    // the indexes and their meanings.
    struct List {
        const char* title;
        TImageList* images;
        std::span<const PictureLists::Entry> entries;
    };
    const List lists[] = {{"playback page", &playback, PictureLists::Playback()},
                          {"capture page", &capture, PictureLists::Capture()}};
    // Cells are 96 px wide, 8 to a row, and 110 px high. Each list takes one row for its title
    // plus ceil(entries / 8) rows. For example, 20 entries need 1 + 3 = 4 rows of height.
    const int cell = 96, perRow = 8;
    int rowsNeeded = 0;
    for (const List& l : lists)
        rowsNeeded += 1 + (static_cast<int>(l.entries.size()) + perRow - 1) / perRow;
    QImage sheet(perRow * cell + 20, rowsNeeded * 110 + 20, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(SysColors::ButtonFace());
    QPainter p(&sheet);
    QFont small = QApplication::font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    int y = 10;
    for (const List& l : lists) {
        p.setPen(Qt::black);
        p.drawText(10, y + 16,
                   QStringLiteral("%1 (100%, 200%, and the grayed copy)").arg(QLatin1String(l.title)));
        y += 30;
        TListCashe::Instance(); // the grayed copies come from the cache of a list in use
        // Wraps the list so DrawGrayed can draw its grayed copies.
        TListControl grayed(l.images);
        int i = 0;
        for (const PictureLists::Entry& e : l.entries) {
            // Entry i goes in column i % 8 and row i / 8. For example, i = 9 lands at x = 106 and
            // top = y + 110.
            const int x = 10 + (i % perRow) * cell;
            const int top = y + (i / perRow) * 110;
            // In each cell, the 100% picture is at x + 4, the 200% pixmap is drawn into a 32 × 32
            // box at x + 26, and the grayed copy is at x + 64.
            l.images->Draw(p, x + 4, top + 8, e.Index);
            const QPixmap big = l.images->Pixmap(e.Index, 2.0);
            p.drawImage(QRect(x + 26, top, 32, 32), big.toImage());
            grayed.DrawGrayed(p, x + 64, top + 8, e.Index);
            p.setFont(small);
            // The index and meaning wrap below the pictures in a font 85% of normal size. The
            // normal font is restored straight after.
            p.drawText(QRect(x, top + 36, cell - 4, 60), Qt::AlignLeft | Qt::TextWordWrap,
                       QStringLiteral("%1 %2").arg(e.Index).arg(QLatin1String(e.Meaning)));
            p.setFont(QApplication::font());
            ++i;
        }
        // Moves down past the rows this list used, ready for the next title.
        y += ((i + perRow - 1) / perRow) * 110;
    }
    p.end();
    return sheet;
}

// The 100% pictures magnified four times and the 200% ones twice, pixel for pixel, so a reviewer sees
// exactly what the screen shows.
QImage PictureZoom(TImageList& playback, TImageList& capture) {
    // Each entry pairs a list with a picture index, playback pictures first, then capture.
    std::vector<std::pair<TImageList*, int32_t>> all;
    for (const PictureLists::Entry& e : PictureLists::Playback())
        all.emplace_back(&playback, e.Index);
    for (const PictureLists::Entry& e : PictureLists::Capture())
        all.emplace_back(&capture, e.Index);
    const int perRow = 8, cell = 150;
    // Rows hold 8 cells, each 150 px wide and 90 px high.
    const int rows = (static_cast<int>(all.size()) + perRow - 1) / perRow;
    QImage sheet(perRow * cell + 10, rows * 90 + 10, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(SysColors::ButtonFace());
    QPainter p(&sheet);
    for (size_t i = 0; i < all.size(); ++i) {
        const int x = 10 + static_cast<int>(i % perRow) * cell, y = 10 + static_cast<int>(i / perRow) * 90;
        // The 16 × 16 picture is drawn over the button face colour so its transparent parts show
        // the real background. It is then stretched to 64 × 64, four times its size; the painter
        // does no smooth transform, so each pixel becomes a 4 × 4 block.
        QImage one(16, 16, QImage::Format_ARGB32_Premultiplied);
        one.fill(SysColors::ButtonFace());
        {
            QPainter q(&one);
            all[i].first->Draw(q, 0, 0, all[i].second);
        }
        p.drawImage(QRect(x, y, 64, 64), one);
        // The device pixel ratio is set to 1 so the 200% pixmap is drawn at its pixel size. It is
        // then backed on the button face colour and stretched to 64 × 64 beside the first picture.
        QImage two = all[i].first->Pixmap(all[i].second, 2.0).toImage();
        QImage backed(two.size(), QImage::Format_ARGB32_Premultiplied);
        backed.fill(SysColors::ButtonFace());
        {
            QPainter q(&backed);
            two.setDevicePixelRatio(1.0);
            q.drawImage(0, 0, two);
        }
        p.drawImage(QRect(x + 70, y, 64, 64), backed);
        p.setPen(Qt::black);
        // The picture index is printed under both copies.
        p.drawText(x, y + 80, QString::number(all[i].second));
    }
    p.end();
    return sheet;
}

} // namespace

int main(int argc, char** argv) {
    // The platform is chosen when QApplication is built, so the offscreen default must be set
    // before then. An explicit choice in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Fusion makes the pictures independent of the platform's default style.
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Checked after QApplication has removed its own options from argc and argv, so only the
    // folder argument counts.
    if (argc < 2) {
        std::fprintf(stderr, "usage: chronel-gallery <output folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // mkpath creates the folder and any missing parents, and also succeeds when the folder already
    // exists.
    if (!QDir().mkpath(dir.absolutePath())) {
        std::fprintf(stderr, "chronel-gallery: cannot create %s\n", argv[1]);
        return 1;
    }
    // Both 16 × 16 lists are filled once and shared by every page that draws pictures.
    TImageList playback(16, 16);
    PictureLists::FillPlayback(playback);
    TImageList capture(16, 16);
    PictureLists::FillCapture(capture);

    bool ok = Save(TimecodePage(), dir, "timecode.png");
    // Save comes before && ok so every page is still written after an earlier failure; the exit
    // status is 1 if any write failed.
    ok = Save(ButtonPage(playback), dir, "buttons.png") && ok;
    ok = Save(GridPage(playback), dir, "grid.png") && ok;
    ok = Save(PanelPage(playback), dir, "panels.png") && ok;
    ok = Save(PictureSheet(playback, capture), dir, "pictures.png") && ok;
    ok = Save(PictureZoom(playback, capture), dir, "pictures-zoom.png") && ok;
    return ok ? 0 : 1;
}
