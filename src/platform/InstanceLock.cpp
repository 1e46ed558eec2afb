/*
 * Implements per-user instance locks as flock on files in a private runtime folder, with a
 * QLocalServer socket beside each lock on which the holder hears requests to raise its window.
 * Listen assumes the lock is already held, because it removes any socket left at its path. The
 * fake records the same calls for tests, and CurrentInstanceLock answers the installed lock or a
 * function-local FileInstanceLock.
 */
#include "InstanceLock.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

InstanceLock*& Installed() {
    static InstanceLock* lock = nullptr;
    return lock;
}

// Bounds the connect and each wait for the reply line in AskToRaise; each wait gets the full 3000
// ms.
constexpr int AnswerTimeoutMs = 3000;

// A folder this user alone can use: it must be a real folder (no link), owned by the user, with no
// access for others. A missing one is made owner-only.
bool PrivateFolder(const std::string& folder) {
    // EEXIST is accepted so that an existing folder is checked below instead of failing here.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    // lstat does not follow a symbolic link, so a link at the path fails S_ISDIR; any group or
    // other permission bit rejects the folder.
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 077) == 0;
}

QString SocketPath(std::string_view name) {
    return QString::fromStdString(FileInstanceLock::RuntimeFolder() + "/" + std::string(name) + ".socket");
}

} // namespace

std::string FileInstanceLock::RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Only an absolute XDG_RUNTIME_DIR is used; an empty or relative value falls through to the
    // folder under /tmp.
    if (runtime && runtime[0] == '/') {
        const std::string folder = std::string(runtime) + "/chronel";
        if (PrivateFolder(folder)) return folder;
    }
    const std::string folder = "/tmp/chronel-" + std::to_string(::getuid());
    // Empty when neither folder passes the checks, which TryHold turns into Failed.
    return PrivateFolder(folder) ? folder : std::string();
}

LockResult FileInstanceLock::TryHold(std::string_view name) {
    const std::string folder = RuntimeFolder();
    if (folder.empty()) return LockResult::Failed;
    const std::string path = folder + "/" + std::string(name) + ".lock";
    // O_CLOEXEC keeps programs this process execs from inheriting the descriptor and with it the
    // lock.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return LockResult::Failed;
    int result;
    // flock can be interrupted by a signal; only EINTR is retried.
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0) {
        // The descriptor stays open for the process's life, since closing it would release the
        // lock.
        Held.push_back(fd);
        return LockResult::Taken;
    }
    // errno is read before close can change it; EWOULDBLOCK means another process holds the lock,
    // any other error is a failure.
    const bool inUse = errno == EWOULDBLOCK;
    ::close(fd);
    return inUse ? LockResult::InUse : LockResult::Failed;
}

void FileInstanceLock::Listen(std::string_view name, RaiseProc raise, void* user) {
    const QString path = SocketPath(name);
    // The lock is ours, so a socket left there belongs to a copy that has died.
    QLocalServer::removeServer(path);
    // Parented to the application object so it lives as long as the application; it is deleted by
    // hand only when listen fails.
    auto* server = new QLocalServer(QCoreApplication::instance());
    // UserAccessOption restricts the socket to this user.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        std::fprintf(stderr, "chronel: cannot hear other copies on %s: %s\n", path.toLocal8Bit().constData(),
                     server->errorString().toLocal8Bit().constData());
        delete server;
        return;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server, raise, user] {
        // Drains every queued connection, so each waiting client raises the window once and gets
        // its answer in one signal.
        while (QLocalSocket* client = server->nextPendingConnection()) {
            raise(user);
            // The client deletes itself from the event loop after the peer disconnects.
            QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            // The request line is never read: any connection counts as a request to raise.
            client->write("raised\n");
            client->flush();
            client->disconnectFromServer();
        }
    });
}

bool FileInstanceLock::AskToRaise(std::string_view name) {
    QLocalSocket socket;
    socket.connectToServer(SocketPath(name));
    if (!socket.waitForConnected(AnswerTimeoutMs)) return false;
    socket.write("raise\n");
    socket.flush();
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(AnswerTimeoutMs)) return false;
    // Any reply line starting with raised counts as success; no line within the timeout answers
    // false.
    return socket.readLine().startsWith("raised");
}

void FileInstanceLock::EndProcess(int code) {
    // _exit skips the flushing that exit would do, so buffered output is flushed here first.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(code);
}

LockResult FakeInstanceLock::TryHold(std::string_view name) {
    const std::string key(name);
    // Failing is checked first, so a name in both sets answers Failed.
    if (Failing.count(key)) return LockResult::Failed;
    if (InUse.count(key)) return LockResult::InUse;
    // A taken name joins InUse, so a second TryHold of the same name answers InUse, as another
    // copy would see it.
    InUse.insert(key);
    Taken.push_back(key);
    return LockResult::Taken;
}

bool FakeInstanceLock::AskToRaise(std::string_view name) {
    Asked.emplace_back(name);
    return true;
}

InstanceLock& CurrentInstanceLock() {
    static FileInstanceLock files;
    InstanceLock* lock = Installed();
    return lock ? *lock : files;
}

InstanceLock* InstallInstanceLock(InstanceLock* lock) {
    InstanceLock* previous = Installed();
    Installed() = lock;
    return previous;
}
