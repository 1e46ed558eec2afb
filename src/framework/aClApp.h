#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "aClEntry.h"
#include "aClInit.h"
#include "aPathInfo.h"
#include "aString.h"

// The application object: the one object per process that knows the program itself (its file, its
// version block, the key its settings live under, its help file) and owns the "Application" branch of
// the settings tree:
//
//   "Application" (clActive)
//     "RootKey" (clKey, clActive)
//       "KeyLoad", "KeySave"            commands: load / save the subtree of the node passed
//       program key (clKey, clActive)   "Software\" + the version block's "RootKey" (else
//                                       "Software\Brenvale\" + the program's name), then "\#" and the
//                                       instance number when it is not 0
//         "Language"  "-- Default --" (or "Russian", see aClAppImplement)   clStoreUser, clActive
//         "Scale"     100, 80..200 (percent)                                clStoreUser, clActive
//         "Font"      "-- Default --"                                       clStoreUser, clActive
//     "CallHelp" (text: topic), "CallAbout", "CallExit", "CallMess", "CallMessWait" (text: message),
//     "CallDMess" (text: main window caption), "CallDWait" (text: debug message), "CallDlog"
//
// A command runs whoever bound the newest handler to its node: the defaults bound here run until a window
// binds its own. The first construction builds everything (through aClAppImplement) and loads the three
// settings; the object is never destroyed while the program runs, and all settings are saved when the
// application ends (the terminate hook) or when the last window goes (aForm). Everything here runs on the
// user-interface thread.
class aClApp : public aClInit {
public:
    aStrd ProgramPath;              // full path of the program file (a private copy)
    aStrd Version;                  // "FileVersion" up to its third "." (1.1.3 of 1.1.3.21)
    aStrd Build;                    // the rest of "FileVersion" after its third "." (21)
    aPathInfo PathParts;            // ProgramPath split
    int32_t DescriptionMessage = 0; // message "ProgramDescription" (aTransTable.h)
    int32_t InformationMessage = 0; // message "ProgramInformation"
    aClEntry RootKey;
    aClEntry ProgramKey;
    aClEntry KeyLoad, KeySave;
    aClEntry Language, Scale, Font;
    aClEntry CallHelp, CallAbout, CallExit, CallMess, CallMessWait;
    aStrd MessageCaption; // for the next message box; valid during Message() only
    aStrd MessageIcon;
    aStrd MessageButtons;
    int32_t Answer = 0; // the answer of the last message box
    aClEntry CallDMess, CallDWait, CallDlog;
    aClEntry Application;

    tString<40> Title;       // the application's title: the description, a blank and the version
    tString<40> MainCaption; // the main window's caption as "CallDMess" last set it
    // Called with the new caption when "CallDMess" sets it (the main window sets this hook).
    void (*OnMainCaption)(void* user, aStrd caption) = nullptr;
    void* MainCaptionUser = nullptr;

    // Builds the application object. Only the first construction in a process becomes the global
    // instance and builds the tree branch; a later one only initialises its own fields.
    aClApp();
    ~aClApp();
    aClApp(const aClApp&) = delete;
    aClApp& operator=(const aClApp&) = delete;

    // The global instance; null before the first construction.
    static aClApp* Instance();
    // The global instance, constructed on first use.
    static aClApp& Get();

    // Shows a message box through "CallMessWait" and answers the operator's choice (1 OK/Yes/Retry, 0
    // Cancel or No in a "Yes|No" box, 2 No in a "Yes|No|Cancel" box; see framework/Message.h). The texts
    // are used during the call only.
    int32_t Message(aStrd text, aStrd caption, aStrd icon, aStrd buttons);
    // Shows the help at topic through "CallHelp" (the empty topic: the help's start).
    void Help(aStrd topic);

    // A copy of text that lives as long as this object.
    aStrd Keep(aStrd text);

    // For tests only: forgets the global instance and its implementation (with the language files), so
    // that the next Get() builds a new one. Reset the settings tree and the translation table after it.
    static void ResetForTesting();

private:
    std::vector<std::unique_ptr<char[]>> Kept;
};
