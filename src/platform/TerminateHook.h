#pragma once

#include <utility>
#include <vector>

// The application's end: procedures that run once when the program ends in order (its event loop
// quits: the quit request below, the last window closed, the session ending), and the same orderly end
// when the process gets SIGTERM or SIGINT (Ctrl+C in a terminal), so settings are saved then too.
// The application object registers its save-all procedure here; tests install a FakeTerminateHook.
// User-interface thread only.

using TerminateProc = void (*)(void* user);

class TerminateHook {
public:
    virtual ~TerminateHook() = default;
    // Adds a procedure (user is handed to it; not owned). Procedures run in the order added.
    virtual void Add(TerminateProc proc, void* user) = 0;
    // Asks the application to end: its event loop quits and the procedures run.
    virtual void RequestQuit() = 0;
};

// The end of a Qt application. The QCoreApplication should exist when the first procedure is added:
// then the procedures run on its aboutToQuit, and SIGTERM and SIGINT make its event loop quit (through
// a pipe that a signal handler writes and the event loop reads). Without an application the procedures
// run on a quit request, after which the process exits with code 0.
class QtTerminateHook : public TerminateHook {
public:
    QtTerminateHook() = default;
    QtTerminateHook(const QtTerminateHook&) = delete;
    QtTerminateHook& operator=(const QtTerminateHook&) = delete;

    void Add(TerminateProc proc, void* user) override;
    void RequestQuit() override;

    // Runs every procedure not run yet, each once.
    void RunAll();

private:
    void Arm();
    std::vector<std::pair<TerminateProc, void*>> Procs;
    bool Armed = false;
};

// Records the procedures and the quit requests; RunAll runs the procedures as the end would.
class FakeTerminateHook : public TerminateHook {
public:
    std::vector<std::pair<TerminateProc, void*>> Procs;
    int QuitRequests = 0;

    void Add(TerminateProc proc, void* user) override { Procs.emplace_back(proc, user); }
    void RequestQuit() override { ++QuitRequests; }
    void RunAll() {
        for (const auto& [proc, user] : Procs)
            proc(user);
    }
};

// The hook the program uses. Never null: the Qt application's unless a test installed another.
TerminateHook& CurrentTerminateHook();
// Installs hook (not owned; it must outlive its installation), or the Qt application's again for
// nullptr. Answers the one installed before.
TerminateHook* InstallTerminateHook(TerminateHook* hook);

class ScopedTerminateHook {
public:
    explicit ScopedTerminateHook(TerminateHook& hook) : Previous(InstallTerminateHook(&hook)) {}
    ~ScopedTerminateHook() { InstallTerminateHook(Previous); }
    ScopedTerminateHook(const ScopedTerminateHook&) = delete;
    ScopedTerminateHook& operator=(const ScopedTerminateHook&) = delete;

private:
    TerminateHook* Previous;
};
