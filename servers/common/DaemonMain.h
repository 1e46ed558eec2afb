#pragma once

#include "MediaRoots.h"
#include "ServerKind.h"
#include "ServerLog.h"
#include "ServerOptions.h"

// The first steps of a daemon's main(), the same for both daemons.

// Parses the command line into options. Answers -1 to go on; otherwise the exit code, after printing the
// help, the version or the error (exit code 2) to standard output or standard error. A board that is
// not available yet ("gst") is such an error.
int ParseDaemonCommandLine(ServerKind kind, int argc, char** argv, ServerOptions& options);

// Adds the media folders of the options (the user's Videos folder when none was given) to roots,
// logging each. False, with the reason logged, when one of them does not exist.
bool AddMediaRoots(const ServerOptions& options, MediaRoots& roots, ServerLog& log);
