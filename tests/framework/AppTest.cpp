/*
 * Tests the application object, built on the fixture's replaced platform services. It checks how
 * the object derives its version, build, title, information text and settings keys from the
 * version block, locale and instance number, and how its language choice drives translated text
 * and the help file. It checks that a second construction leaves the shared node tree alone, that
 * the terminate hook saves only a started tree, and that command nodes run the newest bound
 * handler or a default one using the message box, help viewer and quit request. Table-driven tests
 * call SetUp and TearDown per case, so App() builds a fresh object from each case's settings.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AppFixture.h"
#include "aClAppImplement.h"
#include "aClNode.h"
#include "aKeyStack.h"

namespace {

using AppObject = AppFixture;
using Commands = AppFixture;

// FileVersion splits after its third part: the version is the first three parts and the build is
// the rest. For example, "1.2.3.4.5" gives "1.2.3" and "4.5", and "3.0.1." leaves the build empty.
// The title is the description, a space and the version.
TEST_F(AppObject, VersionBlockGivesVersionBuildTitleAndInformation) {
    struct Case {
        const char* FileVersion;
        const char* Version;
        const char* Build;
    };
    const Case cases[] = {
        {"1.1.3.21", "1.1.3", "21"},
        {"2.0", "2.0", ""},
        {"1.2.3.4.5", "1.2.3", "4.5"},
        {"3.0.1.", "3.0.1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FileVersion);
        // SetUp is called again because the fixture ran it only once. It resets the singletons and
        // the version strings, so the App() below constructs anew with this case's FileVersion.
        SetUp();
        SetVersionString("FileVersion", c.FileVersion);
        aClApp& app = App();
        EXPECT_EQ(app.Version, c.Version);
        EXPECT_EQ(app.Build, c.Build);
        EXPECT_EQ(app.Title.Strd(), std::string("Chronel Console ") + c.Version);
        EXPECT_EQ(TransText(app.InformationMessage), "Brenvale\nCopyright (C) Brenvale\nStation console");
        TearDown();
    }
}

// Without a block, a translation, or strings under the listed language and code page, the title
// falls back to the program file name plus a space, and the information text to
// "ProgramInformation". A missing company string leaves the information text with an empty first
// line.
TEST_F(AppObject, WhatTheVersionBlockLacksKeepsItsDefault) {
    struct Case {
        const char* Name;
        std::function<void(AppFixture&)> Change;
        const char* Title;
        const char* Information;
        const char* ProgramKey;
    };
    const Case cases[] = {
        {"no block", [](AppFixture& f) { f.Version.Present = false; }, "chronel ", "ProgramInformation",
         "Software\\Brenvale\\chronel\\#1"},
        {"no translation", [](AppFixture& f) { f.Version.Translations.clear(); }, "chronel ",
         "ProgramInformation", "Software\\Brenvale\\chronel\\#1"},
        {"no company and no root key",
         [](AppFixture& f) {
             f.RemoveVersionString("CompanyName");
             f.RemoveVersionString("RootKey");
         },
         "Chronel Console 1.1.3", "\nCopyright (C) Brenvale\nStation console",
         "Software\\Brenvale\\chronel\\#1"},
        {"strings of another code page",
         [](AppFixture& f) { f.Version.Translations = {0x0419u | 1251u << 16}; }, "chronel ",
         "ProgramInformation", "Software\\Brenvale\\chronel\\#1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        c.Change(*this);
        aClApp& app = App();
        EXPECT_EQ(app.Title.Strd(), c.Title);
        EXPECT_EQ(TransText(app.InformationMessage), c.Information);
        // In every case the program key keeps its default company segment and uses the program
        // file name, because no root key string is found.
        EXPECT_EQ(app.ProgramKey.Node->Name, c.ProgramKey);
        // The program key node sits directly under the root key node, so the whole key path is
        // that one node's name.
        EXPECT_EQ(app.ProgramKey.Node->Parent, app.RootKey.Node);
        TearDown();
    }
}

// The ".exe" in the program path does not reach the key segment, and instance 0 drops the "\#N"
// suffix entirely.
TEST_F(AppObject, ProgramKeyCarriesTheInstanceNumberUnlessItIsZero) {
    RemoveVersionString("RootKey");
    Program.FilePath = Folder.File("bin/chronel.exe");
    for (int32_t number : {1, 0, 12}) {
        SCOPED_TRACE(number);
        // The instance number is read during construction, so each number needs the singletons
        // reset before App() builds again.
        ResetAll();
        InstanceNumber = number;
        const std::string suffix = number ? "\\#" + std::to_string(number) : "";
        EXPECT_EQ(App().ProgramKey.Node->Name, "Software\\Brenvale\\chronel" + suffix);
    }
    ResetAll();
    InstanceNumber = 3;
    // Once the root key string is restored, the key follows it instead of the file name, still
    // with the instance suffix.
    SetVersionString("RootKey", "Brenvale\\Chronel\\Console");
    EXPECT_EQ(App().ProgramKey.Node->Name, "Software\\Brenvale\\Chronel\\Console\\#3");
}

// The preset value sits under instance 1's key. Instance 2 reads and saves only its own "#2" key,
// so the value 90 and the lone "Scale" name of key #1 survive.
TEST_F(AppObject, TheSecondInstanceKeepsToItsOwnKey) {
    Preset(ProgramKeyPath, "Scale", "90");
    InstanceNumber = 2;
    aClApp& app = App();
    EXPECT_EQ(app.Scale.Int(), 100) << "instance 2 does not read the settings of instance 1";
    app.Scale.SetInt(150);
    app.RootKey.Save();
    EXPECT_EQ(Stored("Software\\Brenvale\\Chronel\\Console\\#2", "Scale"), "150");
    EXPECT_EQ(Stored(ProgramKeyPath, "Scale"), "90");
    EXPECT_EQ(StoredNames(ProgramKeyPath), std::vector<std::string>{"Scale"});
}

TEST_F(AppObject, LanguageDefaultsToRussianOnlyForCountrySevenWithTheFile) {
    struct Case {
        const char* Country;
        bool FilePresent;
        const char* Stored;
        const char* Language;
    };
    const Case cases[] = {
        {"7", true, nullptr, "Russian"},        {"7", false, nullptr, "-- Default --"},
        {"70", true, nullptr, "-- Default --"}, {"49", true, nullptr, "-- Default --"},
        {"", true, nullptr, "-- Default --"},   {"7", true, "-- Default --", "-- Default --"},
        {"49", false, "Russian", "Russian"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("country ") + c.Country + (c.FilePresent ? ", file" : ", no file") +
                     (c.Stored ? std::string(", stored ") + c.Stored : std::string()));
        SetUp();
        Locale.Code = c.Country;
        if (c.FilePresent) Folder.Write("bin/chronelRussian.lng", "#ProgramDescription\nКонсоль\n");
        if (c.Stored) Preset(ProgramKeyPath, "Language", c.Stored);
        aClApp& app = App();
        EXPECT_EQ(app.Language.Text(), c.Language);
        // The language is applied once at the end of the construction.
        const bool russian = std::string(c.Language) == "Russian" && c.FilePresent;
        EXPECT_EQ(TransText(app.DescriptionMessage), russian ? "Консоль" : "Chronel Console");
        TearDown();
        // The folder outlives TearDown, so the language file and the stored settings are removed
        // here to keep them out of the next case.
        std::filesystem::remove(Folder.File("bin/chronelRussian.lng"));
        std::filesystem::remove_all(Folder.File("config"));
    }
}

// The help file switches to chronel<Language>.html only if that page exists when the language is
// notified. Writing the page alone changes nothing until the language is set again.
TEST_F(AppObject, HelpFileFollowsTheLanguageWhenItsPageExists) {
    Folder.Write("bin/chronelRussian.lng", "");
    aClApp& app = App();
    EXPECT_EQ(Help.File(), Folder.File("bin/chronel.html"));
    app.Language.SetAndNotify("Russian");
    EXPECT_EQ(Help.File(), Folder.File("bin/chronel.html")) << "no Russian page yet";
    Folder.Write("bin/chronelRussian.html", "<html></html>");
    app.Language.SetAndNotify("Russian");
    EXPECT_EQ(Help.File(), Folder.File("bin/chronelRussian.html"));
    app.Language.SetAndNotify("-- Default --");
    EXPECT_EQ(Help.File(), Folder.File("bin/chronel.html"));
}

// The tree as text: every node's path, flags and text, in order.
void DescribeTree(aClNode* node, const std::string& path, std::string& out) {
    // The walk is depth-first: each node, then its children, then its next sibling. The two change
    // flags are masked out, so only structure, the other flags and the text are compared.
    for (; node; node = node->Next) {
        const std::string here = path + "/" + node->Name.Str();
        out += here + " " + std::to_string(node->Flags.Bits & ~(1u << clChanged | 1u << clChildChanged)) +
               " " + node->Text().Str() + "\n";
        DescribeTree(node->FirstChild, here, out);
    }
}

// While a first object exists, a second construction leaves Instance on the first and builds no
// program key. The braces destroy it before the second snapshot, so its destructor is checked too:
// the tree text, the message count and the single terminate proc are unchanged.
TEST_F(AppObject, ASecondConstructionChangesNothing) {
    aClApp& app = App();
    app.Scale.SetInt(130);
    std::string before, after;
    DescribeTree(aClRoot::Get().Top.Node, "", before);
    const int32_t messages = TransCount();
    {
        aClApp second;
        EXPECT_EQ(aClApp::Instance(), &app);
        EXPECT_EQ(second.ProgramKey.Node, nullptr);
    }
    DescribeTree(aClRoot::Get().Top.Node, "", after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(TransCount(), messages);
    EXPECT_EQ(Terminate.Procs.size(), 1u);
    EXPECT_EQ(&aClApp::Get(), &app);
}

// The terminate proc saves only when the root is Started, and saving stops the tree. A value set
// before Start, or after a save, therefore never reaches the files.
TEST_F(AppObject, TheEndSavesTheWholeTreeOnceItWasStarted) {
    aClApp& app = App();
    ASSERT_EQ(Terminate.Procs.size(), 1u);
    app.Scale.SetInt(150);
    Terminate.RunAll();
    EXPECT_EQ(Stored(ProgramKeyPath, "Scale"), "<missing>") << "a tree never started is not saved";

    aClRoot::Get().Start();
    app.Scale.SetIntAndNotify(160);
    Terminate.RunAll();
    EXPECT_FALSE(aClRoot::Get().Started);
    EXPECT_EQ(Stored(ProgramKeyPath, "Scale"), "160");

    app.Scale.SetInt(170);
    Terminate.RunAll();
    EXPECT_EQ(Stored(ProgramKeyPath, "Scale"), "160") << "whoever saved first stopped the tree";
}

TEST_F(Commands, TheNewestBindingRunsAlone) {
    aClApp& app = App();
    // The handlers capture nothing, so they reach the log through a static variable.
    static std::vector<std::string> ran;
    ran.clear();
    app.CallAbout.Bind([](void*, aClNode*) { ran.push_back("first"); }, nullptr);
    // Binding again hides the earlier handler, so only "second" runs and the default About handler
    // stays silent too.
    app.CallAbout.Bind([](void*, aClNode*) { ran.push_back("second"); }, nullptr);
    app.CallAbout.Changed();
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
    EXPECT_TRUE(Box.Messages.empty()) << "the default About box is hidden too";

    // Redirected persistence: a handler bound to "KeySave" replaces the walk.
    static aClNode* saved = nullptr;
    // The handler receives the node being saved instead of the tree being written, so nothing is
    // stored.
    app.KeySave.Bind([](void*, aClNode* node) { saved = node; }, nullptr);
    app.ProgramKey.Save();
    EXPECT_EQ(saved, app.ProgramKey.Node);
    EXPECT_EQ(Stored(ProgramKeyPath, "Scale"), "<missing>");
}

// These two commands have no default handler: notifying them shows no box, sends no help command
// and requests no quit.
TEST_F(Commands, UnboundCommandsDoNothing) {
    aClApp& app = App();
    app.CallMess.SetAndNotify("nobody listens");
    app.CallDlog.SetAndNotify("nor here");
    EXPECT_TRUE(Box.Messages.empty());
    EXPECT_TRUE(Help.Commands.empty());
    EXPECT_EQ(Terminate.QuitRequests, 0);
}

// An empty topic calls the contents page instead of sending a macro. A macro is AL("topic",1) cut
// to 40 characters. The 4-character prefix leaves room for 36 of the 40 x's and none of the
// closing ",1). With 33 y's, 4 + 33 + 3 = 40, so only the final ")" is lost. HelpTopicOfMacro
// still recovers the topic from both cut forms.
TEST_F(Commands, HelpMacroIsMadeInFortyCharactersAndTheEmptyTopicOpensTheStart) {
    aClApp& app = App();
    app.Help("");
    EXPECT_EQ(Help.ContentsCalls, 1);
    EXPECT_TRUE(Help.Commands.empty());

    const std::string long40(40, 'x');
    app.Help("progset");
    app.Help(long40);
    ASSERT_EQ(Help.Commands.size(), 2u);
    EXPECT_EQ(Help.Commands[0], "AL(\"progset\",1)");
    EXPECT_EQ(Help.Commands[1], "AL(\"" + std::string(36, 'x'));
    EXPECT_EQ(HelpTopicOfMacro(Help.Commands[0]), "progset");
    EXPECT_EQ(HelpTopicOfMacro(Help.Commands[1]), std::string(36, 'x'));
    EXPECT_EQ(aClAppImplement::HelpMacro(std::string(33, 'y')).Str(),
              "AL(\"" + std::string(33, 'y') + "\",1");
}

// Message passes its text, caption, icon letter and button list to the box and returns the answer
// as a number; here the box answering No yields 2.
TEST_F(Commands, MessageGoesThroughTheMessageCommandAndAnswers) {
    aClApp& app = App();
    Box.Answer = MessageButton::No;
    EXPECT_EQ(app.Message("Replace the list?", "Play list", "?", "Yes|No|Cancel"), 2);
    ASSERT_EQ(Box.Messages.size(), 1u);
    EXPECT_EQ(Box.Messages[0].Text, "Replace the list?");
    EXPECT_EQ(Box.Messages[0].Caption, "Play list");
    EXPECT_EQ(Box.Messages[0].Icon, MessageIcon::Question);
    EXPECT_EQ(Box.Messages[0].Buttons, MessageButtons::YesNoCancel);

    // A handler bound to CallMessWait that sets Answer replaces the box, and Message returns that
    // Answer.
    app.CallMessWait.Bind([](void* user, aClNode*) { static_cast<aClApp*>(user)->Answer = 1; }, &app);
    EXPECT_EQ(app.Message("Sure?", "", "", "Yes|No"), 1);
    EXPECT_EQ(Box.Messages.size(), 1u) << "the replacement handler answered instead of the box";
}

TEST_F(Commands, DefaultHandlersShowAboutDebugCaptionAndQuit) {
    aClApp& app = App();
    app.CallAbout.Changed();
    app.CallDWait.SetAndNotify("tick 42");
    ASSERT_EQ(Box.Messages.size(), 2u);
    EXPECT_EQ(Box.Messages[0].Text,
              "Chronel Console\n1.1.3 21\nBrenvale\nCopyright (C) Brenvale\nStation console");
    EXPECT_EQ(Box.Messages[0].Caption, "About");
    EXPECT_EQ(Box.Messages[0].Icon, MessageIcon::None);
    EXPECT_EQ(Box.Messages[0].Buttons, MessageButtons::Ok);
    EXPECT_EQ(Box.Messages[1].Text, "tick 42");
    EXPECT_EQ(Box.Messages[1].Caption, "Debug");

    static std::string shown;
    app.OnMainCaption = [](void*, aStrd caption) { shown = caption.Str(); };
    app.CallDMess.SetAndNotify("Capturing 16:30");
    EXPECT_EQ(app.MainCaption.Strd(), "Capturing 16:30");
    EXPECT_EQ(shown, "Capturing 16:30");

    app.CallExit.Changed();
    EXPECT_EQ(Terminate.QuitRequests, 1);
}

// Reads the test program's own version block. The translation word holds the language in its low
// 16 bits and the code page in its high 16 bits, the same packing SetVersionString uses.
TEST(ProgramVersionBlock, CarriesTheProgramsOwnStrings) {
    ProgramVersionBlock block;
    const void* data = nullptr;
    uint32_t length = 0;
    ASSERT_GT(block.Size(), 0);
    ASSERT_TRUE(block.Query("\\VarFileInfo\\Translation", &data, &length));
    uint32_t translation = 0;
    // Copying into a local avoids reading a uint32_t through a pointer of unknown alignment.
    std::memcpy(&translation, data, sizeof translation);
    auto text = [&](const char* name) {
        const std::string path = VersionStringPath(translation & 0xFFFF, translation >> 16, name);
        return block.Query(path, &data, &length) ? std::string(static_cast<const char*>(data)) : "<missing>";
    };
    EXPECT_EQ(text("FileDescription"), "Chronel Console");
    EXPECT_EQ(text("RootKey"), "Brenvale\\Chronel\\Console");
    const std::string version = text("FileVersion");
    // Three dots mean a FileVersion of four parts, which gives both a version and a build.
    EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 3) << version;
    for (const char* name : {"CompanyName", "LegalCopyright", "Comments"})
        EXPECT_NE(text(name), "<missing>") << name;
}

} // namespace
