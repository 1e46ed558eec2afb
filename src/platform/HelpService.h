#pragma once

#include <string>
#include <string_view>
#include <vector>

// The help viewer. It holds the application's help file (an HTML page next to the program, chosen by
// the application object and by the language) and opens it on a help command or at its start.
// A help command is a macro text; AL("topic",1) opens the file at the anchor named topic, and the
// topic is read back from the macro as it stands, also when the macro was cut short.
// The default service opens the page in the desktop's browser; tests install a RecordingHelpService.
// User-interface thread only.
class HelpService {
public:
    virtual ~HelpService() = default;
    // The application's help file (a full path).
    virtual void SetFile(std::string_view path) = 0;
    virtual std::string File() const = 0;
    // Runs a help macro on the help file.
    virtual void Command(std::string_view macro) = 0;
    // Opens the help file at its start (the contents).
    virtual void Contents() = 0;
};

// The topic of a help macro: the text after AL(" up to the next double quote, or to the end of a macro
// that was cut before its closing quote. Empty for any other macro.
std::string HelpTopicOfMacro(std::string_view macro);
// The address that opens file at the anchor topic (at its start for an empty topic), percent-encoded:
// file:///folder/chronel.html#progset.
std::string HelpAddress(std::string_view file, std::string_view topic);

// Opens the help page in the desktop's browser (xdg-open). A help file that does not exist, or a browser
// that cannot be started, is reported in the standard error box.
class DesktopHelpService : public HelpService {
public:
    void SetFile(std::string_view path) override { HelpFile = path; }
    std::string File() const override { return HelpFile; }
    void Command(std::string_view macro) override;
    void Contents() override;

private:
    void Open(std::string_view topic);
    std::string HelpFile;
};

// Records what it was asked, for tests.
class RecordingHelpService : public HelpService {
public:
    std::string HelpFile;
    std::vector<std::string> Commands; // the macros, in order
    int ContentsCalls = 0;

    void SetFile(std::string_view path) override { HelpFile = path; }
    std::string File() const override { return HelpFile; }
    void Command(std::string_view macro) override { Commands.emplace_back(macro); }
    void Contents() override { ++ContentsCalls; }
};

// The help service the program uses. Never null: the desktop's unless a test installed another.
HelpService& CurrentHelpService();
// Installs service (not owned; it must outlive its installation), or the desktop's again for nullptr.
// Answers the one installed before.
HelpService* InstallHelpService(HelpService* service);

class ScopedHelpService {
public:
    explicit ScopedHelpService(HelpService& service) : Previous(InstallHelpService(&service)) {}
    ~ScopedHelpService() { InstallHelpService(Previous); }
    ScopedHelpService(const ScopedHelpService&) = delete;
    ScopedHelpService& operator=(const ScopedHelpService&) = delete;

private:
    HelpService* Previous;
};
