#pragma once

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DaemonProcess.h"
#include "RemoteOptions.h"
#include "ServerKind.h"
#include "TestFolder.h"

// Milliseconds since start on the steady clock.
inline int64_t MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

// A station on this machine for tests that start the real daemons: a fresh folder holding the user's
// runtime folder (where the local sockets live), one media folder and the console's configuration
// folder, all three pointed at through the environment for this process and the daemons it starts.
// Daemons started here are killed at the end, including those started on first use by the console
// code (found through the pid files of the local sockets).
class ServerStation : public ::testing::Test {
protected:
    TestFolder Temp;
    std::string Runtime = Temp / "run";
    std::string Media = Temp / "media";
    std::string Config = Temp / "config";
    const std::string Token = "e2e-token-4f1c2a9b7d3e";
    std::vector<std::unique_ptr<DaemonProcess>> Daemons;

    void SetUp() override {
        ASSERT_FALSE(Temp.Path.empty());
        MakeFolder(Runtime);
        MakeFolder(Media);
        MakeFolder(Config + "/servers");
        setenv("XDG_RUNTIME_DIR", Runtime.c_str(), 1);
        setenv("CHRONEL_CONFIG_DIR", Config.c_str(), 1);
        setenv("CHRONEL_SERVER_DIR", DaemonProcess::ProgramFolder().c_str(), 1);
    }

    void TearDown() override {
        Daemons.clear();
        for (const ServerKind kind : {ServerKind::Capture, ServerKind::Playback})
            EndDaemonOf(LocalLockPath(kind));
    }

    // The console's options for these tests: nothing is started on first use unless a test says so.
    static RemoteOptions Options(int32_t deadlineMs = 2000) {
        RemoteOptions options;
        options.CallDeadlineMs = deadlineMs;
        options.StartLocalServers = false;
        return options;
    }

    // Starts a daemon of kind with args (and --root Media unless args name a root). Null, with a test
    // failure, when it does not get ready.
    DaemonProcess* Start(ServerKind kind, std::vector<std::string> args, bool addRoot = true) {
        if (addRoot) {
            args.push_back("--root");
            args.push_back(Media);
        }
        auto daemon = std::make_unique<DaemonProcess>();
        const std::string log =
            Temp / (std::string(DaemonProgram(kind)) + "-" + std::to_string(Daemons.size()) + ".log");
        if (!daemon->Start(DaemonProgram(kind), args, log)) {
            ADD_FAILURE() << DaemonProgram(kind) << " did not start:\n" << daemon->Log();
            return nullptr;
        }
        Daemons.push_back(std::move(daemon));
        return Daemons.back().get();
    }

    // The daemon's token file, readable by its owner only.
    std::string TokenFile() {
        const std::string path = Temp / "daemon.token";
        WriteFile(path, Token + "\n", 0600);
        return path;
    }
    // The console's token for machine name.
    void GiveConsoleToken(const std::string& name, const std::string& token, mode_t mode = 0600) {
        WriteFile(Config + "/servers/" + name + ".token", token + "\n", mode);
    }

    // A TCP port on 127.0.0.1 nobody listens on (bound and released again).
    static int ClosedPort() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        bind(fd, reinterpret_cast<sockaddr*>(&address), size);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        close(fd);
        return ntohs(address.sin_port);
    }

    // The pid in a lock file, or 0.
    static pid_t PidIn(const std::string& lockPath) {
        std::ifstream file(lockPath);
        long pid = 0;
        file >> pid;
        return static_cast<pid_t>(pid);
    }

    // Whether pid runs (a zombie waiting for its reaper counts as ended).
    static bool Alive(pid_t pid) {
        if (pid <= 0 || kill(pid, 0) != 0) return false;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const size_t close = line.rfind(')');
        return close == std::string::npos || line.size() < close + 3 || line[close + 2] != 'Z';
    }

    // Ends the daemon named in lockPath, if one runs: SIGTERM, then SIGKILL after 5 s. A pid left in the
    // file by a daemon killed earlier may belong to another program by now: only a daemon is ended.
    static void EndDaemonOf(const std::string& lockPath) {
        const pid_t pid = PidIn(lockPath);
        if (!Alive(pid)) return;
        std::ifstream commandLine("/proc/" + std::to_string(pid) + "/cmdline");
        std::string program;
        std::getline(commandLine, program, '\0');
        if (program.find("chronel-") == std::string::npos) return;
        kill(pid, SIGTERM);
        for (int i = 0; i < 500 && Alive(pid); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (Alive(pid)) kill(pid, SIGKILL);
    }
};
