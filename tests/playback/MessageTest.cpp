/*
 * Tests map the text codes of Message to an icon and a button set, and the pressed button to a
 * return value. Codes match exactly: case, repeats and trailing blanks all fall back to
 * MessageIcon::None or MessageButtons::Ok. Message shows its box through whatever box is current;
 * ScopedMessageBox installs a RecordingMessageBox for one scope and puts the previous one back.
 */
#include <gtest/gtest.h>

#include "Message.h"
#include "MessageBox.h"

namespace {

TEST(Message, CodesChooseIconsAndButtonsExactly) {
    const struct {
        const char* Code;
        MessageIcon Icon;
    } icons[] = {{"!", MessageIcon::Exclamation}, {"?", MessageIcon::Question},
                 {"i", MessageIcon::Information}, {"x", MessageIcon::Stop},
                 {"X", MessageIcon::None},        {"I", MessageIcon::None},
                 {"", MessageIcon::None},         {"!!", MessageIcon::None}};
    for (const auto& c : icons) {
        EXPECT_EQ(MessageIconOf(c.Code), c.Icon) << '"' << c.Code << '"';
    }
    const struct {
        const char* Set;
        MessageButtons Buttons;
        int32_t Style;
    } sets[] = {{"Ok|Cancel", MessageButtons::OkCancel, 1},
                {"Retry|Cancel", MessageButtons::RetryCancel, 5},
                {"Yes|No", MessageButtons::YesNo, 4},
                {"Yes|No|Cancel", MessageButtons::YesNoCancel, 3},
                {"yes|no", MessageButtons::Ok, 0},
                {"Yes|No ", MessageButtons::Ok, 0},
                {"", MessageButtons::Ok, 0},
                {"Ok", MessageButtons::Ok, 0}};
    for (const auto& c : sets) {
        SCOPED_TRACE(c.Set);
        EXPECT_EQ(MessageButtonsOf(c.Set), c.Buttons);
        // Each MessageButtons value is also checked as a fixed style number, so the enumerators
        // must keep these values.
        EXPECT_EQ(static_cast<int32_t>(c.Buttons), c.Style);
    }
    EXPECT_EQ(static_cast<int32_t>(MessageIcon::Exclamation), 0x30);
    EXPECT_EQ(static_cast<int32_t>(MessageIcon::Stop), 0x10);
}

TEST(Message, AnswersThroughTheInstalledBox) {
    const struct {
        const char* Buttons;
        MessageButton Pressed;
        int32_t Answer;
    } cases[] = {
        {"", MessageButton::Ok, 1},
        {"", MessageButton::Closed, 0},
        {"Yes|No", MessageButton::Yes, 1},
        {"Yes|No", MessageButton::No, 0},
        {"Yes|No|Cancel", MessageButton::No, 2},
        {"Yes|No|Cancel", MessageButton::Cancel, 0},
        {"Retry|Cancel", MessageButton::Retry, 1},
        {"Ok|Cancel", MessageButton::Cancel, 0},
    };
    // With Ok alone, or two buttons, the first choice returns 1 and any other 0. With
    // Yes|No|Cancel, No returns 2 and Cancel 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Buttons << " answered " << static_cast<int>(c.Pressed));
        // A new box per case keeps Messages at exactly one entry.
        RecordingMessageBox box;
        ScopedMessageBox installed(box);
        box.Answer = c.Pressed;
        EXPECT_EQ(Message("Really?", "Question", "?", c.Buttons), c.Answer);
        ASSERT_EQ(box.Messages.size(), 1u);
        EXPECT_EQ(box.Messages[0].Text, "Really?");
        EXPECT_EQ(box.Messages[0].Caption, "Question");
        EXPECT_EQ(box.Messages[0].Icon, MessageIcon::Question);
        EXPECT_EQ(box.Messages[0].Buttons, MessageButtonsOf(c.Buttons));
    }
}

TEST(Message, BoxIsRestoredAfterATest) {
    MessageBox* const before = &CurrentMessageBox();
    {
        RecordingMessageBox box;
        ScopedMessageBox installed(box);
        EXPECT_EQ(&CurrentMessageBox(), &box);
        // ShowErrorBox goes to the box's Errors list, not to Messages.
        ShowErrorBox("Cannot write /x.air");
        EXPECT_EQ(box.Errors, std::vector<std::string>{"Cannot write /x.air"});
        EXPECT_TRUE(box.Messages.empty());
    }
    // On leaving the scope, the box that was current before is restored.
    EXPECT_EQ(&CurrentMessageBox(), before);
}

} // namespace
