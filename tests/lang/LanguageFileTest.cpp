/*
 * Checks how language files are read into the global translation table. It covers the rules for
 * #key lines and their translation blocks, how translations override defaults that window texts or
 * code registered, @ includes and their file limit, reports of missing files, switching language
 * through a settings entry, and that the translator's template loads back unchanged. The fixture
 * puts a fake program file in a temporary folder, so language and help files resolve next to it.
 * It also swaps the message box and help service for recording ones. The table and the settings
 * root are global, so SetUp and TearDown reset both around every test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "HelpService.h"
#include "MessageBox.h"
#include "ProgramFile.h"
#include "TempFolder.h"
#include "aAppLang.h"
#include "aClEntry.h"
#include "aClRoot.h"
#include "aClString.h"
#include "aTransTable.h"

namespace {

// A program "chronel" in a folder of its own, with the language files a test writes next to it.
class LanguageFiles : public testing::Test {
protected:
    // Members are built in this order and destroyed in reverse. That way the folder outlives the
    // program file, and each Scoped object is built after, and goes before, the recording object
    // it installs.
    TempFolder Folder;
    FakeProgramFile Program{Folder.File("chronel")};
    ScopedProgramFile ProgramScope{Program};
    RecordingMessageBox Box;
    ScopedMessageBox BoxScope{Box};
    RecordingHelpService Help;
    ScopedHelpService HelpScope{Help};

    void SetUp() override {
        aTransTable::ResetForTesting();
        aClRoot::ResetForTesting();
    }
    void TearDown() override {
        aTransTable::ResetForTesting();
        aClRoot::ResetForTesting();
    }

    void Write(const char* name, const std::string& content) {
        Folder.Write(std::string(name) + ".lng", content);
    }
    // Looks the key up and returns the text that would be shown for it.
    static std::string Shown(const char* key) { return TransText(TransFind(key)).Str(); }
};

TEST_F(LanguageFiles, MessagesAndTheirTranslationBlocks) {
    struct Case {
        const char* Name;
        std::string File;
        const char* Key;
        std::string Translation;
    };
    // A # line opens a message whose key is the rest of the line, with only trailing blanks
    // removed. The following lines form its translation, joined with CR LF whatever line ends the
    // file used. An empty line just before the next # line leaves one trailing CR LF. A ; line or
    // an @ line ends the block, and lines after a ; line are ignored up to the next # line.
    const Case cases[] = {
        {"one line", "#lockhint\nBлок\n", "lockhint", "Bлок"},
        {"blanks after the key are trimmed", "#lockhint \t \nX\n", "lockhint", "X"},
        {"a blank after the # belongs to the key", "# lead\nX\n", " lead", "X"},
        {"an empty line inside the block stays", "#k\none\n\ntwo\n#next\n", "k", "one\r\n\r\ntwo"},
        {"ended by a comment: no trailing break", "#k\none\n;default\n", "k", "one"},
        {"ended by an empty line and a # line", "#k\none\n\n#next\n", "k", "one\r\n"},
        {"ended by an include line", "#k\none\n@Empty\n", "k", "one"},
        {"directly followed by another message", "#k\n#next\nN\n", "k", ""},
        {"the last block runs to the end of the file", "#k\na\nb", "k", "a\r\nb"},
        {"CR, LF and CR LF all end lines", "#k\r\nx\ry\nz\r\n", "k", "x\r\ny\r\nz"},
        {"a # inside a line is text", "#k\n a #b\n", "k", " a #b"},
        {"a line starting with a NUL byte is text", std::string("#k\none\n\0two\n", 12), "k",
         std::string("one\r\n\0two", 9)},
        {"lines after a comment are swallowed", ";comment\nplain\n;more\n\n#k\nK\n", "k", "K"},
    };
    // Empty.lng is the target of the include case, so that case's @ line finds a file.
    Write("Empty", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Reset for each case, so that keys from earlier cases cannot be matched.
        aTransTable::ResetForTesting();
        Write("chronelTest", c.File);
        aAppLang lang;
        lang.LoadFile("chronelTest");
        const int32_t index = TransFind(c.Key);
        // Index 0 is reserved and -1 means not found, so a loaded key must be above 0.
        ASSERT_GT(index, 0);
        EXPECT_EQ(aTransTable::Get()[index].Translation.Str(), c.Translation);
        // Every file in these cases exists, so nothing may be reported.
        EXPECT_TRUE(Box.Messages.empty());
    }
}

TEST_F(LanguageFiles, TranslationsReplaceDefaultsOfWindowTextsAndCodeMessages) {
    // #Start carries no default, so its shown default is the key itself. lockhint takes the text
    // after the ; as its default.
    const int32_t start = TransRegisterText("#Start");
    const int32_t hint = TransRegisterText("#lockhint;Keep Start line visible");
    const int32_t version = TransAddMessage("FullVersion", "Version %1 (Build %2)", "");
    Write("chronelRussian", "#Start\nСтарт\n#FullVersion\nВерсия %1 (сборка %2)\n");
    aAppLang lang;
    lang.LoadFile("chronelRussian");
    EXPECT_EQ(TransText(start), "Старт");
    // The file has no block for lockhint, so its default still shows.
    EXPECT_EQ(TransText(hint), "Keep Start line visible");
    EXPECT_EQ(TransText(version), "Версия %1 (сборка %2)");

    // A key met first in the file takes its default from the first window text that brings one.
    Write("chronelMore", "#Later\nПозже\n");
    lang.LoadFile("chronelMore");
    const int32_t later = TransFind("Later");
    EXPECT_EQ(TransRegisterText("#Later;Later on"), later);
    TransClearTranslations();
    EXPECT_EQ(TransText(later), "Later on");
}

TEST_F(LanguageFiles, LaterNonEmptyTranslationsWinAcrossIncludedFiles) {
    Write("Common", "#a\ncommon a\n#b\ncommon b\n#c\ncommon c\n");
    // Blocks apply in file order, and the included file's blocks apply where the @ line stands.
    // Common's a therefore overrides the earlier own a. b's block holds only a comment, which
    // gives an empty translation that does not replace common b. The own c comes after the include
    // and wins.
    Write("chronelRussian", "#a\nfirst a\n@Common\n#b\n;an empty block keeps common b\n#c\nown c\n");
    aAppLang lang;
    lang.LoadFile("chronelRussian");
    EXPECT_EQ(lang.Count(), 2);
    EXPECT_EQ(Shown("a"), "common a") << "the include came after";
    EXPECT_EQ(Shown("b"), "common b");
    EXPECT_EQ(Shown("c"), "own c");
}

TEST_F(LanguageFiles, IncludesStopAtTenFilesWithoutAMessage) {
    // The file includes itself. Loading stops quietly once MaxFiles files have been read, and k
    // still gets its value.
    Write("chronelLoop", "@chronelLoop\n#k\nvalue\n");
    aAppLang lang;
    lang.LoadFile("chronelLoop");
    EXPECT_EQ(lang.Count(), aAppLang::MaxFiles);
    EXPECT_TRUE(Box.Messages.empty());
    EXPECT_EQ(Shown("k"), "value");

    // The limit counts every file of the language; a Clear starts again.
    lang.Clear();
    // Clear resets the count, so a chain through the looping file again stops at exactly MaxFiles.
    Write("chronelChain", "@chronelLoop\n");
    lang.LoadFile("chronelChain");
    EXPECT_EQ(lang.Count(), aAppLang::MaxFiles);
}

TEST_F(LanguageFiles, MissingFilesAreReportedAndTheIncludingFileGoesOn) {
    // The missing include is reported, yet the lines after it still load.
    Write("chronelRussian", "@Missing\n#k\nafter the include\n");
    aAppLang lang;
    lang.LoadFile("chronelRussian");
    EXPECT_EQ(Shown("k"), "after the include");
    // A missing top file gets its own report. Both reports give the full .lng path in the
    // program's folder.
    lang.LoadFile("chronelNowhere");
    ASSERT_EQ(Box.Messages.size(), 2u);
    EXPECT_EQ(Box.Messages[0].Text, "Cannot find translation file\n" + Folder.File("Missing.lng"));
    EXPECT_EQ(Box.Messages[1].Text, "Cannot find translation file\n" + Folder.File("chronelNowhere.lng"));
    EXPECT_EQ(Box.Messages[1].Caption, "Error");
    EXPECT_EQ(Box.Messages[1].Icon, MessageIcon::Exclamation);
    EXPECT_EQ(Box.Messages[1].Buttons, MessageButtons::Ok);
    // Only the file that was found counts.
    EXPECT_EQ(lang.Count(), 1);

    Write("chronelEmpty", "");
    // An empty file is found, so it raises no report.
    lang.LoadFile("chronelEmpty");
    EXPECT_EQ(lang.Count(), 1) << "an empty file loads nothing";
    EXPECT_EQ(Box.Messages.size(), 2u) << "and says nothing";
}

TEST_F(LanguageFiles, ApplyingALanguageAndGoingBackToTheDefault) {
    const int32_t start = TransRegisterText("#Start;Start it");
    Write("chronelRussian", "#Start\nСтарт\n");
    aAppLang lang;
    aClEntry language;
    // The entry's value is the language name, and ApplyLanguage runs on each SetAndNotify.
    language.DeclareTop("Language", std::make_unique<aClString>("-- Default --"), aFlags{});
    language.Bind(&aAppLang::ApplyLanguage, &lang);

    // Russian loads the program name followed by Russian as a .lng file. Help stays on the
    // program's own page while no page of that name exists.
    language.SetAndNotify("Russian");
    EXPECT_EQ(TransText(start), "Старт");
    EXPECT_EQ(Help.File(), Folder.File("chronel.html"));
    Folder.Write("chronelRussian.html", "");
    // Applying again frees the earlier language's files before loading, so the count stays 1. Now
    // that the matching .html exists, help switches to it.
    language.SetAndNotify("Russian");
    EXPECT_EQ(lang.Count(), 1) << "the files of the language before are freed";
    EXPECT_EQ(Help.File(), Folder.File("chronelRussian.html"));

    // The default marker unloads every file, clears every translation, and sends help back to the
    // program's own page.
    language.SetAndNotify("-- Default --");
    EXPECT_EQ(TransText(start), "Start it");
    EXPECT_EQ(lang.Count(), 0);
    for (const aTransMessageEntry& entry : aTransTable::Get())
        EXPECT_TRUE(entry.Translation.Empty()) << entry.Key.Str();
    EXPECT_EQ(Help.File(), Folder.File("chronel.html"));

    // An empty name loads no file and reports nothing.
    language.SetAndNotify("");
    EXPECT_EQ(lang.Count(), 0);
    EXPECT_TRUE(Box.Messages.empty()) << "an empty language loads no file";
}

// The list a translator copies is itself a language file: filled in and loaded, it gives back exactly the
// translations it lists, and its separator lines never enter them.
TEST_F(LanguageFiles, TheTranslatorsTemplateIsAValidLanguageFile) {
    TransRegisterText("#Start;Start it");
    TransRegisterText("#lockhint;Keep Start line visible");
    TransAddMessage("Bold", "", "");
    // Start's block has an empty line inside, which the translation keeps as CR LF.
    Write("chronelRussian", "#Start\nСтарт\n\nвторая строка\n");
    aAppLang lang;
    lang.LoadFile("chronelRussian");

    tString<80> untranslated;
    // With false, only entries without a translation are listed. Each gets its #key line, its
    // default behind a ;, and an empty separator line. Bold has no default, so its ; line is bare.
    TransTemplateText(untranslated, false);
    EXPECT_EQ(untranslated.Strd(), "#lockhint\n;Keep Start line visible\n\n#Bold\n;\n\n");

    tString<80> all;
    // With true, translated entries are listed too, with the translation between the key line and
    // the default line.
    TransTemplateText(all, true);
    EXPECT_EQ(all.Strd(), "#Start\nСтарт\r\n\r\nвторая строка\n;Start it\n\n"
                          "#lockhint\n;Keep Start line visible\n\n#Bold\n;\n\n");
    const std::string before = aTransTable::Get()[TransFind("Start")].Translation.Str();
    // Loading the full template after clearing must give Start the same text back. The ; default
    // line ends the block, and the empty separator line after it is swallowed with the comment, so
    // no trailing break is added and the other keys stay untranslated.
    Write("chronelCopy", all.Strd().Str());
    TransClearTranslations();
    lang.Clear();
    lang.LoadFile("chronelCopy");
    EXPECT_EQ(aTransTable::Get()[TransFind("Start")].Translation.Str(), before);
    EXPECT_TRUE(aTransTable::Get()[TransFind("lockhint")].Translation.Empty());
    EXPECT_TRUE(aTransTable::Get()[TransFind("Bold")].Translation.Empty());
}

} // namespace
