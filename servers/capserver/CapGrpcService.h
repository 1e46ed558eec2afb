/*
 * Declares the capture server's gRPC handler class, which has one override per capture RPC. Each
 * override is implemented by passing the call through a gate to the capture service. The object
 * owns only the board name. It holds the service and the gate by reference, so both must exist
 * before it is built, and nothing in it copies or frees them. The constructor takes the board by
 * value and moves it into the member.
 */
#pragma once

#include <string>

#include "CallGate.h"
#include "CapService.h"
#include "chronel/v1/capture.grpc.pb.h"

// The capture server's gRPC face: every RPC goes through the listener's gate (token, caller's session,
// no exception crossing into gRPC) and on to the service logic. One per listener kind; the service and
// the gate outlive it. Called from gRPC's threads.
class CapGrpcService final : public chronel::v1::CaptureServer::Service {
public:
    // board: the board's name answered by Hello ("sim").
    CapGrpcService(CapService& service, const CallGate& gate, std::string board)
        : Service(service), Gate(gate), Board(std::move(board)) {}

    // Each override keeps gRPC's synchronous shape: it fills the reply in place and returns the
    // status the gate produces. Request parameters that a handler never reads keep their names
    // only to match the base class.
    grpc::Status Hello(grpc::ServerContext* context, const chronel::v1::HelloRequest* request,
                       chronel::v1::HelloReply* reply) override;
    grpc::Status SetAudioFormat(grpc::ServerContext* context,
                                const chronel::v1::SetAudioFormatRequest* request,
                                chronel::v1::CommandReply* reply) override;
    grpc::Status SetVideoFormat(grpc::ServerContext* context,
                                const chronel::v1::SetVideoFormatRequest* request,
                                chronel::v1::CommandReply* reply) override;
    grpc::Status SetCompression(grpc::ServerContext* context,
                                const chronel::v1::SetCompressionRequest* request,
                                chronel::v1::CommandReply* reply) override;
    grpc::Status OpenFile(grpc::ServerContext* context, const chronel::v1::OpenFileRequest* request,
                          chronel::v1::CommandReply* reply) override;
    grpc::Status StartCapture(grpc::ServerContext* context, const chronel::v1::StartCaptureRequest* request,
                              chronel::v1::CommandReply* reply) override;
    grpc::Status StopCapture(grpc::ServerContext* context, const chronel::v1::StopCaptureRequest* request,
                             chronel::v1::CommandReply* reply) override;
    grpc::Status CloseFile(grpc::ServerContext* context, const chronel::v1::CloseFileRequest* request,
                           chronel::v1::CommandReply* reply) override;
    grpc::Status GetState(grpc::ServerContext* context, const chronel::v1::GetStateRequest* request,
                          chronel::v1::GetStateReply* reply) override;
    grpc::Status GetProgress(grpc::ServerContext* context, const chronel::v1::GetProgressRequest* request,
                             chronel::v1::GetProgressReply* reply) override;
    grpc::Status GetAudioDevices(grpc::ServerContext* context,
                                 const chronel::v1::GetAudioDevicesRequest* request,
                                 chronel::v1::TextReply* reply) override;
    grpc::Status GetVideoPorts(grpc::ServerContext* context, const chronel::v1::GetVideoPortsRequest* request,
                               chronel::v1::TextReply* reply) override;
    grpc::Status SetVideoInput(grpc::ServerContext* context, const chronel::v1::SetVideoInputRequest* request,
                               chronel::v1::CommandReply* reply) override;
    grpc::Status QueryVolume(grpc::ServerContext* context, const chronel::v1::QueryVolumeRequest* request,
                             chronel::v1::QueryVolumeReply* reply) override;
    grpc::Status GetDriverState(grpc::ServerContext* context,
                                const chronel::v1::GetDriverStateRequest* request,
                                chronel::v1::GetDriverStateReply* reply) override;

private:
    // Every handler's lambda reaches this one reference, so all RPCs on this listener share one
    // CapService instance.
    CapService& Service;
    // Held as a const reference, so only const members of CallGate, such as Serve, can be called
    // through it.
    const CallGate& Gate;
    // Set once in the constructor and never changed afterwards. Only Hello reads it, sending it as
    // the reply's board field.
    std::string Board;
};
