#pragma once

#include <grpcpp/grpcpp.h>
#include <grpcpp/impl/service_type.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CallGate.h"
#include "ServerKind.h"
#include "ServerLog.h"
#include "ServerOptions.h"

// Catches SIGTERM and SIGINT for DaemonHost::WaitForSignal, whichever thread receives them, and ignores
// SIGPIPE. main() calls it first.
void CatchTerminationSignals();

// What a daemon's main() shares: the secrets, the listeners and their security, the lock of the local
// socket, the wait for a termination signal and the orderly stop. The service logic stays with the
// daemon; the host only asks it for one gRPC service object per listener kind.
//
// Unix sockets are made with owner-only permissions, in a folder closed to others when it is the
// default one, and guarded by a lock file holding the daemon's pid, so a second daemon refuses to start
// instead of taking the socket over. TCP listeners need the token (--token-file) unless --insecure was
// given, and use TLS when given a certificate and key (then TLS only). Every request is limited to
// MaxRequestBytes. Log lines: "listening" per address (TCP with the port actually bound), then
// "ready"; failures as "start-failed" with the reason.
//
// main() thread only.
class DaemonHost {
public:
    // Makes the service for one listener kind; gate is the door its calls must go through. The host
    // keeps the service until it has stopped.
    using ServiceMaker = std::function<std::unique_ptr<grpc::Service>(const CallGate& gate)>;

    DaemonHost(ServerKind kind, const ServerOptions& options, ServerLog& log);
    // Stop().
    ~DaemonHost();
    DaemonHost(const DaemonHost&) = delete;
    DaemonHost& operator=(const DaemonHost&) = delete;

    // Reads the secrets, takes the sockets' locks and starts listening on every address. False, with
    // the reason logged, when any of it fails; whatever was started is stopped again.
    bool Start(const ServiceMaker& make);
    // Calls tick every tickMs until SIGTERM or SIGINT arrives (CatchTerminationSignals); answers the
    // signal.
    int WaitForSignal(const std::function<void()>& tick, int tickMs);
    // Stops listening: calls in flight get graceMs to finish, then are cancelled. Removes the sockets
    // and empties their lock files. Harmless when not started or already stopped.
    void Stop(int graceMs = 500);

    // The TCP addresses as bound ("127.0.0.1:40123"), in the order given. For tests and the log.
    const std::vector<std::string>& TcpAddresses() const { return BoundTcp; }

private:
    bool Fail(const std::string& reason);
    bool LockSocket(const std::string& socketPath);
    bool StartLocal(const ServiceMaker& make);
    bool StartTcp(const ServiceMaker& make);

    ServerKind Kind;
    const ServerOptions& Options;
    ServerLog& Log;

    std::unique_ptr<CallGate> LocalGate;
    std::unique_ptr<CallGate> TcpGate;
    std::vector<std::unique_ptr<grpc::Service>> Services;
    std::unique_ptr<grpc::Server> LocalServer;
    std::unique_ptr<grpc::Server> TcpServer;

    struct Lock {
        std::string SocketPath;
        int Fd = -1;
    };
    std::vector<Lock> Locks;
    std::vector<std::string> BoundTcp;
};
