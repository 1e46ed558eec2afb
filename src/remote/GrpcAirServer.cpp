/*
 * Forwards each playback operation as one PlaybackServer call over a RemoteChannel, which owns the
 * channel, the deadline and the call metadata. Connect must succeed first: it builds the channel,
 * checks Hello, and then keeps a stub on the same shared channel. Every operation uses that stub
 * through Link->Call, with AirFailed as the result to report when the call fails.
 */
#include "GrpcAirServer.h"

using namespace chronel::v1;

std::unique_ptr<GrpcAirServer> GrpcAirServer::Connect(const std::string& machineName,
                                                      const RemoteOptions& options) {
    std::unique_ptr<GrpcAirServer> server(new GrpcAirServer());
    // The Hello callback runs inside RemoteChannel::Connect with a context that already has its
    // deadline and metadata. It fills Version and Board and answers the kind, which Connect
    // compares with the playback kind name and refuses on a mismatch.
    server->Link = RemoteChannel::Connect(
        ServerKind::Playback, machineName, options,
        [&](const std::shared_ptr<grpc::Channel>& channel, grpc::ClientContext& context) {
            HelloReply reply;
            const grpc::Status status =
                PlaybackServer::NewStub(channel)->Hello(&context, HelloRequest(), &reply);
            if (!status.ok()) return std::string();
            server->ServerVersion = reply.version();
            server->ServerBoard = reply.board();
            return reply.kind();
        });
    // Null when the daemon is not reachable, is refused, or is not a playback server; the
    // half-built object is dropped.
    if (!server->Link) return nullptr;
    server->Stub = PlaybackServer::NewStub(server->Link->SharedChannel());
    return server;
}

int32_t GrpcAirServer::CueFile(std::string path) {
    CueFileRequest request;
    request.set_path(std::move(path));
    CommandReply reply;
    return Link->Call(*Stub, &PlaybackServer::Stub::CueFile, request, reply, AirFailed);
}

int32_t GrpcAirServer::Play() {
    CommandReply reply;
    return Link->Call(*Stub, &PlaybackServer::Stub::Play, PlayRequest(), reply, AirFailed);
}

int32_t GrpcAirServer::GetStatus(int32_t& playState, int32_t& cueState) {
    GetStatusReply reply;
    const int32_t result =
        Link->Call(*Stub, &PlaybackServer::Stub::GetStatus, GetStatusRequest(), reply, AirFailed);
    // The out-values are copied from reply whatever the result. A reply the call did not fill
    // keeps protobuf's defaults of zero and empty.
    playState = reply.play_state();
    cueState = reply.cue_state();
    return result;
}

int32_t GrpcAirServer::GetFileList(std::string folder, std::string& names) {
    GetFileListRequest request;
    request.set_folder(std::move(folder));
    GetFileListReply reply;
    const int32_t result = Link->Call(*Stub, &PlaybackServer::Stub::GetFileList, request, reply, AirFailed);
    names = reply.names();
    return result;
}

int32_t GrpcAirServer::GetCuedLength(double& seconds) {
    LengthReply reply;
    const int32_t result =
        Link->Call(*Stub, &PlaybackServer::Stub::GetCuedLength, GetCuedLengthRequest(), reply, AirFailed);
    seconds = reply.seconds();
    return result;
}

int32_t GrpcAirServer::Initialize(int32_t channels) {
    InitializeRequest request;
    request.set_channels(channels);
    CommandReply reply;
    return Link->Call(*Stub, &PlaybackServer::Stub::Initialize, request, reply, AirFailed);
}

int32_t GrpcAirServer::Close() {
    CommandReply reply;
    return Link->Call(*Stub, &PlaybackServer::Stub::Close, CloseRequest(), reply, AirFailed);
}

int32_t GrpcAirServer::GetErrorText(std::string& text) {
    GetErrorTextReply reply;
    const int32_t result =
        Link->Call(*Stub, &PlaybackServer::Stub::GetErrorText, GetErrorTextRequest(), reply, AirFailed);
    text = reply.text();
    return result;
}

int32_t GrpcAirServer::GetFileLength(std::string path, double& seconds) {
    GetFileLengthRequest request;
    request.set_path(std::move(path));
    LengthReply reply;
    const int32_t result = Link->Call(*Stub, &PlaybackServer::Stub::GetFileLength, request, reply, AirFailed);
    // A failed call answers -1.0, the length SimAirServer gives for a missing file, rather than
    // the reply's default of zero.
    seconds = result == AirFailed ? -1.0 : reply.seconds();
    return result;
}

int32_t GrpcAirServer::GetDriverState(int32_t& driverState) {
    GetDriverStateReply reply;
    const int32_t result =
        Link->Call(*Stub, &PlaybackServer::Stub::GetDriverState, GetDriverStateRequest(), reply, AirFailed);
    driverState = reply.driver_state();
    return result;
}
