#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "ITMrvCapServer.h"
#include "MediaRoots.h"
#include "ServerLog.h"
#include "SessionBook.h"

// The capture daemon's service logic, between the calls of the consoles and one capture board. No gRPC
// here: the gRPC service (CapGrpcService) calls it, tests call it directly.
//
// What it adds to the board:
// - Paths: OpenFile and QueryVolume take only paths that resolve inside the media folders. The board
//   gets the resolved path.
// - Recordings are never overwritten: OpenFile refuses a target that exists, and reserves the file
//   (created empty, exclusively) before the board opens it; a board that refuses the open gets the
//   reservation removed again. A refused open answers CapFailed and, until the next open, GetState
//   answers capture state 0, error state 2, finish reason 6 ("File error").
// - Sessions: the session that opened the current file controls it. Another session's StartCapture,
//   StopCapture and CloseFile are refused while the controller is live; its OpenFile is refused too,
//   unless the controller is gone (silent for the orphan time), in which case the new path is checked
//   and reserved, then the orphaned recording stopped and finalised (finish reason 2) and the new file
//   opened. An open refused for its path leaves the orphan running.
// - Limits, checked by Tick while a file is capturing: below MinFreeMB free on the file's volume the
//   recording is stopped and ends with finish reason 3 ("No disk space"); at MaxFileMB (when above 0)
//   with reason 4 ("File size limit"). GetState reports that reason once the board has closed the file.
// - Finalising: once the board reports the file closed (capture state 0 with a finish reason), the
//   recording is logged as finished and OnFinished is called.
// - The log: a line per session seen and gone, per command with its arguments and result, per state
//   change, per refusal; queries at debug level only.
//
// Thread-safe: every operation holds one lock for its duration, board calls included (the board is not
// thread-safe). OpenFile may hold it while an orphan is closed (at most OrphanCloseMs).
class CapService {
public:
    using Caller = SessionBook::Session;

    struct Limits {
        int64_t OrphanAfterMs = 10000;
        double MinFreeMB = 1024;
        double MaxFileMB = 0; // 0: no limit
    };

    // The steady time of the service (ms) and its way of waiting; real ones unless a test passes others.
    struct Time {
        std::function<int64_t()> NowMs;
        std::function<void(int64_t ms)> Sleep;
        static Time Real();
    };

    // A recording the board has closed.
    struct Finished {
        std::string Path;
        int32_t FinishReason = 0;
        double RecordedMB = 0;
        uint32_t Frames = 0;
    };

    // How long OpenFile waits for an orphan, and Shutdown for the current file, to close after
    // StopCapture before it closes the file outright (CloseFile).
    static constexpr int64_t OrphanCloseMs = 1500;
    static constexpr int64_t ShutdownCloseMs = 3000;

    // board, roots and log must outlive the service.
    CapService(ITMrvCapServer& board, const MediaRoots& roots, ServerLog& log, Limits limits,
               Time time = Time::Real());

    // Called, under the service's lock, for every finalised recording. Set before serving.
    std::function<void(const Finished&)> OnFinished;

    // The connection probe: the caller is seen (and logged when it is new).
    void Hello(const Caller& caller);
    // The operations of the capture server, for the caller; results and out-values as ITMrvCapServer.
    int32_t SetAudioFormat(const Caller& caller, int32_t device, int32_t sampleRate, int32_t bits,
                           int32_t channels);
    int32_t SetVideoFormat(const Caller& caller, int32_t width, int32_t height, int32_t reserved1,
                           int32_t reserved2);
    int32_t SetCompression(const Caller& caller, int32_t rateKBs, int32_t quality, int32_t reserved);
    int32_t OpenFile(const Caller& caller, const std::string& path, int32_t a, int32_t b, int32_t c,
                     int32_t d);
    int32_t StartCapture(const Caller& caller, int32_t a, int32_t b);
    int32_t StopCapture(const Caller& caller);
    int32_t CloseFile(const Caller& caller);
    int32_t GetState(const Caller& caller, int32_t& captureState, int32_t& errorState, int32_t& finishReason,
                     int32_t& reserved);
    int32_t GetProgress(const Caller& caller, uint32_t& referenceCount, uint32_t& shownCount,
                        double& recordedMB, double& volume1MB, double& volume2MB);
    int32_t GetAudioDevices(const Caller& caller, std::string& devices);
    int32_t GetVideoPorts(const Caller& caller, std::string& ports);
    int32_t SetVideoInput(const Caller& caller, int32_t port, int32_t pal);
    int32_t QueryVolume(const Caller& caller, const std::string& folder, double& volume1MB,
                        double& volume2MB);
    int32_t GetDriverState(const Caller& caller, int32_t& driverState);

    // Every 100 ms or so: moves the board on, finalises a file it closed, logs state changes, sessions
    // gone and an orphaned recording, and applies the limits.
    void Tick();
    // On SIGTERM or SIGINT, after the listeners stopped: a file still open is stopped (closed outright
    // after ShutdownCloseMs) and finalised.
    void Shutdown();

    // The resolved path of the file open now; empty when none. For tests.
    std::string CurrentFile() const;

private:
    void Touch(const Caller& caller);
    // Feeds a state read from the board: logs changes, finalises the open file once it closed.
    void Observe(int32_t captureState, int32_t errorState, int32_t finishReason);
    void Finalise(int32_t boardReason);
    // StopCapture, then waits up to timeoutMs for the board to close the file; CloseFile when it does
    // not. Then finalises.
    void StopAndFinalise(int64_t timeoutMs);
    // Whether a command of caller that would end or start the current recording is refused.
    bool RefusedForOtherSession(const Caller& caller, const char* op);
    int32_t RefuseOpen(const Caller& caller, const std::string& path, const std::string& reason);
    // Logs a command; path, when not empty, as a field of its own.
    void Command(const Caller& caller, const char* op, const std::string& args, int32_t result,
                 const std::string& path = std::string());
    void Query(const Caller& caller, const char* op, int32_t result);
    void EndForLimit(int32_t reason, const char* why);

    ITMrvCapServer& Board;
    const MediaRoots& Roots;
    ServerLog& Log;
    Limits Limit;
    Time Clock;
    SessionBook Sessions;
    mutable std::mutex Lock;

    std::string File;          // the resolved path of the open file; empty when none
    bool OrphanLogged = false; // the current file was logged as orphaned
    int32_t ForcedReason = 0;  // 3 or 4 when the service ended the file; reported instead of the board's
    bool OpenRefused = false;  // the last OpenFile was refused (reported while no file is open)
    int32_t LastCapture = -1;
    int32_t LastError = -1;
    int32_t LastReason = -1;
};
