/*
 * Tests the single-instance guard TOnlyMany. It first runs the guard against a fake lock and a
 * recording window to check which instance number is chosen and what happens when that number is
 * taken. It then starts real child copies of APP_CHILD, each group sharing a private runtime
 * folder, to check locking between processes, raising a running copy, and settings being saved
 * however the application ends.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <set>

#include "ChildProcess.h"
#include "FileSettingsStore.h"
#include "InstanceLock.h"
#include "TOnlyMany.h"
#include "TempFolder.h"

namespace {

// The class name followed by "#N" forms each lock name, such as TChronelMainForm#1.
class RecordingWindow : public aInstanceWindow {
public:
    int32_t Number = 0;
    int Raised = 0;
    aStrd ClassName() const override { return "TChronelMainForm"; }
    void SetInstanceNumber(int32_t number) override { Number = number; }
    void RestoreAndRaise() override { ++Raised; }
};

class InstanceGuard : public testing::Test {
protected:
    void SetUp() override { InstanceNumber = 0; }
    void TearDown() override { InstanceNumber = 0; }
};

// Without a usable argument, the guard takes the lowest number whose lock is not in use. A lock
// that fails is treated as free but not taken. "#N" with N above zero asks for N, and its leading
// digits are enough, so "#12x" gives 12. Non-numbers, zero, negatives and a bare "#" fall back to
// the lowest free number. Only the first argument is looked at, so "news.txt" hides "#3". A
// requested number already in use sets Running, asks that copy to raise, and ends with 0 without
// taking a lock.
TEST_F(InstanceGuard, NumbersFollowTheArgumentAndTheCopiesRunning) {
    struct Case {
        const char* Name;
        std::vector<const char*> Args;
        std::set<std::string> InUse;
        std::set<std::string> Failing;
        int32_t Number;
        bool Running;
        std::vector<std::string> Taken;
    };
    const Case cases[] = {
        {"nothing running", {}, {}, {}, 1, false, {"TChronelMainForm#1"}},
        {"1 and 2 running",
         {},
         {"TChronelMainForm#1", "TChronelMainForm#2"},
         {},
         3,
         false,
         {"TChronelMainForm#3"}},
        {"2 running only", {}, {"TChronelMainForm#2"}, {}, 1, false, {"TChronelMainForm#1"}},
        {"a lock that cannot be made counts as free", {}, {}, {"TChronelMainForm#1"}, 1, false, {}},
        {"#7 with 7 free", {"#7"}, {}, {}, 7, false, {"TChronelMainForm#7"}},
        {"#2 while 2 runs", {"#2"}, {"TChronelMainForm#2"}, {}, 2, true, {}},
        {"#abc", {"#abc"}, {}, {}, 1, false, {"TChronelMainForm#1"}},
        {"#0", {"#0"}, {}, {}, 1, false, {"TChronelMainForm#1"}},
        {"#-4", {"#-4"}, {}, {}, 1, false, {"TChronelMainForm#1"}},
        {"# alone", {"#"}, {}, {}, 1, false, {"TChronelMainForm#1"}},
        {"#12 followed by letters", {"#12x"}, {}, {}, 12, false, {"TChronelMainForm#12"}},
        {"a first argument without #",
         {"news.txt", "#3"},
         {"TChronelMainForm#1"},
         {},
         2,
         false,
         {"TChronelMainForm#2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FakeInstanceLock lock;
        lock.InUse = c.InUse;
        lock.Failing = c.Failing;
        RecordingWindow window;
        InstanceNumber = 0;
        const TOnlyMany guard(&window, true, c.Args, lock);
        EXPECT_EQ(InstanceNumber, c.Number);
        EXPECT_EQ(window.Number, c.Number);
        EXPECT_EQ(guard.Running, c.Running);
        EXPECT_EQ(lock.Taken, c.Taken);
        EXPECT_EQ(lock.Listened, c.Taken) << "the copy holding a number hears raise requests";
        // An EndedWith of -1 means no end was requested.
        EXPECT_EQ(lock.EndedWith, c.Running ? 0 : -1);
        EXPECT_EQ(lock.Asked,
                  c.Running ? std::vector<std::string>{"TChronelMainForm#2"} : std::vector<std::string>{});
    }
}

// When exiting is off, a number found running is only reported. Without a window, "#4" still sets
// the number but takes no lock, and with no argument the number stays 0.
TEST_F(InstanceGuard, WithoutExitingOrWithoutAWindow) {
    FakeInstanceLock lock;
    lock.InUse = {"TChronelMainForm#2"};
    RecordingWindow window;
    const std::vector<const char*> two = {"#2"};
    const TOnlyMany stays(&window, false, two, lock);
    EXPECT_TRUE(stays.Running);
    EXPECT_EQ(lock.EndedWith, -1);
    EXPECT_EQ(InstanceNumber, 2);

    FakeInstanceLock untouched;
    InstanceNumber = 0;
    const std::vector<const char*> four = {"#4"};
    const TOnlyMany numbered(nullptr, true, four, untouched);
    EXPECT_EQ(InstanceNumber, 4);
    EXPECT_TRUE(untouched.Taken.empty());
    InstanceNumber = 0;
    const TOnlyMany plain(nullptr, true, {}, untouched);
    EXPECT_EQ(InstanceNumber, 0);
    EXPECT_TRUE(untouched.Taken.empty());
}

// Real copies of a small program that runs the guard, on a runtime folder of their own.
class GuardProcesses : public testing::Test {
protected:
    TempFolder Runtime;

    // Every copy is started in "guard" mode, with the test's own runtime folder, so its locks meet
    // only the other copies of the same test.
    ChildProcess Start(std::vector<std::string> args = {}) {
        args.insert(args.begin(), "guard");
        return ChildProcess::Spawn(APP_CHILD, args, {"XDG_RUNTIME_DIR=" + Runtime.Path});
    }
    // Expects a line "instance N"; substr(9) skips that prefix. It returns -1 when no such line
    // arrives.
    static int NumberOf(ChildProcess& copy) {
        std::string line;
        if (!copy.ReadLine(line) || line.rfind("instance ", 0) != 0) return -1;
        return std::stoi(line.substr(9));
    }
    // Closing the copy's input lets it end by itself, and the copy must then exit with 0.
    static void End(ChildProcess& copy) {
        copy.CloseInput();
        ASSERT_TRUE(copy.Wait());
        EXPECT_EQ(copy.ExitCode(), 0);
    }
};

// Killing copy 1 frees number 1 for the next copy, which takes it while 2 and 3 are still held.
// Ending copy 3 in order frees 3 for the copy after it.
TEST_F(GuardProcesses, EachCopyTakesTheLowestFreeNumber) {
    ChildProcess first = Start();
    ASSERT_EQ(NumberOf(first), 1);
    ChildProcess second = Start();
    ASSERT_EQ(NumberOf(second), 2);
    ChildProcess third = Start();
    EXPECT_EQ(NumberOf(third), 3);

    // A copy that crashes frees its number as well as one that ends in order.
    first.Signal(SIGKILL);
    ASSERT_TRUE(first.Wait());
    ChildProcess next = Start();
    EXPECT_EQ(NumberOf(next), 1);
    End(third);
    ChildProcess after = Start();
    EXPECT_EQ(NumberOf(after), 3);
}

// The copy asking for 2 ends with 0 and prints nothing. The copy holding 2 prints "raised", and
// the copy holding 1 stays silent.
TEST_F(GuardProcesses, StartingForANumberInUseRaisesThatCopyAndEndsWithZero) {
    ChildProcess first = Start();
    ASSERT_EQ(NumberOf(first), 1);
    ChildProcess second = Start();
    ASSERT_EQ(NumberOf(second), 2);

    ChildProcess again = Start({"#2"});
    ASSERT_TRUE(again.Wait());
    EXPECT_EQ(again.ExitCode(), 0);
    std::string line;
    EXPECT_FALSE(again.ReadLine(line, 0)) << "it ended inside the guard: " << line;
    ASSERT_TRUE(second.ReadLine(line));
    EXPECT_EQ(line, "raised");
    EXPECT_FALSE(first.ReadLine(line, 200)) << line;
}

// Each copy in the loop is ended, so number 1 is free again for the next argument. Copy 5 does not
// hold 1, so the plain copy gets it.
TEST_F(GuardProcesses, HashArgumentsThatAreNoNumberAboveZeroGiveOne) {
    for (const char* argument : {"#abc", "#0", "#-4"}) {
        SCOPED_TRACE(argument);
        ChildProcess copy = Start({argument});
        EXPECT_EQ(NumberOf(copy), 1);
        End(copy);
    }
    ChildProcess five = Start({"#5"});
    EXPECT_EQ(NumberOf(five), 5);
    ChildProcess plain = Start({"news.txt"});
    EXPECT_EQ(NumberOf(plain), 1);
}

// The settings are saved however the application ends: Ctrl+C, SIGTERM, the exit command, or its input
// closing (the event loop quitting).
TEST(AppProcesses, SettingsAreSavedWhenTheApplicationEnds) {
    // Each case uses a fresh folder and a scale one higher than the last, so a value left over
    // from an earlier case cannot pass. The end comes only after the copy prints "ready".
    struct Case {
        const char* Name;
        std::function<void(ChildProcess&)> End;
    };
    const Case cases[] = {
        {"SIGINT", [](ChildProcess& p) { p.Signal(SIGINT); }},
        {"SIGTERM", [](ChildProcess& p) { p.Signal(SIGTERM); }},
        {"the exit command", [](ChildProcess& p) { p.WriteLine("exit"); }},
        {"the event loop quitting", [](ChildProcess& p) { p.CloseInput(); }},
    };
    int scale = 120;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        ChildProcess app = ChildProcess::Spawn(
            APP_CHILD, {"end", std::to_string(++scale)},
            {"CHRONEL_CONFIG_DIR=" + folder.File("config"), "XDG_RUNTIME_DIR=" + folder.Path});
        std::string line;
        ASSERT_TRUE(app.ReadLine(line));
        ASSERT_EQ(line, "ready");
        c.End(app);
        ASSERT_TRUE(app.Wait());
        EXPECT_EQ(app.ExitCode(), 0);

        FileSettingsStore store(folder.File("config"));
        const StoreKey key = store.OpenExisting(store.Hive(0), "Software\\Brenvale\\Chronel\\Console");
        char data[16] = {};
        // Reading at most 15 bytes into the zeroed buffer keeps a final NUL for the string
        // comparison.
        EXPECT_GT(store.ReadValue(key, "Scale", data, sizeof data - 1), 0);
        EXPECT_EQ(std::string(data), std::to_string(scale));
    }
}

} // namespace
