/*
 * Stores settings as two text files, user.ini and classes.ini, in one folder, each read into a map
 * of key paths to named text or byte values. Each hive keeps Disk, the values last read or
 * written, and Memory, which is Disk with the Pending changes replayed in order; every Set and
 * CreateKey changes Memory at once and queues a Change. Flush takes an exclusive flock on the
 * folder's .lock, reads each touched hive again, replays the pending changes over it and replaces
 * the file through a temporary file and rename. Handles 1 and 2 open the tops of the hives;
 * NewHandle maps every other handle to a hive and key path in Open. A file that cannot be parsed
 * or read is set aside under a new name and rewritten from the values that could be read.
 */
#include "FileSettingsStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// FilePath maps any hive other than 1 to index 0.
const char* const HiveFileNames[2] = {"user.ini", "classes.ini"};
const char* const HiveTitles[2] = {"user", "classes"};
// Handle 1 opens the top of hive 0 and handle 2 the top of hive 1; 0 is what Hive, CreateKey and
// OpenExisting answer on failure.
constexpr StoreKey HiveHandles[2] = {1, 2};
// Written after a ':' in a value's name to mark raw bytes rather than text.
constexpr std::string_view BytesKind = "bytes";

// Bytes that a name (or a level of a key path) keeps as "%XX" so that the line reads back the same.
bool NameNeedsEscape(unsigned char c) {
    // Besides control bytes these are the characters the format uses: '%' starts an escape, '='
    // ends the name, '[' and ']' enclose a header, ':' starts the kind, ';' starts a comment, '@'
    // is the empty name and '\' separates levels.
    return c < 0x20 || c == 0x7F || std::strchr("%=[]:;@\\", c) != nullptr;
}
bool DataNeedsEscape(unsigned char c) {
    // Data is everything after the first '=', so only control bytes and the escape sign itself
    // need escaping there.
    return c < 0x20 || c == 0x7F || c == '%';
}

void AddEscaped(std::string& out, unsigned char c) {
    static const char Hex[] = "0123456789ABCDEF";
    // For '=' (0x3D) this appends "%3D".
    out += '%';
    out += Hex[c >> 4];
    out += Hex[c & 15];
}

