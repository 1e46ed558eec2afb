#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ServerKind.h"
#include "ServerLog.h"

// Where a daemon listens: its Unix socket, or a TCP address.
struct ListenAddress {
    bool Unix = false;
    std::string Path;     // Unix: the socket file
    std::string HostPort; // TCP: "host:port" as gRPC takes it ("[::1]:7401" for IPv6); port 0 picks one
};

// "local" (the Unix socket on this machine, LocalSocketPath), "unix:/absolute/path", "host:port",
// "[ipv6]:port", or a host alone (the kind's default port). False with a reason for anything else.
bool ParseListenAddress(const std::string& text, ServerKind kind, ListenAddress& address,
                        std::string& reason);

// The command line of a daemon. Service logic never sees argv; main() parses it into this.
struct ServerOptions {
    std::vector<ListenAddress> Listen; // never empty after parsing: the local socket by default
    std::string Board = "sim";         // "sim" or "gst"
    std::vector<std::string> Roots;    // the media folders; empty: the user's Videos folder
    std::string TokenFile;
    std::string TlsCert;
    std::string TlsKey;
    bool Insecure = false; // allow TCP without a token
    LogLevel Level = LogLevel::Info;
    bool Help = false;
    bool Version = false;

    // Capture only.
    int64_t OrphanAfterMs = 10000; // silence after which the controlling session counts as orphaned
    double MinFreeMB = 1024;       // a recording ends (no disk space) when free space falls below this
    double MaxFileMB = 0;          // a recording ends (file size limit) at this size; 0: no limit

    bool HasTcp() const;
};

struct ParsedOptions {
    bool Ok = false;
    std::string Error; // what was wrong, for "program: error" on standard error
    ServerOptions Options;
};

// Parses args (without the program name). Checks what can be checked without touching files: known
// options, values present and well formed, --tls-cert and --tls-key together.
ParsedOptions ParseServerOptions(ServerKind kind, const std::vector<std::string>& args);

// The text --help prints.
std::string ServerHelp(ServerKind kind);

// The user's Videos folder: XDG_VIDEOS_DIR from $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config), else
// ~/Videos. Empty when there is no home folder.
std::string UserVideosFolder();
