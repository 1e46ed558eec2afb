/*
 * Registers factories that turn a machine name into a connected gRPC capture or playback client.
 */
#include "RemoteServers.h"

#include "AirServerFactory.h"
#include "CapServerFactory.h"
#include "GrpcAirServer.h"
#include "GrpcCapServer.h"

void InstallRemoteServerFactories(const RemoteOptions& options) {
    // options is captured by value, so each factory keeps the options of this call.
    InstallCapServerFactory([options](const std::string& machineName) -> std::unique_ptr<ITMrvCapServer> {
        return GrpcCapServer::Connect(machineName, options);
    });
    InstallAirServerFactory(
        [options](const std::string& machineName) -> std::unique_ptr<IMrvAirPlaybackServer> {
            return GrpcAirServer::Connect(machineName, options);
        });
}
