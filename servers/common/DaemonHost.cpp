#include "DaemonHost.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>

#include "CallMetadata.h"
#include "SecretFile.h"

namespace {

// SIGTERM and SIGINT become a byte in this pipe: the handler runs in whichever thread the kernel
// picked (gRPC's threads included) and does the one async-signal-safe thing; the main thread reads it.
int SignalPipe[2] = {-1, -1};

void OnTerminationSignal(int signal) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(SignalPipe[1], &byte, 1);
    errno = saved;
}

// A file that needs no secrecy (a certificate); false when it cannot be read.
bool ReadPublicFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return !file.bad();
}

// Builds one server: requests limited, the port not shared with another process.
std::unique_ptr<grpc::Server> Build(grpc::ServerBuilder& builder) {
    builder.SetMaxReceiveMessageSize(MaxRequestBytes);
    // Linux lets two processes bind one port with SO_REUSEPORT, which gRPC uses by default: a second
    // daemon on the same port would then silently take half of the connections.
    builder.AddChannelArgument(GRPC_ARG_ALLOW_REUSEPORT, 0);
    // One or two consoles poll a daemon, one call at a time each: one completion queue with few pollers
    // answers sooner than threads waking each other up.
    builder.SetSyncServerOption(grpc::ServerBuilder::SyncServerOption::NUM_CQS, 1);
    builder.SetSyncServerOption(grpc::ServerBuilder::SyncServerOption::MIN_POLLERS, 1);
    builder.SetSyncServerOption(grpc::ServerBuilder::SyncServerOption::MAX_POLLERS, 2);
    return builder.BuildAndStart();
}

} // namespace

void CatchTerminationSignals() {
    if (SignalPipe[0] < 0 && pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

DaemonHost::DaemonHost(ServerKind kind, const ServerOptions& options, ServerLog& log)
    : Kind(kind), Options(options), Log(log) {}

DaemonHost::~DaemonHost() {
    Stop(0);
}

bool DaemonHost::Fail(const std::string& reason) {
    Log.Write(LogLevel::Error, "start-failed", {{"reason", reason}});
    Stop(0);
    return false;
}

bool DaemonHost::LockSocket(const std::string& socketPath) {
    if (socketPath.size() >= sizeof(sockaddr_un{}.sun_path))
        return Fail("socket path too long: " + socketPath);
    const std::string lockPath = SocketLockPath(socketPath);
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Fail("cannot open " + lockPath + ": " + std::strerror(errno));
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        char pid[32] = {};
        const ssize_t n = pread(fd, pid, sizeof pid - 1, 0);
        close(fd);
        std::string holder = n > 0 ? std::string(pid, static_cast<size_t>(n)) : std::string("?");
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' '))
            holder.pop_back();
        return Fail("another server (pid " + holder + ") already serves " + socketPath);
    }
    Locks.push_back(Lock{socketPath, fd});
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
        return Fail("cannot write " + lockPath + ": " + std::strerror(errno));

    // We hold the lock, so a socket file left behind is nobody's any more.
    struct stat info {};
    if (lstat(socketPath.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode)) return Fail(socketPath + " exists and is not a socket");
        if (unlink(socketPath.c_str()) != 0)
            return Fail("cannot remove the old socket " + socketPath + ": " + std::strerror(errno));
    }
    return true;
}

bool DaemonHost::StartLocal(const ServiceMaker& make) {
    std::vector<std::string> paths;
    for (const ListenAddress& address : Options.Listen)
        if (address.Unix) paths.push_back(address.Path);
    if (paths.empty()) return true;

    for (const std::string& path : paths) {
        std::string reason;
        if (path == LocalSocketPath(Kind) && !PreparePrivateFolder(RuntimeFolder(), reason))
            return Fail(reason);
        if (!LockSocket(path)) return false;
    }

    LocalGate = std::make_unique<CallGate>(Log, std::string());
    Services.push_back(make(*LocalGate));
    grpc::ServerBuilder builder;
    for (const std::string& path : paths)
        builder.AddListeningPort("unix:" + path, grpc::InsecureServerCredentials());
    builder.RegisterService(Services.back().get());
    // The socket is made under a umask closed to everybody but the owner, so there is no moment in which
    // another user could connect; the chmod after it is a second line of defence.
    const mode_t previous = umask(0077);
    LocalServer = Build(builder);
    umask(previous);
    if (!LocalServer) return Fail("cannot listen on the Unix socket " + paths.front());
    for (const std::string& path : paths) {
        struct stat info {};
        if (chmod(path.c_str(), 0600) != 0 || lstat(path.c_str(), &info) != 0 || (info.st_mode & 077) != 0)
            return Fail("cannot close the socket " + path + " to other users");
        Log.Notice("listening", {{"address", "unix:" + path}, {"token", false}, {"tls", false}});
    }
    return true;
}

