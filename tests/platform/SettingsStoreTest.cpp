/*
 * Checks the file-backed settings store. Values of any text must round-trip through the file, key
 * paths open level by level, and handles close. Each hive has its own file, readable only by its
 * owner. Damaged or unreadable files are set aside and reported on standard error. Flushes write a
 * fresh file under a temporary name without following links. Forked writers that are killed, or
 * that save at the same time, must leave whole and merged results. The helpers open a key under
 * hive 0, read or write one value, and close it again. ChildProcess pipes carry the ready and
 * generation lines between parent and child.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <thread>

#include "ChildProcess.h"
#include "FileSettingsStore.h"
#include "TempFolder.h"

namespace {

// The value's data as the store hands it out (a text value with its NUL); "<missing>" when absent.
std::string ReadData(SettingsStore& store, StoreKey key, std::string_view name) {
    int32_t size = 0;
    // The size is asked for first, so the buffer fits exactly. A negative read count leaves an
    // empty string.
    if (!store.QueryValueSize(key, name, &size)) return "<missing>";
    std::string data(static_cast<size_t>(size), '?');
    const int32_t n = store.ReadValue(key, name, data.data(), size);
    data.resize(static_cast<size_t>(n < 0 ? 0 : n));
    return data;
}

std::string ReadText(SettingsStore& store, std::string_view path, std::string_view name) {
    const StoreKey key = store.CreateKey(store.Hive(0), path);
    std::string data = ReadData(store, key, name);
    store.CloseKey(key);
    // Strips the NUL that a text value carries, so callers compare plain text.
    if (!data.empty() && data.back() == '\0') data.pop_back();
    return data;
}

void WriteText(SettingsStore& store, std::string_view path, std::string_view name, std::string_view text) {
    const StoreKey key = store.CreateKey(store.Hive(0), path);
    // An ASSERT in a void helper only returns from the helper, and the test goes on.
    ASSERT_NE(key, 0) << path;
    EXPECT_TRUE(store.SetText(key, name, text));
    store.CloseKey(key);
}

std::vector<std::string> DamagedFiles(const TempFolder& folder) {
    std::vector<std::string> found;
    // Set-aside copies carry .damaged- in their names.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            found.push_back(entry.path().filename().string());
    return found;
}

TEST(FileSettingsStore, KeysNamesAndValuesOfAnyTextRoundTripThroughTheFile) {
    struct Case {
        std::string Path, Name, Value;
    };
    // Paths, names and values use =, ;, [ ], %, line breaks and leading or trailing blanks, so
    // each must survive writing and reading back. An empty name is the key's default value, which
    // is distinct from a value named @.
    const Case cases[] = {
        {"Software\\Brenvale\\Chronel\\Console\\#1", "Language", "-- Default --"},
        {"Software\\Brenvale\\Chronel\\Console\\#2", "", "the key's default value"},
        {"Software\\Brenvale\\Chronel\\Console\\#2", "@", "a value really called @"},
        {"Ключ\\Ωmega #3", "Имя = value; [x]", "Текст %41 \t end"},
        {"[odd]\\%20\\;semi", ":bytes", "a=b=c"},
        {"Spaces", " lead and trail ", "  both ends  "},
        {"Lines", "multi", "one\r\ntwo\nthree\r"},
        {"Empty", "nothing", ""},
    };
    TempFolder folder;
    {
        // The first store lives in its own scope, so it is gone before the file is reopened.
        FileSettingsStore store(folder.Path);
        for (const Case& c : cases)
            WriteText(store, c.Path, c.Name, c.Value);
        const StoreKey key = store.CreateKey(store.Hive(0), "Bytes");
        // A bytes value holds NUL, \xff, =, % and a line break, and must come back byte for byte.
        store.SetBytes(key, "raw", std::string("\0\x01\xff=%\n", 6));
        store.CloseKey(key);
        ASSERT_TRUE(store.Flush().Ok);
    }
    FileSettingsStore reopened(folder.Path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path + " / " + c.Name);
        EXPECT_EQ(ReadText(reopened, c.Path, c.Name), c.Value);
    }
    const StoreKey key = reopened.CreateKey(reopened.Hive(0), "Bytes");
    EXPECT_EQ(ReadData(reopened, key, "raw"), std::string("\0\x01\xff=%\n", 6));
    // Nothing in the round trip may be judged damaged.
    EXPECT_TRUE(DamagedFiles(folder).empty());
}

TEST(FileSettingsStore, TextValuesCountTheirNulAndKeyPathsOpenLevelByLevel) {
    TempFolder folder;
    FileSettingsStore store(folder.Path);
    const StoreKey whole = store.CreateKey(store.Hive(0), "Software\\Brenvale\\x");
    store.SetText(whole, "Scale", "100");
    int32_t size = 0;
    ASSERT_TRUE(store.QueryValueSize(whole, "Scale", &size));
    // A text value's size counts its NUL: "100" is 4.
    EXPECT_EQ(size, 4);
    EXPECT_EQ(ReadData(store, whole, "Scale"), std::string("100", 4));

    // The same key reached in steps, and an empty path opening the key itself.
    const StoreKey software = store.CreateKey(store.Hive(0), "Software");
    const StoreKey deeper = store.CreateKey(software, "Brenvale\\x");
    const StoreKey same = store.CreateKey(deeper, "");
    EXPECT_EQ(ReadData(store, same, "Scale"), std::string("100", 4));
    // Scale lives only at the deepest key, not at Software.
    EXPECT_FALSE(store.QueryValueSize(software, "Scale", &size));

    // A leading, trailing or doubled backslash makes an empty level, which is refused with 0. So
    // are an unknown hive and an unknown handle.
    for (const char* bad : {"\\Software", "Software\\", "Software\\\\Brenvale"})
        EXPECT_EQ(store.CreateKey(store.Hive(0), bad), 0) << bad;
    EXPECT_EQ(store.CreateKey(store.Hive(7), "x"), 0);
    EXPECT_EQ(store.CreateKey(12345, "x"), 0);

    store.CloseKey(same);
    // A closed handle no longer works: writes fail and reads answer -1.
    EXPECT_FALSE(store.SetText(same, "Scale", "1"));
    EXPECT_EQ(store.ReadValue(same, "Scale", nullptr, 0), -1);
    store.CloseKey(deeper);
    store.CloseKey(software);
    store.CloseKey(whole);
    // Every handle was closed, including the three that reach the same key, so none remain open.
    EXPECT_EQ(store.OpenKeyCount(), 0);
}

TEST(FileSettingsStore, HivesKeepTheirOwnFilesAndEmptyKeysExist) {
    TempFolder base;
    // This folder does not exist yet, and the store must create it, nested levels included.
    const std::string folder = base.File("made/on/demand");
    {
        FileSettingsStore store(folder);
        // A key created and closed without any values still exists after reopening, and so do its
        // parent levels.
        store.CloseKey(store.CreateKey(store.Hive(0), "A\\B\\C"));
        const StoreKey classes = store.CreateKey(store.Hive(1), "A");
        store.SetText(classes, "", "in the second hive");
        store.CloseKey(classes);
        ASSERT_TRUE(store.Flush().Ok);
    }
    FileSettingsStore store(folder);
    EXPECT_EQ(store.KeyPaths(0), (std::vector<std::string>{"A", "A\\B", "A\\B\\C"}));
    EXPECT_EQ(store.KeyPaths(1), (std::vector<std::string>{"A"}));
    // Hive 0 also has a key A, but it does not hold hive 1's default value. Hive 1's value is 19
    // bytes with its NUL.
    EXPECT_EQ(ReadText(store, "A", ""), "<missing>");
    const StoreKey classes = store.CreateKey(store.Hive(1), "A");
    EXPECT_EQ(ReadData(store, classes, ""), std::string("in the second hive", 19));

    struct stat info {};
    ASSERT_EQ(::stat(store.FilePath(0).c_str(), &info), 0);
    // The file must be readable and writable only by its owner, and the folder open only to its
    // owner.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(FileSettingsStore, DamagedFileIsSetAsideAndWhatCouldBeReadStays) {
    TempFolder folder;
    const std::string damaged = "; hand edited\n"
                                "[Good]\n"
                                "Kept=yes\n"
                                "this line means nothing\n"
                                "Escape=bad%zz\n"
                                "[Unclosed\n"
                                "Lost=under a header that cannot be read\n"
                                "[Other]\n"
                                "Also=kept\n"
                                "Odd:kind=1\n";
    folder.Write("user.ini", damaged);
    testing::internal::CaptureStderr();
    FileSettingsStore store(folder.Path);
    EXPECT_EQ(ReadText(store, "Good", "Kept"), "yes");
    EXPECT_EQ(ReadText(store, "Other", "Also"), "kept");
    EXPECT_EQ(ReadText(store, "Good", "Escape"), "<missing>");
    EXPECT_EQ(ReadText(store, "Unclosed", "Lost"), "<missing>");
    EXPECT_EQ(ReadText(store, "Other", "Odd"), "<missing>");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("user.ini is damaged (line 4)"), std::string::npos) << said;

    // The damaged original is set aside exactly once, and its new name appears in the report.
    const std::vector<std::string> aside = DamagedFiles(folder);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(folder.Read(aside[0]), damaged) << "the damaged file is kept as it was";
    EXPECT_NE(said.find(aside[0]), std::string::npos) << said;

    // The fresh file already holds what could be read, before anything is saved.
    FileSettingsStore other(folder.Path);
    EXPECT_EQ(ReadText(other, "Good", "Kept"), "yes");
    // The second store finds a clean file, so no second copy is set aside.
    EXPECT_EQ(DamagedFiles(folder).size(), 1u);
}

// When the fresh file cannot be written, the damaged one must not have gone: what could be read of it is
// still there for the next run.
TEST(FileSettingsStore, DamagedFileStaysInPlaceUntilAFreshFileReplacesIt) {
    TempFolder folder;
    const std::string damaged = "[Good]\nKept=yes\nthis line means nothing\n";
    folder.Write("user.ini", damaged);
    std::filesystem::create_directory(folder.File("user.ini.tmp")); // no temporary file can be made
    testing::internal::CaptureStderr();
    {
        FileSettingsStore store(folder.Path);
        EXPECT_EQ(ReadText(store, "Good", "Kept"), "yes");
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("is damaged (line 3)"), std::string::npos) << said;
    // No fresh file could be written, so the damaged one stays in place and nothing is set aside.
    EXPECT_EQ(folder.Read("user.ini"), damaged);
    EXPECT_TRUE(DamagedFiles(folder).empty());

    // With the obstacle gone, the next store repeats the repair: the original is set aside and the
    // readable values remain.
    std::filesystem::remove(folder.File("user.ini.tmp"));
    testing::internal::CaptureStderr();
    FileSettingsStore later(folder.Path);
    EXPECT_EQ(ReadText(later, "Good", "Kept"), "yes");
    // Ends the capture; this run's report is not checked.
    testing::internal::GetCapturedStderr();
    const std::vector<std::string> aside = DamagedFiles(folder);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(folder.Read(aside[0]), damaged);
}

// Whatever lies at the temporary name (a leftover, a link placed there) is replaced, never written through.
TEST(FileSettingsStore, ALinkAtTheTemporaryNameIsNotFollowed) {
    TempFolder folder;
    folder.Write("elsewhere", "not the settings");
    // Before the first flush, user.ini.tmp is a link to another file.
    ASSERT_EQ(::symlink(folder.File("elsewhere").c_str(), folder.File("user.ini.tmp").c_str()), 0);
    {
        FileSettingsStore store(folder.Path);
        WriteText(store, "Key", "Value", "saved");
        ASSERT_TRUE(store.Flush().Ok);
    }
    // The linked file is untouched and user.ini is a plain file, so the link was replaced rather
    // than written through.
    EXPECT_EQ(folder.Read("elsewhere"), "not the settings");
    EXPECT_FALSE(std::filesystem::is_symlink(folder.File("user.ini")));
    FileSettingsStore reopened(folder.Path);
    EXPECT_EQ(ReadText(reopened, "Key", "Value"), "saved");
}

TEST(FileSettingsStore, UnreadableFileIsSetAsideAndTheProgramGoesOn) {
    TempFolder folder;
    // A directory named user.ini cannot be read as a settings file.
    std::filesystem::create_directory(folder.File("user.ini"));
    testing::internal::CaptureStderr();
    FileSettingsStore store(folder.Path);
    EXPECT_EQ(ReadText(store, "Any", "Value"), "<missing>");
    WriteText(store, "Any", "Value", "saved");
    // Once the unreadable entry is set aside, a new user.ini can be written in its place.
    EXPECT_TRUE(store.Flush().Ok);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot be read"), std::string::npos) << said;
    EXPECT_EQ(DamagedFiles(folder).size(), 1u);
    FileSettingsStore reopened(folder.Path);
    EXPECT_EQ(ReadText(reopened, "Any", "Value"), "saved");
}

TEST(FileSettingsStore, FailedFlushSaysWhyAndKeepsTheChangesForTheNextTry) {
    TempFolder folder;
    folder.Write("blocker", "a file where the settings folder should be");
    // The settings folder would have to be created inside a regular file, so flushing fails.
    const std::string settings = folder.File("blocker") + "/chronel";
    FileSettingsStore store(settings);
    WriteText(store, "Key", "Value", "precious");
    const StoreStatus failed = store.Flush();
    EXPECT_FALSE(failed.Ok);
    // The failure reason names the folder.
    EXPECT_NE(failed.Reason.find(settings), std::string::npos) << failed.Reason;

    std::filesystem::remove(folder.File("blocker"));
    // The unsaved change is still held, so the next flush writes it.
    EXPECT_TRUE(store.Flush().Ok);
    FileSettingsStore reopened(settings);
    EXPECT_EQ(ReadText(reopened, "Key", "Value"), "precious");
}

TEST(FileSettingsStore, OpeningAKeyFromTheHiveSeesWhatAnotherCopyWrote) {
    TempFolder folder;
    FileSettingsStore first(folder.Path);
    // The first copy reads the key before the second writes it. Opening the key again from the
    // hive must still show the second copy's flushed value.
    EXPECT_EQ(ReadText(first, "Shared", "Value"), "<missing>");
    FileSettingsStore second(folder.Path);
    WriteText(second, "Shared", "Value", "from the second copy");
    ASSERT_TRUE(second.Flush().Ok);
    EXPECT_EQ(ReadText(first, "Shared", "Value"), "from the second copy");
}

// A child writes generation after generation of the same twenty values, each generation in one flush,
// and reports each generation on its standard output once Flush returned. It is killed at a moment
// that varies from round to round; reopening must find one whole generation, never a mix and never a
// damaged file, and never one older than the last reported.
TEST(FileSettingsStore, KillingAWriterAtAnyMomentLeavesAWholeGeneration) {
    TempFolder folder;
    // A fixed seed gives every run the same sequence of pauses.
    std::mt19937 random(20240531);
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The body runs in the forked child. It writes generations until it is killed, or until a
        // flush or a write fails.
        ChildProcess writer = ChildProcess::Fork([&] {
            FileSettingsStore store(folder.Path);
            const StoreKey key = store.CreateKey(store.Hive(0), "Crash\\Test");
            for (int generation = 1;; ++generation) {
                const std::string text =
                    "round " + std::to_string(round) + " generation " + std::to_string(generation);
                for (int v = 0; v < 20; ++v)
                    store.SetText(key, "V" + std::to_string(v), text + std::string(500 + v, '.'));
                if (!store.Flush().Ok) return 1;
                const std::string line = std::to_string(generation) + "\n";
                // A generation is reported only after Flush returned, so every reported generation
                // must already be on disk.
                if (::write(1, line.data(), line.size()) < 0) return 2;
            }
        });
        std::string line;
        int reported = 0;
        // Each round waits for 1 to 3 reported generations.
        const int wanted = 1 + round % 3;
        while (reported < wanted && writer.ReadLine(line))
            reported = std::stoi(line);
        ASSERT_EQ(reported, wanted);
        // A pause of 0 to 2999 microseconds moves the kill across different points of the next
        // flush.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        writer.Signal(SIGKILL);
        ASSERT_TRUE(writer.Wait());
        EXPECT_EQ(writer.ExitCode(), 128 + SIGKILL);
        // Lines already in the pipe are read with a zero timeout, so reported holds the last
        // generation the child confirmed.
        while (writer.ReadLine(line, 0))
            reported = std::stoi(line);

        testing::internal::CaptureStderr();
        FileSettingsStore reopened(folder.Path);
        const std::string first = ReadText(reopened, "Crash\\Test", "V0");
        const std::string said = testing::internal::GetCapturedStderr();
        // A whole file must raise no damage report.
        EXPECT_EQ(said, "");
        const std::string prefix = "round " + std::to_string(round) + " generation ";
        ASSERT_EQ(first.rfind(prefix, 0), 0u) << first.substr(0, 40);
        const int generation = std::stoi(first.substr(prefix.size()));
        EXPECT_GE(generation, reported);
        // One more than reported is allowed, because the next flush may have finished before the
        // kill could stop its line being written or read.
        EXPECT_LE(generation, reported + 1);
        const std::string text = prefix + std::to_string(generation);
        // All twenty values must come from that same generation.
        for (int v = 0; v < 20; ++v)
            EXPECT_EQ(ReadText(reopened, "Crash\\Test", "V" + std::to_string(v)),
                      text + std::string(500 + v, '.'))
                << "V" << v;
    }
    // No round may leave a set-aside damaged copy.
    EXPECT_TRUE(DamagedFiles(folder).empty());
}

// Two copies read the file before either writes, then both save their own keys, one flush per value,
// at the same time: afterwards the file holds every value of both.
TEST(FileSettingsStore, TwoCopiesSavingDifferentKeysAtOnceLoseNothing) {
    TempFolder folder;
    constexpr int Values = 40;
    auto copy = [&](const std::string& name) {
        return ChildProcess::Fork([&folder, name] {
            FileSettingsStore store(folder.Path);
            const StoreKey key = store.CreateKey(store.Hive(0), "Software\\" + name);
            // Each child has opened the store before it says ready, so both have read the file
            // before either writes.
            if (::write(1, "ready\n", 6) < 0) return 2;
            char go;
            // Blocks until the parent writes go, so both copies start saving together.
            if (::read(0, &go, 1) != 1) return 3;
            for (int v = 0; v < Values; ++v) {
                store.SetText(key, "V" + std::to_string(v), name + " " + std::to_string(v));
                // One flush per value gives forty file replacements from each copy, interleaved
                // with the other's.
                if (!store.Flush().Ok) return 1;
            }
            return 0;
        });
    };
    ChildProcess first = copy("First#1");
    ChildProcess second = copy("Second#2");
    std::string line;
    ASSERT_TRUE(first.ReadLine(line));
    ASSERT_TRUE(second.ReadLine(line));
    first.WriteLine("go");
    second.WriteLine("go");
    // Each child flushes forty times, so the wait allows up to a minute.
    ASSERT_TRUE(first.Wait(60000));
    ASSERT_TRUE(second.Wait(60000));
    EXPECT_EQ(first.ExitCode(), 0);
    EXPECT_EQ(second.ExitCode(), 0);

    FileSettingsStore store(folder.Path);
    // Every value of both copies must be in the final file. A flush that wrote back only its own
    // earlier view would lose the other copy's keys.
    for (const std::string name : {"First#1", "Second#2"})
        for (int v = 0; v < Values; ++v)
            EXPECT_EQ(ReadText(store, "Software\\" + name, "V" + std::to_string(v)),
                      name + " " + std::to_string(v));
}

// Sets or clears environment variables for a test's scope.
class ScopedEnvironment {
public:
    // Restores each variable to the value it had before its first Set, and unsets those that did
    // not exist.
    ~ScopedEnvironment() {
        for (const auto& [name, value] : Saved)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
    void Set(const std::string& name, const char* value) {
        // Only the first Set of a name saves the old value, so later Sets do not overwrite the
        // original.
        if (!Saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            Saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        // A null value unsets the variable.
        value ? ::setenv(name.c_str(), value, 1) : ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> Saved;
};

TEST(SettingsFolder, FollowsTheEnvironment) {
    ScopedEnvironment env;
    // The program's own variable is used exactly as given. Without it, XDG_CONFIG_HOME gets the
    // program folder appended. A relative XDG_CONFIG_HOME is ignored in favour of HOME/.config.
    env.Set("CHRONEL_CONFIG_DIR", "/tmp/somewhere");
    EXPECT_EQ(SettingsFolder(), "/tmp/somewhere");
    env.Set("CHRONEL_CONFIG_DIR", nullptr);
    env.Set("XDG_CONFIG_HOME", "/tmp/xdg");
    EXPECT_EQ(SettingsFolder(), "/tmp/xdg/chronel");
    env.Set("XDG_CONFIG_HOME", "relative");
    env.Set("HOME", "/home/op");
    EXPECT_EQ(SettingsFolder(), "/home/op/.config/chronel");
}

} // namespace
