#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

// Per-user named locks that mark the running copies of the program, and the local socket of the same
// name on which the holder hears requests to bring its main window to the front. The single-instance
// guard (framework/TOnlyMany.h) is their only user; tests of the guard's logic install a
// FakeInstanceLock, tests with real processes use the FileInstanceLock. User-interface thread only.

enum class LockResult {
    Taken,  // this process holds the lock now, until it ends
    InUse,  // another running process holds it
    Failed, // the lock could not be made (no runtime folder, ...)
};

using RaiseProc = void (*)(void* user);

class InstanceLock {
public:
    virtual ~InstanceLock() = default;
    // Takes the lock called name for the rest of the process's life.
    virtual LockResult TryHold(std::string_view name) = 0;
    // Hears requests to raise the window for the lock name, which this process holds: raise(user) runs
    // on the user-interface thread (in the application's event loop) for each.
    virtual void Listen(std::string_view name, RaiseProc raise, void* user) = 0;
    // Asks the holder of name to raise its window; true when it answered within a few seconds.
    virtual bool AskToRaise(std::string_view name) = 0;
    // Ends this process at once with code: no exit handlers, nothing saved.
    virtual void EndProcess(int code) = 0;
};

// Locks as files in the user's runtime folder ($XDG_RUNTIME_DIR/chronel, else a private folder
// /tmp/chronel-<uid> that must belong to the user and be owner-only), held with flock: the kernel
// releases a lock when its process dies, even on a crash. The file is name + ".lock"; the socket
// (Qt's QLocalServer, owner-only) name + ".socket" in the same folder.
class FileInstanceLock : public InstanceLock {
public:
    FileInstanceLock() = default;
    FileInstanceLock(const FileInstanceLock&) = delete;
    FileInstanceLock& operator=(const FileInstanceLock&) = delete;

    LockResult TryHold(std::string_view name) override;
    void Listen(std::string_view name, RaiseProc raise, void* user) override;
    bool AskToRaise(std::string_view name) override;
    void EndProcess(int code) override;

    // The runtime folder, made when missing; empty when there is none that is safe to use.
    static std::string RuntimeFolder();

private:
    std::vector<int> Held; // descriptors of the locks taken; never closed
};

// Locks held by "other copies" as the test sets them up, and a record of what the guard did.
class FakeInstanceLock : public InstanceLock {
public:
    std::set<std::string> InUse;       // names another copy holds
    std::set<std::string> Failing;     // names whose lock cannot be made
    std::vector<std::string> Taken;    // names taken, in order
    std::vector<std::string> Listened; // names listened on
    std::vector<std::string> Asked;    // names asked to raise
    int EndedWith = -1;                // the code of EndProcess; -1 while not called

    LockResult TryHold(std::string_view name) override;
    void Listen(std::string_view name, RaiseProc, void*) override { Listened.emplace_back(name); }
    bool AskToRaise(std::string_view name) override;
    void EndProcess(int code) override { EndedWith = code; }
};

// The locks the program uses. Never null: the file locks unless a test installed another.
InstanceLock& CurrentInstanceLock();
// Installs lock (not owned; it must outlive its installation), or the file locks again for nullptr.
// Answers the one installed before.
InstanceLock* InstallInstanceLock(InstanceLock* lock);

class ScopedInstanceLock {
public:
    explicit ScopedInstanceLock(InstanceLock& lock) : Previous(InstallInstanceLock(&lock)) {}
    ~ScopedInstanceLock() { InstallInstanceLock(Previous); }
    ScopedInstanceLock(const ScopedInstanceLock&) = delete;
    ScopedInstanceLock& operator=(const ScopedInstanceLock&) = delete;

private:
    InstanceLock* Previous;
};
