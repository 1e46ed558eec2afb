/*
 * Builds version blocks from a translation list and a map from full string paths to texts, and
 * answers Size and Query from them. SetString keys each text by the path VersionStringPath builds,
 * so Query finds a string by the same path a reader composes. The program's own block is filled in
 * its constructor; the current block is an installed one or that program block.
 */
#include "VersionBlock.h"

#include <cstdio>

#include "ProgramVersion.h"

namespace {

VersionBlock*& Installed() {
    static VersionBlock* block = nullptr;
    return block;
}

constexpr std::string_view TranslationPath = "\\VarFileInfo\\Translation";

} // namespace

std::string VersionStringPath(uint16_t language, uint16_t codePage, std::string_view name) {
    char block[16];
    // Language and code page as eight upper-case hex digits: 0x0409 and 65001 (0xFDE9) give
    // "0409FDE9".
    std::snprintf(block, sizeof block, "%04X%04X", language, codePage);
    return "\\StringFileInfo\\" + std::string(block) + "\\" + std::string(name);
}

int32_t TableVersionBlock::Size() const {
    if (!Present) return 0;
    // Four bytes per translation, plus each string's path and text and two more bytes per string;
    // a present block with no translations and no strings still answers 0.
    size_t size = Translations.size() * sizeof(uint32_t);
    for (const auto& [path, text] : Strings)
        size += path.size() + text.size() + 2;
    return static_cast<int32_t>(size);
}

bool TableVersionBlock::Query(std::string_view path, const void** data, uint32_t* length) const {
    if (!Present) return false;
    if (path == TranslationPath) {
        if (Translations.empty()) return false;
        *data = Translations.data();
        *length = static_cast<uint32_t>(Translations.size() * sizeof(uint32_t));
        return true;
    }
    const auto found = Strings.find(std::string(path));
    if (found == Strings.end()) return false;
    *data = found->second.c_str();
    *length = static_cast<uint32_t>(found->second.size() + 1);
    return true;
}

void TableVersionBlock::SetString(uint16_t language, uint16_t codePage, std::string_view name,
                                  std::string_view text) {
    Strings[VersionStringPath(language, codePage, name)] = std::string(text);
}

ProgramVersionBlock::ProgramVersionBlock() {
    constexpr uint16_t English = 0x0409;
    constexpr uint16_t Utf8 = 65001;
    // Language in the low 16 bits, code page shifted into the high 16.
    Translations.push_back(English | static_cast<uint32_t>(Utf8) << 16);
    SetString(English, Utf8, "FileDescription", "Chronel Console");
    SetString(English, Utf8, "FileVersion", CHRONEL_FILE_VERSION);
    SetString(English, Utf8, "CompanyName", "Brenvale");
    SetString(English, Utf8, "LegalCopyright", "Copyright (C) Brenvale");
    SetString(English, Utf8, "Comments", "The operator's console of the video capture and playout station");
    SetString(English, Utf8, "RootKey", "Brenvale\\Chronel\\Console");
}

VersionBlock& CurrentVersionBlock() {
    static ProgramVersionBlock program;
    VersionBlock* block = Installed();
    return block ? *block : program;
}

VersionBlock* InstallVersionBlock(VersionBlock* block) {
    VersionBlock* previous = Installed();
    Installed() = block;
    return previous;
}
