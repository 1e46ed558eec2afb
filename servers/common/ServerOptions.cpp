/*
 * Turns a daemon's command line into ServerOptions, and produces its help text and default media
 * folder. ParseServerOptions walks the arguments once and splits --name=value forms. It hands each
 * value to a small checker: ParsePort, ParseNumber, ParseListenAddress or ParseLogLevel. The first
 * failure stores a message in ParsedOptions.Error and returns with Ok still false. Only after
 * every argument passes does it check the rules that span options and add the default local
 * socket. UserVideosFolder and ServerHelp do not depend on parsing; they read only the environment
 * and the server kind.
 */
#include "ServerOptions.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace {

// Accepts one to five decimal digits only, so no sign and no space. The five-digit cap keeps value
// within int (at most 99999) before the 65535 check. "08080" gives 8080, "65536" fails and "0"
// gives 0.
bool ParsePort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value > 65535) return false;
    port = value;
    return true;
}

// Allows letters, digits, dot, hyphen and underscore only. A colon is refused, so an unbracketed
// IPv6 address such as ::1 never passes as a host.
bool IsHostText(const std::string& host) {
    if (host.empty()) return false;
    for (const char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Checks the characters only (hex digits, colon, dot), not the address's structure, so "::::"
// passes.
bool IsIpv6Text(const std::string& host) {
    if (host.empty()) return false;
    for (const char c : host) {
        const bool ok = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c >= '0' && c <= '9') ||
                        c == ':' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// The whole text must be a number: end must reach the terminating zero, so "12MB" fails. The
// !(parsed >= 0) test refuses negatives and also NaN, for which every comparison is false.
bool ParseNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !(parsed >= 0)) return false;
    value = parsed;
    return true;
}

// Empty unless HOME is set and absolute, so a relative HOME never yields a relative config or
// media path.
std::string Home() {
    const char* home = std::getenv("HOME");
    return home && home[0] == '/' ? std::string(home) : std::string();
}

} // namespace

// address is reset first, so a failed parse leaves it at its defaults. Examples: "local" gives the
// kind's socket path and "unix:/run/a.sock" gives that path. "localhost:9000" gives HostPort
// "localhost:9000", and "[::1]" gives "[::1]:" plus the kind's default port. "host:" fails as not
// a port, and "unix:run/a" fails as not absolute.
bool ParseListenAddress(const std::string& text, ServerKind kind, ListenAddress& address,
                        std::string& reason) {
    address = ListenAddress();
    if (text == "local") {
        address.Unix = true;
        address.Path = LocalSocketPath(kind);
        return true;
    }
    if (text.rfind("unix:", 0) == 0) {
        address.Unix = true;
        address.Path = text.substr(5);
        if (address.Path.empty() || address.Path[0] != '/') {
            reason = "a Unix socket needs an absolute path: " + text;
            return false;
        }
        return true;
    }
    std::string host = text;
    int port = DefaultTcpPort(kind);
    // Brackets keep an IPv6 address's colons apart from the port colon. The brackets stay in host,
    // since HostPort keeps them for IPv6.
    if (!text.empty() && text[0] == '[') {
        const size_t close = text.find(']');
        // A missing "]" fails here. So does "[]", because IsIpv6Text refuses empty text.
        if (close == std::string::npos || !IsIpv6Text(text.substr(1, close - 1))) {
            reason = "not an IPv6 address: " + text;
            return false;
        }
        host = text.substr(0, close + 1);
        const std::string rest = text.substr(close + 1);
        // Whatever follows "]" must be empty, or ":" plus a port, so "[::1]x" and "[::1]:" both
        // fail.
        if (!rest.empty() && (rest[0] != ':' || !ParsePort(rest.substr(1), port))) {
            reason = "not a port: " + text;
            return false;
        }
    } else {
        // The last colon splits host from port, so "::1" yields host ":" with port 1, which
        // IsHostText then refuses. With no colon, the whole text is the host and the default port
        // stays.
        const size_t colon = text.rfind(':');
        if (colon != std::string::npos) {
            host = text.substr(0, colon);
            if (!ParsePort(text.substr(colon + 1), port)) {
                reason = "not a port: " + text;
                return false;
            }
        }
        if (!IsHostText(host)) {
            reason = "not a listening address: " + text;
            return false;
        }
    }
    // The port is written afresh from the number, so "h:080" becomes "h:80".
    address.HostPort = host + ":" + std::to_string(port);
    return true;
}

