/*
 * Admits each gRPC call to a daemon: it names the caller from the call's metadata and checks the
 * bearer token when the gate holds one. Serve runs Admit before the handler body, so a refused
 * call never reaches the service, and turns anything the body throws into INTERNAL.
 */
#include "CallGate.h"

#include <exception>

#include "CallMetadata.h"
#include "SecretFile.h"

namespace {

std::string_view MetadataValue(const grpc::ServerContext& context, std::string_view key) {
    const auto& metadata = context.client_metadata();
    const auto it = metadata.find(grpc::string_ref(key.data(), key.size()));
    // An absent key and an empty value both come back empty. The view points into the context's
    // metadata.
    if (it == metadata.end()) return {};
    return std::string_view(it->second.data(), it->second.size());
}

bool IsSessionId(std::string_view id) {
    // For example, "console-1" passes, while "a b" or 65 characters fail.
    if (id.empty() || id.size() > MaxSessionIdLength) return false;
    for (const char c : id) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!ok) return false;
    }
    return true;
}

} // namespace

grpc::Status CallGate::Admit(const grpc::ServerContext& context, std::string_view op,
                             SessionBook::Session& caller) const {
    caller.Peer = context.peer();
    const std::string_view session = MetadataValue(context, SessionMetadataKey);
    // A missing or malformed session id falls back to the peer string, so the caller is still
    // named.
    caller.Id = IsSessionId(session) ? std::string(session) : caller.Peer;
    // An empty token means the gate admits every call.
    if (Token.empty()) return grpc::Status::OK;

    const std::string_view given = MetadataValue(context, TokenMetadataKey);
    const std::string_view prefix = TokenMetadataPrefix;
    const char* problem = nullptr;
    if (given.empty()) {
        problem = "no token";
    } else if (given.substr(0, prefix.size()) != prefix || !TokensEqual(given.substr(prefix.size()), Token)) {
        problem = "wrong token";
    }
    if (!problem) return grpc::Status::OK;
    // Only the kind of problem and the peer are logged, never the value sent.
    Log.Write(LogLevel::Warning, "refused", {{"op", op}, {"reason", problem}, {"peer", caller.Peer}});
    return grpc::Status(grpc::StatusCode::UNAUTHENTICATED, "a valid token is required");
}

grpc::Status CallGate::Serve(const grpc::ServerContext* context, std::string_view op,
                             const std::function<void(const SessionBook::Session& caller)>& body) const {
    SessionBook::Session caller;
    grpc::Status status = Admit(*context, op, caller);
    if (!status.ok()) return status;
    // Only the body is inside the try; Admit runs before it.
    try {
        body(caller);
        return grpc::Status::OK;
    } catch (const std::exception& error) {
        return Failed(op, error.what());
    } catch (...) {
        return Failed(op, "unknown exception");
    }
}

grpc::Status CallGate::Failed(std::string_view op, const char* what) const {
    // The client gets a generic message, and the detail goes only to the log.
    Log.Write(LogLevel::Error, "internal-error", {{"op", op}, {"what", what}});
    return grpc::Status(grpc::StatusCode::INTERNAL, "the server failed");
}
