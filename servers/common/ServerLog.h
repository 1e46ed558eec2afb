#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>

// Notice is for the daemon's life (where it listens, ready, stopping): shown whatever the level, so
// that a starter can always tell when the daemon is ready.
enum class LogLevel { Debug, Info, Warning, Error, Notice };

// "debug", "info", "warning" or "error"; false (level unchanged) for anything else.
bool ParseLogLevel(std::string_view text, LogLevel& level);
const char* LogLevelName(LogLevel level);

// One key=value pair of a log line. Values are texts or numbers; a text is quoted when it holds a space,
// a quote, an equals sign or a control character, with quotes, backslashes and control characters
// escaped, so no value a client sends can break a line in two or forge a field.
struct LogField {
    std::string_view Key;
    std::string Value;

    LogField(std::string_view key, std::string_view value) : Key(key), Value(value) {}
    LogField(std::string_view key, const std::string& value) : Key(key), Value(value) {}
    LogField(std::string_view key, const char* value) : Key(key), Value(value ? value : "") {}
    LogField(std::string_view key, int32_t value) : Key(key), Value(std::to_string(value)) {}
    LogField(std::string_view key, uint32_t value) : Key(key), Value(std::to_string(value)) {}
    LogField(std::string_view key, int64_t value) : Key(key), Value(std::to_string(value)) {}
    LogField(std::string_view key, double value);
    LogField(std::string_view key, bool value) : Key(key), Value(value ? "yes" : "no") {}
};

// The daemon's structured log: one line per event, written whole, e.g.
//   2025-03-01T16:29:59.412 chronel-capserver info event=command op=OpenFile path="/video/a b.avi"
//   session=3fa1
// Secrets never reach it: callers pass no token, only whether one was right.
// Thread-safe: lines from several threads never interleave.
class ServerLog {
public:
    // Lines of at least level go to out (standard error by default), or to the sink when one is set.
    ServerLog(std::string program, LogLevel level, std::FILE* out = stderr);

    // Replaces the output with a function that receives each line without its newline (tests).
    void SetSink(std::function<void(const std::string& line)> sink);
    void SetLevel(LogLevel level);
    bool Enabled(LogLevel level) const;

    void Write(LogLevel level, std::string_view event, std::initializer_list<LogField> fields = {});
    void Info(std::string_view event, std::initializer_list<LogField> fields = {}) {
        Write(LogLevel::Info, event, fields);
    }
    void Notice(std::string_view event, std::initializer_list<LogField> fields = {}) {
        Write(LogLevel::Notice, event, fields);
    }

    // The text as it appears as a value: bare when it needs no quotes, else quoted and escaped.
    static std::string ValueText(std::string_view value);

private:
    std::string Program;
    LogLevel Level;
    std::FILE* Out;
    std::function<void(const std::string&)> Sink;
    mutable std::mutex Lock;
};
