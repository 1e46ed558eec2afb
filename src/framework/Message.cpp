/*
 * Turns the text codes for icon and button set into enums, shows the box through
 * CurrentMessageBox, and turns the pressed button into the numeric answer that Message returns.
 */
#include "Message.h"

MessageIcon MessageIconOf(aStrd code) {
    const std::string_view c = code.View();
    if (c == "!") return MessageIcon::Exclamation;
    if (c == "?") return MessageIcon::Question;
    if (c == "i") return MessageIcon::Information;
    if (c == "x") return MessageIcon::Stop;
    return MessageIcon::None;
}

MessageButtons MessageButtonsOf(aStrd set) {
    const std::string_view s = set.View();
    if (s == "Ok|Cancel") return MessageButtons::OkCancel;
    if (s == "Retry|Cancel") return MessageButtons::RetryCancel;
    if (s == "Yes|No") return MessageButtons::YesNo;
    if (s == "Yes|No|Cancel") return MessageButtons::YesNoCancel;
    return MessageButtons::Ok;
}

// Example: No pressed in a Yes|No|Cancel box gives 2, and in a Yes|No box gives 0; Cancel and any
// other button fall through to 0.
int32_t MessageAnswerOf(MessageButtons buttons, MessageButton pressed) {
    switch (pressed) {
    case MessageButton::Ok:
    case MessageButton::Yes:
    case MessageButton::Retry:
        return 1;
    case MessageButton::No:
        return buttons == MessageButtons::YesNo ? 0 : 2;
    default:
        return 0;
    }
}

int32_t Message(aStrd text, aStrd caption, aStrd icon, aStrd buttons) {
    // The set is parsed once, so the same value decides both the buttons shown and how No is
    // answered.
    const MessageButtons set = MessageButtonsOf(buttons);
    return MessageAnswerOf(set,
                           CurrentMessageBox().Show(text.View(), caption.View(), MessageIconOf(icon), set));
}

void ShowErrorBox(aStrd text) {
    CurrentMessageBox().ShowError(text.View());
}
