#pragma once

#include <grpcpp/grpcpp.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "ServerLog.h"
#include "SessionBook.h"

// The door every call to a daemon goes through, one per listener kind: on TCP it checks the token,
// on the Unix socket (closed to other users by its permissions) it needs none. It names the caller
// (session id and peer) and keeps exceptions of the service from crossing into gRPC.
// Immutable after construction; used from gRPC's threads at once.
class CallGate {
public:
    // token: the token callers must send; empty when none is needed.
    CallGate(ServerLog& log, std::string token) : Log(log), Token(std::move(token)) {}

    // Checks the call's token (when one is needed) and names the caller. UNAUTHENTICATED, logged with
    // the op and the peer, for a missing or wrong token; the token itself is never logged.
    grpc::Status Admit(const grpc::ServerContext& context, std::string_view op,
                       SessionBook::Session& caller) const;

    // Admit, then body(caller); an exception thrown by body is logged and answered INTERNAL.
    grpc::Status Serve(const grpc::ServerContext* context, std::string_view op,
                       const std::function<void(const SessionBook::Session& caller)>& body) const;

    bool NeedsToken() const { return !Token.empty(); }

private:
    grpc::Status Failed(std::string_view op, const char* what) const;

    ServerLog& Log;
    std::string Token;
};
