/*
 * Adapts each capture RPC to a single call on the capture service. Every handler hands the gate's
 * Serve its RPC name and a lambda, and returns whatever status Serve gives back. Inside the
 * lambda, which receives the caller the gate resolved, the request's fields are passed to the
 * service as plain arguments. The service's integer result goes into the reply's result field, and
 * any values the service writes through its output parameters are copied into the matching reply
 * fields. The reply is written nowhere but in these lambdas, so when the gate does not run one,
 * the reply keeps its protobuf defaults.
 */
#include "CapGrpcService.h"

using Caller = CapService::Caller;
using namespace chronel::v1;

#ifndef CHRONEL_VERSION
// Builds that leave the version undefined still compile and report "0" in Hello's reply.
#define CHRONEL_VERSION "0"
#endif

// The request carries nothing that is read. The service learns of the caller first, then the reply
// names the server kind, the build's version and the board given at construction.
grpc::Status CapGrpcService::Hello(grpc::ServerContext* context, const HelloRequest*, HelloReply* reply) {
    return Gate.Serve(context, "Hello", [&](const Caller& caller) {
        Service.Hello(caller);
        reply->set_kind("capture");
        reply->set_version(CHRONEL_VERSION);
        reply->set_board(Board);
    });
}

grpc::Status CapGrpcService::SetAudioFormat(grpc::ServerContext* context,
                                            const SetAudioFormatRequest* request, CommandReply* reply) {
    // The request fields go to the service exactly as they arrive, with no checks or conversions
    // in this layer.
    return Gate.Serve(context, "SetAudioFormat", [&](const Caller& caller) {
        reply->set_result(Service.SetAudioFormat(caller, request->device(), request->sample_rate(),
                                                 request->bits(), request->channels()));
    });
}

grpc::Status CapGrpcService::SetVideoFormat(grpc::ServerContext* context,
                                            const SetVideoFormatRequest* request, CommandReply* reply) {
    return Gate.Serve(context, "SetVideoFormat", [&](const Caller& caller) {
        // The two reserved fields are forwarded unchanged, in the order the service declares them.
        reply->set_result(Service.SetVideoFormat(caller, request->width(), request->height(),
                                                 request->reserved1(), request->reserved2()));
    });
}

grpc::Status CapGrpcService::SetCompression(grpc::ServerContext* context,
                                            const SetCompressionRequest* request, CommandReply* reply) {
    return Gate.Serve(context, "SetCompression", [&](const Caller& caller) {
        reply->set_result(
            Service.SetCompression(caller, request->rate_kbs(), request->quality(), request->reserved()));
    });
}

grpc::Status CapGrpcService::OpenFile(grpc::ServerContext* context, const OpenFileRequest* request,
                                      CommandReply* reply) {
    return Gate.Serve(context, "OpenFile", [&](const Caller& caller) {
        // The path comes first, then the four remaining request fields in declaration order.
        reply->set_result(Service.OpenFile(caller, request->path(), request->a(), request->b(), request->c(),
                                           request->d()));
    });
}

grpc::Status CapGrpcService::StartCapture(grpc::ServerContext* context, const StartCaptureRequest* request,
                                          CommandReply* reply) {
    return Gate.Serve(context, "StartCapture", [&](const Caller& caller) {
        reply->set_result(Service.StartCapture(caller, request->a(), request->b()));
    });
}

grpc::Status CapGrpcService::StopCapture(grpc::ServerContext* context, const StopCaptureRequest*,
                                         CommandReply* reply) {
    return Gate.Serve(context, "StopCapture",
                      [&](const Caller& caller) { reply->set_result(Service.StopCapture(caller)); });
}

grpc::Status CapGrpcService::CloseFile(grpc::ServerContext* context, const CloseFileRequest*,
                                       CommandReply* reply) {
    return Gate.Serve(context, "CloseFile",
                      [&](const Caller& caller) { reply->set_result(Service.CloseFile(caller)); });
}

