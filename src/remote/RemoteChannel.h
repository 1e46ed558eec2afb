#pragma once

#include <grpcpp/grpcpp.h>

#include <functional>
#include <memory>
#include <string>

#include "RemoteOptions.h"
#include "ServerAddress.h"
#include "ServerKind.h"

// The console's connection to one daemon: the gRPC channel, the token and session id every call
// carries, and the deadline every call gets. Made by Connect, which also finds the daemon (and starts
// it, on this machine) and probes it with Hello. Owned by the server object that uses it. Calls may
// come from one thread at a time (the console's user-interface thread).
class RemoteChannel {
public:
    // Performs Hello on the channel with the prepared context; answers the kind the server named
    // ("capture", "playback"), or empty when the call failed.
    using HelloCall = std::function<std::string(const std::shared_ptr<grpc::Channel>& channel,
                                                grpc::ClientContext& context)>;

    // Connects to the server of kind that machineName names (ResolveServerAddress):
    // - on this machine, only through the user's own private runtime folder (PreparePrivateFolder: not
    //   a link, not another user's); when nothing answers on the socket and options allow, starts the
    //   daemon and waits up to ActivationTimeoutMs for its socket;
    // - then waits for the channel to connect, failing at once when the connection is refused, the
    //   socket is missing or the TLS handshake fails (the channel's state says so long before any
    //   deadline), and calls Hello, all within HelloTimeoutMs;
    // - succeeds only when Hello answers the expected kind. A missing or wrong token (UNAUTHENTICATED)
    //   is a failure like any other: "not connected".
    // Null on failure; nothing is logged or shown.
    static std::unique_ptr<RemoteChannel> Connect(ServerKind kind, const std::string& machineName,
                                                  const RemoteOptions& options, const HelloCall& hello);

    // Gives a call its deadline (CallDeadlineMs from now), the token and the session id.
    void Prepare(grpc::ClientContext& context) const;

    // One call of a stub's method with a prepared context. Answers the reply's result code, or failed
    // when the call did not get through; then the reply is cleared (zeros and empty texts).
    template <class Stub, class Request, class Reply>
    int32_t Call(Stub& stub, grpc::Status (Stub::*method)(grpc::ClientContext*, const Request&, Reply*),
                 const Request& request, Reply& reply, int32_t failed) const {
        grpc::ClientContext context;
        Prepare(context);
        if ((stub.*method)(&context, request, &reply).ok()) return reply.result();
        reply.Clear();
        return failed;
    }

    grpc::Channel& Channel() const { return *Grpc; }
    const std::shared_ptr<grpc::Channel>& SharedChannel() const { return Grpc; }
    // A fresh random id per connection: the daemon tells its callers apart by it.
    const std::string& SessionId() const { return Session; }

    // Channel arguments of every console channel: the reconnect back-off capped at MaxReconnectMs, so a
    // restarted server is reached again promptly, and a subchannel of its own, so a new connection
    // never inherits the back-off of an earlier failed one.
    static constexpr int MaxReconnectMs = 1000;
    static grpc::ChannelArguments Arguments();

private:
    RemoteChannel() = default;

    std::shared_ptr<grpc::Channel> Grpc;
    std::string Authorization; // "Bearer <token>", or empty
    std::string Session;
    int32_t DeadlineMs = 2000;
};
