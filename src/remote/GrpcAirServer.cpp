#include "GrpcAirServer.h"

using namespace chronel::v1;

namespace {

int32_t ResultOf(const grpc::Status& status, int32_t result) {
    return status.ok() ? result : AirFailed;
}

} // namespace

std::unique_ptr<GrpcAirServer> GrpcAirServer::Connect(const std::string& machineName,
                                                      const RemoteOptions& options) {
    std::unique_ptr<GrpcAirServer> server(new GrpcAirServer());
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
    if (!server->Link) return nullptr;
    server->Stub = PlaybackServer::NewStub(server->Link->SharedChannel());
    return server;
}

int32_t GrpcAirServer::CueFile(std::string path) {
    CueFileRequest request;
    request.set_path(std::move(path));
    CommandReply reply;
    grpc::ClientContext context;
    Link->Prepare(context);
    const grpc::Status status = Stub->CueFile(&context, request, &reply);
    return ResultOf(status, reply.result());
}

int32_t GrpcAirServer::Play() {
    CommandReply reply;
    grpc::ClientContext context;
    Link->Prepare(context);
    const grpc::Status status = Stub->Play(&context, PlayRequest(), &reply);
    return ResultOf(status, reply.result());
}

int32_t GrpcAirServer::GetStatus(int32_t& playState, int32_t& cueState) {
    GetStatusReply reply;
    grpc::ClientContext context;
    Link->Prepare(context);
    const grpc::Status status = Stub->GetStatus(&context, GetStatusRequest(), &reply);
    if (!status.ok()) reply.Clear();
    playState = reply.play_state();
    cueState = reply.cue_state();
    return ResultOf(status, reply.result());
}

int32_t GrpcAirServer::GetFileList(std::string folder, std::string& names) {
    GetFileListRequest request;
    request.set_folder(std::move(folder));
    GetFileListReply reply;
    grpc::ClientContext context;
    Link->Prepare(context);
    const grpc::Status status = Stub->GetFileList(&context, request, &reply);
    names = status.ok() ? reply.names() : std::string();
    return ResultOf(status, reply.result());
}

int32_t GrpcAirServer::GetCuedLength(double& seconds) {
    LengthReply reply;
    grpc::ClientContext context;
    Link->Prepare(context);
    const grpc::Status status = Stub->GetCuedLength(&context, GetCuedLengthRequest(), &reply);
    seconds = status.ok() ? reply.seconds() : 0.0;
    return ResultOf(status, reply.result());
}

int32_t GrpcAirServer::Initialize(int32_t channels) {
    InitializeRequest request;
    request.set_channels(channels);
    CommandReply reply;
    grpc::ClientContext context;
    Link->Prepare(context);
    const grpc::Status status = Stub->Initialize(&context, request, &reply);
    return ResultOf(status, reply.result());
}

int32_t GrpcAirServer::Close() {
    CommandReply reply;
    grpc::ClientContext context;
    Link->Prepare(context);
    const grpc::Status status = Stub->Close(&context, CloseRequest(), &reply);
    return ResultOf(status, reply.result());
}

int32_t GrpcAirServer::GetErrorText(std::string& text) {
    GetErrorTextReply reply;
    grpc::ClientContext context;
    Link->Prepare(context);
    const grpc::Status status = Stub->GetErrorText(&context, GetErrorTextRequest(), &reply);
    text = status.ok() ? reply.text() : std::string();
    return ResultOf(status, reply.result());
}

int32_t GrpcAirServer::GetFileLength(std::string path, double& seconds) {
    GetFileLengthRequest request;
    request.set_path(std::move(path));
    LengthReply reply;
    grpc::ClientContext context;
    Link->Prepare(context);
    const grpc::Status status = Stub->GetFileLength(&context, request, &reply);
    seconds = status.ok() ? reply.seconds() : -1.0;
    return ResultOf(status, reply.result());
}

int32_t GrpcAirServer::GetDriverState(int32_t& driverState) {
    GetDriverStateReply reply;
    grpc::ClientContext context;
    Link->Prepare(context);
    const grpc::Status status = Stub->GetDriverState(&context, GetDriverStateRequest(), &reply);
    driverState = status.ok() ? reply.driver_state() : 0;
    return ResultOf(status, reply.result());
}
