/*
 * Tests how saving and loading the settings tree walks keys in the settings store. The tests check
 * which nodes open keys, which values get written and into which hive, and how stored text is
 * parsed back on load. They also check that failures skip only the affected part and that opened
 * keys are closed again. Each test builds entries on top of the application tree from AppFixture,
 * then reads the store back through the fixture's Stored, StoredNames, StoredKeys and Preset
 * helpers. Those helpers report an absent value as "<missing>".
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "aClInt.h"
#include "aClNode.h"
#include "aClString.h"
#include "aKeyStack.h"

namespace {

using KeyWalk = AppFixture;

// Each key from the hive top down to the program key, which is what a save that creates no further
// key leaves behind.
const std::vector<std::string> ProgramKeyAndAbove = {
    "Software", "Software\\Brenvale", "Software\\Brenvale\\Chronel", "Software\\Brenvale\\Chronel\\Console",
    "Software\\Brenvale\\Chronel\\Console\\#1"};

TEST_F(KeyWalk, SavingWithOnlyTheApplicationSettingsWritesThreeTextValuesAndNoOtherKey) {
    aClApp& app = App();
    // A key whose children store nothing is pushed by the walk but never created.
    aClEntry settings, plain;
    // "Settings" is only a key node with no value, so it has nothing of its own to store.
    settings.Declare(app.ProgramKey, "Settings", nullptr, aFlags{clKey});
    plain.DeclareString(settings, "NotStored", aFlags{});
    plain.SetText("x");
    app.RootKey.Save();

    EXPECT_EQ(StoredKeys(), ProgramKeyAndAbove);
    // Only the application's own stored entries land in the program key, so an unflagged value
    // such as NotStored is never written.
    EXPECT_EQ(StoredNames(ProgramKeyPath), (std::vector<std::string>{"Font", "Language", "Scale"}));
    EXPECT_EQ(Stored(ProgramKeyPath, "Scale"), "100");
    EXPECT_EQ(Stored(ProgramKeyPath, "Language"), "-- Default --");
    // Opens the same config file through a second store to check the raw stored size, not just the
    // text the fixture returns.
    FileSettingsStore files(Folder.File("config"));
    int32_t size = 0;
    ASSERT_TRUE(files.QueryValueSize(files.OpenExisting(files.Hive(0), ProgramKeyPath), "Scale", &size));
    EXPECT_EQ(size, 4) << "1, 0, 0 and the NUL";

    // The "Settings" key appears once one of its values is stored.
    aClEntry stored;
    // clStoreUser gives Settings a stored child, which is what makes the walk create the key.
    stored.DeclareString(settings, "WorkFolder", aFlags{clStoreUser});
    stored.SetText("/srv/capture");
    app.RootKey.Save();
    EXPECT_EQ(Stored(std::string(ProgramKeyPath) + "\\Settings", "WorkFolder"), "/srv/capture");
    EXPECT_EQ(StoredNames(std::string(ProgramKeyPath) + "\\Settings"),
              std::vector<std::string>{"WorkFolder"});
}

TEST_F(KeyWalk, KeyNodeWithAStoreFlagKeepsItsTextAsTheKeysDefaultValue) {
    aClApp& app = App();
    aClEntry window, position;
    // With clStoreUser on the key node itself, its text "main" is written as the key's unnamed
    // value, read back below with an empty name.
    window.Declare(app.ProgramKey, "ChronelMainForm", std::make_unique<aClString>("main"),
                   aFlags{clKey, clStoreUser});
    position.DeclareArray(window, "Position", aFlags{clStoreUser});
    position.SetItems(10, 20, 810, 620, 0, 1);
    window.Save();
    const std::string path = std::string(ProgramKeyPath) + "\\ChronelMainForm";
    EXPECT_EQ(Stored(path, ""), "main");
    EXPECT_EQ(Stored(path, "Position"), "10 20 810 620 0 1");
    EXPECT_EQ(Stored(ProgramKeyPath, "Scale"), "<missing>") << "only the subtree is saved";

    // Both texts are changed in memory so that the Load below must overwrite them from the store.
    window.SetText("changed");
    position.SetItems(1, 2);
    window.Load();
    EXPECT_EQ(window.Text(), "main");
    EXPECT_EQ(position.Text(), "10 20 810 620 0 1");
}

TEST_F(KeyWalk, LoadingReadsTheTextWhateverItsKindAndTheValueParsesIt) {
    struct Case {
        const char* Name;
        std::string Data;
        bool AsBytes;
        int32_t Scale;
    };
    // Scale is clamped to 80..200, as the first cases show (500 becomes 200, 10 becomes 80). Byte
    // data is read only up to its first NUL. For example, "12\0 9" reads as "12", which clamps up
    // to 80, and "1\0 99" reads as "1", which also clamps to 80.
    const Case cases[] = {
        {"text in range", "150", false, 150},
        {"above the range", "500", false, 200},
        {"below the range", "10", false, 80},
        {"not a number keeps the value", "abc", false, 120},
        {"bytes without a NUL", "170", true, 170},
        {"bytes up to their first NUL",
         std::string("12\0"
                     "9",
                     4),
         true, 80},
        {"another kind with digits after the NUL",
         std::string("1\0"
                     "99",
                     4),
         true, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The loop runs SetUp and TearDown itself, so each case gets a fresh fixture and store.
        SetUp();
        Preset(ProgramKeyPath, "Scale", c.Data, c.AsBytes);
        aClApp& app = App();
        // Starting from 120 instead of the default shows that unparseable text leaves the current
        // value alone.
        app.Scale.SetInt(120);
        app.ProgramKey.Load();
        EXPECT_EQ(app.Scale.Int(), c.Scale);
        TearDown();
    }
}

TEST_F(KeyWalk, NodesWithoutKeyOrStoreFlagAndTheirChildrenAreNeverVisited) {
    aClApp& app = App();
    aClEntry group, child;
    // clActive is neither clKey nor a store flag, so the walk does not enter Group.
    group.Declare(app.ProgramKey, "Group", nullptr, aFlags{clActive});
    child.DeclareString(group, "Hidden", aFlags{clStoreUser});
    child.SetText("never written");
    group.Save();
    EXPECT_EQ(StoredKeys(), ProgramKeyAndAbove) << "saving a node without flags does nothing";
    app.RootKey.Save();
    EXPECT_EQ(StoredNames(ProgramKeyPath), (std::vector<std::string>{"Font", "Language", "Scale"}));
    EXPECT_EQ(Stored(std::string(ProgramKeyPath) + "\\Group", "Hidden"), "<missing>");

    // A value named like the child is put in the program key, where it would be found if the walk
    // entered Group without a key of its own. The child's text stays unchanged.
    Preset(ProgramKeyPath, "Hidden", "stray");
    group.Load();
    EXPECT_EQ(child.Text(), "never written");
}

// A stored value saved or loaded on its own stays in its parent's key: the top of the hive is never
// written.
TEST_F(KeyWalk, AValueSavedOrLoadedAloneUsesItsParentsKey) {
    aClApp& app = App();
    // Saving a single value writes only that value, so Language is still absent afterwards.
    app.Scale.SetInt(170);
    app.Scale.Save();
    EXPECT_EQ(Stored(ProgramKeyPath, "Scale"), "170");
    EXPECT_EQ(Stored(ProgramKeyPath, "Language"), "<missing>");
    EXPECT_EQ(Stored("", "Scale"), "<missing>");

    Preset(ProgramKeyPath, "Scale", "90");
    app.Scale.Load();
    EXPECT_EQ(app.Scale.Int(), 90);
}

// Hive 0 receives clStoreUser values and hive 1 receives clStoreClasses values. A value with both
// flags lands in both, while the application's own settings appear only in hive 0.
TEST_F(KeyWalk, StoreFlagsChooseTheHive) {
    aClApp& app = App();
    aClEntry user, classes, both;
    user.DeclareString(app.ProgramKey, "User", aFlags{clStoreUser});
    classes.DeclareString(app.ProgramKey, "Classes", aFlags{clStoreClasses});
    both.DeclareString(app.ProgramKey, "Both", aFlags{clStoreUser, clStoreClasses});
    user.SetText("u");
    classes.SetText("c");
    both.SetText("b");
    app.ProgramKey.Save();
    EXPECT_EQ(StoredNames(ProgramKeyPath, 0),
              (std::vector<std::string>{"Both", "Font", "Language", "Scale", "User"}));
    EXPECT_EQ(StoredNames(ProgramKeyPath, 1), (std::vector<std::string>{"Both", "Classes"}));
    EXPECT_EQ(Stored(ProgramKeyPath, "Classes", 1), "c");
}

TEST_F(KeyWalk, AKeyThatCannotBeMadeSkipsItsValuesAndTheWalkGoesOn) {
    aClApp& app = App();
    aClEntry bad, badValue, good, goodValue;
    // The name holds two backslashes in a row, which the store refuses as a key. Lost under it is
    // skipped, while Good and the application values are still saved.
    bad.Declare(app.ProgramKey, "Bad\\\\Name", nullptr, aFlags{clKey});
    badValue.DeclareString(bad, "Lost", aFlags{clStoreUser});
    good.Declare(app.ProgramKey, "Good", nullptr, aFlags{clKey});
    goodValue.DeclareString(good, "Kept", aFlags{clStoreUser});
    goodValue.SetText("yes");
    app.RootKey.Save();
    EXPECT_EQ(Stored(std::string(ProgramKeyPath) + "\\Good", "Kept"), "yes");
    EXPECT_EQ(Stored(ProgramKeyPath, "Scale"), "100");
}

TEST_F(KeyWalk, ValuesLongerThanTheTextRingRoundTripWhole) {
    aClApp& app = App();
    aClEntry scripts;
    scripts.DeclareString(app.ProgramKey, "Scripts", aFlags{clStoreUser});
    std::string text;
    // Lines are appended until the text holds at least 25000 characters, which is long enough to
    // show that save and load do not cut the text short.
    for (int i = 0; text.size() < 25000; ++i)
        text += "16:30 - 18:00 file=\"news" + std::to_string(i) + ".avi\"\n";
    scripts.SetText(text);
    app.RootKey.Save();
    // Clearing the text first means the comparison below can only pass if Load read the whole
    // value back.
    scripts.SetText("");
    app.RootKey.Load();
    EXPECT_EQ(scripts.Text().Str(), text);
}

TEST_F(KeyWalk, SavingKeepsTheKeysItOpensBalanced) {
    aClApp& app = App();
    aClEntry a, b, c, value;
    a.Declare(app.ProgramKey, "A", nullptr, aFlags{clKey});
    // B is a key with no stored children, placed beside C so that the walk opens and leaves keys
    // in both branches.
    b.Declare(a, "B", nullptr, aFlags{clKey});
    c.Declare(app.ProgramKey, "C", nullptr, aFlags{clKey});
    value.DeclareString(c, "V", aFlags{clStoreUser});
    value.SetText("in C, not in B");
    app.RootKey.Save();
    EXPECT_EQ(Stored(std::string(ProgramKeyPath) + "\\C", "V"), "in C, not in B");
    EXPECT_EQ(Store.OpenKeyCount(), 0);
    // Saving B on its own and then loading must also close every key they open.
    b.Save();
    app.ProgramKey.Load();
    EXPECT_EQ(Store.OpenKeyCount(), 0);
}

TEST_F(KeyWalk, AFailedSaveReachesTheErrorBox) {
    aClApp& app = App();
    // The config path is placed below a plain file, so the store cannot create it and the save
    // fails. That failure must surface as exactly one error message in Box.
    Folder.Write("blocker", "");
    FileSettingsStore unwritable(Folder.File("blocker") + "/config");
    ScopedSettingsStore scope(unwritable);
    app.RootKey.Save();
    ASSERT_EQ(Box.Errors.size(), 1u);
    EXPECT_NE(Box.Errors[0].find("could not be saved"), std::string::npos) << Box.Errors[0];
}

} // namespace
