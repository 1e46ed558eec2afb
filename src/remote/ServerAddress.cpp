/*
 * Turns a machine name from the settings into a gRPC target: an explicit Unix socket, this
 * machine's daemon socket, or a TCP host and port. Small helpers check host and port syntax, and
 * IsThisMachine compares against the loopback names and the result of gethostname.
 */
#include "ServerAddress.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
    });
}

bool IsIpv6(std::string_view host) {
    if (host.size() < 2 || host.size() > 45) return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
    });
}

// At most five digits keep the value far from int overflow before the 1..65535 check; "0" and
// "70000" both fail.
bool ParsePort(std::string_view text, int& port) {
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
    port = value;
    return true;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool IsThisMachine(std::string_view host) {
    const std::string name = Lower(host);
    if (name == "localhost" || name == "127.0.0.1" || name == "::1") return true;
    char own[256] = {};
    // Passing one less than the zeroed buffer's size keeps a terminating zero even when the host
    // name is truncated.
    if (gethostname(own, sizeof own - 1) != 0) return false;
    return !name.empty() && name == Lower(own);
}

ServerAddress ResolveServerAddress(std::string_view machineName, ServerKind kind) {
    ServerAddress address;
    const std::string_view name = Trimmed(machineName);
    // A "unix:" name must give an absolute path; "unix:" alone or "unix:run/x" is not Valid.
    if (name.rfind("unix:", 0) == 0) {
        const std::string_view path = name.substr(5);
        if (path.empty() || path[0] != '/') return address;
        address.SocketPath = std::string(path);
        address.Target = "unix:" + address.SocketPath;
        address.Valid = true;
        return address;
    }

    std::string host;
    int port = DefaultTcpPort(kind);
    bool portGiven = false;
    bool ipv6 = false;
    // A bracketed IPv6 host may carry a port after "]": "[fe80::2]:9000" gives host "fe80::2" and
    // port 9000, while "[fe80::2]x" fails.
    if (!name.empty() && name.front() == '[') {
        const size_t close = name.find(']');
        if (close == std::string_view::npos) return address;
        host = std::string(name.substr(1, close - 1));
        const std::string_view rest = name.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':' || !ParsePort(rest.substr(1), port)) return address;
            portGiven = true;
        }
        if (!IsIpv6(host)) return address;
        ipv6 = true;
    } else if (std::count(name.begin(), name.end(), ':') > 1) {
        host = std::string(name);
        if (!IsIpv6(host)) return address;
        ipv6 = true;
    } else {
        const size_t colon = name.find(':');
        host = std::string(name.substr(0, colon));
        if (colon != std::string_view::npos) {
            if (!ParsePort(name.substr(colon + 1), port)) return address;
            portGiven = true;
        }
        // An empty host passes here so that "" reaches the local case below.
        if (!host.empty() && !IsHostName(host)) return address;
    }

    // A host naming this machine goes to the Unix socket only without a port, so "localhost:9000"
    // stays TCP; an empty host with a port, such as ":9000", is rejected.
    if (host.empty() || (!portGiven && IsThisMachine(host))) {
        if (portGiven) return address;
        address.Local = true;
        address.SocketPath = LocalSocketPath(kind);
        address.Target = "unix:" + address.SocketPath;
        address.Valid = true;
        return address;
    }
    address.Host = host;
    address.Name = std::string(name);
    address.Target = "dns:///" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
    address.Valid = true;
    return address;
}
