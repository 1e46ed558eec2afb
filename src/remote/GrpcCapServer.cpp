/*
 * Forwards each capture operation as one CaptureServer call over a RemoteChannel, which supplies
 * the deadline and call metadata and answers CapFailed when the call fails. Connect builds the
 * link and checks that the daemon's Hello names the capture kind before any operation is possible;
 * the operations then share one stub on that channel. Setters copy their arguments into a request
 * field by field and return only the result, and getters copy reply fields into their out-values.
 */
#include "GrpcCapServer.h"

using namespace chronel::v1;

std::unique_ptr<GrpcCapServer> GrpcCapServer::Connect(const std::string& machineName,
                                                      const RemoteOptions& options) {
    std::unique_ptr<GrpcCapServer> server(new GrpcCapServer());
    // RemoteChannel::Connect may start this machine's daemon and wait for its socket. The callback
    // runs inside it with a prepared context and fills Version and Board before the kind is
    // compared.
    server->Link = RemoteChannel::Connect(
        ServerKind::Capture, machineName, options,
        [&](const std::shared_ptr<grpc::Channel>& channel, grpc::ClientContext& context) {
            HelloReply reply;
            const grpc::Status status =
                CaptureServer::NewStub(channel)->Hello(&context, HelloRequest(), &reply);
            if (!status.ok()) return std::string();
            server->ServerVersion = reply.version();
            server->ServerBoard = reply.board();
            return reply.kind();
        });
    // Null when no link could be made; the object and anything Hello filled in are dropped.
    if (!server->Link) return nullptr;
    // The Hello stub was temporary; this one, on the link's shared channel, serves every later
    // call.
    server->Stub = CaptureServer::NewStub(server->Link->SharedChannel());
    return server;
}

int32_t GrpcCapServer::SetAudioFormat(int32_t device, int32_t sampleRate, int32_t bits, int32_t channels) {
    SetAudioFormatRequest request;
    request.set_device(device);
    request.set_sample_rate(sampleRate);
    request.set_bits(bits);
    request.set_channels(channels);
    CommandReply reply;
    return Link->Call(*Stub, &CaptureServer::Stub::SetAudioFormat, request, reply, CapFailed);
}

// reserved1 and reserved2 are passed on unchanged; nothing here checks or interprets them.
int32_t GrpcCapServer::SetVideoFormat(int32_t width, int32_t height, int32_t reserved1, int32_t reserved2) {
    SetVideoFormatRequest request;
    request.set_width(width);
    request.set_height(height);
    request.set_reserved1(reserved1);
    request.set_reserved2(reserved2);
    CommandReply reply;
    return Link->Call(*Stub, &CaptureServer::Stub::SetVideoFormat, request, reply, CapFailed);
}

int32_t GrpcCapServer::SetCompression(int32_t rateKBs, int32_t quality, int32_t reserved) {
    SetCompressionRequest request;
    request.set_rate_kbs(rateKBs);
    request.set_quality(quality);
    request.set_reserved(reserved);
    CommandReply reply;
    return Link->Call(*Stub, &CaptureServer::Stub::SetCompression, request, reply, CapFailed);
}

// The four integers after path go unchanged into request fields of the same names.
int32_t GrpcCapServer::OpenFile(std::string path, int32_t a, int32_t b, int32_t c, int32_t d) {
    OpenFileRequest request;
    request.set_path(std::move(path));
    request.set_a(a);
    request.set_b(b);
    request.set_c(c);
    request.set_d(d);
    CommandReply reply;
    return Link->Call(*Stub, &CaptureServer::Stub::OpenFile, request, reply, CapFailed);
}

int32_t GrpcCapServer::StartCapture(int32_t a, int32_t b) {
    StartCaptureRequest request;
    request.set_a(a);
    request.set_b(b);
    CommandReply reply;
    return Link->Call(*Stub, &CaptureServer::Stub::StartCapture, request, reply, CapFailed);
}

int32_t GrpcCapServer::StopCapture() {
    CommandReply reply;
    return Link->Call(*Stub, &CaptureServer::Stub::StopCapture, StopCaptureRequest(), reply, CapFailed);
}

int32_t GrpcCapServer::CloseFile() {
    CommandReply reply;
    return Link->Call(*Stub, &CaptureServer::Stub::CloseFile, CloseFileRequest(), reply, CapFailed);
}

int32_t GrpcCapServer::GetState(int32_t& captureState, int32_t& errorState, int32_t& finishReason,
                                int32_t& reserved) {
    GetStateReply reply;
    const int32_t result =
        Link->Call(*Stub, &CaptureServer::Stub::GetState, GetStateRequest(), reply, CapFailed);
    // All four out-values are taken from reply whatever the result. A reply the call did not fill
    // keeps protobuf's default of zero.
    captureState = reply.capture_state();
    errorState = reply.error_state();
    finishReason = reply.finish_reason();
    reserved = reply.reserved();
    return result;
}

int32_t GrpcCapServer::GetProgress(uint32_t& referenceCount, uint32_t& shownCount, double& recordedMB,
                                   double& volume1MB, double& volume2MB) {
    GetProgressReply reply;
    const int32_t result =
        Link->Call(*Stub, &CaptureServer::Stub::GetProgress, GetProgressRequest(), reply, CapFailed);
    // The counts and megabyte figures are copied as the reply holds them; no unit or range is
    // checked here.
    referenceCount = reply.reference_count();
    shownCount = reply.shown_count();
    recordedMB = reply.recorded_mb();
    volume1MB = reply.volume1_mb();
    volume2MB = reply.volume2_mb();
    return result;
}

int32_t GrpcCapServer::GetAudioDevices(std::string& devices) {
    TextReply reply;
    const int32_t result =
        Link->Call(*Stub, &CaptureServer::Stub::GetAudioDevices, GetAudioDevicesRequest(), reply, CapFailed);
    // The list comes back as one text and is passed on as received, without being split.
    devices = reply.text();
    return result;
}

int32_t GrpcCapServer::GetVideoPorts(std::string& ports) {
    TextReply reply;
    const int32_t result =
        Link->Call(*Stub, &CaptureServer::Stub::GetVideoPorts, GetVideoPortsRequest(), reply, CapFailed);
    ports = reply.text();
    return result;
}

int32_t GrpcCapServer::SetVideoInput(int32_t port, int32_t pal) {
    SetVideoInputRequest request;
    request.set_port(port);
    request.set_pal(pal);
    CommandReply reply;
    return Link->Call(*Stub, &CaptureServer::Stub::SetVideoInput, request, reply, CapFailed);
}

int32_t GrpcCapServer::QueryVolume(std::string folder, double& volume1MB, double& volume2MB) {
    QueryVolumeRequest request;
    request.set_folder(std::move(folder));
    QueryVolumeReply reply;
    const int32_t result = Link->Call(*Stub, &CaptureServer::Stub::QueryVolume, request, reply, CapFailed);
    // Both volume figures come from the reply, as in GetProgress, and stay zero when it was not
    // filled.
    volume1MB = reply.volume1_mb();
    volume2MB = reply.volume2_mb();
    return result;
}

int32_t GrpcCapServer::GetDriverState(int32_t& driverState) {
    GetDriverStateReply reply;
    const int32_t result =
        Link->Call(*Stub, &CaptureServer::Stub::GetDriverState, GetDriverStateRequest(), reply, CapFailed);
    driverState = reply.driver_state();
    return result;
}
