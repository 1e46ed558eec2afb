#pragma once

#include <string>

#include "CallGate.h"
#include "PlayService.h"
#include "chronel/v1/playback.grpc.pb.h"

// The playback server's gRPC face: every RPC goes through the listener's gate (token, caller's session,
// no exception crossing into gRPC) and on to the service logic. One per listener kind; the service and
// the gate outlive it. Called from gRPC's threads.
class PlayGrpcService final : public chronel::v1::PlaybackServer::Service {
public:
    // board: the board's name answered by Hello ("sim").
    PlayGrpcService(PlayService& service, const CallGate& gate, std::string board)
        : Service(service), Gate(gate), Board(std::move(board)) {}

    grpc::Status Hello(grpc::ServerContext* context, const chronel::v1::HelloRequest* request,
                       chronel::v1::HelloReply* reply) override;
    grpc::Status CueFile(grpc::ServerContext* context, const chronel::v1::CueFileRequest* request,
                         chronel::v1::CommandReply* reply) override;
    grpc::Status Play(grpc::ServerContext* context, const chronel::v1::PlayRequest* request,
                      chronel::v1::CommandReply* reply) override;
    grpc::Status GetStatus(grpc::ServerContext* context, const chronel::v1::GetStatusRequest* request,
                           chronel::v1::GetStatusReply* reply) override;
    grpc::Status GetFileList(grpc::ServerContext* context, const chronel::v1::GetFileListRequest* request,
                             chronel::v1::GetFileListReply* reply) override;
    grpc::Status GetCuedLength(grpc::ServerContext* context, const chronel::v1::GetCuedLengthRequest* request,
                               chronel::v1::LengthReply* reply) override;
    grpc::Status Initialize(grpc::ServerContext* context, const chronel::v1::InitializeRequest* request,
                            chronel::v1::CommandReply* reply) override;
    grpc::Status Close(grpc::ServerContext* context, const chronel::v1::CloseRequest* request,
                       chronel::v1::CommandReply* reply) override;
    grpc::Status GetErrorText(grpc::ServerContext* context, const chronel::v1::GetErrorTextRequest* request,
                              chronel::v1::GetErrorTextReply* reply) override;
    grpc::Status GetFileLength(grpc::ServerContext* context, const chronel::v1::GetFileLengthRequest* request,
                               chronel::v1::LengthReply* reply) override;
    grpc::Status GetDriverState(grpc::ServerContext* context,
                                const chronel::v1::GetDriverStateRequest* request,
                                chronel::v1::GetDriverStateReply* reply) override;

private:
    PlayService& Service;
    const CallGate& Gate;
    std::string Board;
};
