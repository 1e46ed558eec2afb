/*
 * Runs the registered end procedures once when the Qt event loop quits, and turns SIGTERM and
 * SIGINT into that same quit. The signal handler only writes a byte to a non-blocking pipe; a
 * socket notifier on its read end drains it and quits the application, whose aboutToQuit runs the
 * procedures. Arm sets this up once, on the first Add or RequestQuit that finds an application.
 */
#include "TerminateHook.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

TerminateHook*& Installed() {
    static TerminateHook* hook = nullptr;
    return hook;
}

int SignalPipe[2] = {-1, -1};

// Only what is safe in a signal handler: one byte into the pipe the event loop watches.
extern "C" void OnTerminateSignal(int) {
    // write may change errno, and the interrupted code may be about to read it.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(SignalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void QtTerminateHook::Arm() {
    QCoreApplication* app = QCoreApplication::instance();
    // Armed is set only once an application exists, so a later Add or RequestQuit tries again.
    if (Armed || !app) return;
    Armed = true;
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [this] { RunAll(); });
    // When the pipe cannot be made, the procedures still run on aboutToQuit, but the two signals
    // keep their default action.
    if (::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [] {
        char bytes[16];
        // Reads until the pipe is empty, so several signals that arrived together end in one quit.
        while (::read(SignalPipe[0], bytes, sizeof bytes) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

void QtTerminateHook::Add(TerminateProc proc, void* user) {
    Procs.emplace_back(proc, user);
    Arm();
}

void QtTerminateHook::RequestQuit() {
    Arm();
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // Queued, so that a request made before the event loop runs still ends it.
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    }
    RunAll();
    std::exit(0);
}

void QtTerminateHook::RunAll() {
    // A procedure may add another; each runs once.
    for (size_t i = 0; i < Procs.size(); ++i) {
        const auto [proc, user] = Procs[i];
        proc(user);
    }
    Procs.clear();
}

TerminateHook& CurrentTerminateHook() {
    static QtTerminateHook qt;
    TerminateHook* hook = Installed();
    return hook ? *hook : qt;
}

TerminateHook* InstallTerminateHook(TerminateHook* hook) {
    TerminateHook* previous = Installed();
    Installed() = hook;
    return previous;
}
