#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "CapQueue.h"
#include "Clock.h"
#include "GrpcCapServer.h"
#include "JobList.h"
#include "ManCapFace.h"
#include "ScopedCapServerFactory.h"
#include "ServerStation.h"
#include "aClRoot.h"

namespace {

// How the console reaches the daemon in a story.
struct Transport {
    const char* Name;
    bool Tcp;
};

std::ostream& operator<<(std::ostream& out, const Transport& t) {
    return out << t.Name;
}

// The console's capture side, as the main window holds it, against a real capture daemon on the real
// clock: the job runner with its settings, the job list and the queue, reaching the daemon through the
// gRPC client installed as the factory.
class CaptureStory : public ServerStation, public ::testing::WithParamInterface<Transport> {
protected:
    struct FreshSettings {
        FreshSettings() { aClRoot::ResetForTesting(); }
        ~FreshSettings() { aClRoot::ResetForTesting(); }
    };
    ScopedCapServerFactory Factory{[](const std::string& name) -> std::unique_ptr<ITMrvCapServer> {
        return GrpcCapServer::Connect(name, Options());
    }};
    FreshSettings Fresh;
    aClEntry Group = SettingsGroup();
    ManCapFace Runner{Group};
    JobList List;
    CapQueue Queue{Runner, List};
    DaemonProcess* Daemon = nullptr;

    static aClEntry SettingsGroup() {
        aClEntry group;
        group.DeclareTop("Settings", nullptr, aFlags{clKey});
        return group;
    }

    // Starts the daemon and connects the console to it, over the transport of the test.
    void Connect(const Transport& transport) {
        std::vector<std::string> args;
        if (transport.Tcp) args = {"--listen", "127.0.0.1:0", "--token-file", TokenFile()};
        Daemon = Start(ServerKind::Capture, args);
        ASSERT_TRUE(Daemon);
        // An empty name connects nothing: this machine is "localhost" to the operator.
        std::string machine = "localhost";
        if (transport.Tcp) {
            machine = Daemon->TcpAddress();
            GiveConsoleToken("127.0.0.1", Token);
        }
        Runner.MachineName.SetText(machine);
        Runner.WorkFolder.SetText(Media);
        Runner.ConnectWithSettings();
        ASSERT_TRUE(Runner.Connected);
    }

    // A script line for a recording of seconds, beginning lead seconds after the next whole second.
    static std::string ScriptLine(int lead, int seconds, const std::string& file) {
        const int64_t now = LocalTimeToMs(CurrentClock().Now());
        const int64_t start = (now / 1000 + 1 + lead) * 1000;
        const auto text = [](int64_t ms) {
            const LocalTime t = MsToLocalTime(ms);
            char buffer[40];
            std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %02d:%02d:%02d", t.Year, t.Month, t.Day,
                          t.Hour, t.Minute, t.Second);
            return std::string(buffer);
        };
        return text(start) + " - " + text(start + seconds * 1000LL) + " file=\"" + file + "\"";
    }

    std::string StateOf(int32_t row) const { return std::string(List.Row(row).SubItem(2)); }
    std::string DetailOf(int32_t row) const { return std::string(List.Row(row).SubItem(3)); }
};

// A two-second job starting two to three seconds from now (enough for the board to get ready first and
// show it), queued, run and logged by the console code.
TEST_P(CaptureStory, AJobIsQueuedRunAndLoggedThroughTheDaemon) {
    Connect(GetParam());
    if (HasFatalFailure()) return;
    const std::vector<std::string> lines = {ScriptLine(2, 2, "story.avi")};
    Queue.AddScriptLines(lines);
    Queue.StartStop();
    ASSERT_TRUE(Runner.Running);

    // The main loop, every 100 ms, until the job is over; the stages the row showed and the capture
    // states that came over the wire.
    std::vector<std::string> stages{DetailOf(0)};
    std::vector<int32_t> states{Runner.CaptureState};
    const auto start = std::chrono::steady_clock::now();
    while (stages.back() != "Done" && stages.back() != "Error" && MsSince(start) < 15000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_EQ(Queue.QueueStep(), QueueStepResult::StillRunning);
        if (DetailOf(0) != stages.back()) stages.push_back(DetailOf(0));
        if (Runner.CaptureState != states.back()) states.push_back(Runner.CaptureState);
    }
    EXPECT_EQ(stages,
              (std::vector<std::string>{"", "Preparing...", "Ready", "Capturing...", "Closing", "Done"}));
    EXPECT_EQ(states, (std::vector<int32_t>{0, 1, 2, 3, 0}));
    EXPECT_EQ(Runner.FinishReason, 2);
    EXPECT_GT(Runner.RecordedMB, 5.0) << "two seconds at 6000 KB/s";
    const std::string logLine = ChronelItem::LogLine(List.Row(0));
    EXPECT_NE(logLine.find("File=\"story.avi\""), std::string::npos) << logLine;
    EXPECT_EQ(logLine.substr(logLine.size() - 4), "Done") << logLine;

    // The daemon's side: the recording finalised into the file, every command in its log.
    EXPECT_NE(ReadFile(Media + "/story.avi").find("finish reason: 2\n"), std::string::npos);
    const std::string log = Daemon->Log();
    for (const char* expected : {"op=SetVideoInput", "op=QueryVolume", "op=OpenFile", "op=StartCapture",
                                 "op=StopCapture", "event=recording-finished"})
        EXPECT_NE(log.find(expected), std::string::npos) << expected << " missing in:\n" << log;
    EXPECT_EQ(log.find(Token), std::string::npos) << "the token is in the log";

    Queue.StartStop();
    EXPECT_EQ(Queue.QueueStep(), QueueStepResult::StopCompleted);
}

INSTANTIATE_TEST_SUITE_P(Transports, CaptureStory,
                         ::testing::Values(Transport{"UnixSocket", false}, Transport{"TcpWithToken", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

using CaptureLoss = CaptureStory;

TEST_F(CaptureLoss, ADaemonKilledWhileCapturingFailsTheJob) {
    Connect(Transport{"UnixSocket", false});
    if (HasFatalFailure()) return;
    const std::vector<std::string> lines = {ScriptLine(0, 30, "lost.avi")};
    Queue.AddScriptLines(lines);
    Queue.StartStop();
    const auto start = std::chrono::steady_clock::now();
    while (DetailOf(0) != "Capturing..." && MsSince(start) < 5000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Queue.QueueStep();
    }
    ASSERT_EQ(DetailOf(0), "Capturing...");
    Daemon->Kill();
    for (int tick = 0; tick < 20 && DetailOf(0) == "Capturing..."; ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Queue.QueueStep();
    }
    EXPECT_EQ(StateOf(0), "Error");
    EXPECT_FALSE(Runner.Connected) << "the link reports the loss";
}

} // namespace
