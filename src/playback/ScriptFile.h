#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "aStrd.h"

// Reading and writing play script files (plain text, one play item per line, extension "air").

// The outcome of reading or writing a file.
struct ScriptFileStatus {
    bool Ok = true;
    bool Missing = false; // reading: the file does not exist (not an error to report)
    std::string Reason;   // for the operator when not Ok: what failed, with the system's reason
};

// Reads the whole file at path into text (text is left empty on failure).
ScriptFileStatus ReadTextFile(const std::string& path, std::string& text);

// Replaces the file at path with text, never leaving a partial file behind: the text goes to a new file
// in the same folder, which is flushed to disk and then renamed over path. An existing file keeps its
// permissions. On failure the file at path is as it was and the new file is removed.
ScriptFileStatus WriteTextFileSafely(const std::string& path, std::string_view text);

// Reads a text line by line: carriage return, line feed, or both in that order end a line; the last
// line need not end. Lines are numbered from 1. The text must outlive the reader.
class LineReader {
public:
    explicit LineReader(std::string_view text) : Text(text) {}
    // The next line, without its end, and true; false at the end of the text.
    bool Next(aStrd& line);
    // The number of the line Next gave last.
    int32_t Number() const { return LineNumber; }

private:
    std::string_view Text;
    size_t Position = 0;
    int32_t LineNumber = 0;
};
