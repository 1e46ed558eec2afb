/*
 * Finds the user's international calling code: takes the locale name from the environment, asks
 * the C library's telephone data of that locale for its prefix, and when that locale is not
 * installed or has no prefix, looks up the name's two-letter territory in a built-in table. Tests
 * replace the whole source through a process-wide pointer that CurrentLocaleInfo consults before
 * its function-local system instance.
 */
#include "LocaleInfo.h"

#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace {

LocaleInfo*& Installed() {
    static LocaleInfo* info = nullptr;
    return info;
}

// Calling codes for when the system has no data for the user's locale installed.
struct Territory {
    const char* Code;
    const char* Calling;
};
// Searched linearly by exact, case-sensitive code; several territories can share one calling code,
// as CA and US share 1.
constexpr Territory CallingCodes[] = {
    {"AE", "971"}, {"AL", "355"}, {"AM", "374"}, {"AR", "54"},  {"AT", "43"},  {"AU", "61"},  {"AZ", "994"},
    {"BA", "387"}, {"BE", "32"},  {"BG", "359"}, {"BR", "55"},  {"BY", "375"}, {"CA", "1"},   {"CH", "41"},
    {"CL", "56"},  {"CN", "86"},  {"CO", "57"},  {"CY", "357"}, {"CZ", "420"}, {"DE", "49"},  {"DK", "45"},
    {"DZ", "213"}, {"EE", "372"}, {"EG", "20"},  {"ES", "34"},  {"FI", "358"}, {"FR", "33"},  {"GB", "44"},
    {"GE", "995"}, {"GR", "30"},  {"HR", "385"}, {"HU", "36"},  {"ID", "62"},  {"IE", "353"}, {"IL", "972"},
    {"IN", "91"},  {"IQ", "964"}, {"IR", "98"},  {"IS", "354"}, {"IT", "39"},  {"JP", "81"},  {"KE", "254"},
    {"KG", "996"}, {"KR", "82"},  {"KZ", "7"},   {"LT", "370"}, {"LU", "352"}, {"LV", "371"}, {"MA", "212"},
    {"MD", "373"}, {"ME", "382"}, {"MK", "389"}, {"MN", "976"}, {"MT", "356"}, {"MX", "52"},  {"MY", "60"},
    {"NG", "234"}, {"NL", "31"},  {"NO", "47"},  {"NZ", "64"},  {"PE", "51"},  {"PH", "63"},  {"PK", "92"},
    {"PL", "48"},  {"PT", "351"}, {"RO", "40"},  {"RS", "381"}, {"RU", "7"},   {"SA", "966"}, {"SE", "46"},
    {"SG", "65"},  {"SI", "386"}, {"SK", "421"}, {"TH", "66"},  {"TJ", "992"}, {"TM", "993"}, {"TN", "216"},
    {"TR", "90"},  {"UA", "380"}, {"US", "1"},   {"UZ", "998"}, {"VE", "58"},  {"VN", "84"},  {"ZA", "27"},
};

// An empty value is skipped like an unset one; empty when none of the three is set.
std::string UserLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_TELEPHONE", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return {};
}

} // namespace

std::string TerritoryOfLocaleName(std::string_view name) {
    // A name without an underscore, such as C or POSIX, has no territory.
    const size_t underscore = name.find('_');
    if (underscore == std::string_view::npos) return {};
    std::string_view territory = name.substr(underscore + 1);
    // For ru_RU.UTF-8@euro the rest is RU.UTF-8@euro, cut at the first dot or at sign to RU.
    territory = territory.substr(0, territory.find_first_of(".@"));
    // Anything but exactly two characters gives empty; case is kept, so lowercase letters later
    // miss the table.
    return territory.size() == 2 ? std::string(territory) : std::string();
}

std::string CallingCodeOf(std::string_view territory) {
    for (const Territory& t : CallingCodes)
        if (territory == t.Code) return t.Calling;
    return {};
}

std::string SystemLocaleInfo::CountryCode() const {
    const std::string name = UserLocaleName();
    if (name.empty()) return {};
    // Only the telephone category is loaded; newlocale answers null when that locale is not
    // installed, and the table is used instead.
    if (locale_t locale = ::newlocale(LC_TELEPHONE_MASK, name.c_str(), locale_t(nullptr))) {
        // Copied into a std::string before freelocale, since the returned text belongs to the
        // locale.
        const std::string prefix = ::nl_langinfo_l(_NL_TELEPHONE_INT_PREFIX, locale);
        ::freelocale(locale);
        // An empty prefix from an installed locale also falls through to the table.
        if (!prefix.empty()) return prefix;
    }
    return CallingCodeOf(TerritoryOfLocaleName(name));
}

LocaleInfo& CurrentLocaleInfo() {
    static SystemLocaleInfo system;
    LocaleInfo* info = Installed();
    return info ? *info : system;
}

LocaleInfo* InstallLocaleInfo(LocaleInfo* info) {
    LocaleInfo* previous = Installed();
    Installed() = info;
    return previous;
}
