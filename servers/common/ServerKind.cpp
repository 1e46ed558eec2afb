/*
 * Derives the names, ports and paths of the two servers from the kind alone. Every path hangs off
 * RuntimeFolder, and PreparePrivateFolder makes sure a folder is private before it is used.
 */
#include "ServerKind.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

const char* SocketBase(ServerKind kind) {
    return kind == ServerKind::Capture ? "capserver" : "playserver";
}

} // namespace

const char* KindName(ServerKind kind) {
    return kind == ServerKind::Capture ? "capture" : "playback";
}

const char* DaemonProgram(ServerKind kind) {
    return kind == ServerKind::Capture ? "chronel-capserver" : "chronel-playserver";
}

int DefaultTcpPort(ServerKind kind) {
    return kind == ServerKind::Capture ? 7401 : 7402;
}

std::string RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset, empty or relative XDG_RUNTIME_DIR falls back to /tmp, with the effective uid in
    // the name: uid 1000 gives "/tmp/chronel-1000".
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/chronel";
    return "/tmp/chronel-" + std::to_string(static_cast<unsigned long>(geteuid()));
}

std::string LocalSocketPath(ServerKind kind) {
    return RuntimeFolder() + "/" + SocketBase(kind) + ".sock";
}

std::string SocketLockPath(const std::string& socketPath) {
    return socketPath + ".pid";
}

std::string LocalLockPath(ServerKind kind) {
    return SocketLockPath(LocalSocketPath(kind));
}

std::string LocalLogPath(ServerKind kind) {
    return RuntimeFolder() + "/" + SocketBase(kind) + ".log";
}

bool PreparePrivateFolder(const std::string& folder, std::string& reason) {
    std::error_code error;
    const std::filesystem::path path(folder);
    // An error while creating the parents is not reported here; the mkdir below then fails and
    // gives the reason.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        reason = "cannot create " + folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // lstat is used, not stat, so a symbolic link in place of the folder counts as not a folder.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        reason = folder + " is not a folder";
        return false;
    }
    if (info.st_uid != geteuid()) {
        reason = folder + " belongs to another user";
        return false;
    }
    // The mode is changed only when group or other bits are set; an existing folder with mode 0700
    // is left alone.
    if ((info.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) {
        reason = "cannot close " + folder + " to other users: " + std::strerror(errno);
        return false;
    }
    return true;
}
