/*
 * Adapts each playback RPC to one PlayService call. Every handler passes the RPC's name and a
 * lambda to Gate.Serve. Given the Caller the gate supplies, the lambda calls the service and
 * copies its result code and out values into the reply. The gRPC status returned is whatever
 * Gate.Serve returns, while the board's own result travels inside the reply.
 */
#include "PlayGrpcService.h"

using Caller = PlayService::Caller;
using namespace chronel::v1;

#ifndef CHRONEL_VERSION
// Used when the build defines no version, so Hello always has a version string to answer with.
#define CHRONEL_VERSION "0"
#endif

// Hello touches the session like any other call, and answers with the fixed kind "playback" and
// the board name given at construction.
grpc::Status PlayGrpcService::Hello(grpc::ServerContext* context, const HelloRequest*, HelloReply* reply) {
    return Gate.Serve(context, "Hello", [&](const Caller& caller) {
        Service.Hello(caller);
        reply->set_kind("playback");
        reply->set_version(CHRONEL_VERSION);
        reply->set_board(Board);
    });
}

grpc::Status PlayGrpcService::CueFile(grpc::ServerContext* context, const CueFileRequest* request,
                                      CommandReply* reply) {
    return Gate.Serve(context, "CueFile", [&](const Caller& caller) {
        reply->set_result(Service.CueFile(caller, request->path()));
    });
}

grpc::Status PlayGrpcService::Play(grpc::ServerContext* context, const PlayRequest*, CommandReply* reply) {
    return Gate.Serve(context, "Play",
                      [&](const Caller& caller) { reply->set_result(Service.Play(caller)); });
}

grpc::Status PlayGrpcService::GetStatus(grpc::ServerContext* context, const GetStatusRequest*,
                                        GetStatusReply* reply) {
    return Gate.Serve(context, "GetStatus", [&](const Caller& caller) {
        // The out values start at zero, so the reply carries defined numbers even when the service
        // leaves them unset.
        int32_t play = 0, cue = 0;
        reply->set_result(Service.GetStatus(caller, play, cue));
        reply->set_play_state(play);
        reply->set_cue_state(cue);
    });
}

grpc::Status PlayGrpcService::GetFileList(grpc::ServerContext* context, const GetFileListRequest* request,
                                          GetFileListReply* reply) {
    return Gate.Serve(context, "GetFileList", [&](const Caller& caller) {
        // names is moved into the reply after the service fills it. PlayService clears it first,
        // so a refused folder yields an empty list.
        std::string names;
        reply->set_result(Service.GetFileList(caller, request->folder(), names));
        reply->set_names(std::move(names));
    });
}

grpc::Status PlayGrpcService::GetCuedLength(grpc::ServerContext* context, const GetCuedLengthRequest*,
                                            LengthReply* reply) {
    return Gate.Serve(context, "GetCuedLength", [&](const Caller& caller) {
        double seconds = 0;
        reply->set_result(Service.GetCuedLength(caller, seconds));
        reply->set_seconds(seconds);
    });
}

grpc::Status PlayGrpcService::Initialize(grpc::ServerContext* context, const InitializeRequest* request,
                                         CommandReply* reply) {
    return Gate.Serve(context, "Initialize", [&](const Caller& caller) {
        reply->set_result(Service.Initialize(caller, request->channels()));
    });
}

grpc::Status PlayGrpcService::Close(grpc::ServerContext* context, const CloseRequest*, CommandReply* reply) {
    return Gate.Serve(context, "Close",
                      [&](const Caller& caller) { reply->set_result(Service.Close(caller)); });
}

grpc::Status PlayGrpcService::GetErrorText(grpc::ServerContext* context, const GetErrorTextRequest*,
                                           GetErrorTextReply* reply) {
    // After a refused cue, the text is the service's stored message with an Ok result, not the
    // board's text.
    return Gate.Serve(context, "GetErrorText", [&](const Caller& caller) {
        std::string text;
        reply->set_result(Service.GetErrorText(caller, text));
        reply->set_text(std::move(text));
    });
}

grpc::Status PlayGrpcService::GetFileLength(grpc::ServerContext* context, const GetFileLengthRequest* request,
                                            LengthReply* reply) {
    return Gate.Serve(context, "GetFileLength", [&](const Caller& caller) {
        // Starts at -1.0, the same value PlayService sets before resolving the path, so a refused
        // path answers -1 seconds rather than 0.
        double seconds = -1.0;
        reply->set_result(Service.GetFileLength(caller, request->path(), seconds));
        reply->set_seconds(seconds);
    });
}

grpc::Status PlayGrpcService::GetDriverState(grpc::ServerContext* context, const GetDriverStateRequest*,
                                             GetDriverStateReply* reply) {
    return Gate.Serve(context, "GetDriverState", [&](const Caller& caller) {
        int32_t state = 0;
        reply->set_result(Service.GetDriverState(caller, state));
        reply->set_driver_state(state);
    });
}
