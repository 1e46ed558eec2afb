#pragma once

#include <memory>
#include <string>

#include "ITMrvCapServer.h"
#include "RemoteChannel.h"
#include "RemoteOptions.h"
#include "chronel/v1/capture.grpc.pb.h"

// The capture server as a gRPC client of chronel-capserver: every operation is one call with the
// connection's deadline. A call that fails (no answer within the deadline, the server gone, the token
// refused) answers CapFailed with zeros and empty texts in its out-values; it never blocks longer than
// the deadline and never throws. One thread at a time (the console's user-interface thread).
class GrpcCapServer : public ITMrvCapServer {
public:
    // The capture server for machineName (RemoteChannel::Connect: this machine's socket, started when
    // needed, or a station over TCP), or null when it cannot be reached.
    static std::unique_ptr<GrpcCapServer> Connect(const std::string& machineName,
                                                  const RemoteOptions& options);

    int32_t SetAudioFormat(int32_t device, int32_t sampleRate, int32_t bits, int32_t channels) override;
    int32_t SetVideoFormat(int32_t width, int32_t height, int32_t reserved1, int32_t reserved2) override;
    int32_t SetCompression(int32_t rateKBs, int32_t quality, int32_t reserved) override;
    int32_t OpenFile(std::string path, int32_t a, int32_t b, int32_t c, int32_t d) override;
    int32_t StartCapture(int32_t a, int32_t b) override;
    int32_t StopCapture() override;
    int32_t CloseFile() override;
    int32_t GetState(int32_t& captureState, int32_t& errorState, int32_t& finishReason,
                     int32_t& reserved) override;
    int32_t GetProgress(uint32_t& referenceCount, uint32_t& shownCount, double& recordedMB, double& volume1MB,
                        double& volume2MB) override;
    int32_t GetAudioDevices(std::string& devices) override;
    int32_t GetVideoPorts(std::string& ports) override;
    int32_t SetVideoInput(int32_t port, int32_t pal) override;
    int32_t QueryVolume(std::string folder, double& volume1MB, double& volume2MB) override;
    int32_t GetDriverState(int32_t& driverState) override;

    // What Hello answered: the daemon's version and board.
    const std::string& Version() const { return ServerVersion; }
    const std::string& Board() const { return ServerBoard; }

private:
    GrpcCapServer() = default;

    std::unique_ptr<RemoteChannel> Link;
    std::unique_ptr<chronel::v1::CaptureServer::Stub> Stub;
    std::string ServerVersion;
    std::string ServerBoard;
};
