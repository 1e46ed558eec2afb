/*
 * Formats log lines as a local timestamp with milliseconds, then the program, the level and
 * key=value fields, quoting any value that could be misread. Each whole line goes either to a sink
 * or to a stream. The level, the sink and the output all go through one mutex, so lines from
 * several threads never interleave, while the line itself is built outside the lock.
 */
#include "ServerLog.h"

#include <chrono>
#include <ctime>

bool ParseLogLevel(std::string_view text, LogLevel& level) {
    // "notice" is not in the table, so it cannot be chosen as a level by name.
    static constexpr struct {
        std::string_view Name;
        LogLevel Level;
    } levels[] = {{"debug", LogLevel::Debug},
                  {"info", LogLevel::Info},
                  {"warning", LogLevel::Warning},
                  {"error", LogLevel::Error}};
    for (const auto& entry : levels) {
        if (entry.Name == text) {
            level = entry.Level;
            return true;
        }
    }
    return false;
}

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Notice:
        return "notice";
    }
    // This is reached only for a value outside the enum's named levels.
    return "info";
}

LogField::LogField(std::string_view key, double value) : Key(key) {
    char text[64];
    // The value always gets three decimals: 2.5 becomes "2.500".
    std::snprintf(text, sizeof text, "%.3f", value);
    Value = text;
}

ServerLog::ServerLog(std::string program, LogLevel level, std::FILE* out)
    : Program(std::move(program)), Level(level), Out(out) {}

void ServerLog::SetSink(std::function<void(const std::string& line)> sink) {
    std::lock_guard<std::mutex> guard(Lock);
    Sink = std::move(sink);
}

void ServerLog::SetLevel(LogLevel level) {
    std::lock_guard<std::mutex> guard(Lock);
    Level = level;
}

bool ServerLog::Enabled(LogLevel level) const {
    std::lock_guard<std::mutex> guard(Lock);
    // Levels compare by the enum's order: a line is written when its level is at or above the one
    // set.
    return level >= Level;
}

std::string ServerLog::ValueText(std::string_view value) {
    bool quote = value.empty();
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes of 0x80 and above pass unquoted. An empty value becomes a pair of quotes, so the
        // field stays visible.
        if (u <= ' ' || u == 0x7f || c == '"' || c == '=' || c == '\\') quote = true;
    }
    if (!quote) return std::string(value);
    std::string out = "\"";
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Other control bytes become hex escapes: byte 1 becomes \x01.
            if (u < ' ' || u == 0x7f) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", u);
                out += hex;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

void ServerLog::Write(LogLevel level, std::string_view event, std::initializer_list<LogField> fields) {
    if (!Enabled(level)) return;
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // This gives the milliseconds within the current second: 1234 ms since the epoch gives 234.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[40];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);

    std::string line = stamp;
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(ms));
    line += fraction;
    line += ' ';
    line += Program;
    line += ' ';
    line += LogLevelName(level);
    line += " event=";
    line += ValueText(event);
    for (const LogField& field : fields) {
        line += ' ';
        line += field.Key;
        line += '=';
        line += ValueText(field.Value);
    }

    std::lock_guard<std::mutex> guard(Lock);
    // The sink runs under the lock, so it must not call back into this log; it receives the line
    // without a newline.
    if (Sink) {
        Sink(line);
        return;
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), Out);
    // The stream is flushed after each line, so the line has been written out before Write
    // returns.
    std::fflush(Out);
}
