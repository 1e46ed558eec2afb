// chronel-check: reads time scripts and shows, line by line, the capture jobs the console would queue
// from them, or the message the console would show for a line it refuses.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "CapDateTime.h"
#include "ChronelItem.h"
#include "PlayScriptCheck.h"

namespace {

constexpr int ExitValid = 0;
constexpr int ExitInvalid = 1;
constexpr int ExitUnreadable = 2;

const char Usage[] =
    "Usage: chronel-check [FILE]...\n"
    "Checks capture time scripts. Reads standard input when no FILE is given or for \"-\".\n"
    "\n"
    "For every line that is neither empty nor a comment (\";\" first) prints the job as the console\n"
    "would queue it, followed by its duration (hours:minutes:seconds), or\n"
    "FILE:LINE: message for a line the console would refuse. Dates default to today.\n"
    "\n"
    "Files ending in \".air\" are checked as play scripts: FILE:LINE: for every line the console\n"
    "would skip when loading it, then each block with its wait, its items and its duration.\n"
    "\n"
    "Exit status: 0 all lines valid, 1 some line invalid, 2 a file could not be read.\n";

// Reads all of file into text; false with errno's reason when it cannot.
bool ReadAll(std::FILE* file, std::string& text) {
    char block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0)
        text.append(block, n);
    return !std::ferror(file);
}

std::string DurationText(int32_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// Checks every script line of text and prints the result; false when some line is invalid.
bool CheckScript(std::string_view name, std::string_view text) {
    bool valid = true;
    ChronelItem item;
    size_t lineNumber = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == ';') continue;
        // As in the console: undated lines mean today as of the moment the line is read.
        CapNow.SetNow();
        if (item.ParseLine(line)) {
            std::printf("%s    %s\n", item.JobText().c_str(), DurationText(item.Duration).c_str());
        } else {
            std::printf("%.*s:%zu: %s\n", static_cast<int>(name.size()), name.data(), lineNumber,
                        item.Message);
            valid = false;
        }
    }
    return valid;
}

// Checks one named script ("-" for standard input); answers the exit status it earns.
int CheckFile(const char* path) {
    const bool standardInput = std::strcmp(path, "-") == 0;
    std::FILE* file = standardInput ? stdin : std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "chronel-check: %s: %s\n", path, std::strerror(errno));
        return ExitUnreadable;
    }
    std::string text;
    const bool read = ReadAll(file, text);
    const int readError = errno;
    if (!standardInput) std::fclose(file);
    if (!read) {
        std::fprintf(stderr, "chronel-check: %s: %s\n", standardInput ? "<stdin>" : path,
                     std::strerror(readError));
        return ExitUnreadable;
    }
    if (!standardInput && IsPlayScriptName(path))
        return CheckPlayScript(path, text) ? ExitValid : ExitInvalid;
    return CheckScript(standardInput ? "<stdin>" : path, text) ? ExitValid : ExitInvalid;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<const char*> files;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || arg.size() < 2 || arg.front() != '-') {
            files.push_back(argv[i]);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(Usage, stdout);
            return ExitValid;
        } else {
            std::fprintf(stderr, "chronel-check: unknown option %s\n%s", argv[i], Usage);
            return ExitUnreadable;
        }
    }
    if (files.empty()) files.push_back("-");
    // The worst outcome wins: an unreadable file over an invalid line over success.
    int status = ExitValid;
    for (const char* path : files) {
        const int result = CheckFile(path);
        if (result > status) status = result;
    }
    return status;
}
