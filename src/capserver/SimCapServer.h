#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "ITMrvCapServer.h"

// A capture board in software: an ITMrvCapServer that behaves, as far as the console can see, like the
// real board behind the capture server. The tests drive it, and the capture server daemon serves it
// with "--board sim". It writes no media: the file it "records" is left alone.
//
// Time: the board reads the program's clock (CurrentClock(), Clock.h) whenever it is called and moves
// itself on to that instant; it never sleeps and runs no thread, so a FakeClock plays a 90-minute
// recording in milliseconds. A clock that is set back makes the board stand still for that
// instant and go on from the new reading.
//
// State sequence:
//   OpenFile     -> capture state 0 while preparing, 1 Ready after PrepareMs; error state 1 (Ok).
//                   An unusable path (empty, ending in "/", or in a folder that does not exist) gives
//                   error state 2 and finish reason 6; with the driver not available, reason 8.
//   StartCapture -> 2 Capturing (from Ready only). RecordedMB grows by the compression rate (KB/s, as
//                   last set with SetCompression, default 6000) times the time captured;
//                   ReferenceCount counts frames at 25/s (PAL) or 30000/1001 per second (NTSC);
//                   ShownCount counts the frames dropped by the drop fault.
//   StopCapture  -> 3 Correcting for CloseMs, then 0 NotOpened with finish reason 2 (Break).
//   CloseFile    -> 0 NotOpened at once with finish reason 5 (Cancel).
// The progress of a file stays readable after it closed, until the next OpenFile.
// PAL or NTSC: the last of SetVideoInput's flag and SetVideoFormat's height (576 means PAL); NTSC at first.
//
// Volumes: QueryVolume answers the free and total megabytes of the file system that holds the folder
// (statvfs) when the folder exists, else zeros. GetProgress answers the figures of the last folder
// asked about (OpenFile asks about its file's folder).
//
// Single-threaded: whoever shares one board between threads serialises the calls (the daemon does).
class SimCapServer : public ITMrvCapServer {
public:
    // One command the board received, for tests and for the daemon's trace. AtMs is the program's
    // clock (LocalTimeToMs) when it came; Text is the call as written in code, e.g.
    // OpenFile("/video/a.avi", 1, 1, 1, 1) or StopCapture(). Queries (GetState, GetProgress,
    // GetDriverState, GetAudioDevices, GetVideoPorts) are not kept.
    struct Command {
        int64_t AtMs = 0;
        std::string Text;
    };
    // The newest commands, oldest first; at most MaxCommands are kept.
    std::deque<Command> Commands;
    static constexpr size_t MaxCommands = 1000;

    // Preparation time from OpenFile to Ready, and closing time from StopCapture to NotOpened, in ms.
    int64_t PrepareMs = 300;
    int64_t CloseMs = 500;

    SimCapServer();

    // Faults and settings of the board, all taking effect at the current clock instant.
    // The driver state becomes state (0 unreachable, 1 reserved, 2 available) after afterMs. A state
    // other than 2 that takes effect while a file is open ends it: error state 2, finish reason 8.
    void SetDriverState(int32_t state, int64_t afterMs = 0);
    // Error state 2 now; an open file ends with finishReason (board error by default).
    void InjectError(int32_t finishReason = 8);
    // The disk fills when a recording reaches sizeMB: the file ends there (capture state 0, finish
    // reason 3), its size kept. 0 or less: never.
    void SetDiskFullAtMB(double sizeMB);
    // Frames dropped per thousand frames captured (ShownCount); 0 at first.
    void SetDropsPerThousand(uint32_t drops);
    // While false, every call fails: it answers CapFailed, zeros and empty texts, and changes nothing
    // (a server that went away). True at first.
    void SetAnswering(bool answering);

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

    // The simulated lists, one entry per line.
    static constexpr char AudioDeviceList[] = "Sim line input\nSim microphone\nSim digital input";
    static constexpr char VideoPortList[] = "Sim composite\nSim S-Video\nSim component";

private:
    enum class Phase { Closed, Preparing, Ready, Capturing, Closing };

    Phase State = Phase::Closed;
    int32_t CaptureState = 0;
    int32_t ErrorState = 0;
    int32_t FinishReason = 0;
    int32_t DriverState = 2;
    int32_t PendingDriverState = 2;
    int64_t PendingDriverAtMs = -1; // -1: no change pending

    bool Answering = true;
    bool Pal = false;
    int32_t RateKBs = 6000;
    int32_t CaptureRateKBs = 6000; // the rate of the running file, fixed at StartCapture
    double DiskFullAtMB = 0;
    uint32_t DropsPerThousand = 0;

    int64_t ClockMs = 0;    // the last instant the board moved to
    int64_t PhaseEndMs = 0; // when preparing or closing ends
    int64_t CaptureFromMs = 0;
    int64_t CapturedMs = 0; // time recorded into the current (or last) file
    double Volume1MB = 0;
    double Volume2MB = 0;

    // Moves the board on to the clock's instant; false (after nothing) when it does not answer.
    bool Update();
    void AdvanceTo(int64_t ms);
    // Closes the file: capture state 0 NotOpened with finishReason.
    void EndFile(int32_t finishReason);
    void Log(const std::string& text);
    double RecordedMB() const;
};