// True as soon as one listen address is not a Unix socket; false for a list of Unix sockets only.
bool ServerOptions::HasTcp() const {
    for (const ListenAddress& address : Listen)
        if (!address.Unix) return true;
    return false;
}

// Options may come in any order. Repeatable ones (--listen, --root) accumulate, and the others
// keep their last value. --help and --version only set flags, so parsing continues and can still
// fail on a later argument.
ParsedOptions ParseServerOptions(ServerKind kind, const std::vector<std::string>& args) {
    ParsedOptions parsed;
    ServerOptions& options = parsed.Options;
    const bool capture = kind == ServerKind::Capture;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i];
        std::string value;
        bool inlineValue = false;
        // Only options starting with "--" can carry =value, split at the first '=', so
        // "--listen=a=b" has value "a=b". "-h=x" stays whole and is reported as unknown.
        if (option.rfind("--", 0) == 0) {
            const size_t equals = option.find('=');
            if (equals != std::string::npos) {
                value = option.substr(equals + 1);
                option = option.substr(0, equals);
                inlineValue = true;
            }
        }
        // Without an inline value, the next argument is consumed as the value whatever it looks
        // like, so "--root --help" sets a root named --help. i advances past it so the loop does
        // not read it again.
        const auto takeValue = [&]() {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) {
                parsed.Error = option + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        // Flag options refuse an inline value, so "--insecure=yes" is an error rather than being
        // ignored.
        const auto noValue = [&]() {
            if (!inlineValue) return true;
            parsed.Error = option + " takes no value";
            return false;
        };

        if (option == "--help" || option == "-h") {
            if (!noValue()) return parsed;
            options.Help = true;
        } else if (option == "--version") {
            if (!noValue()) return parsed;
            options.Version = true;
        } else if (option == "--listen") {
            if (!takeValue()) return parsed;
            ListenAddress address;
            if (!ParseListenAddress(value, kind, address, parsed.Error)) return parsed;
            options.Listen.push_back(address);
        } else if (option == "--board") {
            if (!takeValue()) return parsed;
            // Only the names sim and gst are accepted; nothing here checks that the chosen board
            // can run.
            if (value != "sim" && value != "gst") {
                parsed.Error = "--board takes sim or gst, not " + value;
                return parsed;
            }
            options.Board = value;
        } else if (option == "--root") {
            if (!takeValue()) return parsed;
            // An empty folder is refused, but no existence check is made, in keeping with parsing
            // that touches no files.
            if (value.empty()) {
                parsed.Error = "--root needs a folder";
                return parsed;
            }
            options.Roots.push_back(value);
        } else if (option == "--token-file") {
            if (!takeValue()) return parsed;
            options.TokenFile = value;
        } else if (option == "--tls-cert") {
            if (!takeValue()) return parsed;
            options.TlsCert = value;
        } else if (option == "--tls-key") {
            if (!takeValue()) return parsed;
            options.TlsKey = value;
        } else if (option == "--insecure") {
            if (!noValue()) return parsed;
            options.Insecure = true;
        } else if (option == "--log-level") {
            if (!takeValue()) return parsed;
            // ParseLogLevel writes straight into options.Level. Notice is not among the names it
            // accepts.
            if (!ParseLogLevel(value, options.Level)) {
                parsed.Error = "--log-level takes debug, info, warning or error, not " + value;
                return parsed;
            }
        } else if (capture &&
                   (option == "--orphan-after" || option == "--min-free-mb" || option == "--max-file-mb")) {
            // These three options are known only to the capture daemon. For playback the condition
            // above is false, so they fall through to "unknown option".
            if (!takeValue()) return parsed;
            double number = 0;
            if (!ParseNumber(value, number)) {
                parsed.Error = option + " takes a number, not " + value;
                return parsed;
            }
            if (option == "--orphan-after") {
                // The range is checked in seconds, before the conversion. 2.5 becomes 2500 ms, 0.1
                // becomes 100 and 86400 becomes 86400000, and the cast drops any fraction of a
                // millisecond.
                if (number < 0.1 || number > 86400) {
                    parsed.Error = "--orphan-after takes 0.1 to 86400 seconds";
                    return parsed;
                }
                options.OrphanAfterMs = static_cast<int64_t>(number * 1000);
            } else if (option == "--min-free-mb") {
                // The two size limits need only be non-negative numbers; MaxFileMB 0 keeps its
                // meaning of no limit.
                options.MinFreeMB = number;
            } else {
                options.MaxFileMB = number;
            }
        } else {
            // Reports the argument as typed, including any =value part, because option may have
            // been cut at the equals sign.
            parsed.Error = "unknown option " + args[i] + " (see --help)";
            return parsed;
        }
    }
    // Checked after the loop, so the pair may come in either order. Setting exactly one of them
    // fails, while neither or both pass.
    if (options.TlsCert.empty() != options.TlsKey.empty()) {
        parsed.Error = "--tls-cert and --tls-key go together";
        return parsed;
    }
    // The local socket is added only when no --listen was given, so an explicit TCP-only list gets
    // no Unix socket.
    if (options.Listen.empty()) {
        ListenAddress local;
        local.Unix = true;
        local.Path = LocalSocketPath(kind);
        options.Listen.push_back(local);
    }
    // Ok is set only here, after every check; each early return above leaves it false with Error
    // filled.
    parsed.Ok = true;
    return parsed;
}

