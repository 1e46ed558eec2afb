#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

// A daemon started by a test or a benchmark: its standard error goes to a log file the caller can read,
// and it never outlives its starter. The destructor kills it (SIGKILL) if it still runs, also when a
// test failed half-way; the kernel kills it too should the starter die first (PR_SET_PDEATHSIG).
// One thread.
class DaemonProcess {
public:
    DaemonProcess() = default;
    ~DaemonProcess();
    DaemonProcess(const DaemonProcess&) = delete;
    DaemonProcess& operator=(const DaemonProcess&) = delete;

    // The daemon programs' folder: $CHRONEL_SERVER_DIR, else the folder this was built for.
    static std::string ProgramFolder();

    // Starts program (a name in ProgramFolder, or a path) with args, its log into logPath, and waits up to
    // timeoutMs for its "event=ready" line. False when it exited or did not get ready (the log tells
    // why); it is killed then.
    bool Start(const std::string& program, const std::vector<std::string>& args, const std::string& logPath,
               int timeoutMs = 10000);

    // Sends signal and waits up to timeoutMs for the exit. Answers the exit code, or -1 when it did not
    // end (it is killed then) or was not running; 128 + signal for a death by signal.
    int Stop(int signal, int timeoutMs = 10000);
    // Kills it at once (SIGKILL) and reaps it.
    void Kill();
    // Sends a signal without waiting (SIGSTOP, SIGCONT).
    void Signal(int signal) const;
    // Stops the daemon (SIGSTOP) and returns once it really stands still: kill() returns before a
    // process running on another core has stopped, and it may answer a call in between.
    void Suspend() const;

    bool Running() const { return Pid > 0; }
    pid_t ProcessId() const { return Pid; }

    // The log so far.
    std::string Log() const;
    // Waits up to timeoutMs for text to appear in the log.
    bool WaitForLog(std::string_view text, int timeoutMs) const;
    // The bound TCP address of the n-th TCP "listening" line ("127.0.0.1:40123"); empty when none.
    std::string TcpAddress(size_t n = 0) const;

private:
    pid_t Pid = -1;
    std::string LogPath;
};