bool DaemonHost::StartTcp(const ServiceMaker& make) {
    if (!Options.HasTcp()) return true;
    std::string token;
    if (!Options.TokenFile.empty()) {
        std::string reason;
        if (!ReadTokenFile(Options.TokenFile, MinTokenLength, token, reason)) return Fail(reason);
    } else if (!Options.Insecure) {
        return Fail("listening on TCP needs --token-file FILE (or --insecure on a trusted network)");
    }

    std::shared_ptr<grpc::ServerCredentials> credentials = grpc::InsecureServerCredentials();
    const bool tls = !Options.TlsCert.empty();
    if (tls) {
        grpc::SslServerCredentialsOptions::PemKeyCertPair pair;
        if (!ReadPublicFile(Options.TlsCert, pair.cert_chain) || pair.cert_chain.empty())
            return Fail("cannot read the certificate " + Options.TlsCert);
        std::string reason;
        if (!ReadSecretFile(Options.TlsKey, pair.private_key, reason)) return Fail(reason);
        grpc::SslServerCredentialsOptions ssl;
        ssl.pem_key_cert_pairs.push_back(std::move(pair));
        credentials = grpc::SslServerCredentials(ssl);
    }

    TcpGate = std::make_unique<CallGate>(Log, token);
    Services.push_back(make(*TcpGate));
    grpc::ServerBuilder builder;
    std::vector<std::pair<std::string, std::unique_ptr<int>>> ports;
    for (const ListenAddress& address : Options.Listen) {
        if (address.Unix) continue;
        ports.emplace_back(address.HostPort, std::make_unique<int>(0));
        builder.AddListeningPort(address.HostPort, credentials, ports.back().second.get());
    }
    builder.RegisterService(Services.back().get());
    TcpServer = Build(builder);
    if (!TcpServer) return Fail("cannot listen on " + ports.front().first);
    for (const auto& [hostPort, port] : ports) {
        if (*port == 0) return Fail("cannot listen on " + hostPort);
        const std::string bound = hostPort.substr(0, hostPort.rfind(':') + 1) + std::to_string(*port);
        BoundTcp.push_back(bound);
        Log.Notice("listening", {{"address", bound}, {"token", !token.empty()}, {"tls", tls}});
    }
    if (token.empty()) Log.Write(LogLevel::Warning, "insecure", {{"reason", "TCP without a token"}});
    return true;
}

bool DaemonHost::Start(const ServiceMaker& make) {
    if (!StartLocal(make) || !StartTcp(make)) return false;
    Log.Notice("ready", {{"pid", static_cast<int64_t>(getpid())}});
    return true;
}

int DaemonHost::WaitForSignal(const std::function<void()>& tick, int tickMs) {
    auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(tickMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(next - std::chrono::steady_clock::now())
                .count();
        pollfd wait{SignalPipe[0], POLLIN, 0};
        if (poll(&wait, 1, static_cast<int>(std::max<int64_t>(left, 0))) > 0) {
            unsigned char signal = 0;
            if (read(SignalPipe[0], &signal, 1) == 1) return signal;
        }
        if (std::chrono::steady_clock::now() >= next) {
            if (tick) tick();
            next = std::chrono::steady_clock::now() + std::chrono::milliseconds(tickMs);
        }
    }
}

void DaemonHost::Stop(int graceMs) {
    const auto deadline = std::chrono::system_clock::now() + std::chrono::milliseconds(graceMs);
    if (TcpServer) TcpServer->Shutdown(deadline);
    if (LocalServer) LocalServer->Shutdown(deadline);
    TcpServer.reset();
    LocalServer.reset();
    Services.clear();
    for (const Lock& lock : Locks) {
        unlink(lock.SocketPath.c_str());
        // The lock file stays (removing it while another daemon may be opening it would let two hold
        // "the" lock); emptied, it names no daemon.
        [[maybe_unused]] const int emptied = ftruncate(lock.Fd, 0);
        close(lock.Fd);
    }
    Locks.clear();
    BoundTcp.clear();
}
