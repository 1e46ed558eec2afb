/*
 * Checks the help and locale services. It covers pulling a topic out of a help macro, building a
 * file address with an anchor, the presence of the anchors the program uses in its help page, and
 * the country calling code derived from the locale environment. The last test changes LC_ALL and
 * afterwards restores its earlier value, or unsets it if it was not set.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "HelpService.h"
#include "LocaleInfo.h"

namespace {

TEST(HelpService, MacrosGiveTheTopicAndTopicsGiveAnAnchor) {
    // Only an AL macro with a quoted first argument yields a topic. A macro cut off before its
    // closing quote still gives the text read so far; any other macro gives nothing.
    EXPECT_EQ(HelpTopicOfMacro("AL(\"progset\",1)"), "progset");
    EXPECT_EQ(HelpTopicOfMacro("AL(\"" + std::string(36, 'x')), std::string(36, 'x')) << "a macro cut short";
    EXPECT_EQ(HelpTopicOfMacro("JI(`',`progset')"), "");
    // Spaces in the path and the topic become %20, and an empty topic leaves out the #.
    EXPECT_EQ(HelpAddress("/opt/chronel/bin/chronel.html", "progset"),
              "file:///opt/chronel/bin/chronel.html#progset");
    EXPECT_EQ(HelpAddress("/opt/chronel/bin/chronel.html", ""), "file:///opt/chronel/bin/chronel.html");
    EXPECT_EQ(HelpAddress("/opt/my help/chronel.html", "time script"),
              "file:///opt/my%20help/chronel.html#time%20script");
}

TEST(HelpService, TheProgramsHelpPageHasTheTopicsTheProgramAsksFor) {
    // Every anchor the program asks for must appear as an id attribute in the page named by
    // HELP_PAGE.
    std::ifstream page(HELP_PAGE);
    ASSERT_TRUE(page) << HELP_PAGE;
    std::stringstream text;
    text << page.rdbuf();
    for (const char* anchor : {"progset", "capture", "timescript", "playback", "playscript", "settings"})
        EXPECT_NE(text.str().find(std::string("id=\"") + anchor + "\""), std::string::npos) << anchor;
}

TEST(LocaleInfo, CountryCodeIsTheCallingCodeOfTheUsersTerritory) {
    // The territory is the part after _ up to a . or @. A name without _ has none.
    EXPECT_EQ(TerritoryOfLocaleName("ru_RU.UTF-8"), "RU");
    EXPECT_EQ(TerritoryOfLocaleName("kk_KZ@latin"), "KZ");
    EXPECT_EQ(TerritoryOfLocaleName("C.UTF-8"), "");
    EXPECT_EQ(CallingCodeOf("RU"), "7");
    EXPECT_EQ(CallingCodeOf("KZ"), "7");
    EXPECT_EQ(CallingCodeOf("DE"), "49");
    EXPECT_EQ(CallingCodeOf("ZZ"), "");

    const char* saved = std::getenv("LC_ALL");
    const std::optional<std::string> keep = saved ? std::optional<std::string>(saved) : std::nullopt;
    const std::map<std::string, std::string> cases = {
        {"ru_RU.UTF-8", "7"}, {"kk_KZ.UTF-8", "7"}, {"de_DE.UTF-8", "49"}, {"en_US.UTF-8", "1"}, {"C", ""}};
    // Each case sets LC_ALL before building SystemLocaleInfo, and the country code must follow it.
    for (const auto& [name, code] : cases) {
        ::setenv("LC_ALL", name.c_str(), 1);
        EXPECT_EQ(SystemLocaleInfo().CountryCode(), code) << name;
    }
    keep ? ::setenv("LC_ALL", keep->c_str(), 1) : ::unsetenv("LC_ALL");
}

} // namespace
