/*
 * Finishes the application object's start-up and supplies the default command handlers. The
 * constructor registers saving with the terminate hook, binds the defaults and derives the program
 * path, help file and description. It then reads the version block, declares the program key
 * unless the block did, and declares and loads the three settings. Each handler casts its user
 * pointer to this object or to the aClApp, matching how it was bound.
 */
#include "aClAppImplement.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "HelpService.h"
#include "LocaleInfo.h"
#include "Message.h"
#include "ProgramFile.h"
#include "TOnlyMany.h"
#include "TerminateHook.h"
#include "TextFunctions.h"
#include "VersionBlock.h"
#include "aClApp.h"
#include "aClInt.h"
#include "aClNode.h"
#include "aClRoot.h"
#include "aClString.h"
#include "aKeyStack.h"
#include "aTempString.h"
#include "aTransTable.h"

namespace {

constexpr const char* DefaultChoice = "-- Default --";

// Missing language files are reported through the application's message command, so a window that
// binds its own message box gets them too.
int32_t AppMessage(aStrd text, aStrd caption, aStrd icon, aStrd buttons) {
    // Uses the platform message box directly when no application object exists yet.
    aClApp* app = aClApp::Instance();
    return app ? app->Message(text, caption, icon, buttons) : Message(text, caption, icon, buttons);
}

// The country code "7" exactly: a 7 followed by the end of the text (or by a character below "0").
bool IsCountrySeven(const std::string& code) {
    // For example "7" and "7 " qualify, but "71" does not, because '1' is not below '0'.
    return !code.empty() && code[0] == '7' && (code.size() == 1 || static_cast<unsigned char>(code[1]) < '0');
}

bool FileExists(aStrd path) {
    std::error_code error;
    // The error_code overload turns a failure into "not there" instead of an exception.
    return std::filesystem::exists(path.View(), error);
}

} // namespace

aClAppImplement::aClAppImplement(aClApp& app) : App(app) {
    Lang.Report = &AppMessage;

    CurrentTerminateHook().Add(&SaveAll, &App);

    App.CallHelp.Bind(&HelpHandler, this);
    App.CallExit.Bind(&ExitHandler, this);
    App.CallMessWait.Bind(&MessageBoxHandler, this);
    App.CallDMess.Bind(&MainCaptionHandler, this);
    App.KeyLoad.Bind(&aKeyStack::LoadSubtree, this);
    App.KeySave.Bind(&aKeyStack::SaveSubtree, this);

    // The path is kept by the application so ProgramPath does not depend on the lifetime of the
    // text Path returns.
    App.ProgramPath = App.Keep(aStrd(CurrentProgramFile().Path()));
    App.PathParts.Split(App.ProgramPath);
    const aStrd withoutExtension = App.PathParts.PathWithoutExtension();
    tString<80> help;
    help.Add(withoutExtension).Add(".html");
    CurrentHelpService().SetFile(help.Strd().View());
    // The file name serves as the description until the version block supplies FileDescription.
    if (!App.PathParts.FileName().Empty())
        TransSetTexts(App.DescriptionMessage, App.PathParts.FileName(), aStrd());

    ReadVersionBlock();

    // The title is built after ReadVersionBlock so it shows the block's description and version.
    App.Title.Assign(TransText(App.DescriptionMessage));
    App.Title.Add(' ').Add(App.Version);

    // A "RootKey" string in the version block has already declared the key; otherwise the
    // program's name is used.
    if (!App.ProgramKey.Node) {
        tString<80> path;
        path.Add("Software\\Brenvale\\").Add(App.PathParts.Name);
        DeclareProgramKey(path.Strd());
    }

    const char* language = DefaultChoice;
    tString<80> russian;
    russian.Add(withoutExtension).Add("Russian.lng");
    // The file check keeps "Russian" from being chosen when its language file is absent.
    if (IsCountrySeven(CurrentLocaleInfo().CountryCode()) && FileExists(russian.Strd())) language = "Russian";
    App.Language.Declare(App.ProgramKey, "Language", std::make_unique<aClString>(language),
                         aFlags{clStoreUser, clActive});
    App.Language.Bind(&aAppLang::ApplyLanguage, &Lang);
    App.Scale.Declare(App.ProgramKey, "Scale", std::make_unique<aClInt>(100, 80, 200),
                      aFlags{clStoreUser, clActive});
    App.Font.Declare(App.ProgramKey, "Font", std::make_unique<aClString>(DefaultChoice),
                     aFlags{clStoreUser, clActive});

    // The settings are declared before Load, so the stored values land in them.
    App.ProgramKey.Load();
    // Calling it once by hand, with the node a handler would receive, makes the loaded or default
    // language take effect.
    aAppLang::ApplyLanguage(&Lang, App.Language.Node);
}

