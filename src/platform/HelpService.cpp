/*
 * Turns a help macro into a topic, builds a file: address with that topic as its fragment, and has
 * the desktop service pass the address to xdg-open. A missing file or a failed start is reported
 * in the standard error box. A test can replace the service through a process-wide pointer;
 * CurrentHelpService returns a function-local desktop service while none is installed.
 */
#include "HelpService.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <filesystem>

#include "MessageBox.h"

namespace {

// A function-local static is set up on first call, so the pointer is valid whatever order the
// program's statics are initialized in.
HelpService*& Installed() {
    static HelpService* service = nullptr;
    return service;
}

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::string HelpTopicOfMacro(std::string_view macro) {
    constexpr std::string_view Opening = "AL(\"";
    if (macro.substr(0, Opening.size()) != Opening) return {};
    const std::string_view rest = macro.substr(Opening.size());
    // AL("progset",1) gives progset; a cut macro AL("prog gives prog, because find answers npos
    // and substr then keeps the rest.
    return std::string(rest.substr(0, rest.find('"')));
}

std::string HelpAddress(std::string_view file, std::string_view topic) {
    QUrl url = QUrl::fromLocalFile(ToQString(file));
    // An empty topic leaves the address without a fragment, so the page opens at its start.
    if (!topic.empty()) url.setFragment(ToQString(topic));
    // FullyEncoded percent-encodes spaces and other bytes in the path and fragment, so xdg-open
    // receives a single valid address.
    return url.toString(QUrl::FullyEncoded).toStdString();
}

void DesktopHelpService::Command(std::string_view macro) {
    Open(HelpTopicOfMacro(macro));
}

void DesktopHelpService::Contents() {
    Open({});
}

void DesktopHelpService::Open(std::string_view topic) {
    std::error_code error;
    // The error_code overload keeps exists from throwing; a check that fails counts as a missing
    // file.
    if (HelpFile.empty() || !std::filesystem::exists(HelpFile, error)) {
        CurrentMessageBox().ShowError("The help file " + HelpFile + " cannot be found.");
        return;
    }
    const QString address = QString::fromStdString(HelpAddress(HelpFile, topic));
    // startDetached does not wait for the browser; false only means the process could not be
    // started.
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{address}))
        CurrentMessageBox().ShowError("The help cannot be shown: no browser could be started for " +
                                      address.toStdString());
}

HelpService& CurrentHelpService() {
    static DesktopHelpService desktop;
    HelpService* service = Installed();
    return service ? *service : desktop;
}

HelpService* InstallHelpService(HelpService* service) {
    HelpService* previous = Installed();
    Installed() = service;
    return previous;
}
