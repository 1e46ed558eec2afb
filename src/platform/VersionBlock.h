#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The version block of the program file: strings kept under a language and a code page, read the way a
// program reads its own version resource. The program asks Size() first (0: there is no block), then
// Query("\VarFileInfo\Translation") for the list of (language, code page) pairs, then
// Query("\StringFileInfo\" + language and code page as eight upper-case hex digits + "\" + name) for each
// string. The program's own block is compiled in from the CMake project version; tests install a
// FakeVersionBlock. User-interface thread only.
class VersionBlock {
public:
    virtual ~VersionBlock() = default;
    // The size of the block in bytes; 0 when the program has none.
    virtual int32_t Size() const = 0;
    // The value at path: for the translation list, 32-bit entries each holding a language identifier
    // in its low and a code page in its high 16 bits, length counting bytes; for a string, its
    // characters and a NUL, length counting the characters with the NUL. False when there is no such
    // value. The data stays valid as long as the block.
    virtual bool Query(std::string_view path, const void** data, uint32_t* length) const = 0;
};

// A block made of a translation list and strings, answering queries as described above.
class TableVersionBlock : public VersionBlock {
public:
    bool Present = true;                        // false: Size() is 0
    std::vector<uint32_t> Translations;         // language | code page << 16
    std::map<std::string, std::string> Strings; // by full path ("\StringFileInfo\0409FDE9\FileVersion")

    int32_t Size() const override;
    bool Query(std::string_view path, const void** data, uint32_t* length) const override;

    // Sets the string name of the block of language and code page.
    void SetString(uint16_t language, uint16_t codePage, std::string_view name, std::string_view text);
};

// The program's own block: language 0x0409 (English) and code page 65001 (UTF-8), with the strings
// "FileDescription" ("Chronel Console"), "FileVersion" (major.minor.patch.build of the project),
// "CompanyName", "LegalCopyright", "Comments" and "RootKey" ("Brenvale\Chronel\Console").
class ProgramVersionBlock : public TableVersionBlock {
public:
    ProgramVersionBlock();
};

// A block for tests: empty until the test fills it (Present, Translations, SetString).
class FakeVersionBlock : public TableVersionBlock {};

// The path of a string in the block: "\StringFileInfo\" + language and code page + "\" + name.
std::string VersionStringPath(uint16_t language, uint16_t codePage, std::string_view name);

// The block the program reads. Never null: the program's own block unless a test installed another.
VersionBlock& CurrentVersionBlock();
// Installs block (not owned; it must outlive its installation), or the program's own again for
// nullptr. Answers the block installed before.
VersionBlock* InstallVersionBlock(VersionBlock* block);

class ScopedVersionBlock {
public:
    explicit ScopedVersionBlock(VersionBlock& block) : Previous(InstallVersionBlock(&block)) {}
    ~ScopedVersionBlock() { InstallVersionBlock(Previous); }
    ScopedVersionBlock(const ScopedVersionBlock&) = delete;
    ScopedVersionBlock& operator=(const ScopedVersionBlock&) = delete;

private:
    VersionBlock* Previous;
};
