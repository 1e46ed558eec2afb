/*
 * Runs the capture and playback daemons as real processes through ServerStation and checks how the
 * console's gRPC clients reach them, what they refuse and what they write to their logs. Each test
 * starts daemons with Start, a server kind and command-line arguments, then connects with
 * GrpcCapServer::Connect or GrpcAirServer::Connect using an empty name, "localhost", a TCP address
 * or a unix: path, together with the station's Options. Token and certificate files for the
 * console side are placed under Config/servers, and each daemon's Log is searched both for the
 * events it must write and for the token it must never write. Two small helpers read the capture
 * state triple and poll until a wanted capture state appears.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "CapServerFactory.h"
#include "GrpcAirServer.h"
#include "GrpcCapServer.h"
#include "LocalActivation.h"
#include "MrvCapFace.h"
#include "ScopedCapServerFactory.h"
#include "ServerStation.h"

namespace {

using Steady = std::chrono::steady_clock;

// Capture, error and reason as GetState reports them. Each field starts at -1, so a field the call
// leaves unwritten shows as -1, and the defaulted == lets EXPECT_EQ compare whole triples.
struct CaptureState {
    int32_t Capture = -1, Error = -1, Reason = -1;
    bool operator==(const CaptureState&) const = default;
};

// Prints a state as {capture, error, reason}, so a failed comparison is readable in the test
// output.
std::ostream& operator<<(std::ostream& out, const CaptureState& s) {
    return out << "{" << s.Capture << ", " << s.Error << ", " << s.Reason << "}";
}

// Reads all three fields in a single GetState call and discards the fourth output. The call's
// return code is ignored, so a failed call shows only as fields still at -1.
CaptureState StateOf(ITMrvCapServer& server) {
    CaptureState s;
    int32_t reserved = 0;
    server.GetState(s.Capture, s.Error, s.Reason, reserved);
    return s;
}

// Polls until the server shows capture state wanted, for at most timeoutMs.
bool WaitForCaptureState(ITMrvCapServer& server, int32_t wanted, int timeoutMs = 3000) {
    // The state is checked before any sleep, so a state that is already reached returns true at
    // once. Each miss waits 50 ms, so the 3000 ms default allows about 60 reads before giving up.
    const auto start = Steady::now();
    while (StateOf(server).Capture != wanted) {
        if (MsSince(start) > timeoutMs) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

using DaemonTest = ServerStation;

// No daemon is started here, so none of the four names can answer. The empty name and "localhost"
// point at this machine's local socket, then come a closed TCP port and a socket file that does
// not exist.
TEST_F(DaemonTest, AServerThatIsNotThereIsKnownAtOnce) {
    const std::vector<std::string> names = {"", "localhost", "127.0.0.1:" + std::to_string(ClosedPort()),
                                            "unix:" + Temp / "nothing.sock"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto start = Steady::now();
        // Both clients must report the missing server by returning nullptr from Connect, not by
        // handing back a client that only fails on its first call.
        EXPECT_EQ(GrpcCapServer::Connect(name, Options()), nullptr);
        EXPECT_EQ(GrpcAirServer::Connect(name, Options()), nullptr);
        // Waiting out the Hello time (1.5 s) would stall the console for nothing.
        EXPECT_LT(MsSince(start), 1000);
    }
}

TEST_F(DaemonTest, TheConsoleTalksOnlyToASocketInItsOwnPrivateFolder) {
    // Where the runtime folder is guessable (/tmp/chronel-<uid>), another user can put it there first:
    // here a link to a folder where some other server listens.
    const std::string elsewhere = Temp / "elsewhere";
    MakeFolder(elsewhere);
    // RuntimeFolder becomes a symlink into elsewhere. The daemon's socket there does answer
    // through the local socket path (checked next), yet the empty name must still yield no client.
    std::filesystem::create_directory_symlink(elsewhere, RuntimeFolder());
    ASSERT_TRUE(Start(ServerKind::Capture, {"--listen", "unix:" + elsewhere + "/capserver.sock"}));
    ASSERT_TRUE(UnixSocketAnswers(LocalSocketPath(ServerKind::Capture)));
    EXPECT_FALSE(GrpcCapServer::Connect("", Options()));
    EXPECT_TRUE(GrpcCapServer::Connect("unix:" + elsewhere + "/capserver.sock", Options()))
        << "a socket named outright is the operator's choice";
}

// Port 0 lets the daemon pick its own port, and TcpAddress reports the one it picked. Each case
// connects with the same address and differs only in the console's token file.
TEST_F(DaemonTest, TcpNeedsTheRightTokenAndTheLogNeverShowsIt) {
    DaemonProcess* daemon =
        Start(ServerKind::Capture, {"--listen", "127.0.0.1:0", "--token-file", TokenFile()});
    ASSERT_TRUE(daemon);
    const std::string address = daemon->TcpAddress();
    ASSERT_FALSE(address.empty()) << daemon->Log();
    struct Case {
        const char* What;
        std::string Token; // empty: no token file
        mode_t Mode;
        bool Connects;
    };
    // Only the last case connects: no token file, the token with one extra character, and the
    // right token in a file with mode 0644 all leave Connect returning nullptr.
    const std::vector<Case> cases = {
        {"no token", "", 0600, false},
        {"wrong token", Token + "x", 0600, false},
        {"token readable by others", Token, 0644, false},
        {"right token", Token, 0600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The previous case's token file is removed first, so each case sees only its own. When
        // the file is already absent, remove does nothing.
        std::filesystem::remove(Config + "/servers/127.0.0.1.token");
        if (!c.Token.empty()) GiveConsoleToken("127.0.0.1", c.Token, c.Mode);
        auto server = GrpcCapServer::Connect(address, Options());
        ASSERT_EQ(server != nullptr, c.Connects);
        if (server) {
            int32_t driver = 0;
            // A connected client must also answer calls: this checks driver state 2 and the board
            // name "sim".
            EXPECT_EQ(server->GetDriverState(driver), CapOk);
            EXPECT_EQ(driver, 2);
            EXPECT_EQ(server->Board(), "sim");
        }
    }
    const std::string log = daemon->Log();
    EXPECT_NE(log.find("event=refused op=Hello reason=\"no token\""), std::string::npos) << log;
    EXPECT_NE(log.find("event=refused op=Hello reason=\"wrong token\""), std::string::npos) << log;
    // The "wrong token" case sent Token plus "x", which contains Token, so this also shows that
    // refused tokens are not logged.
    EXPECT_EQ(log.find(Token), std::string::npos) << "the token is in the log";
}

TEST_F(DaemonTest, TlsConnectsOnlyWhenBothSidesAgree) {
    if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl is not installed";
    const auto makeCertificate = [&](const std::string& name) {
        const std::string command =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
            " -subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1"
            " -keyout " +
            Temp / (name + ".key") + " -out " + Temp / (name + ".pem") + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        chmod((Temp / (name + ".key")).c_str(), 0600);
    };
    makeCertificate("station");
    makeCertificate("stranger");
    if (HasFatalFailure()) return;
    DaemonProcess* tls =
        Start(ServerKind::Capture, {"--listen", "127.0.0.1:0", "--token-file", TokenFile(), "--tls-cert",
                                    Temp / "station.pem", "--tls-key", Temp / "station.key"});
    DaemonProcess* plain =
        Start(ServerKind::Playback, {"--listen", "127.0.0.1:0", "--token-file", TokenFile()});
    ASSERT_TRUE(tls && plain);
    EXPECT_NE(tls->Log().find("tls=yes"), std::string::npos);
    GiveConsoleToken("127.0.0.1", Token);
    struct Case {
        const char* What;
        std::string Pem; // the certificate the console trusts; empty: no TLS
        bool Connects;
    };
    const std::vector<Case> cases = {
        {"TLS server, plain console", "", false},
        {"TLS server, console trusting another certificate", "stranger", false},
        {"TLS server, console trusting its certificate", "station", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The console trusts whatever certificate is stored in Config/servers/127.0.0.1.pem. The
        // file is removed before each case and rewritten from the chosen certificate, and with no
        // file present the console does not use TLS.
        std::filesystem::remove(Config + "/servers/127.0.0.1.pem");
        if (!c.Pem.empty()) WriteFile(Config + "/servers/127.0.0.1.pem", ReadFile(Temp / (c.Pem + ".pem")));
        const auto start = Steady::now();
        EXPECT_EQ(GrpcCapServer::Connect(tls->TcpAddress(), Options()) != nullptr, c.Connects);
        // A failed handshake is known at once, long before the Hello time (1.5 s) is out.
        if (!c.Connects) {
            EXPECT_LT(MsSince(start), 1000);
        }
    }
    // A console expecting TLS does not talk to a plain server.
    EXPECT_EQ(GrpcAirServer::Connect(plain->TcpAddress(), Options()), nullptr);
    // The last case left station.pem in place, which made the playback connection above fail. With
    // the file removed, the console talks plain TCP and reaches the playback daemon.
    std::filesystem::remove(Config + "/servers/127.0.0.1.pem");
    EXPECT_NE(GrpcAirServer::Connect(plain->TcpAddress(), Options()), nullptr);
}

TEST_F(DaemonTest, AHungServerCostsTheConsoleAtMostTheDeadlinePerCall) {
    DaemonProcess* daemon = Start(ServerKind::Capture, {});
    ASSERT_TRUE(daemon);
    const int32_t deadlineMs = 300;
    // For this scope the factory builds each client with a 300 ms deadline, and MrvCapFace obtains
    // its client through that factory when Connect("") is called.
    ScopedCapServerFactory factory([&](const std::string& name) -> std::unique_ptr<ITMrvCapServer> {
        return GrpcCapServer::Connect(name, Options(deadlineMs));
    });
    MrvCapFace link;
    ASSERT_TRUE(link.Connect(""));
    // Connected is checked only after a first Poll.
    link.Poll();
    ASSERT_TRUE(link.Connected);

    // The suspended daemon stays alive but stops answering, so every call runs into the deadline.
    // SIGCONT at the end of the test resumes the process.
    daemon->Suspend();
    const int32_t changes = link.ChangeCount;
    // Polls exactly LostAfterFailedPolls times. With a 300 ms deadline, each poll must take at
    // least 250 ms and less than 1600 ms.
    for (int poll = 0; poll < MrvCapFace::LostAfterFailedPolls; ++poll) {
        const auto start = Steady::now();
        link.Poll();
        const int64_t ms = MsSince(start);
        EXPECT_GE(ms, deadlineMs - 50) << "the calls did not wait for the server";
        EXPECT_LT(ms, 2 * deadlineMs + 1000) << "a poll is two calls";
    }
    EXPECT_FALSE(link.Connected) << "the loss is reported";
    // Losing the link must change ChangeCount, not just clear Connected.
    EXPECT_NE(link.ChangeCount, changes);
    daemon->Signal(SIGCONT);
}

TEST_F(DaemonTest, ARestartedServerIsReachedAgainByTheSameConnection) {
    ASSERT_TRUE(Start(ServerKind::Capture, {}));
    auto server = GrpcCapServer::Connect("", Options());
    ASSERT_TRUE(server);
    // SIGTERM must end the first daemon with exit status 0.
    EXPECT_EQ(Daemons.back()->Stop(SIGTERM), 0);
    int32_t driver = 0;
    // The same client object now fails, and driver, which was 0 before the call, stays 0.
    EXPECT_EQ(server->GetDriverState(driver), CapFailed);
    EXPECT_EQ(driver, 0);

    // The new daemon takes the same local socket. The old client is retried for up to 5 s without
    // reconnecting and must reach driver state 2.
    ASSERT_TRUE(Start(ServerKind::Capture, {}));
    const auto start = Steady::now();
    while (server->GetDriverState(driver) != CapOk && MsSince(start) < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(driver, 2);
}

TEST_F(DaemonTest, DaemonsRefuseToStartUnsafely) {
    // Three unsafe inputs for the cases below: a token file readable by others, a token of five
    // characters, and a key file with mode 0644 and no key inside.
    WriteFile(Temp / "open.token", Token, 0644);
    WriteFile(Temp / "short.token", "short", 0600);
    WriteFile(Temp / "key.pem", "not a key", 0644);
    struct Case {
        const char* What;
        std::vector<std::string> Args;
        int ExitCode;
        std::string Says;
    };
    const std::vector<Case> cases = {
        {"TCP without a token", {"--listen", "127.0.0.1:0"}, 1, "needs --token-file"},
        {"a token open to others",
         {"--listen", "127.0.0.1:0", "--token-file", Temp / "open.token"},
         1,
         "readable by others"},
        {"a short token",
         {"--listen", "127.0.0.1:0", "--token-file", Temp / "short.token"},
         1,
         "at least 16"},
        {"a key open to others",
         {"--listen", "127.0.0.1:0", "--token-file", TokenFile(), "--tls-cert", Temp / "key.pem", "--tls-key",
          Temp / "key.pem"},
         1,
         "readable by others"},
        {"a missing media folder", {"--root", Temp / "nowhere"}, 1, "does not exist"},
        {"the board of a later version", {"--board", "gst"}, 2, "not available yet"},
        {"an unknown option", {"--bogus"}, 2, "unknown option"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        DaemonProcess daemon;
        std::vector<std::string> args = c.Args;
        // Every case except the missing media folder gets --root Media appended, so only that case
        // lacks a valid media folder. The choice is made by matching the What text.
        if (std::string(c.What) != "a missing media folder") {
            args.push_back("--root");
            args.push_back(Media);
        }
        // Start must fail within 5000 ms, with the daemon's output going to refused.log, and that
        // log must contain the case's text.
        EXPECT_FALSE(daemon.Start(DaemonProgram(ServerKind::Capture), args, Temp / "refused.log", 5000));
        EXPECT_NE(daemon.Log().find(c.Says), std::string::npos) << daemon.Log();
    }

    // One daemon per socket: the second one leaves the first one's socket alone.
    DaemonProcess* first = Start(ServerKind::Playback, {});
    ASSERT_TRUE(first);
    DaemonProcess second;
    EXPECT_FALSE(
        second.Start(DaemonProgram(ServerKind::Playback), {"--root", Media}, Temp / "second.log", 5000));
    EXPECT_NE(second.Log().find("already serves"), std::string::npos) << second.Log();
    // The first daemon still answers, so the second one left its socket in place.
    EXPECT_NE(GrpcAirServer::Connect("", Options()), nullptr);
}

TEST_F(DaemonTest, TheLocalSocketIsTheOwnersAndRequestsAreBounded) {
    ASSERT_TRUE(Start(ServerKind::Capture, {}));
    struct stat info {};
    // The local socket must be mode 0600 and the runtime folder 0700, with no permission bits for
    // group or others.
    ASSERT_EQ(stat(LocalSocketPath(ServerKind::Capture).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(RuntimeFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    auto server = GrpcCapServer::Connect("", Options());
    ASSERT_TRUE(server);
    // A 5000-byte path is over 4096, so the service refuses it, and the state then reads {0, 2,
    // 6}.
    EXPECT_EQ(server->OpenFile(Media + "/" + std::string(5000, 'x'), 1, 1, 1, 1), CapFailed);
    EXPECT_EQ(StateOf(*server), (CaptureState{0, 2, 6})) << Daemons.back()->Log();
    // The 70 KiB requests exceed 64 KiB and are expected to be cut off before the service sees
    // them.
    EXPECT_EQ(server->OpenFile(Media + "/" + std::string(70 * 1024, 'x'), 1, 1, 1, 1), CapFailed);
    double free = 0, total = 0;
    EXPECT_EQ(server->QueryVolume(std::string(70 * 1024, '/'), free, total), CapFailed);
    // The requests over 64 KiB never reached the service: only the 5000-byte path was refused there.
    const std::string log = Daemons.back()->Log();
    // Equal first and last positions mean "longer than 4096" occurs at most once in the log, which
    // here is the single 5000-byte refusal.
    EXPECT_EQ(log.find("longer than 4096"), log.rfind("longer than 4096")) << log.substr(0, 2000);
    EXPECT_EQ(server->QueryVolume(Media, free, total), CapOk) << "the daemon goes on after a refusal";
    EXPECT_GT(total, 0);
    // /etc lies outside the media folder, so the query fails and total comes back as 0.
    EXPECT_EQ(server->QueryVolume("/etc", free, total), CapFailed);
    EXPECT_EQ(total, 0);
}

TEST_F(DaemonTest, AnOrphanedRecordingGoesOnUntilANewSessionOpensAFileOrTheDaemonStops) {
    // The daemon starts with --orphan-after 0.5. Once the first client is dropped mid-recording,
    // the orphan event is expected in the log within 3000 ms.
    DaemonProcess* daemon = Start(ServerKind::Capture, {"--orphan-after", "0.5"});
    ASSERT_TRUE(daemon);
    auto first = GrpcCapServer::Connect("", Options());
    ASSERT_TRUE(first);
    // The capture sequence is OpenFile, then waiting for capture state 1, then StartCapture.
    ASSERT_EQ(first->OpenFile(Media + "/first.avi", 1, 1, 1, 1), CapOk);
    ASSERT_TRUE(WaitForCaptureState(*first, 1));
    ASSERT_EQ(first->StartCapture(0, 0), CapOk);
    first.reset(); // the console goes away without a word

    EXPECT_TRUE(daemon->WaitForLog("event=recording-orphaned path=" + Media + "/first.avi", 3000))
        << daemon->Log();
    auto second = GrpcCapServer::Connect("", Options());
    ASSERT_TRUE(second);
    EXPECT_EQ(StateOf(*second), (CaptureState{2, 1, 0})) << "the recording goes on";
    // The file is still empty while it records; "finish reason: 2" appears in it only once the
    // recording is finished.
    EXPECT_EQ(ReadFile(Media + "/first.avi"), "");

    // Opening a file in the new session is what finishes the orphaned recording in first.avi.
    ASSERT_EQ(second->OpenFile(Media + "/second.avi", 1, 1, 1, 1), CapOk);
    EXPECT_NE(ReadFile(Media + "/first.avi").find("finish reason: 2\n"), std::string::npos);
    ASSERT_TRUE(WaitForCaptureState(*second, 1));
    ASSERT_EQ(second->StartCapture(0, 0), CapOk);

    // SIGTERM finishes the running recording in second.avi and logs shutdown-closing before the
    // daemon exits with status 0.
    EXPECT_EQ(daemon->Stop(SIGTERM), 0);
    EXPECT_NE(ReadFile(Media + "/second.avi").find("finish reason: 2\n"), std::string::npos) << daemon->Log();
    EXPECT_NE(daemon->Log().find("event=shutdown-closing path=" + Media + "/second.avi"), std::string::npos);
}

TEST_F(DaemonTest, ThisMachinesServerIsStartedOnFirstUseAndThenReused) {
    // HOME is pointed at the test folder and XDG_CONFIG_HOME is cleared, so the activated daemon's
    // defaults, including the Temp/Videos media folder checked at the end, fall under Temp.
    setenv("HOME", Temp.Path.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    MakeFolder(Temp / "Videos"); // the activated daemon's default media folder
    RemoteOptions options = Options();
    // With StartLocalServers set, a Connect to this machine starts the daemon when none answers.
    options.StartLocalServers = true;

    auto first = GrpcCapServer::Connect("", options);
    ASSERT_TRUE(first) << ReadFile(LocalLogPath(ServerKind::Capture));
    // The daemon's pid is read from its lock file. "localhost" must reach the same process, so
    // that pid must not change.
    const pid_t pid = PidIn(LocalLockPath(ServerKind::Capture));
    EXPECT_TRUE(Alive(pid));
    auto second = GrpcCapServer::Connect("localhost", options);
    ASSERT_TRUE(second);
    EXPECT_EQ(PidIn(LocalLockPath(ServerKind::Capture)), pid);
    auto player = GrpcAirServer::Connect("127.0.0.1", options);
    ASSERT_TRUE(player) << ReadFile(LocalLogPath(ServerKind::Playback));

    first.reset();
    second.reset();
    player.reset();
    // After all clients are dropped and 200 ms have passed, the capture daemon must still be
    // running.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(Alive(pid)) << "the daemon outlives its console";
    const std::string log = ReadFile(LocalLogPath(ServerKind::Capture));
    // "event=ready" must occur at most once, so the second Connect reused the running daemon
    // instead of starting another.
    EXPECT_EQ(log.find("event=ready"), log.rfind("event=ready")) << "started once:\n" << log;
    EXPECT_NE(log.find("event=media-folder path=" + Temp / "Videos"), std::string::npos) << log;
}

TEST_F(DaemonTest, PlaybackOverTheWire) {
    // A one-byte clip in Media, which the daemon reports as 10 s long below.
    WriteFile(Media + "/clip.mpg", "x");
    ASSERT_TRUE(Start(ServerKind::Playback, {}));
    auto server = GrpcAirServer::Connect("", Options());
    ASSERT_TRUE(server);
    int32_t driver = 0, play = 0, cue = 0;
    EXPECT_EQ(server->GetDriverState(driver), AirOk);
    EXPECT_EQ(driver, 2);
    EXPECT_EQ(server->Initialize(32), AirOk);
    EXPECT_EQ(server->GetStatus(play, cue), AirOk);
    EXPECT_EQ(play, 1);

    std::string names;
    EXPECT_EQ(server->GetFileList(Media + "/", names), AirOk);
    EXPECT_EQ(names, "clip.mpg\n");
    double seconds = 0;
    EXPECT_EQ(server->GetFileLength(Media + "/clip.mpg", seconds), AirOk);
    EXPECT_EQ(seconds, 10.0);
    // A path outside the media folders fails, and the length comes back as -1.
    EXPECT_EQ(server->GetFileLength("/etc/passwd", seconds), AirFailed);
    EXPECT_EQ(seconds, -1.0);

    // A refused cue leaves cue state 4 and an error text that names the path.
    EXPECT_EQ(server->CueFile("/etc/passwd"), AirFailed);
    server->GetStatus(play, cue);
    EXPECT_EQ(cue, 4);
    std::string error;
    server->GetErrorText(error);
    EXPECT_EQ(error, "Path outside media folders: /etc/passwd");

    EXPECT_EQ(server->CueFile(Media + "/clip.mpg"), AirOk);
    const auto start = Steady::now();
    // Polls for up to 3 s until cue state 3, and stops early if GetStatus itself fails.
    while (server->GetStatus(play, cue) == AirOk && cue != 3 && MsSince(start) < 3000)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(cue, 3);
    EXPECT_EQ(server->GetCuedLength(seconds), AirOk);
    EXPECT_EQ(seconds, 10.0);
    // Play succeeds after the cue, and the play state changes from 1 to 2.
    EXPECT_EQ(server->Play(), AirOk);
    server->GetStatus(play, cue);
    EXPECT_EQ(play, 2);
}

} // namespace
