/*
 * Exercises TAStateButton and TALabel through real mouse and key events and through painting. The
 * fixture shows an active window with TKeyRouter installed, whose line edit holds the focus. Keys
 * typed into the edit therefore show whether a button took them or they went on to the edit.
 * Button lays new buttons out in a row and logs their clicks and double clicks by name. Group 0
 * acts as a push button, a shared positive index as a radio group and -1 as an independent toggle.
 * The free tests grab painted images and check the grayed image cache.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TAStateButton.h"
#include "TImageList.h"
#include "TKeyRouter.h"
#include "TListCashe.h"

namespace {

// A shown, active window with an edit that has the focus and a key router; buttons are added by tests.
class ButtonTest : public ::testing::Test {
protected:
    // The router is installed before the window is shown, and the focus is checked to be in the
    // edit because the key tests type into it.
    void SetUp() override {
        Window = std::make_unique<QWidget>();
        Window->resize(400, 200);
        Edit = new QLineEdit(Window.get());
        Edit->setGeometry(10, 160, 200, 24);
        TKeyRouter::Install(Window.get());
        Window->show();
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        Edit->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), Edit);
    }

    // Each new button sits 80 pixels right of the previous one, so the 75 wide buttons never
    // overlap; the handlers keep the name as a pointer to the caller's string literal.
    TAStateButton* Button(const char* name, int32_t group = 0) {
        auto* b = new TAStateButton(Window.get());
        const int n = static_cast<int>(Buttons.size());
        b->setGeometry(10 + 80 * n, 10, 75, 25);
        b->SetCaption(QString::fromLatin1(name));
        b->SetGroupIndex(group);
        b->OnClick = [this, name](TALabel*) { Log.push_back(std::string("click ") + name); };
        b->OnDblClick = [this, name](TALabel*) { Log.push_back(std::string("dblclick ") + name); };
        b->show();
        Buttons.push_back(b);
        return b;
    }
    static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }
    // One letter per button, in argument order, D for down and u for up: a down and b up gives
    // "Du".
    static std::string Downs(const std::vector<TAStateButton*>& buttons) {
        std::string s;
        for (auto* b : buttons)
            s += b->Down() ? 'D' : 'u';
        return s;
    }

    std::unique_ptr<QWidget> Window;
    QLineEdit* Edit = nullptr;
    std::vector<TAStateButton*> Buttons;
    std::vector<std::string> Log;
};

TEST_F(ButtonTest, RadioGroupKeepsOneButtonDown) {
    auto* a = Button("a", 1);
    auto* b = Button("b", 1);
    Click(a);
    EXPECT_EQ(Downs({a, b}), "Du");
    Click(b);
    EXPECT_EQ(Downs({a, b}), "uD");
    Click(b); // the down one stays down
    EXPECT_EQ(Downs({a, b}), "uD");
    EXPECT_EQ(Log.size(), 3u); // every click is reported all the same

    // With AllowAllUp on, clicking the down button raises it and leaves none down; setting a down
    // afterwards raises b.
    a->SetAllowAllUp(true); // shared by the whole group
    EXPECT_TRUE(b->AllowAllUp());
    Click(b);
    EXPECT_EQ(Downs({a, b}), "uu");
    b->SetDown(true);
    a->SetDown(true);
    EXPECT_EQ(Downs({a, b}), "Du");
}

TEST_F(ButtonTest, ToggleAndPushButtons) {
    // Group 99 has no other member, so with AllowAllUp it toggles on each click; group 0 ignores
    // SetDown and shows a raised bevel after its click.
    auto* toggle = Button("toggle", 99);
    toggle->SetAllowAllUp(true);
    auto* push = Button("push");
    Click(toggle);
    EXPECT_TRUE(toggle->Down());
    Click(toggle);
    EXPECT_FALSE(toggle->Down());

    push->SetDown(true);
    EXPECT_FALSE(push->Down());
    Click(push);
    EXPECT_FALSE(push->Down());
    EXPECT_EQ(Log.back(), "click push");
    EXPECT_EQ(push->Bevel(), bvRaised);
}

TEST_F(ButtonTest, ReleaseCountsOnlyInsideTheButton) {
    struct Case {
        const char* what;
        QPoint release;
        bool clicks;
    };
    // The button is 75 by 25, so local x runs from 0 to 74 and y from 0 to 24; only a release on
    // those pixels counts as a click.
    const Case cases[] = {
        {"last row of pixels", QPoint(5, 24), true},
        {"last column of pixels", QPoint(74, 5), true},
        {"one row below", QPoint(5, 25), false},
        {"left of it", QPoint(-1, 5), false},
    };
    auto* b = Button("t", -1); // an independent toggle shows whether the click happened
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log.clear();
        // The cases share one toggle, so each checks Down against the state it started with: a
        // counted release flips it.
        const bool wasDown = b->Down();
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(b->Pressed());
        EXPECT_EQ(b->Bevel(), bvLowered);
        QTest::mouseRelease(b, Qt::LeftButton, {}, c.release);
        EXPECT_FALSE(b->Pressed());
        EXPECT_EQ(Log.size(), c.clicks ? 1u : 0u);
        EXPECT_EQ(b->Down(), c.clicks ? !wasDown : wasDown);
    }
}

TEST_F(ButtonTest, DraggingOutShowsTheButtonUp) {
    auto* b = Button("p");
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    // Shifted follows whether the pointer is over the pressed button: leaving clears it and Hot,
    // coming back sets it again, and a release there still clicks.
    EXPECT_TRUE(b->Shifted());
    QTest::mouseMove(b, QPoint(100, 5));
    EXPECT_FALSE(b->Hot());
    EXPECT_FALSE(b->Shifted());
    QTest::mouseMove(b, QPoint(6, 6));
    EXPECT_TRUE(b->Shifted());
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(Log, (std::vector<std::string>{"click p"}));
}

TEST_F(ButtonTest, EnterAndEscapeReachDefaultAndCancelButtons) {
    auto* take = Button("take");
    take->SetDefault(true);
    auto* close = Button("close");
    close->SetCancel(true);
    EXPECT_TRUE(take->Border());

    // Border reports true for the default button; Return and Escape typed into the edit click the
    // default and cancel buttons, and a disabled default leaves Return unanswered.
    QTest::keyClick(Edit, Qt::Key_Return);
    QTest::keyClick(Edit, Qt::Key_Escape);
    QTest::keyClick(Edit, Qt::Key_Return, Qt::ControlModifier); // only without modifiers
    EXPECT_EQ(Log, (std::vector<std::string>{"click take", "click close"}));

    take->setEnabled(false);
    QTest::keyClick(Edit, Qt::Key_Return);
    EXPECT_EQ(Log.size(), 2u);
}

TEST_F(ButtonTest, ShortcutNeedsExactlyItsModifiers) {
    auto* load = Button("load");
    load->SetKey(vkL);
    load->SetKeyMods(vkmCtrl);
    // Only Ctrl alone with L clicks: Ctrl+Shift+L does nothing, and plain L is not taken, so it
    // types into the edit.
    QTest::keyClick(Edit, Qt::Key_L, Qt::ControlModifier);
    QTest::keyClick(Edit, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(Edit, Qt::Key_L);
    EXPECT_EQ(Log, (std::vector<std::string>{"click load"}));
    EXPECT_EQ(Edit->text(), QStringLiteral("l")); // the plain key went on to the edit

    // A hidden button still answers its key; a disabled one does not.
    load->hide();
    QTest::keyClick(Edit, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(Log.size(), 2u);
    load->setEnabled(false);
    QTest::keyClick(Edit, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(Log.size(), 2u);
}

TEST_F(ButtonTest, DeclinedShortcutGoesOnToTheNextAndThenTheFocus) {
    auto* first = Button("first");
    auto* second = Button("second");
    for (auto* b : {first, second})
        b->SetKey(vkA);
    // The first button declines by clearing KeyClick in its handler, which passes the key to the
    // second button with the same key; once no other button has it, the declined key reaches the
    // edit.
    bool decline = true;
    first->OnClick = [&](TALabel*) {
        Log.push_back(first->KeyClick ? "first by key" : "first");
        if (decline) first->KeyClick = false;
    };
    QTest::keyClick(Edit, Qt::Key_A);
    EXPECT_EQ(Log, (std::vector<std::string>{"first by key", "click second"}));
    EXPECT_TRUE(Edit->text().isEmpty());

    second->SetKey(0);
    Log.clear();
    QTest::keyClick(Edit, Qt::Key_A);
    EXPECT_EQ(Log, (std::vector<std::string>{"first by key"}));
    EXPECT_EQ(Edit->text(), QStringLiteral("a"));
    EXPECT_FALSE(first->KeyClick);
}

TEST_F(ButtonTest, HintKeepsOneSuffixWhateverTheOrder) {
    enum Step { SetHint, SetKey, SetDefault };
    std::vector<Step> steps{SetHint, SetKey, SetDefault};
    // Sorting first lets next_permutation walk all six orders of the three steps; each order gets
    // a fresh button, whose hint already ends in the key's suffix and must not gain a second one.
    std::sort(steps.begin(), steps.end());
    do {
        auto* b = Button("take");
        std::string order;
        for (Step s : steps) {
            switch (s) {
            case SetHint:
                b->SetHint(QStringLiteral("#Take (Enter)"));
                order += "hint ";
                break;
            case SetKey:
                b->SetKey(vkEnter);
                order += "key ";
                break;
            case SetDefault:
                b->SetDefault(true);
                order += "default ";
                break;
            }
        }
        SCOPED_TRACE(order);
        EXPECT_EQ(b->Hint(), QStringLiteral("#Take (Enter)"));
        EXPECT_EQ(b->toolTip(), QStringLiteral("#Take (Enter)"));
    } while (std::next_permutation(steps.begin(), steps.end()));

    // A translated hint is stored as it comes; the next change of keys adds the suffix again.
    auto* b = Buttons.back();
    // Buttons.back() is the last button made, with Enter as its key and default set; making it
    // cancel too lists both keys after the raw hint.
    b->SetHintRaw(QStringLiteral("Übernehmen"));
    EXPECT_EQ(b->Hint(), QStringLiteral("Übernehmen"));
    b->SetCancel(true);
    EXPECT_EQ(b->Hint(), QStringLiteral("Übernehmen (Enter,Escape)"));
}

TEST_F(ButtonTest, DoubleClickOnlyWhenDown) {
    auto* push = Button("push");
    auto* radio = Button("radio", 1);
    radio->SetDown(true);
    // Each button gets a click followed by a double click; only the radio button that is already
    // down reports the double click.
    for (auto* b : {push, radio}) {
        Click(b);
        QTest::mouseDClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    }
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "dblclick push"), 0);
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "dblclick radio"), 1);
    EXPECT_TRUE(radio->Down());
}

TEST_F(ButtonTest, AClickMayDeleteTheButton) {
    // A window torn down by its own button: by the mouse, by the shortcut key, by a double click.
    auto* byMouse = Button("mouse");
    auto* byKey = Button("key");
    byKey->SetKey(vkK);
    auto* byDouble = Button("double", 1);
    byDouble->SetDown(true);
    // A QPointer turns null when its button is destroyed, so the three deletions are checked
    // without touching freed objects.
    const QPointer<TAStateButton> watched[] = {byMouse, byKey, byDouble};
    byMouse->OnClick = [byMouse](TALabel*) { delete byMouse; };
    byKey->OnClick = [byKey](TALabel*) { delete byKey; };
    byDouble->OnDblClick = [byDouble](TALabel*) { delete byDouble; };

    Click(byMouse);
    QTest::keyClick(Edit, Qt::Key_K);
    QTest::mouseDClick(byDouble, Qt::LeftButton, {}, QPoint(5, 5));
    for (const QPointer<TAStateButton>& b : watched)
        EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(Edit->text().isEmpty()); // the key was used by the button that went
}

// ---- painting --------------------------------------------------------------------------------------

// Rows of an image that hold a pixel darker than mid grey, counted as separate bands.
int DarkBands(const QImage& image) {
    // A band is a run of consecutive rows holding at least one pixel with a grey level below 100;
    // two text lines separated by light rows give 2.
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        bool dark = false;
        for (int x = 0; x < image.width() && !dark; ++x)
            dark = qGray(image.pixel(x, y)) < 100;
        if (dark && !inBand) ++bands;
        inBand = dark;
    }
    return bands;
}

// A 16 by 16 white icon with a black 10 pixel square at (3, 3) and a 6 pixel square of the given
// colour at (5, 5), which leaves a black ring 2 pixels wide.
QIcon Square(const QColor& inner) {
    QPixmap p(16, 16);
    p.fill(Qt::white);
    QPainter painter(&p);
    painter.fillRect(3, 3, 10, 10, Qt::black);
    painter.fillRect(5, 5, 6, 6, inner);
    return QIcon(p);
}

TEST(LabelPaintTest, BarStartsANewLine) {
    QWidget parent;
    TALabel label(&parent);
    label.setGeometry(0, 0, 200, 60);
    // A bar in the caption breaks the line, so the grab shows two dark text bands; with a space in
    // its place the text stays on one line.
    label.SetCaption(QStringLiteral("Capture|settings"));
    EXPECT_EQ(DarkBands(label.grab().toImage()), 2);
    label.SetCaption(QStringLiteral("Capture settings"));
    EXPECT_EQ(DarkBands(label.grab().toImage()), 1);
}

TEST(LabelPaintTest, DisabledButtonIsEmbossedAndComesBack) {
    QWidget parent;
    TImageList images(16, 16);
    images.Add(Square(Qt::red));
    TAStateButton button(&parent);
    button.setGeometry(0, 0, 90, 30);
    button.SetCaption(QStringLiteral("Load"));
    button.SetImageList(&images);
    const QImage enabled = button.grab().toImage();

    // Disabling marks the button grayed and changes its image; enabling it again must reproduce
    // the first image exactly.
    button.setEnabled(false);
    EXPECT_TRUE(button.Grayed());
    const QImage disabled = button.grab().toImage();
    EXPECT_NE(disabled, enabled);
    // No dark text and no red left: the picture's black is the shadow colour now, the rest is gone.
    int red = 0;
    for (int y = 0; y < disabled.height(); ++y)
        for (int x = 0; x < disabled.width(); ++x)
            red += QColor(disabled.pixel(x, y)) == QColor(Qt::red);
    EXPECT_EQ(red, 0);

    button.setEnabled(true);
    EXPECT_EQ(button.grab().toImage(), enabled);
}

TEST(LabelPaintTest, OpaqueOnlyWithAFrameOrColoursOfItsOwn) {
    QWidget parent;
    TALabel label(&parent);
    EXPECT_FALSE(label.Opaque());
    // An invalid QColor clears the second colour; taking the parent's colour makes the label not
    // opaque again, even with its own blue set.
    label.SetSecondColor(Qt::yellow);
    EXPECT_TRUE(label.Opaque());
    label.SetSecondColor(QColor());
    EXPECT_FALSE(label.Opaque());
    label.SetBevel(bvLowered);
    EXPECT_TRUE(label.Opaque());
    label.SetBevel(bvNone);
    label.SetColor(Qt::blue);
    EXPECT_TRUE(label.Opaque());
    label.SetParentColor(true);
    EXPECT_FALSE(label.Opaque());
}

TEST(ImageCacheTest, GrayedCopyFollowsTheList) {
    const QColor face(240, 240, 240), light(255, 255, 255), shadow(160, 160, 160);
    QPixmap picture(4, 4);
    picture.fill(Qt::red);
    {
        QPainter p(&picture);
        p.fillRect(0, 0, 1, 1, Qt::black);
        p.fillRect(3, 0, 1, 1, Qt::white);
    }
    // On the 4 by 4 picture the black corner becomes shadow, the white pixel becomes light, and
    // red pixels turn fully transparent.
    const QImage e = TListControl::Emboss(picture, face, light, shadow).toImage();
    EXPECT_EQ(QColor(e.pixel(0, 0)), shadow);
    EXPECT_EQ(QColor(e.pixel(1, 1)), light); // the relief one pixel right and down
    EXPECT_EQ(QColor(e.pixel(3, 0)), light);
    EXPECT_EQ(qAlpha(e.pixel(2, 2)), 0); // colours vanish
    EXPECT_EQ(qAlpha(e.pixel(0, 3)), 0);

    QWidget parent;
    auto images = std::make_unique<TImageList>(16, 16);
    images->Add(Square(Qt::red));
    TALabel label(&parent);
    label.SetImageList(images.get());
    // Giving the list to a label registers it with TListCashe, whose control keeps grayed copies;
    // replacing image 0 must drop the old copy, and destroying the list must clear the label's
    // list before it paints.
    TListControl* control = TListCashe::Instance().Find(images.get());
    ASSERT_NE(control, nullptr);
    const QImage before = control->Grayed(0, 1.0).toImage();
    images->Set(0, Square(Qt::black)); // a change drops the copy
    EXPECT_NE(control->Grayed(0, 1.0).toImage(), before);

    images.reset();
    EXPECT_EQ(label.ImageList(), nullptr);
    label.grab(); // paints without a list
}

} // namespace
