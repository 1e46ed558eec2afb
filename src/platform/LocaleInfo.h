#pragma once

#include <string>
#include <string_view>

// The user's locale as far as the program asks it: the country code, which is the international
// calling code of the user's territory ("7" for Russia and Kazakhstan, "49" for Germany, "1" for the
// United States). User-interface thread only.
class LocaleInfo {
public:
    virtual ~LocaleInfo() = default;
    // The calling code as decimal digits; empty when the territory is not known.
    virtual std::string CountryCode() const = 0;
};

// The system's locale for the user, from LC_ALL, LC_TELEPHONE or LANG (the first one set): the
// telephone prefix of that locale when the system has it installed, else the calling code of the
// territory in the locale's name ("ru_RU.UTF-8" gives RU).
class SystemLocaleInfo : public LocaleInfo {
public:
    std::string CountryCode() const override;
};

class FakeLocaleInfo : public LocaleInfo {
public:
    std::string Code;

    FakeLocaleInfo() = default;
    explicit FakeLocaleInfo(std::string code) : Code(std::move(code)) {}
    std::string CountryCode() const override { return Code; }
};

// The territory of a locale name ("ru_RU.UTF-8@euro" gives "RU"); empty when the name has none.
std::string TerritoryOfLocaleName(std::string_view name);
// The calling code of an ISO 3166 two-letter territory; empty for a territory the table lacks.
std::string CallingCodeOf(std::string_view territory);

// The locale the program asks. Never null: the system's unless a test installed another.
LocaleInfo& CurrentLocaleInfo();
// Installs info (not owned; it must outlive its installation), or the system's again for nullptr.
// Answers the one installed before.
LocaleInfo* InstallLocaleInfo(LocaleInfo* info);

class ScopedLocaleInfo {
public:
    explicit ScopedLocaleInfo(LocaleInfo& info) : Previous(InstallLocaleInfo(&info)) {}
    ~ScopedLocaleInfo() { InstallLocaleInfo(Previous); }
    ScopedLocaleInfo(const ScopedLocaleInfo&) = delete;
    ScopedLocaleInfo& operator=(const ScopedLocaleInfo&) = delete;

private:
    LocaleInfo* Previous;
};
