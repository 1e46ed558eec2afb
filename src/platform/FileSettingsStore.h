#pragma once

#include <map>
#include <string>
#include <vector>

#include "SettingsStore.h"

struct stat;

// The settings store in files: one INI-format file per hive in a folder (user.ini for hive 0,
// classes.ini for hive 1), created owner-only, with the folder, when first needed.
//
//   [Software\Brenvale\Chronel\Console\#1]
//   Language=-- Default --
//   Blob:bytes=%01%02
//   @=the key's default value
//
// A section is a key by its full path; keys above it exist implicitly. "%" and two hex digits stand
// for a byte that would be misread as it stands (control characters, "%", and in names "=[]:;@\");
// "@" alone is the unnamed default value; ":bytes" marks a value of another kind than text.
//
// What it promises:
// - A value written is either wholly old or wholly new after a crash at any instant: Flush writes the
//   whole hive to a temporary file in the same folder, syncs it and renames it over the old file.
// - Copies of the program that flush at the same time lose nothing of each other: a flush holds an
//   exclusive lock on the folder's lock file, reads the file again and applies only its own pending
//   changes on top before it writes. Opening a key from a hive reads the file again when another copy
//   changed it.
// - A damaged or unreadable file never stops the program: what can be read is used, the rest keeps
//   its defaults, the file is kept aside with the suffix ".damaged-<time>" (never overwritten), the
//   values that could be read are written to a fresh file that replaces it (until that succeeds the
//   damaged file stays where it is), and a line on standard error says so. When the file cannot be
//   set aside, the hive is not written for the rest of the run.
// - Key paths, names and values of any bytes round-trip exactly.
// User-interface thread only.
class FileSettingsStore : public SettingsStore {
public:
    explicit FileSettingsStore(std::string folder);
    // Flushes what is still pending.
    ~FileSettingsStore() override;
    FileSettingsStore(const FileSettingsStore&) = delete;
    FileSettingsStore& operator=(const FileSettingsStore&) = delete;

    StoreKey Hive(int32_t hive) override;
    StoreKey CreateKey(StoreKey parent, std::string_view subPath) override;
    void CloseKey(StoreKey key) override;
    bool QueryValueSize(StoreKey key, std::string_view name, int32_t* size) override;
    int32_t ReadValue(StoreKey key, std::string_view name, char* buffer, int32_t size) override;
    bool SetText(StoreKey key, std::string_view name, std::string_view text) override;
    bool SetBytes(StoreKey key, std::string_view name, std::string_view bytes) override;
    StoreStatus Flush() override;

    // Every key of the hive by its full path, the implicit ones above the stored keys included, in
    // sorted order; read from the file again when it changed. For tests and tools.
    std::vector<std::string> KeyPaths(int32_t hive);
    // Opens the key at subPath below parent only when it exists (creating nothing); 0 otherwise.
    StoreKey OpenExisting(StoreKey parent, std::string_view subPath);
    // The names of the values of an open key, in sorted order (the default value's name is empty).
    std::vector<std::string> ValueNames(StoreKey key) const;
    // The file of a hive.
    std::string FilePath(int32_t hive) const;
    // Handles open at the moment (the hives not counted). For tests.
    int32_t OpenKeyCount() const { return static_cast<int32_t>(Open.size()); }

private:
    struct Value {
        bool IsText = true;
        std::string Data; // a text without its NUL
        friend bool operator==(const Value&, const Value&) = default;
    };
    using Values = std::map<std::string, Value>;
    using Keys = std::map<std::string, Values>; // by full path

    struct Stamp {
        bool Exists = false;
        unsigned long long Device = 0, Inode = 0, Size = 0, Seconds = 0, Nanoseconds = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    struct HiveState {
        Keys Disk;           // as last read from or written to the file
        Keys Memory;         // Disk with the pending changes applied
        Stamp Seen;          // the file's stamp when it was last read or written
        bool Read = false;   // read at least once
        bool Frozen = false; // never written again: a damaged file could not be set aside
    };
    struct Change {
        int32_t Hive = 0;
        std::string Path;
        bool SetsValue = false; // else it creates the key
        std::string Name;
        Value Data;
    };
    struct OpenKey {
        int32_t Hive = 0;
        std::string Path;
    };

    static Stamp StampOf(const struct stat& info);
    bool Lock();
    void Unlock();
    // Reads the hive's file when it changed since it was last seen (or was never read), then applies
    // the pending changes on top. The caller holds the lock.
    void Reload(int32_t hive);
    void ReloadIfChanged(int32_t hive);
    // Sets a damaged file aside and writes what could be read of it. The caller holds the lock.
    void SetAside(int32_t hive, const std::string& why);
    StoreStatus WriteHive(int32_t hive);
    const OpenKey* Find(StoreKey key) const;
    StoreKey NewHandle(const OpenKey& key);
    const Value* FindValue(StoreKey key, std::string_view name) const;
    bool Set(StoreKey key, std::string_view name, Value value);
    static void Apply(Keys& keys, const Change& change);
    // Reads a hive file's text into keys; answers the number of the first line that cannot be read, or 0.
    static int Parse(const std::string& content, Keys& keys);

    std::string Folder;
    HiveState Hives[2];
    std::vector<Change> Pending;
    std::map<StoreKey, OpenKey> Open;
    StoreKey NextHandle = 2; // the last handle given; 1 and 2 are the hives
    int LockFd = -1;
    bool Locked = false;
};
