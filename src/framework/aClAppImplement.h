#pragma once

#include "aAppLang.h"
#include "aStrd.h"

class aClApp;
class aClNode;

// The start-up work of the application object and the default handlers of its commands, with the
// program's language manager. One instance, made by the first application object; its handlers have it
// as their user. Construction, in this order:
//  1. the language manager;
//  2. the save-all procedure with the terminate hook: when the settings tree is started, Stop() it and
//     Save() "RootKey";
//  3. the default handlers of "CallHelp", "CallExit", "CallMessWait", "CallDMess", "KeyLoad", "KeySave";
//  4. the program path (a private copy) and its parts; the help file (program path without extension
//     + ".html"); the description message's text := the program's file name;
//  5. the version block (ReadVersionBlock); the title;
//  6. the program key, when the version block did not declare it: "Software\Brenvale\" + the program's
//     name (+ "\#" and the instance number when it is not 0);
//  7. "Language", defaulting to "Russian" when the locale's country code is exactly 7 and the Russian
//     language file (program path without extension + "Russian.lng") exists, else "-- Default --",
//     with the language manager's ApplyLanguage bound to it; "Scale" and "Font";
//  8. Load() of the program key; then ApplyLanguage once.
class aClAppImplement {
public:
    aAppLang Lang;

    explicit aClAppImplement(aClApp& app);
    aClAppImplement(const aClAppImplement&) = delete;
    aClAppImplement& operator=(const aClAppImplement&) = delete;

    // The one instance; null before the first application object.
    static aClAppImplement* Instance();

    // Reads the program's version block (platform/VersionBlock.h) into the application object: the
    // description, version and build, the information text (company, then copyright and comments each
    // after a line break) and the program key from "RootKey". What the block lacks leaves the texts as
    // they are.
    void ReadVersionBlock();

    // The help macro for topic: AL("topic",1) made in a 40-character buffer, cut where it does not fit.
    // A ring temporary.
    static aStrd HelpMacro(aStrd topic);

    // The default handlers (user: the aClAppImplement, node: the command's node).
    static void HelpHandler(void* user, aClNode* node);
    static void ExitHandler(void* user, aClNode* node);
    static void MessageBoxHandler(void* user, aClNode* node);
    static void MainCaptionHandler(void* user, aClNode* node);
    // The handlers the application object binds itself (user: the aClApp).
    static void AboutHandler(void* user, aClNode* node);
    static void DebugHandler(void* user, aClNode* node);
    // The terminate procedure (user: the aClApp).
    static void SaveAll(void* user);

private:
    friend class aClApp;
    void DeclareProgramKey(aStrd path);
    aClApp& App;
};
