#include "RemoteChannel.h"

#include <chrono>
#include <random>
#include <thread>

#include "CallMetadata.h"
#include "LocalActivation.h"
#include "RemoteCredentials.h"

namespace {

// gRPC takes its deadlines on the system clock.
using Steady = std::chrono::system_clock;

std::string NewSessionId() {
    std::random_device random;
    static constexpr char digits[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        uint32_t value = random();
        for (int j = 0; j < 8; ++j, value >>= 4)
            id += digits[value & 15];
    }
    return id;
}

// Waits for the channel to be ready; false as soon as it fails to connect, or at the deadline.
bool WaitReady(grpc::Channel& channel, Steady::time_point deadline) {
    grpc_connectivity_state state = channel.GetState(true);
    for (;;) {
        if (state == GRPC_CHANNEL_READY) return true;
        if (state == GRPC_CHANNEL_TRANSIENT_FAILURE || state == GRPC_CHANNEL_SHUTDOWN) return false;
        if (!channel.WaitForStateChange(state, deadline)) return false;
        state = channel.GetState(true);
    }
}

// Waits for the daemon's socket to accept connections; false at the deadline.
bool WaitForSocket(const std::string& path, Steady::time_point deadline) {
    while (!UnixSocketAnswers(path)) {
        if (Steady::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace

grpc::ChannelArguments RemoteChannel::Arguments() {
    grpc::ChannelArguments arguments;
    arguments.SetInt(GRPC_ARG_INITIAL_RECONNECT_BACKOFF_MS, 100);
    arguments.SetInt(GRPC_ARG_MAX_RECONNECT_BACKOFF_MS, MaxReconnectMs);
    arguments.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
    // A failed call is the console's to handle (the next poll asks again); retries would only buffer
    // every call for nothing.
    arguments.SetInt(GRPC_ARG_ENABLE_RETRIES, 0);
    return arguments;
}

std::unique_ptr<RemoteChannel> RemoteChannel::Connect(ServerKind kind, const std::string& machineName,
                                                      const RemoteOptions& options, const HelloCall& hello) {
    const ServerAddress address = ResolveServerAddress(machineName, kind);
    if (!address.Valid) return nullptr;
    // This machine's socket counts only in a folder that is really the user's own: where the folder
    // can be guessed (/tmp/chronel-<uid>), another user could have put it, with a server of theirs.
    std::string reason;
    if (address.Local && !PreparePrivateFolder(RuntimeFolder(), reason)) return nullptr;

    if (!address.SocketPath.empty() && !UnixSocketAnswers(address.SocketPath)) {
        if (!address.Local || !options.StartLocalServers) return nullptr;
        if (!StartLocalServer(kind, reason)) return nullptr;
        if (!WaitForSocket(address.SocketPath,
                           Steady::now() + std::chrono::milliseconds(options.ActivationTimeoutMs)))
            return nullptr;
    }

    const RemoteCredentials credentials = LoadRemoteCredentials(address);
    std::shared_ptr<grpc::ChannelCredentials> channelCredentials = grpc::InsecureChannelCredentials();
    if (!credentials.RootCertificates.empty()) {
        grpc::SslCredentialsOptions ssl;
        ssl.pem_root_certs = credentials.RootCertificates;
        channelCredentials = grpc::SslCredentials(ssl);
    }

    std::unique_ptr<RemoteChannel> link(new RemoteChannel());
    link->Grpc = grpc::CreateCustomChannel(address.Target, channelCredentials, Arguments());
    if (!credentials.Token.empty()) link->Authorization = TokenMetadataPrefix + credentials.Token;
    link->Session = NewSessionId();
    link->DeadlineMs = options.CallDeadlineMs;

    const auto deadline = Steady::now() + std::chrono::milliseconds(options.HelloTimeoutMs);
    if (!link->Grpc || !WaitReady(*link->Grpc, deadline)) return nullptr;
    grpc::ClientContext context;
    link->Prepare(context);
    context.set_deadline(deadline);
    if (hello(link->Grpc, context) != KindName(kind)) return nullptr;
    return link;
}

void RemoteChannel::Prepare(grpc::ClientContext& context) const {
    context.set_deadline(std::chrono::system_clock::now() + std::chrono::milliseconds(DeadlineMs));
    if (!Authorization.empty()) context.AddMetadata(TokenMetadataKey, Authorization);
    context.AddMetadata(SessionMetadataKey, Session);
}
