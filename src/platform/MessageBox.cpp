/*
 * Sends messages to standard error, to a test recorder, or to a box installed through a
 * process-wide pointer; CurrentMessageBox answers a function-local StderrMessageBox while none is
 * installed.
 */
#include "MessageBox.h"

#include <cstdio>

namespace {

MessageBox*& Installed() {
    static MessageBox* box = nullptr;
    return box;
}

void Print(std::string_view caption, std::string_view text) {
    // %.*s prints exactly the view's size, so the views need no terminating NUL.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
}

} // namespace

MessageButton StderrMessageBox::Show(std::string_view text, std::string_view caption, MessageIcon,
                                     MessageButtons) {
    // An empty caption is printed as Message; icon and buttons are ignored and the answer is
    // always Closed.
    Print(caption.empty() ? std::string_view("Message") : caption, text);
    return MessageButton::Closed;
}

void StderrMessageBox::ShowError(std::string_view text) {
    Print("Error", text);
}

MessageButton RecordingMessageBox::Show(std::string_view text, std::string_view caption, MessageIcon icon,
                                        MessageButtons buttons) {
    // The texts are copied because the views are valid only during the call.
    Messages.push_back({std::string(text), std::string(caption), icon, buttons});
    return Answer;
}

void RecordingMessageBox::ShowError(std::string_view text) {
    Errors.emplace_back(text);
}

MessageBox& CurrentMessageBox() {
    static StderrMessageBox standardError;
    MessageBox* box = Installed();
    return box ? *box : standardError;
}

MessageBox* InstallMessageBox(MessageBox* box) {
    MessageBox* previous = Installed();
    Installed() = box;
    return previous;
}
