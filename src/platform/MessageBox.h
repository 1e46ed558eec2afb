#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The modal message box of the station's desktop: the one place where the program shows a message
// to the operator and waits for an answer. Callers go through Message() (framework/Message.h); the
// window code installs a box that draws; tests install a RecordingMessageBox. Until a box is
// installed, messages go to standard error and are answered as if the box was closed.
// User-interface thread only; Show blocks that thread until the operator answers.

// The icon, with the value the box style uses for it.
enum class MessageIcon : int32_t {
    None = 0,
    Stop = 0x10,
    Question = 0x20,
    Exclamation = 0x30,
    Information = 0x40,
};

// The set of buttons, with the value the box style uses for it.
enum class MessageButtons : int32_t {
    Ok = 0,
    OkCancel = 1,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
};

// The button the operator pressed; Closed when the box was closed without a button.
enum class MessageButton : int32_t {
    Closed = 0,
    Ok = 1,
    Cancel = 2,
    Retry = 4,
    Yes = 6,
    No = 7,
};

class MessageBox {
public:
    virtual ~MessageBox() = default;
    // Shows text under caption with the icon and buttons and answers the button pressed. The texts are
    // used during the call only.
    virtual MessageButton Show(std::string_view text, std::string_view caption, MessageIcon icon,
                               MessageButtons buttons) = 0;
    // The platform's standard error box for a failure the program could not avoid (a file that cannot
    // be read or written): the program's title, a stop icon and an OK button.
    virtual void ShowError(std::string_view text) = 0;
};

// Writes every message to standard error and answers Closed: the box of a program without windows.
class StderrMessageBox : public MessageBox {
public:
    MessageButton Show(std::string_view text, std::string_view caption, MessageIcon icon,
                       MessageButtons buttons) override;
    void ShowError(std::string_view text) override;
};

// Records every box it is asked to show and answers what the test told it (Closed by default).
class RecordingMessageBox : public MessageBox {
public:
    struct Shown {
        std::string Text;
        std::string Caption;
        MessageIcon Icon = MessageIcon::None;
        MessageButtons Buttons = MessageButtons::Ok;
    };
    std::vector<Shown> Messages;     // in the order shown
    std::vector<std::string> Errors; // texts of the standard error boxes, in order
    MessageButton Answer = MessageButton::Closed;

    MessageButton Show(std::string_view text, std::string_view caption, MessageIcon icon,
                       MessageButtons buttons) override;
    void ShowError(std::string_view text) override;
};

// The box the program shows messages in. Never null.
MessageBox& CurrentMessageBox();
// Installs box (not owned; it must outlive its installation), or the standard error box again for
// nullptr. Answers the box installed before.
MessageBox* InstallMessageBox(MessageBox* box);

// Installs a box for the lifetime of the guard (a test's scope) and restores the previous one.
class ScopedMessageBox {
public:
    explicit ScopedMessageBox(MessageBox& box) : Previous(InstallMessageBox(&box)) {}
    ~ScopedMessageBox() { InstallMessageBox(Previous); }
    ScopedMessageBox(const ScopedMessageBox&) = delete;
    ScopedMessageBox& operator=(const ScopedMessageBox&) = delete;

private:
    MessageBox* Previous;
};
