// chronel-playserver: serves the station's playback board to the console, over its Unix socket and,
// when asked, over TCP with a token and TLS.

#include <csignal>
#include <memory>

#include "DaemonHost.h"
#include "DaemonMain.h"
#include "PlayGrpcService.h"
#include "PlayService.h"
#include "SimAirServer.h"

int main(int argc, char** argv) {
    CatchTerminationSignals();
    ServerOptions options;
    if (const int exitCode = ParseDaemonCommandLine(ServerKind::Playback, argc, argv, options); exitCode >= 0)
        return exitCode;

    ServerLog log(DaemonProgram(ServerKind::Playback), options.Level);
    MediaRoots roots;
    if (!AddMediaRoots(options, roots, log)) return 1;

    SimAirServer board;
    PlayService service(board, roots, log);

    DaemonHost host(ServerKind::Playback, options, log);
    const bool started = host.Start([&](const CallGate& gate) -> std::unique_ptr<grpc::Service> {
        return std::make_unique<PlayGrpcService>(service, gate, options.Board);
    });
    if (!started) return 1;

    const int signal = host.WaitForSignal([&] { service.Tick(); }, 100);
    log.Notice("stopping", {{"signal", signal == SIGINT ? "SIGINT" : "SIGTERM"}});
    host.Stop(500);
    service.Shutdown();
    log.Notice("stopped");
    return 0;
}
