#pragma once

#include <string>

#include "ServerKind.h"

// Starting a server of this machine on first use, the way a local server is started when a client
// asks for it: the daemon's program from the console's own folder, detached (its own session, standard
// error into LocalLogPath), so that it outlives the console.

// The folder the daemons' programs are taken from: $CHRONEL_SERVER_DIR when set, else the folder of the
// running program.
std::string ServerProgramFolder();

// Starts the daemon of kind with its defaults (the local socket only). False with a reason when the
// program is missing or cannot be started; true says nothing about it answering yet.
bool StartLocalServer(ServerKind kind, std::string& reason);

// Whether something accepts connections on the Unix socket at path (a connect that succeeds).
bool UnixSocketAnswers(const std::string& path);