grpc::Status CapGrpcService::GetState(grpc::ServerContext* context, const GetStateRequest*,
                                      GetStateReply* reply) {
    return Gate.Serve(context, "GetState", [&](const Caller& caller) {
        // Outputs start at zero, so the reply carries zero for any the service leaves unset. They
        // are copied into the reply whatever result the service returns, so a client has to read
        // result before trusting them.
        int32_t capture = 0, error = 0, reason = 0, reserved = 0;
        reply->set_result(Service.GetState(caller, capture, error, reason, reserved));
        reply->set_capture_state(capture);
        reply->set_error_state(error);
        reply->set_finish_reason(reason);
        reply->set_reserved(reserved);
    });
}

grpc::Status CapGrpcService::GetProgress(grpc::ServerContext* context, const GetProgressRequest*,
                                         GetProgressReply* reply) {
    return Gate.Serve(context, "GetProgress", [&](const Caller& caller) {
        // As in GetState, the outputs are zeroed first and copied after the call regardless of the
        // result. The recorded size and both volumes go out in the fields suffixed _mb.
        uint32_t referenceCount = 0, shownCount = 0;
        double recorded = 0, volume1 = 0, volume2 = 0;
        reply->set_result(
            Service.GetProgress(caller, referenceCount, shownCount, recorded, volume1, volume2));
        reply->set_reference_count(referenceCount);
        reply->set_shown_count(shownCount);
        reply->set_recorded_mb(recorded);
        reply->set_volume1_mb(volume1);
        reply->set_volume2_mb(volume2);
    });
}

grpc::Status CapGrpcService::GetAudioDevices(grpc::ServerContext* context, const GetAudioDevicesRequest*,
                                             TextReply* reply) {
    return Gate.Serve(context, "GetAudioDevices", [&](const Caller& caller) {
        // The service fills a local string that is then moved into the reply, sparing a copy of a
        // possibly long device list.
        std::string text;
        reply->set_result(Service.GetAudioDevices(caller, text));
        reply->set_text(std::move(text));
    });
}

grpc::Status CapGrpcService::GetVideoPorts(grpc::ServerContext* context, const GetVideoPortsRequest*,
                                           TextReply* reply) {
    return Gate.Serve(context, "GetVideoPorts", [&](const Caller& caller) {
        // Same pattern as GetAudioDevices: fill a local string, then move it into the reply.
        std::string text;
        reply->set_result(Service.GetVideoPorts(caller, text));
        reply->set_text(std::move(text));
    });
}

grpc::Status CapGrpcService::SetVideoInput(grpc::ServerContext* context, const SetVideoInputRequest* request,
                                           CommandReply* reply) {
    return Gate.Serve(context, "SetVideoInput", [&](const Caller& caller) {
        reply->set_result(Service.SetVideoInput(caller, request->port(), request->pal()));
    });
}

grpc::Status CapGrpcService::QueryVolume(grpc::ServerContext* context, const QueryVolumeRequest* request,
                                         QueryVolumeReply* reply) {
    // Only the folder is read from the request. The two volume figures come back beside the result
    // and are zero if the service leaves them untouched.
    return Gate.Serve(context, "QueryVolume", [&](const Caller& caller) {
        double volume1 = 0, volume2 = 0;
        reply->set_result(Service.QueryVolume(caller, request->folder(), volume1, volume2));
        reply->set_volume1_mb(volume1);
        reply->set_volume2_mb(volume2);
    });
}

grpc::Status CapGrpcService::GetDriverState(grpc::ServerContext* context, const GetDriverStateRequest*,
                                            GetDriverStateReply* reply) {
    return Gate.Serve(context, "GetDriverState", [&](const Caller& caller) {
        // Zeroed first, so a service that does not set the state sends zero.
        int32_t state = 0;
        reply->set_result(Service.GetDriverState(caller, state));
        reply->set_driver_state(state);
    });
}