// Blanks at either end are escaped too: an editor may strip them, and they would be invisible.
std::string Escape(std::string_view text, bool name) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool edgeBlank = c == ' ' && (i == 0 || i + 1 == text.size());
        if (edgeBlank || (name ? NameNeedsEscape(c) : DataNeedsEscape(c)))
            AddEscaped(out, c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Any byte other than '%' is copied unchanged, so a hand-edited file may hold characters the
// writer would escape. Two hex digits of either case must follow each '%': "a%3db" gives "a=b",
// while "a%3" at the end returns false.
bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return false;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// Splits a key path at "\"; false when a level is empty. The empty path has no levels.
bool SplitPath(std::string_view path, std::vector<std::string_view>& levels) {
    levels.clear();
    if (path.empty()) return true;
    size_t start = 0;
    for (;;) {
        const size_t end = path.find('\\', start);
        const std::string_view level = path.substr(start, end == std::string_view::npos ? end : end - start);
        if (level.empty()) return false;
        levels.push_back(level);
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

std::string Join(const std::string& parent, std::string_view sub) {
    // An empty parent is the top of the hive, so the sub path stands alone; an empty sub names the
    // parent itself.
    if (parent.empty()) return std::string(sub);
    if (sub.empty()) return parent;
    std::string path = parent;
    path += '\\';
    path += sub;
    return path;
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// Reads a whole file and describes it with fstat on the same descriptor, so the description is the one of
// the content read. Answers 0, ENOENT when there is no file, or another errno.
int ReadWholeFile(const std::string& path, std::string& content, struct stat& info) {
    content.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    char block[65536];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        // A read cut short by a signal is retried instead of being reported as an error.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return error;
        }
        if (n == 0) break;
        content.append(block, static_cast<size_t>(n));
    }
    ::close(fd);
    return 0;
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as failure, so the loop cannot spin without progress.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// mkdir -p, each new folder owner-only.
bool MakeFolders(const std::string& folder) {
    if (folder.empty()) return false;
    // For "/a/b" the prefixes "/a" and "/a/b" are made in turn; starting at 1 skips the root "/".
    // EEXIST is ignored for every part, so the final stat checks that the whole path really is a
    // folder and not a file of that name.
    for (size_t i = 1; i <= folder.size(); ++i) {
        if (i < folder.size() && folder[i] != '/') continue;
        const std::string part = folder.substr(0, i);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string TimeSuffix() {
    const std::time_t now = std::time(nullptr);
    std::tm fields{};
    localtime_r(&now, &fields);
    char text[32];
    // Eight date digits, a dash and six time digits: 15 characters and the terminator, well inside
    // text.
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &fields);
    return text;
}

} // namespace

FileSettingsStore::FileSettingsStore(std::string folder) : Folder(std::move(folder)) {
    // "/home/x/" becomes "/home/x", while "/" alone is kept.
    while (Folder.size() > 1 && Folder.back() == '/')
        Folder.pop_back();
}

FileSettingsStore::~FileSettingsStore() {
    // A destructor cannot answer a status, so a failed last Flush is reported on stderr.
    const StoreStatus status = Flush();
    if (!status.Ok) std::fprintf(stderr, "chronel: settings could not be saved: %s\n", status.Reason.c_str());
    if (LockFd >= 0) ::close(LockFd);
}

std::string FileSettingsStore::FilePath(int32_t hive) const {
    return Folder + "/" + HiveFileNames[hive == 1 ? 1 : 0];
}

bool FileSettingsStore::Lock() {
    // The folder and lock file are made once and the descriptor stays open for every later Lock.
    if (LockFd < 0) {
        if (!MakeFolders(Folder)) return false;
        LockFd = ::open((Folder + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (LockFd < 0) return false;
    }
    // flock blocks until no other copy holds the lock; a wait cut by a signal is retried. Locked
    // is what SetAside checks before touching a file.
    while (::flock(LockFd, LOCK_EX) != 0)
        if (errno != EINTR) return false;
    Locked = true;
    return true;
}

void FileSettingsStore::Unlock() {
    if (Locked) ::flock(LockFd, LOCK_UN);
    Locked = false;
}

void FileSettingsStore::Apply(Keys& keys, const Change& change) {
    // The section is created even when the change sets no value, which is how a CreateKey change
    // makes an empty key exist.
    Values& values = keys[change.Path];
    if (change.SetsValue) values[change.Name] = change.Data;
}

// Answers the 1-based number of the first bad line, or 0. Parsing goes on past a bad line so every
// readable value survives. Lines read as comments (';'), headers ("[path]") or "name=data", with
// CRLF endings accepted.
int FileSettingsStore::Parse(const std::string& content, Keys& keys) {
    int badLine = 0;
    int number = 0;
    auto bad = [&] {
        if (badLine == 0) badLine = number;
    };
    // Values above the first header go to the top of the hive, the empty path.
    Values* section = &keys[std::string()];
    std::string name, data, path, level;
    std::vector<std::string_view> levels;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string_view line(content.data() + start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A line with a NUL byte is treated as damaged.
        if (line.find('\0') != std::string_view::npos) {
            bad();
            continue;
        }
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // Until a header reads, the values below it belong nowhere and are skipped.
            section = nullptr;
            // "[Main\Window]" splits into the levels "Main" and "Window", each unescaped and
            // joined into the path "Main\Window".
            if (line.size() < 2 || line.back() != ']' ||
                !SplitPath(line.substr(1, line.size() - 2), levels)) {
                bad();
                continue;
            }
            path.clear();
            bool good = true;
            for (std::string_view raw : levels) {
                good = Unescape(raw, level) && !level.empty();
                if (!good) break;
                path = Join(path, level);
            }
            if (!good) {
                bad();
                continue;
            }
            section = &keys[path];
            continue;
        }
        // Names escape '=', so the first '=' ends the name and data may hold '=' freely.
        const size_t equals = line.find('=');
        // An empty name part, or a value after a header that failed, makes the line bad.
        if (equals == std::string_view::npos || equals == 0 || !section) {
            bad();
            continue;
        }
        std::string_view left = line.substr(0, equals);
        bool isText = true;
        // Names escape ':', so a colon here can only start the kind; "Size:bytes=%01A" is a
        // two-byte value and any kind other than bytes is bad.
        if (const size_t colon = left.find(':'); colon != std::string_view::npos) {
            if (left.substr(colon + 1) != BytesKind) {
                bad();
                continue;
            }
            isText = false;
            left = left.substr(0, colon);
        }
        // "@" stands for the empty name; a real '@' in a name is written escaped, so the two
        // cannot be confused.
        if (left == "@") {
            name.clear();
        } else if (left.empty() || !Unescape(left, name)) {
            bad();
            continue;
        }
        if (!Unescape(line.substr(equals + 1), data)) {
            bad();
            continue;
        }
        (*section)[name] = Value{isText, data};
    }
    // The top of the hive is no key of its own: it stays only when it holds values.
    if (const auto top = keys.find(std::string()); top != keys.end() && top->second.empty()) keys.erase(top);
    // Returned even when it is nonzero, alongside the values that did read; a later line with the
    // same name replaces the earlier value.
    return badLine;
}

// Reads the file whatever its stamp. A missing file (ENOENT, or ENOTDIR for a file standing where
// a folder should be) gives an empty hive and no damage; any other read error or a bad line sends
// the file to SetAside.
void FileSettingsStore::Reload(int32_t hive) {
    HiveState& state = Hives[hive];
    const std::string path = FilePath(hive);
    std::string content;
    struct stat info {};
    const int error = ReadWholeFile(path, content, info);
    // Read is set even on failure, so the next access compares stamps instead of reading again.
    state.Read = true;
    state.Seen = error == 0 ? StampOf(info) : Stamp{};
    state.Disk.clear();
    std::string damage;
    if (error == 0) {
        const int badLine = Parse(content, state.Disk);
        if (badLine > 0) damage = "is damaged (line " + std::to_string(badLine) + ")";
    } else if (error != ENOENT && error != ENOTDIR) {
        damage = "cannot be read (" + ErrnoText(error) + ")";
    }

    // SetAside writes Memory from Disk before the pending changes are replayed below, so the fresh
    // file holds only what was on disk.
    if (!damage.empty()) SetAside(hive, damage);

    // Replaying the pending changes over the fresh Disk keeps unsaved changes after another copy
    // has written; a later change to the same name wins.
    state.Memory = state.Disk;
    for (const Change& change : Pending)
        if (change.Hive == hive) Apply(state.Memory, change);
}

void FileSettingsStore::ReloadIfChanged(int32_t hive) {
    HiveState& state = Hives[hive];
    struct stat info {};
    // A stat without the lock is the cheap test; a missing file gives the empty stamp.
    const Stamp now = ::stat(FilePath(hive).c_str(), &info) == 0 ? StampOf(info) : Stamp{};
    if (state.Read && now == state.Seen) return;
    // If the lock cannot be taken the hive is still read, but SetAside then leaves a damaged file
    // alone.
    const bool locked = Lock();
    Reload(hive);
    if (locked) Unlock();
}

void FileSettingsStore::SetAside(int32_t hive, const std::string& why) {
    HiveState& state = Hives[hive];
    const std::string path = FilePath(hive);
    // Without the lock another copy might be setting the same file aside or writing it; the next read
    // under the lock (every Flush takes it) deals with the file.
    if (state.Frozen || !Locked) return;
    std::string aside = path + ".damaged-" + TimeSuffix();
    // The first free name wins: path.damaged-suffix, then with "-2", "-3" and so on appended.
    for (int n = 2; ::access(aside.c_str(), F_OK) == 0; ++n)
        aside = path + ".damaged-" + TimeSuffix() + "-" + std::to_string(n);
    // A second name keeps the damaged file in its place until the fresh file replaces it, so a crash or a
    // failed write in between loses none of the values that could be read. Moving it is the fallback
    // where there are no hard links (or a folder stands in its place).
    const bool linked = ::link(path.c_str(), aside.c_str()) == 0;
    if (!linked && ::rename(path.c_str(), aside.c_str()) != 0) {
        state.Frozen = true;
        std::fprintf(stderr,
                     "chronel: the settings file %s %s and cannot be set aside (%s); settings it held that "
                     "could not be read keep their defaults, and it will not be written while the program "
                     "runs\n",
                     path.c_str(), why.c_str(), ErrnoText(errno).c_str());
        return;
    }
    // The values that could be read go to a fresh file at once, so they are not lost when this run
    // saves nothing. (The caller applies the pending changes afterwards.)
    state.Memory = state.Disk;
    const StoreStatus written = WriteHive(hive);
    // After a link the damaged file is still at path, so the extra name is removed. After a rename
    // it has already moved and only the write error is reported below.
    if (!written.Ok && linked) {
        // The damaged file is still in place and is set aside at the next attempt.
        ::unlink(aside.c_str());
        std::fprintf(stderr, "chronel: the settings file %s %s and is left as it is for now: %s\n",
                     path.c_str(), why.c_str(), written.Reason.c_str());
        return;
    }
    std::fprintf(stderr,
                 "chronel: the settings file %s %s; it was kept as %s, and settings it held that could not "
                 "be read keep their defaults\n",
                 path.c_str(), why.c_str(), aside.c_str());
    if (!written.Ok) std::fprintf(stderr, "chronel: %s\n", written.Reason.c_str());
}

// Serialises Memory and replaces the file. A text value "x" with the empty name under key "A\B"
// writes "[A\B]" and "@=x"; bytes 0x01 'A' named "Size" write "Size:bytes=%01A".
StoreStatus FileSettingsStore::WriteHive(int32_t hive) {
    HiveState& state = Hives[hive];
    const std::string path = FilePath(hive);
    std::string text = "; Chronel Console settings (";
    text += HiveTitles[hive];
    text += "). Written by the program: edit only while no copy of it runs.\n";
    for (const auto& [section, values] : state.Memory) {
        // The top of the hive gets no header unless it holds values.
        if (section.empty() && values.empty()) continue;
        text += "\n[";
        std::vector<std::string_view> levels;
        // The answer is not needed: paths built by Join from checked levels have no empty level.
        // Each level is escaped on its own so the '\' between them stays the separator.
        SplitPath(section, levels);
        for (size_t i = 0; i < levels.size(); ++i) {
            if (i) text += '\\';
            text += Escape(levels[i], true);
        }
        text += "]\n";
        for (const auto& [name, value] : values) {
            text += name.empty() ? std::string("@") : Escape(name, true);
            if (!value.IsText) {
                text += ':';
                text += BytesKind;
            }
            text += '=';
            text += Escape(value.Data, false);
            text += '\n';
        }
    }

    const std::string temporary = path + ".tmp";
    // A fresh file, never one found under that name: a leftover of a crash is removed, and a link placed
    // there is neither followed nor written through.
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return {false, "cannot write " + temporary + ": " + ErrnoText(errno)};
    // fchmod sets 0600 exactly, whatever the umask took from the mode at creation. fsync puts the
    // content on disk before the rename makes it the settings file.
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    // close can report a write error that surfaced late, so it counts as a failure too.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // rename replaces path in one step: readers see either the whole old file or the whole new
    // one.
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    // On any failure the old file at path is untouched and only the temporary file is removed.
    if (!ok) {
        ::unlink(temporary.c_str());
        return {false, "cannot write " + path + ": " + ErrnoText(error)};
    }
    // The rename itself must reach the disk, or a power cut could bring the old file back.
    const int folder = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    // The stamp of this write becomes Seen, so ReloadIfChanged does not read back the program's
    // own file.
    state.Disk = state.Memory;
    struct stat info {};
    state.Seen = ::stat(path.c_str(), &info) == 0 ? StampOf(info) : Stamp{};
    return {};
}

FileSettingsStore::Stamp FileSettingsStore::StampOf(const struct stat& info) {
    // The leading true marks a stamp taken from a real file, unlike the empty Stamp used when
    // there is none; device and inode change when rename puts a new file in place.
    return Stamp{true,
                 static_cast<unsigned long long>(info.st_dev),
                 static_cast<unsigned long long>(info.st_ino),
                 static_cast<unsigned long long>(info.st_size),
                 static_cast<unsigned long long>(info.st_mtim.tv_sec),
                 static_cast<unsigned long long>(info.st_mtim.tv_nsec)};
}

StoreKey FileSettingsStore::Hive(int32_t hive) {
    // Any other number gives 0, the failed handle.
    return hive == 0 || hive == 1 ? HiveHandles[hive] : 0;
}

const FileSettingsStore::OpenKey* FileSettingsStore::Find(StoreKey key) const {
    // The hive tops never live in Open, so they need no CreateKey and CloseKey on them does
    // nothing.
    static const OpenKey Roots[2] = {{0, {}}, {1, {}}};
    if (key == HiveHandles[0]) return &Roots[0];
    if (key == HiveHandles[1]) return &Roots[1];
    const auto it = Open.find(key);
    // Null for an unknown or already closed handle.
    return it == Open.end() ? nullptr : &it->second;
}

// Opens a key, creating it when absent. Parent handle 1 with subPath "App\Window" gives the key
// {0, "App\Window"}; an empty subPath opens the parent's own key, and a path with an empty level
// gives 0.
StoreKey FileSettingsStore::CreateKey(StoreKey parent, std::string_view subPath) {
    const OpenKey* base = Find(parent);
    std::vector<std::string_view> levels;
    if (!base || !SplitPath(subPath, levels)) return 0;
    const OpenKey opened{base->Hive, Join(base->Path, subPath)};
    // A key opened from the top of a hive starts a load or a save: another copy may have written since.
    if (parent == HiveHandles[opened.Hive] || !Hives[opened.Hive].Read) ReloadIfChanged(opened.Hive);
    Keys& memory = Hives[opened.Hive].Memory;
    // Only a key not yet in Memory is recorded, so Flush writes it as an empty section and it
    // survives a reload; its ancestors get no section of their own.
    if (!opened.Path.empty() && memory.find(opened.Path) == memory.end()) {
        Change change{opened.Hive, opened.Path, false, {}, {}};
        Apply(memory, change);
        Pending.push_back(std::move(change));
    }
    return NewHandle(opened);
}

StoreKey FileSettingsStore::NewHandle(const OpenKey& key) {
    // Handles count up and start again above the hives' after the largest; one still open is skipped.
    do
        NextHandle = NextHandle == INT32_MAX ? 3 : NextHandle + 1;
    while (Open.count(NextHandle));
    Open[NextHandle] = key;
    return NextHandle;
}

// An unknown handle leaves Open unchanged.
void FileSettingsStore::CloseKey(StoreKey key) {
    Open.erase(key);
}

// Reads Memory as last loaded; it never reloads.
const FileSettingsStore::Value* FileSettingsStore::FindValue(StoreKey key, std::string_view name) const {
    const OpenKey* open = Find(key);
    if (!open) return nullptr;
    const Keys& memory = Hives[open->Hive].Memory;
    const auto values = memory.find(open->Path);
    if (values == memory.end()) return nullptr;
    const auto value = values->second.find(std::string(name));
    return value == values->second.end() ? nullptr : &value->second;
}

bool FileSettingsStore::QueryValueSize(StoreKey key, std::string_view name, int32_t* size) {
    const OpenKey* open = Find(key);
    if (open && !Hives[open->Hive].Read) ReloadIfChanged(open->Hive);
    const Value* value = FindValue(key, name);
    if (!value) return false;
    // Text counts a terminating NUL: text "ab" answers 3, bytes "ab" answer 2. size may be null
    // when only existence is asked.
    const size_t bytes = value->Data.size() + (value->IsText ? 1 : 0);
    if (size) *size = bytes > INT32_MAX ? INT32_MAX : static_cast<int32_t>(bytes);
    return true;
}

// Copies at most size bytes and answers how many were copied, -1 when absent. Text "abc" into size
// 2 gives "ab" with no NUL and answers 2; a negative size gives 0. Unlike QueryValueSize it never
// reloads.
int32_t FileSettingsStore::ReadValue(StoreKey key, std::string_view name, char* buffer, int32_t size) {
    const Value* value = FindValue(key, name);
    if (!value) return -1;
    std::string data = value->Data;
    if (value->IsText) data += '\0';
    const int32_t n = size < 0 ? 0 : static_cast<int32_t>(std::min<size_t>(data.size(), size));
    if (n > 0) std::memcpy(buffer, data.data(), static_cast<size_t>(n));
    return n;
}

bool FileSettingsStore::Set(StoreKey key, std::string_view name, Value value) {
    const OpenKey* open = Find(key);
    if (!open) return false;
    if (!Hives[open->Hive].Read) ReloadIfChanged(open->Hive);
    // Memory changes at once, so reads see the new value before Flush; the Change is kept so the
    // value survives a reload until it is written.
    Change change{open->Hive, open->Path, true, std::string(name), std::move(value)};
    Apply(Hives[open->Hive].Memory, change);
    Pending.push_back(std::move(change));
    return true;
}

bool FileSettingsStore::SetText(StoreKey key, std::string_view name, std::string_view text) {
    return Set(key, name, Value{true, std::string(text)});
}

bool FileSettingsStore::SetBytes(StoreKey key, std::string_view name, std::string_view bytes) {
    return Set(key, name, Value{false, std::string(bytes)});
}

// Nothing pending answers success without taking the lock. The result holds the last failure among
// the hives.
StoreStatus FileSettingsStore::Flush() {
    if (Pending.empty()) return {};
    if (!Lock()) return {false, "cannot use the settings folder " + Folder + ": " + ErrnoText(errno)};
    StoreStatus result;
    bool written[2] = {false, false};
    for (int32_t hive = 0; hive < 2; ++hive) {
        bool touched = false;
        for (const Change& change : Pending)
            touched = touched || change.Hive == hive;
        if (!touched) continue;
        // Always read again under the lock: another copy may have written within the same clock tick.
        Reload(hive);
        HiveState& state = Hives[hive];
        if (state.Frozen) {
            result = {false, "the settings file " + FilePath(hive) +
                                 " is damaged and could not be set aside; it is left as it is"};
            // Changes to a frozen hive stay pending, since written stays false.
            continue;
        }
        // Changes that leave the file's values as they are (setting a value to what it already
        // holds) need no write but count as saved.
        if (state.Memory == state.Disk) {
            written[hive] = true;
            continue;
        }
        const StoreStatus status = WriteHive(hive);
        if (status.Ok)
            written[hive] = true;
        else
            result = status;
    }
    Unlock();
    // Only the changes of hives that were saved are dropped; a failed hive's changes wait for the
    // next Flush.
    std::erase_if(Pending, [&](const Change& change) { return written[change.Hive]; });
    return result;
}

// Answers every key path of the hive, ancestors implied by deeper paths included, sorted and
// without duplicates; the top is left out. A hive holding only "A\B\C" answers "A", "A\B" and
// "A\B\C". Any hive number other than 1 reads hive 0.
std::vector<std::string> FileSettingsStore::KeyPaths(int32_t hive) {
    hive = hive == 1 ? 1 : 0;
    ReloadIfChanged(hive);
    std::map<std::string, bool> all;
    for (const auto& [path, values] : Hives[hive].Memory) {
        if (path.empty()) continue;
        for (size_t i = path.find('\\'); i != std::string::npos; i = path.find('\\', i + 1))
            all[path.substr(0, i)] = true;
        all[path] = true;
    }
    std::vector<std::string> paths;
    for (const auto& [path, unused] : all)
        paths.push_back(path);
    return paths;
}

// No reload; the names come in the order of the key's values in Memory.
std::vector<std::string> FileSettingsStore::ValueNames(StoreKey key) const {
    std::vector<std::string> names;
    const OpenKey* open = Find(key);
    if (!open) return names;
    const Keys& memory = Hives[open->Hive].Memory;
    if (const auto values = memory.find(open->Path); values != memory.end())
        for (const auto& [name, value] : values->second)
            names.push_back(name);
    return names;
}

// Opens a key only if it exists; unlike CreateKey it records no change.
StoreKey FileSettingsStore::OpenExisting(StoreKey parent, std::string_view subPath) {
    const OpenKey* base = Find(parent);
    std::vector<std::string_view> levels;
    if (!base || !SplitPath(subPath, levels)) return 0;
    const OpenKey opened{base->Hive, Join(base->Path, subPath)};
    ReloadIfChanged(opened.Hive);
    const Keys& memory = Hives[opened.Hive].Memory;
    // The key itself, or a key below it (which makes it exist), or the top of the hive.
    const std::string below = opened.Path + "\\";
    // lower_bound gives the first path not below "A\" in order; if it starts with "A\", a key lies
    // below. With only "A\B" in Memory, opening "A" finds "A\B" and succeeds.
    const auto descendant = memory.lower_bound(below);
    const bool exists = opened.Path.empty() || memory.count(opened.Path) ||
                        (descendant != memory.end() && descendant->first.rfind(below, 0) == 0);
    if (!exists) return 0;
    return NewHandle(opened);
}
