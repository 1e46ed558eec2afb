/*
 * Loads translation files into the translation table. The constructor takes the program folder and
 * name from the program file. LoadFile copies one file's lines into a single owned buffer with CR
 * LF after each line, then walks the lines to register messages and to load includes recursively.
 * ApplyLanguage empties the translations before it frees the buffers they point into, then loads
 * the language's file and picks the help file.
 */
#include "aAppLang.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "HelpService.h"
#include "Message.h"
#include "ProgramFile.h"
#include "TextFunctions.h"
#include "aClEntry.h"
#include "aPathInfo.h"
#include "aTransTable.h"

namespace {

// The whole file; false when it cannot be opened and read as a file.
bool ReadFile(const std::string& path, std::string& content) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char block[8192];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0)
        content.append(block, n);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// strchr would also find the NUL that ends markers: a line that starts with a NUL byte is text.
bool IsMarker(aStrd line, const char* markers) {
    return line.Len > 0 && line[0] != '\0' && std::strchr(markers, line[0]) != nullptr;
}

} // namespace

aAppLang::aAppLang() : Report(&Message) {
    const std::string path = CurrentProgramFile().Path();
    const aPathInfo parts{aStrd(path)};
    Folder.Add(parts.Drive).Add(parts.Folder);
    ProgramName.Add(parts.Name);
}

void aAppLang::LoadFile(aStrd name) {
    tString<80> path;
    path.Add(Folder.Strd()).Add(name).Add(".lng");
    std::string content;
    if (!ReadFile(path.Strd().Str(), content)) {
        tString<80> text;
        text.Add("Cannot find translation file\n").Add(path.Strd());
        Report(text.Strd(), "Error", "!", aStrd());
        return;
    }

    // The lines, each followed by CR LF in one buffer, so a translation block is one view into it.
    std::vector<std::pair<size_t, size_t>> spans; // start and length in content
    for (size_t start = 0; start < content.size();) {
        const size_t end = content.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            spans.emplace_back(start, content.size() - start);
            break;
        }
        spans.emplace_back(start, end - start);
        // A CR LF pair counts as one line end, and a lone CR or LF also ends a line, so "a\r\n\nb"
        // gives the lines a, empty, b.
        start = end + (content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n' ? 2 : 1);
    }
    if (spans.empty()) return;
    size_t total = 0;
    for (const auto& span : spans)
        total += span.second + 2;
    Text text;
    text.Data = std::make_unique<char[]>(total);
    text.Len = static_cast<int32_t>(total);
    std::vector<aStrd> lines;
    char* out = text.Data.get();
    for (const auto& [start, length] : spans) {
        std::memcpy(out, content.data() + start, length);
        lines.emplace_back(out, static_cast<int32_t>(length));
        out += length;
        *out++ = '\r';
        *out++ = '\n';
    }
    // The buffer is stored before any message or include is handled, so every view into it stays
    // owned, and the MaxFiles check for an include counts this file.
    Texts.Append(std::move(text));

    const size_t count = lines.size();
    for (size_t i = 0; i < count;) {
        const aStrd line = lines[i];
        if (line.Len == 0) {
            ++i;
            continue;
        }
        if (line[0] == '#') {
            const aStrd key = TrimRight(aStrd(line.Ptr + 1, line.Len - 1));
            size_t end = i + 1;
            // The block runs up to the next line that starts with "#", "@" or ";"; empty lines do
            // not stop it.
            while (end < count && !IsMarker(lines[end], "#@;"))
                ++end;
            aStrd translation;
            if (end > i + 1) {
                const aStrd first = lines[i + 1];
                const aStrd last = lines[end - 1];
                // The view spans from the first to the last line of the block, so it takes in the
                // CR LF between lines but not the one after the last line. A key with no lines
                // after it gets an empty translation.
                translation = aStrd(first.Ptr, static_cast<int32_t>(last.Ptr + last.Len - first.Ptr));
            }
            const int32_t index = TransFind(key);
            // An existing message (index 1 or more) has its texts set again; otherwise a new
            // message is added under the key returned by the table's Keep.
            if (index >= 1)
                TransSetTexts(index, aStrd(), translation);
            else
                TransAddMessage(aTransTable::Get().Keep(key), aStrd(), translation);
            i = end;
        } else if (line[0] == ';') {
            ++i;
            while (i < count && !IsMarker(lines[i], "#@"))
                ++i;
        } else {
            // An include is loaded at once, before the rest of this file, and is skipped once
            // Texts holds MaxFiles buffers.
            if (line[0] == '@' && Texts.Count < MaxFiles) LoadFile(aStrd(line.Ptr + 1, line.Len - 1));
            ++i;
        }
    }
}

void aAppLang::Clear() {
    Texts.Clear();
}

void aAppLang::ApplyLanguage(void* user, aClNode* language) {
    auto* lang = static_cast<aAppLang*>(user);
    TransClearTranslations();
    lang->Clear();
    const tString<20> value(aClEntry(language).Text());
    HelpService& help = CurrentHelpService();
    tString<80> file;
    file.Add(lang->Folder.Strd()).Add(lang->ProgramName.Strd());
    if (value.Length() > 0 && value.Strd()[0] != '-') {
        tString<40> name;
        name.Add(lang->ProgramName.Strd()).Add(value.Strd());
        lang->LoadFile(name.Strd());
        const int32_t plain = file.Length();
        file.Add(value.Strd()).Add(".html");
        help.SetFile(file.Strd().View());
        std::error_code error;
        if (std::filesystem::exists(file.Strd().View(), error)) return;
        // When the language's help file is absent, the text is cut back to Folder + program name,
        // so only ".html" is appended.
        file.Count = plain;
    }
    file.Add(".html");
    help.SetFile(file.Strd().View());
}
