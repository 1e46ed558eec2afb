/*
 * Keeps the process-wide application object and its implementation in two file-scope pointers. The
 * first aClApp constructed claims the global slot and declares the "Application" branch with its
 * commands. It then creates the single aClAppImplement, which finishes start-up using those
 * entries. Message hands its caption, icon and buttons to the "CallMessWait" handler through
 * fields, and takes the handler's result back through Answer.
 */
#include "aClApp.h"

#include <cstring>

#include "aClAppImplement.h"
#include "aClString.h"
#include "aTransTable.h"

namespace {
aClApp* Global = nullptr;
aClAppImplement* Implement = nullptr;
} // namespace

aClApp* aClApp::Instance() {
    return Global;
}

aClApp& aClApp::Get() {
    if (!Global) new aClApp; // becomes the global instance; lives until the process ends
    return *Global;
}

aClAppImplement* aClAppImplement::Instance() {
    return Implement;
}

aClApp::aClApp() {
    // A later object returns here and declares nothing.
    if (Global) return;
    Global = this;

    DescriptionMessage = TransAddMessage("ProgramDescription", "Test application", aStrd());
    InformationMessage = TransAddMessage("ProgramInformation", aStrd(), aStrd());

    Application.DeclareTop("Application", nullptr, aFlags{clActive});
    RootKey.Declare(Application, "RootKey", nullptr, aFlags{clKey, clActive});
    KeyLoad.Attach(RootKey, "KeyLoad");
    KeySave.Attach(RootKey, "KeySave");
    CallHelp.DeclareString(Application, "CallHelp", aFlags{});
    CallAbout.Declare(Application, "CallAbout", nullptr, aFlags{});
    CallExit.Declare(Application, "CallExit", nullptr, aFlags{});
    CallMess.DeclareString(Application, "CallMess", aFlags{});
    CallMessWait.DeclareString(Application, "CallMessWait", aFlags{});
    CallDMess.DeclareString(Application, "CallDMess", aFlags{});
    CallDWait.DeclareString(Application, "CallDWait", aFlags{});
    CallDlog.DeclareString(Application, "CallDlog", aFlags{});

    // These two are bound with this object as user; the implementation binds the other defaults
    // with itself as user.
    CallAbout.Bind(&aClAppImplement::AboutHandler, this);
    CallDWait.Bind(&aClAppImplement::DebugHandler, this);

    // Comes last because the implementation's constructor binds to, and declares under, the
    // entries above.
    if (!Implement) Implement = new aClAppImplement(*this);
}

aClApp::~aClApp() {
    if (Global == this) Global = nullptr;
}

int32_t aClApp::Message(aStrd text, aStrd caption, aStrd icon, aStrd buttons) {
    MessageCaption = caption;
    MessageIcon = icon;
    MessageButtons = buttons;
    // A bound handler that never sets Answer makes the call answer 0.
    Answer = 0;
    CallMessWait.SetAndNotify(text);
    MessageCaption = MessageIcon = MessageButtons = aStrd();
    return Answer;
}

void aClApp::Help(aStrd topic) {
    CallHelp.SetAndNotify(topic);
}

aStrd aClApp::Keep(aStrd text) {
    if (text.Len <= 0) return aStrd();
    auto copy = std::make_unique<char[]>(static_cast<size_t>(text.Len) + 1);
    std::memcpy(copy.get(), text.Ptr, static_cast<size_t>(text.Len));
    copy[static_cast<size_t>(text.Len)] = '\0';
    const aStrd kept(copy.get(), text.Len);
    // Moving the owning pointer leaves the buffer where it is, so kept stays valid while this
    // object lives.
    Kept.push_back(std::move(copy));
    return kept;
}

void aClApp::ResetForTesting() {
    // The implementation is deleted first because it holds a reference to the application object.
    delete Implement;
    Implement = nullptr;
    delete Global;
    Global = nullptr;
}
