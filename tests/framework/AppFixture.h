#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FileSettingsStore.h"
#include "HelpService.h"
#include "LocaleInfo.h"
#include "MessageBox.h"
#include "ProgramFile.h"
#include "TOnlyMany.h"
#include "TempFolder.h"
#include "TerminateHook.h"
#include "VersionBlock.h"
#include "aClApp.h"
#include "aClRoot.h"
#include "aTransTable.h"

// Every platform service the application object asks, replaced: the settings store on a fresh folder,
// the program file "chronel" in its own bin folder, a version block, the locale, the help viewer, the
// terminate hook and the message box. Instance number 1. The application object is not built until a
// test calls App().
class AppFixture : public testing::Test {
public:
    static constexpr const char* ProgramKeyPath = "Software\\Brenvale\\Chronel\\Console\\#1";

    TempFolder Folder;
    FileSettingsStore Store{Folder.File("config")};
    ScopedSettingsStore StoreScope{Store};
    FakeProgramFile Program{Folder.File("bin/chronel")};
    ScopedProgramFile ProgramScope{Program};
    FakeVersionBlock Version;
    ScopedVersionBlock VersionScope{Version};
    FakeLocaleInfo Locale{"49"};
    ScopedLocaleInfo LocaleScope{Locale};
    RecordingHelpService Help;
    ScopedHelpService HelpScope{Help};
    FakeTerminateHook Terminate;
    ScopedTerminateHook TerminateScope{Terminate};
    RecordingMessageBox Box;
    ScopedMessageBox BoxScope{Box};

    void SetUp() override {
        ResetAll();
        InstanceNumber = 1;
        std::filesystem::create_directories(Folder.File("bin"));
        Version.Present = true;
        Version.Strings.clear();
        SetVersionString("FileDescription", "Chronel Console");
        SetVersionString("FileVersion", "1.1.3.21");
        SetVersionString("CompanyName", "Brenvale");
        SetVersionString("LegalCopyright", "Copyright (C) Brenvale");
        SetVersionString("Comments", "Station console");
        SetVersionString("RootKey", "Brenvale\\Chronel\\Console");
    }
    void TearDown() override {
        ResetAll();
        InstanceNumber = 0;
    }
    static void ResetAll() {
        aClApp::ResetForTesting();
        aClRoot::ResetForTesting();
        aTransTable::ResetForTesting();
    }

    void SetVersionString(const char* name, const char* text) {
        Version.Translations = {0x0409u | 1252u << 16};
        Version.SetString(0x0409, 1252, name, text);
    }
    void RemoveVersionString(const char* name) {
        Version.Strings.erase(VersionStringPath(0x0409, 1252, name));
    }

    aClApp& App() { return aClApp::Get(); }

    // A value as a fresh look at the files finds it: the text without its NUL, or "<missing>".
    std::string Stored(const std::string& path, const std::string& name, int32_t hive = 0) {
        FileSettingsStore files(Folder.File("config"));
        const StoreKey key = files.OpenExisting(files.Hive(hive), path);
        int32_t size = 0;
        if (!files.QueryValueSize(key, name, &size)) return "<missing>";
        std::string data(static_cast<size_t>(size), '\0');
        data.resize(static_cast<size_t>(files.ReadValue(key, name, data.data(), size)));
        if (!data.empty() && data.back() == '\0') data.pop_back();
        return data;
    }
    // The names of the values of a key as the files hold them; empty when the key does not exist.
    std::vector<std::string> StoredNames(const std::string& path, int32_t hive = 0) {
        FileSettingsStore files(Folder.File("config"));
        return files.ValueNames(files.OpenExisting(files.Hive(hive), path));
    }
    std::vector<std::string> StoredKeys(int32_t hive = 0) {
        FileSettingsStore files(Folder.File("config"));
        return files.KeyPaths(hive);
    }
    // Writes a value straight into the files, as an earlier run would have.
    void Preset(const std::string& path, const std::string& name, const std::string& text,
                bool asBytes = false) {
        FileSettingsStore files(Folder.File("config"));
        const StoreKey key = files.CreateKey(files.Hive(0), path);
        asBytes ? files.SetBytes(key, name, text) : files.SetText(key, name, text);
        files.CloseKey(key);
        ASSERT_TRUE(files.Flush().Ok);
    }
};
