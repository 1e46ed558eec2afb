#pragma once

#include <cstdint>
#include <memory>

#include "aString.h"
#include "tArray.h"

class aClNode;

// The language files of the current language. A language file is plain text ("L" stands for the
// language, e.g. Russian, and the program file is chronel):
//   #key            a message: the lines after it, up to the next non-empty line that starts with "#",
//   translation     "@" or ";", are its translation (joined with CR LF; empty lines inside belong to it)
//   ; comment       up to the next non-empty line that starts with "#" or "@"
//   @Common         includes Common.lng from the program folder (at most 10 files in all)
// Each loaded file is kept whole in one buffer; the translations of the table (aTransTable.h) point into
// these buffers and stay valid until the next language change, which empties the translations first and
// frees the buffers afterwards. Files are byte texts; keys compare byte by byte.
// User-interface thread only.
class aAppLang {
public:
    static constexpr int32_t MaxFiles = 10;

    // How a missing language file is reported: text, caption, icon code, button set, as Message
    // (framework/Message.h) takes them, which is the default. The application object routes it through
    // its message command.
    using Reporter = int32_t (*)(aStrd text, aStrd caption, aStrd icon, aStrd buttons);
    Reporter Report;

    // The program folder (with its final "/") and the program's name without folder and extension, from
    // the program file (platform/ProgramFile.h) at construction.
    tString<40> Folder;
    tString<20> ProgramName;

    aAppLang();
    aAppLang(const aAppLang&) = delete;
    aAppLang& operator=(const aAppLang&) = delete;

    // Loads the file Folder + name + ".lng" and the files it includes, in the order met: each message's
    // translation becomes the last non-empty one read. A missing file is reported ("Cannot find
    // translation file" and the path, caption "Error", icon "!"); the loading of the including file goes
    // on. An empty file loads nothing. Once MaxFiles files are loaded, further includes are ignored.
    void LoadFile(aStrd name);
    // Frees every loaded file. Empty the table's translations first (TransClearTranslations).
    void Clear();
    // The files loaded since the last Clear().
    int32_t Count() const { return Texts.Count; }

    // The reaction of the "Language" setting (user: the aAppLang; node: the setting): empties every
    // translation, frees the files, and unless the setting's text is empty or starts with "-" ("--
    // Default --") loads the language's file (the program name followed by the language) and makes
    // Folder + program name + language + ".html" the help file when it exists; otherwise the help file is
    // Folder + program name + ".html".
    static void ApplyLanguage(void* user, aClNode* language);

private:
    struct Text {
        std::unique_ptr<char[]> Data;
        int32_t Len = 0;
    };
    tArray<Text> Texts{5, 5};
};
