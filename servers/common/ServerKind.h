#pragma once

#include <string>

// The two servers of the station, and where each is found on this machine and on the network. Shared
// by the daemons and the console's client side, so that both agree on the socket, the port and the
// program's name.
enum class ServerKind { Capture, Playback };

// "capture" or "playback": the kind a server answers in Hello.
const char* KindName(ServerKind kind);
// The daemon's program file name: "chronel-capserver" or "chronel-playserver".
const char* DaemonProgram(ServerKind kind);
// The TCP port a machine name without a port means: 7401 for capture, 7402 for playback.
int DefaultTcpPort(ServerKind kind);

// The user's private runtime folder of the station: $XDG_RUNTIME_DIR/chronel when XDG_RUNTIME_DIR is
// an absolute path, else /tmp/chronel-<uid>. Not created here (PreparePrivateFolder does that).
std::string RuntimeFolder();
// The daemon's Unix socket on this machine: <RuntimeFolder>/capserver.sock or playserver.sock.
std::string LocalSocketPath(ServerKind kind);
// The lock file of a daemon's Unix socket: the socket's path with ".pid" added. The daemon serving the
// socket holds a lock on it and keeps its pid in it; empty once it has ended.
std::string SocketLockPath(const std::string& socketPath);
// The lock file of the local socket.
std::string LocalLockPath(ServerKind kind);
// The log file of a daemon started on first use: <RuntimeFolder>/capserver.log or playserver.log.
std::string LocalLogPath(ServerKind kind);

// Creates folder (and its missing parents) when it is not there; the folder itself must end up a real
// folder (not a link), owned by this user and closed to everybody else (mode 0700 is set when it is
// looser). False with a reason otherwise.
bool PreparePrivateFolder(const std::string& folder, std::string& reason);
