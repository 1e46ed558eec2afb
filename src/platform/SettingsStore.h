#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The per-user hierarchical store the settings are kept in: keys below two hives (0 the user's
// settings, 1 the second hive that the settings tree calls "classes"), each key holding named values
// and one unnamed default value. Key paths separate their levels with "\" ("Software\Brenvale\x");
// names and values are byte texts of any content. The program's settings walk (framework/aKeyStack.h)
// is its only user; tests install a FileSettingsStore on a fresh temporary folder.
// User-interface thread only.

// A handle of an open key; 0 stands for no key. The two hive handles are always open.
using StoreKey = int32_t;

// The result of an operation that can fail on the platform: Ok, or a reason to show the operator.
struct StoreStatus {
    bool Ok = true;
    std::string Reason;
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The always-open key of hive 0 or 1; 0 for another number. Closing it does nothing.
    virtual StoreKey Hive(int32_t hive) = 0;
    // Creates, or opens when it exists, the key at subPath below parent ("\" separates levels; an
    // empty subPath opens parent itself) and answers a new handle to close with CloseKey. 0 when parent
    // is not open or subPath has an empty level (a leading, trailing or doubled "\").
    virtual StoreKey CreateKey(StoreKey parent, std::string_view subPath) = 0;
    virtual void CloseKey(StoreKey key) = 0;

    // The size in bytes of the value called name (the empty name is the key's unnamed default value).
    // A text value counts its terminating NUL: the text "100" has the size 4. False when the key is not
    // open or holds no such value.
    virtual bool QueryValueSize(StoreKey key, std::string_view name, int32_t* size) = 0;
    // Copies at most size bytes of the value's data (a text value: its characters and the NUL) into
    // buffer and answers the count copied; -1 when there is no such value.
    virtual int32_t ReadValue(StoreKey key, std::string_view name, char* buffer, int32_t size) = 0;
    // Sets a text value; its stored data is the text followed by a NUL. False when the key is not open.
    virtual bool SetText(StoreKey key, std::string_view name, std::string_view text) = 0;
    // Sets a value of another kind: the bytes as they stand, no NUL added.
    virtual bool SetBytes(StoreKey key, std::string_view name, std::string_view bytes) = 0;

    // Makes every change made so far durable. Changes stay pending (and a later Flush tries again) when
    // it fails.
    virtual StoreStatus Flush() = 0;
};

// The folder the program's settings live in: $CHRONEL_CONFIG_DIR when set, else $XDG_CONFIG_HOME/chronel
// (an absolute XDG_CONFIG_HOME only), else ~/.config/chronel.
std::string SettingsFolder();

// The store the program uses. Never null: a FileSettingsStore on SettingsFolder(), made on first use,
// unless a test installed another.
SettingsStore& CurrentSettingsStore();
// Installs store (not owned; it must outlive its installation), or the default store again for nullptr.
// Answers the store installed before.
SettingsStore* InstallSettingsStore(SettingsStore* store);

// Installs a store for the lifetime of the guard (a test's scope) and restores the previous one.
class ScopedSettingsStore {
public:
    explicit ScopedSettingsStore(SettingsStore& store) : Previous(InstallSettingsStore(&store)) {}
    ~ScopedSettingsStore() { InstallSettingsStore(Previous); }
    ScopedSettingsStore(const ScopedSettingsStore&) = delete;
    ScopedSettingsStore& operator=(const ScopedSettingsStore&) = delete;

private:
    SettingsStore* Previous;
};
