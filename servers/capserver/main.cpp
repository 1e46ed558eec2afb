// chronel-capserver: serves the station's capture board to the console, over its Unix socket and, when
// asked, over TCP with a token and TLS.

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "CapGrpcService.h"
#include "CapService.h"
#include "DaemonHost.h"
#include "DaemonMain.h"
#include "SimCapServer.h"

namespace {

// The simulated board records nothing, so the file it was given stays as the reservation left it: on
// finalising, a few lines say what would have been recorded, which makes the end visible in the file.
void WriteSimulatedRecording(const CapService::Finished& finished) {
    const int fd = open(finished.Path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    char text[256];
    const int n = std::snprintf(
        text, sizeof text, "Chronel simulated recording\nfinish reason: %d\nrecorded: %.3f MB\nframes: %u\n",
        static_cast<int>(finished.FinishReason), finished.RecordedMB, static_cast<unsigned>(finished.Frames));
    if (n > 0) {
        [[maybe_unused]] const ssize_t written = write(fd, text, static_cast<size_t>(n));
    }
    fsync(fd);
    close(fd);
}

} // namespace

int main(int argc, char** argv) {
    CatchTerminationSignals();
    ServerOptions options;
    if (const int exitCode = ParseDaemonCommandLine(ServerKind::Capture, argc, argv, options); exitCode >= 0)
        return exitCode;

    ServerLog log(DaemonProgram(ServerKind::Capture), options.Level);
    MediaRoots roots;
    if (!AddMediaRoots(options, roots, log)) return 1;

    SimCapServer board;
    CapService::Limits limits;
    limits.OrphanAfterMs = options.OrphanAfterMs;
    limits.MinFreeMB = options.MinFreeMB;
    limits.MaxFileMB = options.MaxFileMB;
    CapService service(board, roots, log, limits);
    service.OnFinished = WriteSimulatedRecording;

    DaemonHost host(ServerKind::Capture, options, log);
    const bool started = host.Start([&](const CallGate& gate) -> std::unique_ptr<grpc::Service> {
        return std::make_unique<CapGrpcService>(service, gate, options.Board);
    });
    if (!started) return 1;

    const int signal = host.WaitForSignal([&] { service.Tick(); }, 100);
    log.Notice("stopping", {{"signal", signal == SIGINT ? "SIGINT" : "SIGTERM"}});
    // No new commands first, then the recording: nothing can reopen what shutdown is closing.
    host.Stop(500);
    service.Shutdown();
    log.Notice("stopped");
    return 0;
}
