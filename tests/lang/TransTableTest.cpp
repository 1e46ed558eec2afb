/*
 * Checks the rules of the global translation table directly: which window texts register a key,
 * what TransText shows, how defaults and translations are kept, replaced and cleared, how
 * out-of-range indexes are handled, and lookup among many keys. The fixture resets the table
 * before and after each test. Index 0 is reserved, -1 means not found, and new keys get 1, 2 and
 * so on in the order they are added.
 */
#include <gtest/gtest.h>

#include "aTransTable.h"

namespace {

class TransTable : public testing::Test {
protected:
    void SetUp() override { aTransTable::ResetForTesting(); }
    void TearDown() override { aTransTable::ResetForTesting(); }
};

TEST_F(TransTable, WindowTextsTakePartOnlyWithAHashAndAKey) {
    struct Case {
        const char* Text;
        bool Translatable;
        const char* Shown;
    };
    // A text registers only if it starts with # and has a non-empty key before any ;. The key's
    // default is shown if one is given, otherwise the key itself. Blanks inside the key are part
    // of it.
    const Case cases[] = {
        {"", false, ""},
        {"#", false, ""},
        {"#;Keep", false, ""},
        {"Start", false, ""},
        {" #Start", false, ""},
        {"#Start", true, "Start"},
        {"#Take (Enter)", true, "Take (Enter)"},
        {"#lockhint;Keep Start line visible", true, "Keep Start line visible"},
        {"#key;", true, "key"},
        {"# spaced ;kept as is", true, "kept as is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const int32_t index = TransRegisterText(c.Text);
        EXPECT_EQ(index > 0, c.Translatable);
        EXPECT_EQ(TransText(index), c.Shown);
    }
    // The table is not reset between cases, and the key keeps its blanks, so " spaced " finds the
    // entry registered by the last case.
    EXPECT_EQ(TransFind(" spaced "), TransRegisterText("# spaced "));
}

TEST_F(TransTable, TheFirstDefaultTextStaysAndTheTableKeepsItsOwnCopy) {
    std::string first = "#lockhint";
    const int32_t index = TransRegisterText(first);
    // Overwriting the caller's string after registering must not change what the table shows.
    first.assign(first.size(), '?');
    EXPECT_EQ(TransText(index), "lockhint") << "the table copied the window text";

    std::string second = "#lockhint;Keep Start line visible";
    EXPECT_EQ(TransRegisterText(second), index) << "a key without default gets the first one brought";
    second.assign(second.size(), '?');
    // Once a key has a default, a later different default from a window text is ignored.
    EXPECT_EQ(TransRegisterText("#lockhint;Another text"), index);
    EXPECT_EQ(TransText(index), "Keep Start line visible");
}

TEST_F(TransTable, AddFindAndTextFollowTheirRules) {
    // An empty key is refused with 0 and is never found.
    EXPECT_EQ(TransAddMessage("", "default", "translation"), 0);
    EXPECT_EQ(TransFind(""), 0);
    EXPECT_EQ(TransFind("FullVersion"), -1);

    const int32_t full = TransAddMessage("FullVersion", "Version %1 (Build %2)", "");
    const int32_t bold = TransAddMessage("Bold", "", "");
    EXPECT_EQ(full, 1);
    EXPECT_EQ(bold, 2);
    EXPECT_EQ(TransFind("FullVersion"), full);
    EXPECT_EQ(TransFind("fullversion"), -1) << "keys compare with case";
    EXPECT_EQ(TransText(bold), "Bold") << "no texts: the key";
    EXPECT_EQ(TransText(full), "Version %1 (Build %2)");

    // An empty default together with a translation sets only the translation.
    EXPECT_EQ(TransAddMessage("FullVersion", "", "Версия %1 (сборка %2)"), full);
    EXPECT_EQ(TransText(full), "Версия %1 (сборка %2)");
    // Unlike a window text, TransAddMessage does replace a non-empty default, which shows after
    // clearing. The empty translation leaves the old translation in place.
    EXPECT_EQ(TransAddMessage("FullVersion", "Version %1", ""), full) << "an empty translation keeps the old";
    EXPECT_EQ(TransText(full), "Версия %1 (сборка %2)");
    TransClearTranslations();
    EXPECT_EQ(TransText(full), "Version %1");

    // TransSetTexts ignores index 0 and indexes at or past TransCount. TransText gives empty text
    // for those and for negative indexes.
    TransSetTexts(TransCount(), "out of range", "ignored");
    TransSetTexts(0, "reserved", "ignored");
    for (int32_t index : {-1, 0, TransCount(), 1000})
        EXPECT_EQ(TransText(index), "") << index;
}

TEST_F(TransTable, KeysInOneBucketAllStayReachable) {
    // Many keys, so that buckets hold chains; every key must still find its own entry.
    std::vector<std::string> keys;
    for (int i = 0; i < 2000; ++i)
        keys.push_back("message " + std::to_string(i));
    // Keys are added in order, so key i must find index i + 1.
    for (const std::string& key : keys)
        TransAddMessage(key, key, "");
    for (size_t i = 0; i < keys.size(); ++i)
        ASSERT_EQ(TransFind(keys[i]), static_cast<int32_t>(i + 1)) << keys[i];
}

} // namespace
