/*
 * Turns the command line into options or an exit code, and fills the media roots from those
 * options, so a daemon's main() only has to act on the answers; both functions print or log their
 * own failures.
 */
#include "DaemonMain.h"

#include <cstdio>
#include <string>
#include <vector>

#ifndef CHRONEL_VERSION
#define CHRONEL_VERSION "0"
#endif

int ParseDaemonCommandLine(ServerKind kind, int argc, char** argv, ServerOptions& options) {
    // argv[0], the program's own name, is left out; with argc 0 the list is empty.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ParsedOptions parsed = ParseServerOptions(kind, args);
    if (!parsed.Ok) {
        std::fprintf(stderr, "%s: %s\n", DaemonProgram(kind), parsed.Error.c_str());
        return 2;
    }
    // Help is checked before version, so giving both prints only the help.
    if (parsed.Options.Help) {
        std::fputs(ServerHelp(kind).c_str(), stdout);
        return 0;
    }
    if (parsed.Options.Version) {
        std::printf("%s %s\n", DaemonProgram(kind), CHRONEL_VERSION);
        return 0;
    }
    if (parsed.Options.Board == "gst") {
        std::fprintf(
            stderr, "%s: --board gst is not available yet (it comes with the media board); use --board sim\n",
            DaemonProgram(kind));
        return 2;
    }
    // options is written only on this path; -1 is used because 0 and 2 are exit codes.
    options = parsed.Options;
    return -1;
}

bool AddMediaRoots(const ServerOptions& options, MediaRoots& roots, ServerLog& log) {
    std::vector<std::string> folders = options.Roots;
    if (folders.empty()) {
        const std::string videos = UserVideosFolder();
        if (videos.empty()) {
            log.Write(LogLevel::Error, "start-failed", {{"reason", "no media folder: give --root DIR"}});
            return false;
        }
        folders.push_back(videos);
    }
    // The first folder that fails ends the loop; folders added before it stay in roots, and each
    // is logged by its resolved path.
    for (const std::string& folder : folders) {
        std::string reason;
        if (!roots.Add(folder, reason)) {
            log.Write(LogLevel::Error, "start-failed", {{"reason", reason + " (give --root DIR)"}});
            return false;
        }
        log.Notice("media-folder", {{"path", roots.Folders().back()}});
    }
    return true;
}
