// The console's poll of one tick against a running capture daemon: GetState then GetProgress, two calls,
// over the Unix socket and over loopback TCP with a token. Each iteration is one tick's poll; the
// counters give its median and 99th percentile in microseconds (the tick comes every 100 ms, and a slow
// poll delays the next one).
//
// The benchmark starts chronel-capserver itself (from the build's bin folder, or $CHRONEL_SERVER_DIR)
// in a temporary runtime and configuration folder, and ends it when it is done.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "DaemonProcess.h"
#include "GrpcCapServer.h"

namespace {

// One daemon for all benchmarks, listening on its Unix socket and on 127.0.0.1 with a token.
class BenchStation {
public:
    BenchStation() {
        std::string pattern = (std::filesystem::temp_directory_path() / "chr-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        Folder = pattern;
        std::filesystem::create_directories(Folder + "/run");
        std::filesystem::create_directories(Folder + "/media");
        std::filesystem::create_directories(Folder + "/config/servers");
        setenv("XDG_RUNTIME_DIR", (Folder + "/run").c_str(), 1);
        setenv("CHRONEL_CONFIG_DIR", (Folder + "/config").c_str(), 1);
        const std::string token = "bench-token-7e3a91c45d2f";
        WriteSecret(Folder + "/daemon.token", token);
        WriteSecret(Folder + "/config/servers/127.0.0.1.token", token);
        Ready =
            Daemon.Start("chronel-capserver",
                         {"--listen", "local", "--listen", "127.0.0.1:0", "--token-file",
                          Folder + "/daemon.token", "--root", Folder + "/media", "--log-level", "warning"},
                         Folder + "/daemon.log");
    }
    ~BenchStation() {
        Daemon.Stop(SIGTERM);
        std::error_code error;
        if (!Folder.empty()) std::filesystem::remove_all(Folder, error);
    }

    bool Ready = false;
    DaemonProcess Daemon;
    std::string Folder;

    // The machine name for the console: this machine (Unix socket) or the daemon's TCP address.
    std::string MachineName(bool tcp) const { return tcp ? Daemon.TcpAddress() : "localhost"; }

private:
    static void WriteSecret(const std::string& path, const std::string& text) {
        std::ofstream(path) << text << "\n";
        chmod(path.c_str(), 0600);
    }
};

BenchStation& Station() {
    static BenchStation station;
    return station;
}

void PollOneTick(benchmark::State& state, bool tcp) {
    BenchStation& station = Station();
    if (!station.Ready) {
        state.SkipWithError("chronel-capserver did not start (build it first)");
        return;
    }
    RemoteOptions options;
    options.StartLocalServers = false;
    const std::unique_ptr<GrpcCapServer> server = GrpcCapServer::Connect(station.MachineName(tcp), options);
    if (!server) {
        state.SkipWithError("cannot connect to chronel-capserver");
        return;
    }
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    int32_t failures = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int32_t capture = 0, error = 0, reason = 0, reserved = 0;
        uint32_t referenceCount = 0, shownCount = 0;
        double recorded = 0, volume1 = 0, volume2 = 0;
        failures += server->GetState(capture, error, reason, reserved) != CapOk;
        failures += server->GetProgress(referenceCount, shownCount, recorded, volume1, volume2) != CapOk;
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        benchmark::DoNotOptimize(recorded);
    }
    if (failures > 0) state.SkipWithError("calls failed");
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
}

BENCHMARK_CAPTURE(PollOneTick, unix_socket, false)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PollOneTick, tcp_with_token, true)->Iterations(20000)->Unit(benchmark::kMicrosecond);

} // namespace
