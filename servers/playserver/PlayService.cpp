/*
 * Runs the playback daemon's commands against the board under one mutex. Each public call locks,
 * records the caller in the SessionBook, resolves any client path through MediaRoots, calls the
 * board and logs the outcome. Paths outside the roots never reach the board; they are logged as
 * refused and answered with AirFailed. A refused CueFile also sets CueRefused: later Play calls
 * fail, GetStatus reports cue state 4 and GetErrorText returns the stored message. This lasts
 * until a CueFile whose path resolves. Tick expires silent sessions and logs board state changes.
 */
#include "PlayService.h"

#include <chrono>

// A null nowMs is replaced by the steady clock in milliseconds; a supplied clock is used as given
// for all session times.
PlayService::PlayService(IMrvAirPlaybackServer& board, const MediaRoots& roots, ServerLog& log,
                         std::function<int64_t()> nowMs)
    : Board(board), Roots(roots), Log(log), NowMs(std::move(nowMs)), Sessions(SessionSilenceMs) {
    if (!NowMs) {
        NowMs = [] {
            using namespace std::chrono;
            return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
        };
    }
}

// Needs Lock held, because SessionBook is not thread-safe; every caller in this file takes Lock
// first.
void PlayService::Touch(const Caller& caller) {
    if (Sessions.Touch(caller, NowMs()))
        Log.Info("session-seen", {{"session", caller.Id}, {"peer", caller.Peer}});
}

// Logs a state line only when the pair differs from the last one seen, so repeated polling by
// clients and by Tick adds no duplicate lines.
void PlayService::Observe(int32_t playState, int32_t cueState) {
    if (playState == LastPlay && cueState == LastCue) return;
    LastPlay = playState;
    LastCue = cueState;
    Log.Info("state", {{"play", playState}, {"cue", cueState}});
}

void PlayService::Refused(const Caller& caller, const char* op, const std::string& path,
                          const std::string& reason) {
    Log.Write(LogLevel::Warning, "refused",
              {{"op", op}, {"path", path}, {"reason", reason}, {"session", caller.Id}});
}

void PlayService::Query(const Caller& caller, const char* op, int32_t result) {
    if (Log.Enabled(LogLevel::Debug))
        Log.Write(LogLevel::Debug, "query", {{"op", op}, {"result", result}, {"session", caller.Id}});
}

void PlayService::Hello(const Caller& caller) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
}

int32_t PlayService::CueFile(const Caller& caller, const std::string& path) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    const MediaRoots::Check check = Roots.Resolve(path, MediaRoots::Use::Existing);
    if (!check.Ok) {
        Refused(caller, "CueFile", path, check.Reason);
        // The board is not called, so whatever it had cued stays cued. The refusal is remembered
        // for Play, GetStatus and GetErrorText.
        CueRefused = true;
        CueError = OutsideText + path;
        return AirFailed;
    }
    // Cleared as soon as the path resolves, before the board is asked, so a board failure on this
    // cue does not keep the refusal state.
    CueRefused = false;
    CueError.clear();
    const int32_t result = Board.CueFile(check.Resolved);
    Log.Info("command",
             {{"op", "CueFile"}, {"path", check.Resolved}, {"result", result}, {"session", caller.Id}});
    return result;
}

int32_t PlayService::Play(const Caller& caller) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    // While the last cue was refused, Play fails without touching the board, so the board never
    // plays a file cued before the refused one.
    if (CueRefused) {
        Refused(caller, "Play", CueError, "the last cue was refused");
        return AirFailed;
    }
    const int32_t result = Board.Play();
    Log.Info("command", {{"op", "Play"}, {"args", ""}, {"result", result}, {"session", caller.Id}});
    return result;
}

int32_t PlayService::GetStatus(const Caller& caller, int32_t& playState, int32_t& cueState) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    const int32_t result = Board.GetStatus(playState, cueState);
    if (result == AirOk) {
        Observe(playState, cueState);
        // The cue state is replaced by 4 only on a successful read, after Observe has logged the
        // board's real value.
        if (CueRefused) cueState = 4;
    }
    Query(caller, "GetStatus", result);
    return result;
}

int32_t PlayService::GetFileList(const Caller& caller, const std::string& folder, std::string& names) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    names.clear();
    const MediaRoots::Check check = Roots.Resolve(folder, MediaRoots::Use::Existing);
    if (!check.Ok) {
        Refused(caller, "GetFileList", folder, check.Reason);
        return AirFailed;
    }
    // The board gets the folder with one trailing slash: "/video/news" becomes "/video/news/",
    // while "/" stays "/" rather than "//".
    const std::string resolved = check.Resolved == "/" ? check.Resolved : check.Resolved + "/";
    const int32_t result = Board.GetFileList(resolved, names);
    Log.Info("command",
             {{"op", "GetFileList"}, {"path", resolved}, {"result", result}, {"session", caller.Id}});
    return result;
}

int32_t PlayService::GetCuedLength(const Caller& caller, double& seconds) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    const int32_t result = Board.GetCuedLength(seconds);
    Query(caller, "GetCuedLength", result);
    return result;
}

int32_t PlayService::Initialize(const Caller& caller, int32_t channels) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    const int32_t result = Board.Initialize(channels);
    Log.Info("command", {{"op", "Initialize"},
                         {"args", std::to_string(channels)},
                         {"result", result},
                         {"session", caller.Id}});
    return result;
}

int32_t PlayService::Close(const Caller& caller) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    const int32_t result = Board.Close();
    Log.Info("command", {{"op", "Close"}, {"args", ""}, {"result", result}, {"session", caller.Id}});
    return result;
}

int32_t PlayService::GetErrorText(const Caller& caller, std::string& text) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    // While a refusal is pending, the stored message is returned with AirOk and the board's text
    // is not read.
    int32_t result = AirOk;
    if (CueRefused) {
        text = CueError;
    } else {
        result = Board.GetErrorText(text);
    }
    Query(caller, "GetErrorText", result);
    return result;
}

int32_t PlayService::GetFileLength(const Caller& caller, const std::string& path, double& seconds) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    // Set before resolving, so a refused path leaves -1 in seconds.
    seconds = -1.0;
    const MediaRoots::Check check = Roots.Resolve(path, MediaRoots::Use::Existing);
    if (!check.Ok) {
        Refused(caller, "GetFileLength", path, check.Reason);
        return AirFailed;
    }
    const int32_t result = Board.GetFileLength(check.Resolved, seconds);
    Log.Info("command",
             {{"op", "GetFileLength"}, {"path", check.Resolved}, {"result", result}, {"session", caller.Id}});
    return result;
}

int32_t PlayService::GetDriverState(const Caller& caller, int32_t& driverState) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    const int32_t result = Board.GetDriverState(driverState);
    Query(caller, "GetDriverState", result);
    return result;
}

void PlayService::Tick() {
    std::lock_guard<std::mutex> guard(Lock);
    // Silent sessions are dropped and logged once each. The status poll then logs state changes
    // even when no client is polling.
    for (const SessionBook::Session& gone : Sessions.Expire(NowMs()))
        Log.Info("session-gone", {{"session", gone.Id}, {"peer", gone.Peer}});
    int32_t play = 0, cue = 0;
    if (Board.GetStatus(play, cue) == AirOk) Observe(play, cue);
}

// Closes the board under Lock, so it waits for any command in progress and no command runs between
// the log line and the close. The board's result is not used.
void PlayService::Shutdown() {
    std::lock_guard<std::mutex> guard(Lock);
    Log.Info("shutdown-closing");
    Board.Close();
}