void aClAppImplement::DeclareProgramKey(aStrd path) {
    tString<80> name(path);
    // For example, instance 3 of path P declares P\#3, while instance 0 uses P unchanged.
    if (InstanceNumber != 0) name.Add("\\#").Add(IntText(InstanceNumber));
    App.ProgramKey.Declare(App.RootKey, name.Strd(), nullptr, aFlags{clKey, clActive});
}

void aClAppImplement::ReadVersionBlock() {
    VersionBlock& block = CurrentVersionBlock();
    tString<80> information;
    const void* data = nullptr;
    uint32_t length = 0;
    if (block.Size() > 0 && block.Query("\\VarFileInfo\\Translation", &data, &length) && data &&
        length >= 4) {
        uint32_t translation = 0;
        std::memcpy(&translation, data, sizeof translation);
        // The low 16 bits are the language and the high 16 the code page; together they select the
        // string table the queries read.
        const uint16_t language = static_cast<uint16_t>(translation & 0xFFFF);
        const uint16_t codePage = static_cast<uint16_t>(translation >> 16);
        // A string counts only when the query gives a pointer and a length; the length counts the NUL.
        auto query = [&](const char* name, aStrd& text) {
            const void* found = nullptr;
            uint32_t count = 0;
            if (!block.Query(VersionStringPath(language, codePage, name), &found, &count) || !found ||
                count == 0)
                return false;
            const auto* chars = static_cast<const char*>(found);
            // strnlen stops at the NUL or at count, whichever comes first, so the text never runs
            // past the queried data.
            text = aStrd(chars, static_cast<int32_t>(strnlen(chars, count)));
            return true;
        };
        aStrd text;
        if (query("FileDescription", text))
            TransSetTexts(App.DescriptionMessage, aTransTable::Get().Keep(text), aStrd());
        if (query("FileVersion", text)) {
            const aStrd version = App.Keep(text);
            int32_t dots = 0, at = 0;
            while (at < version.Len && (version[at] != '.' || ++dots < 3))
                ++at;
            App.Version = aStrd(version.Ptr, at);
            App.Build = at < version.Len ? aStrd(version.Ptr + at + 1, version.Len - at - 1) : aStrd();
        }
        if (query("CompanyName", text)) information.Add(text);
        if (query("LegalCopyright", text)) information.Add('\n').Add(text);
        if (query("Comments", text)) information.Add('\n').Add(text);
        // Declaring here means the constructor skips the name-based key.
        if (query("RootKey", text)) {
            tString<80> path;
            path.Add("Software\\").Add(text);
            DeclareProgramKey(path.Strd());
        }
    }
    if (information.Length() > 0)
        TransSetTexts(App.InformationMessage, aTransTable::Get().Keep(information.Strd()), aStrd());
}

aStrd aClAppImplement::HelpMacro(aStrd topic) {
    aTempString macro(40);
    // For example, topic "Intro" gives AL("Intro",1).
    macro.Add("AL(\"").Add(topic).Add("\",1)");
    return macro.Strd();
}

void aClAppImplement::HelpHandler(void*, aClNode* node) {
    const aStrd topic = node->Text();
    if (topic.Empty())
        CurrentHelpService().Contents();
    else
        CurrentHelpService().Command(HelpMacro(topic).View());
}

void aClAppImplement::ExitHandler(void*, aClNode*) {
    CurrentTerminateHook().RequestQuit();
}

void aClAppImplement::MessageBoxHandler(void* user, aClNode* node) {
    aClApp& app = static_cast<aClAppImplement*>(user)->App;
    // aClApp::Message filled these fields just before it notified this node.
    app.Answer = Message(node->Text(), app.MessageCaption, app.MessageIcon, app.MessageButtons);
}

void aClAppImplement::MainCaptionHandler(void* user, aClNode* node) {
    aClApp& app = static_cast<aClAppImplement*>(user)->App;
    app.MainCaption.Assign(node->Text());
    if (app.OnMainCaption) app.OnMainCaption(app.MainCaptionUser, app.MainCaption.Strd());
}

void aClAppImplement::AboutHandler(void* user, aClNode*) {
    aClApp& app = *static_cast<aClApp*>(user);
    tString<80> text;
    text.Add(TransText(app.DescriptionMessage)).Add('\n').Add(app.Version).Add(' ').Add(app.Build).Add('\n');
    text.Add(TransText(app.InformationMessage));
    // The text goes through Message, so a window's own message box handler shows the about text
    // too.
    app.Message(text.Strd(), "About", aStrd(), aStrd());
}

void aClAppImplement::DebugHandler(void* user, aClNode* node) {
    aClApp& app = *static_cast<aClApp*>(user);
    const tString<80> text(node->Text());
    app.Message(text.Strd(), "Debug", aStrd(), aStrd());
}

void aClAppImplement::SaveAll(void* user) {
    aClRoot& root = aClRoot::Get();
    // Before the tree is started there is nothing to save; Stop comes before Save.
    if (!root.Started) return;
    root.Stop();
    static_cast<aClApp*>(user)->RootKey.Save();
}
