/*
 * Starts a daemon program as a child process with its standard error written to a log file, then
 * reads that file to learn when the daemon is ready, which TCP addresses it bound, or whether a
 * given line appeared. Start forks and execs, then polls the log for the ready line. Stop, Kill,
 * Signal and Suspend act on the stored Pid, and Kill is what the destructor and the timeout paths
 * of Start and Stop fall back to. Pid is -1 whenever no child is held, and each of those calls
 * then does nothing.
 */
#include "DaemonProcess.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

DaemonProcess::~DaemonProcess() {
    Kill();
}

std::string DaemonProcess::ProgramFolder() {
    // An empty CHRONEL_SERVER_DIR counts as unset; without a build-time folder the current
    // directory is used.
    const char* folder = std::getenv("CHRONEL_SERVER_DIR");
    if (folder && folder[0] != '\0') return folder;
#ifdef CHRONEL_BIN_DIR
    return CHRONEL_BIN_DIR;
#else
    return ".";
#endif
}

bool DaemonProcess::Start(const std::string& program, const std::vector<std::string>& args,
                          const std::string& logPath, int timeoutMs) {
    Kill();
    LogPath = logPath;
    // A name without a slash is looked up in ProgramFolder, so "x" runs "<folder>/x"; anything
    // containing a slash is run as given.
    const std::string path =
        program.find('/') == std::string::npos ? ProgramFolder() + "/" + program : program;
    // argv points into path and args, which stay alive in this frame until execv replaces the
    // child's image.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // O_CLOEXEC keeps these descriptors out of the daemon after execv; the dup2 copies onto 0, 1
    // and 2 do not carry the flag, so only those survive into it.
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (log < 0 || null < 0) return false;
    // Taken before fork so the child can tell whether its parent is still the one that started it.
    const pid_t parent = getpid();

    const pid_t child = fork();
    if (child == 0) {
        // Only async-signal-safe calls here: the starter runs threads.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died between fork and prctl, the death signal was never armed and the
        // child has been reparented, so it exits instead of running unwatched.
        if (getppid() != parent) _exit(126);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        // The child inherits the starter's signal mask; clearing it lets the daemon receive
        // SIGTERM and SIGINT even when the starter blocked them.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execv(path.c_str(), argv.data());
        // Reached only when execv failed; 127 tells that apart from the 126 of an orphaned child.
        _exit(127);
    }
    close(log);
    close(null);
    if (child < 0) return false;
    Pid = child;

    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        // Readiness is the "event=ready" text anywhere in the log, which is reread whole every 10
        // ms.
        if (Log().find("event=ready") != std::string::npos) return true;
        int status = 0;
        // A child that exited before getting ready is reaped here, so Pid is cleared without Kill.
        if (waitpid(Pid, &status, WNOHANG) == Pid) {
            Pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Kill();
    return false;
}

int DaemonProcess::Stop(int signal, int timeoutMs) {
    if (Pid <= 0) return -1;
    kill(Pid, signal);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        int status = 0;
        if (waitpid(Pid, &status, WNOHANG) == Pid) {
            Pid = -1;
            // A normal exit answers its code; a death by SIGTERM (15) answers 143, as a shell
            // reports it.
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Kill();
    return -1;
}

void DaemonProcess::Kill() {
    if (Pid <= 0) return;
    kill(Pid, SIGKILL);
    int status = 0;
    // The blocking wait after SIGKILL reaps the child, so no zombie remains.
    waitpid(Pid, &status, 0);
    Pid = -1;
}

void DaemonProcess::Signal(int signal) const {
    if (Pid > 0) kill(Pid, signal);
}

void DaemonProcess::Suspend() const {
    if (Pid <= 0 || kill(Pid, SIGSTOP) != 0) return;
    int status = 0;
    // WUNTRACED makes waitpid return once the child is reported stopped; only an interruption by a
    // signal repeats the wait.
    while (waitpid(Pid, &status, WUNTRACED) < 0 && errno == EINTR) {
    }
}

std::string DaemonProcess::Log() const {
    std::ifstream file(LogPath);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool DaemonProcess::WaitForLog(std::string_view text, int timeoutMs) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (Log().find(text) != std::string::npos) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string DaemonProcess::TcpAddress(size_t n) const {
    std::istringstream lines(Log());
    std::string line;
    size_t found = 0;
    while (std::getline(lines, line)) {
        if (line.find("event=listening") == std::string::npos) continue;
        const size_t at = line.find("address=");
        if (at == std::string::npos || line.compare(at + 8, 5, "unix:") == 0) continue;
        if (found++ != n) continue;
        const size_t end = line.find(' ', at);
        return line.substr(at + 8, end == std::string::npos ? std::string::npos : end - at - 8);
    }
    return std::string();
}
