/*
 * Locates and launches this machine's server daemons and probes their Unix sockets.
 * StartLocalServer leaves the daemon as a detached grandchild with standard error appended to its
 * log, and returns without waiting for it to listen.
 */
#include "LocalActivation.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

std::string ServerProgramFolder() {
    const char* folder = std::getenv("CHRONEL_SERVER_DIR");
    // An empty variable counts as unset.
    if (folder && folder[0] != '\0') return folder;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().string();
}

bool UnixSocketAnswers(const std::string& path) {
    sockaddr_un address{};
    // The path and its terminating zero must fit in sun_path, so a path exactly sizeof sun_path
    // long is refused.
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answers = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}

bool StartLocalServer(ServerKind kind, std::string& reason) {
    const std::string program = ServerProgramFolder() + "/" + DaemonProgram(kind);
    if (access(program.c_str(), X_OK) != 0) {
        reason = "cannot start " + program + ": " + std::strerror(errno);
        return false;
    }
    if (!PreparePrivateFolder(RuntimeFolder(), reason)) return false;
    const std::string logPath = LocalLogPath(kind);
    // O_NOFOLLOW refuses a symbolic link placed at the log path, and mode 0600 keeps a new log
    // private.
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (log < 0 || null < 0) {
        reason = "cannot open " + logPath + ": " + std::strerror(errno);
        if (log >= 0) close(log);
        if (null >= 0) close(null);
        return false;
    }
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};

    // Two forks: the daemon is the grandchild, adopted by init, so it neither becomes the console's
    // zombie nor dies with its session. Between fork and exec only async-signal-safe calls: the console
    // runs threads (gRPC's).
    const pid_t child = fork();
    if (child < 0) {
        reason = std::string("cannot start the server: ") + std::strerror(errno);
        close(log);
        close(null);
        return false;
    }
    if (child == 0) {
        setsid();
        // After setsid, the grandchild is in the new session but is not its leader, so it cannot
        // acquire a controlling terminal.
        if (fork() != 0) _exit(0);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        // Whatever else the console had open stays with the console.
        close_range(3, ~0U, 0);
        sigset_t none;
        sigemptyset(&none);
        // A blocked mask and ignored signals survive execv, so the daemon starts with no signals
        // blocked and these three at their defaults.
        sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        sigaction(SIGTERM, &standard, nullptr);
        sigaction(SIGINT, &standard, nullptr);
        sigaction(SIGHUP, &standard, nullptr);
        execv(program.c_str(), argv);
        _exit(127);
    }
    int status = 0;
    // Reaps the child, which exits right after its own fork; EINTR retries the wait.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    close(log);
    close(null);
    return true;
}
