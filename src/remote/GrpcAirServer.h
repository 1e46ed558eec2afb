#pragma once

#include <memory>
#include <string>

#include "IMrvAirPlaybackServer.h"
#include "RemoteChannel.h"
#include "RemoteOptions.h"
#include "chronel/v1/playback.grpc.pb.h"

// The playback server as a gRPC client of chronel-playserver: every operation is one call with the
// connection's deadline. A call that fails (no answer within the deadline, the server gone, the token
// refused) answers AirFailed with zeros and empty texts in its out-values, except GetFileLength, whose
// length is -1.0; it never blocks longer than the deadline and never throws. One thread at a time (the
// console's user-interface thread).
class GrpcAirServer : public IMrvAirPlaybackServer {
public:
    // The playback server for machineName (RemoteChannel::Connect), or null when it cannot be reached.
    static std::unique_ptr<GrpcAirServer> Connect(const std::string& machineName,
                                                  const RemoteOptions& options);

    int32_t CueFile(std::string path) override;
    int32_t Play() override;
    int32_t GetStatus(int32_t& playState, int32_t& cueState) override;
    int32_t GetFileList(std::string folder, std::string& names) override;
    int32_t GetCuedLength(double& seconds) override;
    int32_t Initialize(int32_t channels) override;
    int32_t Close() override;
    int32_t GetErrorText(std::string& text) override;
    int32_t GetFileLength(std::string path, double& seconds) override;
    int32_t GetDriverState(int32_t& driverState) override;

    // What Hello answered: the daemon's version and board.
    const std::string& Version() const { return ServerVersion; }
    const std::string& Board() const { return ServerBoard; }

private:
    GrpcAirServer() = default;

    std::unique_ptr<RemoteChannel> Link;
    std::unique_ptr<chronel::v1::PlaybackServer::Stub> Stub;
    std::string ServerVersion;
    std::string ServerBoard;
};
