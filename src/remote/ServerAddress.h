#pragma once

#include <string>
#include <string_view>

#include "ServerKind.h"

// Where the console finds the server of a kind, from the machine name of its settings.
struct ServerAddress {
    bool Valid = false;     // the name could be understood
    bool Local = false;     // this machine, over the daemon's Unix socket (started on first use)
    std::string SocketPath; // the Unix socket (Local, or a "unix:" name); empty for TCP
    std::string Target; // the gRPC target: "unix:/run/user/1000/chronel/capserver.sock", "dns:///studio:7401"
    std::string Host;   // TCP: the host part ("studio", "::1"); empty for Unix sockets
    std::string Name;   // TCP: the name as given, port included ("studio:9000")
};

// The machine name decides:
//   empty, "localhost", "127.0.0.1", "::1" or this machine's host name -> this machine's Unix socket
//       (LocalSocketPath; Local);
//   "unix:/path"   -> that socket;
//   "host"         -> TCP host:7401 for capture, host:7402 for playback;
//   "host:port", "[ipv6]:port", "ipv6" -> TCP on that port (or the default one).
// Surrounding spaces are ignored; host names hold letters, digits, ".", "-" and "_" only. Anything
// else is not Valid.
ServerAddress ResolveServerAddress(std::string_view machineName, ServerKind kind);

// Whether host names this machine: "localhost", "127.0.0.1", "::1" or the host name (letter case
// ignored).
bool IsThisMachine(std::string_view host);
