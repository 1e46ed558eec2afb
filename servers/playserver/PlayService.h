#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "IMrvAirPlaybackServer.h"
#include "MediaRoots.h"
#include "ServerLog.h"
#include "SessionBook.h"

// The playback daemon's service logic, between the calls of the consoles and one playback board. No
// gRPC here: the gRPC service (PlayGrpcService) calls it, tests call it directly.
//
// What it adds to the board:
// - Paths: CueFile, GetFileList and GetFileLength take only paths that resolve inside the media
//   folders; the board gets the resolved path. A refused cue answers AirFailed and, until the next cue,
//   cue state 4 with the error text "Path outside media folders: " and the path (Play is refused
//   meanwhile); a refused list answers an empty text; a refused length -1.0.
// - The log: a line per session seen and gone, per command with its arguments and result, per status
//   change, per refusal; queries at debug level only.
//
// Thread-safe: every operation holds one lock for its duration, board calls included.
class PlayService {
public:
    using Caller = SessionBook::Session;

    static constexpr char OutsideText[] = "Path outside media folders: ";
    // How long a silent session is remembered (for the log).
    static constexpr int64_t SessionSilenceMs = 10000;

    // board, roots and log must outlive the service. nowMs: a steady clock in ms (real when empty).
    PlayService(IMrvAirPlaybackServer& board, const MediaRoots& roots, ServerLog& log,
                std::function<int64_t()> nowMs = {});

    // The connection probe: the caller is seen (and logged when it is new).
    void Hello(const Caller& caller);
    int32_t CueFile(const Caller& caller, const std::string& path);
    int32_t Play(const Caller& caller);
    int32_t GetStatus(const Caller& caller, int32_t& playState, int32_t& cueState);
    int32_t GetFileList(const Caller& caller, const std::string& folder, std::string& names);
    int32_t GetCuedLength(const Caller& caller, double& seconds);
    int32_t Initialize(const Caller& caller, int32_t channels);
    int32_t Close(const Caller& caller);
    int32_t GetErrorText(const Caller& caller, std::string& text);
    int32_t GetFileLength(const Caller& caller, const std::string& path, double& seconds);
    int32_t GetDriverState(const Caller& caller, int32_t& driverState);

    // Every 100 ms or so: logs status changes and sessions gone.
    void Tick();
    // On SIGTERM or SIGINT, after the listeners stopped: closes the board.
    void Shutdown();

private:
    void Touch(const Caller& caller);
    void Observe(int32_t playState, int32_t cueState);
    void Refused(const Caller& caller, const char* op, const std::string& path, const std::string& reason);
    void Query(const Caller& caller, const char* op, int32_t result);

    IMrvAirPlaybackServer& Board;
    const MediaRoots& Roots;
    ServerLog& Log;
    std::function<int64_t()> NowMs;
    SessionBook Sessions;
    mutable std::mutex Lock;

    bool CueRefused = false;
    std::string CueError;
    int32_t LastPlay = -1;
    int32_t LastCue = -1;
};