// The kind's default port and socket path are inserted into the text. The capture-only options
// appear only for ServerKind::Capture.
std::string ServerHelp(ServerKind kind) {
    const bool capture = kind == ServerKind::Capture;
    const std::string port = std::to_string(DefaultTcpPort(kind));
    std::string text =
        std::string("Usage: ") + DaemonProgram(kind) + " [OPTION]...\n" +
        (capture ? "Serves the station's capture board to the Chronel console.\n"
                 : "Serves the station's playback board to the Chronel console.\n") +
        "\n"
        "  --listen ADDRESS     where to listen; repeatable. ADDRESS is \"local\" (the Unix socket\n"
        "                       " +
        LocalSocketPath(kind) +
        "),\n"
        "                       unix:/path, host:port or [ipv6]:port (port " +
        port +
        " when left out,\n"
        "                       0 picks a free one). Default: local only.\n"
        "  --board sim|gst      the board to drive: sim (simulated, default) or gst (not\n"
        "                       available yet)\n"
        "  --root DIR           a media folder; repeatable. Every path a client sends must lie\n"
        "                       inside one. Default: the user's Videos folder\n"
        "  --token-file FILE    the token TCP clients must send; the file must be readable by\n"
        "                       its owner only. Required for TCP unless --insecure\n"
        "  --tls-cert FILE      serve TCP over TLS with this certificate chain (PEM)\n"
        "  --tls-key FILE       ... and this private key (PEM, readable by its owner only)\n"
        "  --insecure           allow TCP without a token (trusted networks only)\n"
        "  --log-level LEVEL    debug, info (default), warning or error; the log goes to\n"
        "                       standard error, one line per event\n";
    if (capture) {
        text += "  --orphan-after SEC   silence after which the controlling console counts as gone; its\n"
                "                       recording goes on (default 10)\n"
                "  --min-free-mb MB     a recording ends with \"No disk space\" when its volume has less\n"
                "                       free space (default 1024)\n"
                "  --max-file-mb MB     a recording ends with \"File size limit\" at this size (default 0:\n"
                "                       no limit)\n";
    }
    text += "  --version            print the version and exit\n"
            "  --help               print this help and exit\n"
            "\n"
            "SIGTERM and SIGINT shut the server down in order";
    // Completes the SIGTERM sentence begun above; only the capture text speaks of finalising a
    // recording.
    text += capture ? ": a recording in progress is stopped and its file finalised first.\n" : ".\n";
    return text;
}

// Reads the XDG user-dirs file line by line and takes the first XDG_VIDEOS_DIR line that yields an
// absolute path. A missing file, or no usable line, gives home + "/Videos".
std::string UserVideosFolder() {
    const std::string home = Home();
    if (home.empty()) return std::string();
    // A relative XDG_CONFIG_HOME is ignored in favour of ~/.config, the same rule Home applies to
    // HOME.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string dirs =
        (config && config[0] == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::ifstream file(dirs);
    std::string line;
    while (std::getline(file, line)) {
        const std::string key = "XDG_VIDEOS_DIR=\"";
        // The size test makes sure the closing quote is not the opening one: a line of just
        // XDG_VIDEOS_DIR=" ends with a quote yet holds no value.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // Only a leading $HOME is expanded: "$HOME/Films" with HOME=/home/u gives /home/u/Films.
        // Any other value must already be absolute, or the line is skipped.
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        if (!value.empty() && value[0] == '/') return value;
    }
    return home + "/Videos";
}
