/*
 * Puts one capture board behind a single mutex, so that every console call is tied to a session,
 * logged, and checked against the owner of the recording before it reaches the board. Each public
 * operation takes the lock, marks the caller seen through Touch, calls the board and logs the
 * command or query. Each board state that is read goes to Observe, which logs changes and calls
 * Finalise once the board reports the open file closed. File, ForcedReason, OpenRefused and
 * OrphanLogged are shared state: OpenFile sets them, Tick and the limits change them, and Finalise
 * resets most of them. Tick runs periodically, and Shutdown stops and finalises what is still
 * open.
 */
#include "CapService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {

// Indices 0 to 8 pick from the table, and any other value, negative included, reads "other". For
// example, 4 gives "File size limit".
const char* ReasonText(int32_t reason) {
    static constexpr const char* texts[] = {"None",          "Finish",          "Break",
                                            "No disk space", "File size limit", "Cancel",
                                            "File error",    "WaveIn error",    "Morvane error"};
    return reason >= 0 && reason <= 8 ? texts[reason] : "other";
}

// Joins the values for the command log: {640, 480, 0, 0} gives "640, 480, 0, 0", and an empty list
// gives "".
std::string Args(std::initializer_list<int32_t> values) {
    std::string text;
    for (const int32_t value : values) {
        if (!text.empty()) text += ", ";
        text += std::to_string(value);
    }
    return text;
}

// Free megabytes of the volume that holds path's folder; negative when it cannot be asked.
double FreeMBOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    struct statvfs fs {};
    if (statvfs(folder.c_str(), &fs) != 0) return -1;
    // Blocks available to unprivileged users, times the fragment size. For example, 262144 blocks
    // of 4096 bytes give 1024 MB.
    return static_cast<double>(fs.f_bavail) * static_cast<double>(fs.f_frsize) / (1024.0 * 1024.0);
}

// The board has closed the file it had open: state 0 with a finish reason (while preparing, the state
// is 0 too, but without one).
bool Closed(int32_t captureState, int32_t finishReason) {
    return captureState == 0 && finishReason != 0;
}

} // namespace

// NowMs reads steady_clock, so orphan times and close timeouts are not moved by changes to the
// wall clock.
CapService::Time CapService::Time::Real() {
    Time time;
    time.NowMs = [] {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    };
    time.Sleep = [](int64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    return time;
}

// The SessionBook is built with the orphan time from the limits.
CapService::CapService(ITMrvCapServer& board, const MediaRoots& roots, ServerLog& log, Limits limits,
                       Time time)
    : Board(board), Roots(roots), Log(log), Limit(limits), Clock(std::move(time)),
      Sessions(limits.OrphanAfterMs) {}

// Takes the lock because every operation and Tick change File under it, and returns a copy.
std::string CapService::CurrentFile() const {
    std::lock_guard<std::mutex> guard(Lock);
    return File;
}

// Runs with the lock held. When Sessions.Touch answers true, the session is logged as seen. When
// the file was logged as orphaned and its controller calls again, the flag is cleared, so a later
// silence is logged as a new orphaning.
void CapService::Touch(const Caller& caller) {
    if (Sessions.Touch(caller, Clock.NowMs()))
        Log.Info("session-seen", {{"session", caller.Id}, {"peer", caller.Peer}});
    if (OrphanLogged && caller.Id == Sessions.ControllerId()) {
        OrphanLogged = false;
        Log.Info("session-back", {{"session", caller.Id}, {"path", File}});
    }
}

void CapService::Command(const Caller& caller, const char* op, const std::string& args, int32_t result,
                         const std::string& path) {
    if (path.empty()) {
        Log.Info("command", {{"op", op}, {"args", args}, {"result", result}, {"session", caller.Id}});
    } else {
        Log.Info("command",
                 {{"op", op}, {"path", path}, {"args", args}, {"result", result}, {"session", caller.Id}});
    }
}

void CapService::Query(const Caller& caller, const char* op, int32_t result) {
    // Checked first, so the field list is only built when debug lines are written.
    if (Log.Enabled(LogLevel::Debug))
        Log.Write(LogLevel::Debug, "query", {{"op", op}, {"result", result}, {"session", caller.Id}});
}

// Only differences from the last state are logged, and Last* start at -1 so an ordinary first read
// counts as a change. Finalising is checked on every call, not only on changes, but only while
// File is set, so seeing the closed state again after finalising does nothing.
void CapService::Observe(int32_t captureState, int32_t errorState, int32_t finishReason) {
    if (captureState != LastCapture || errorState != LastError || finishReason != LastReason) {
        LastCapture = captureState;
        LastError = errorState;
        LastReason = finishReason;
        Log.Info("state", {{"capture", captureState}, {"error", errorState}, {"reason", finishReason}});
    }
    if (!File.empty() && Closed(captureState, finishReason)) Finalise(finishReason);
}

// Reads progress after the board closed the file, for the final size and frame count; shown and
// the volumes are discarded. ForcedReason is not cleared here, so GetState keeps reporting it
// until the next OpenFile.
void CapService::Finalise(int32_t boardReason) {
    Finished finished;
    finished.Path = File;
    // A limit's reason wins: if ForcedReason is 3 and the board says 5, the result is 3.
    finished.FinishReason = ForcedReason != 0 ? ForcedReason : boardReason;
    uint32_t shown = 0;
    double volume1 = 0, volume2 = 0;
    Board.GetProgress(finished.Frames, shown, finished.RecordedMB, volume1, volume2);
    Log.Info("recording-finished", {{"path", finished.Path},
                                    {"reason", finished.FinishReason},
                                    {"reason_text", ReasonText(finished.FinishReason)},
                                    {"size_mb", finished.RecordedMB},
                                    {"frames", finished.Frames},
                                    {"orphaned", OrphanLogged}});
    // File and the controller are cleared before OnFinished runs, so the callback, called under
    // the lock, sees no open file.
    File.clear();
    Sessions.ClearController();
    OrphanLogged = false;
    if (OnFinished) OnFinished(finished);
}

// Polls every 20 ms until the board reports the file closed or timeoutMs has passed.
void CapService::StopAndFinalise(int64_t timeoutMs) {
    Board.StopCapture();
    int32_t capture = 0, error = 0, reason = 0, reserved = 0;
    const int64_t until = Clock.NowMs() + timeoutMs;
    for (;;) {
        // A GetState that fails is not taken as closed; the loop waits on until the deadline.
        const bool answered = Board.GetState(capture, error, reason, reserved) == CapOk;
        if (answered && Closed(capture, reason)) break;
        if (Clock.NowMs() >= until) {
            Log.Write(LogLevel::Warning, "close-forced", {{"path", File}});
            Board.CloseFile();
            Board.GetState(capture, error, reason, reserved);
            // For example, if the board still reports capture 2 after CloseFile, reason becomes 2,
            // logged as "Break".
            if (!Closed(capture, reason)) reason = 2;
            break;
        }
        Clock.Sleep(20);
    }
    Observe(capture, error, reason);
    // Observe finalises only on capture 0 with a reason, so this covers the forced case. If
    // Observe already finalised, File is empty and nothing repeats.
    if (!File.empty()) Finalise(reason);
}

bool CapService::RefusedForOtherSession(const Caller& caller, const char* op) {
    // With no file there is nothing to protect, and the controller always passes. A controller
    // that is gone still blocks these calls; only OpenFile takes over an orphan.
    if (File.empty() || caller.Id == Sessions.ControllerId()) return false;
    Log.Write(LogLevel::Warning, "refused",
              {{"op", op}, {"reason", "the recording belongs to another session"}, {"session", caller.Id}});
    return true;
}

// OpenRefused is set only when no file is open, so a refusal while a file runs leaves that file's
// state in GetState.
int32_t CapService::RefuseOpen(const Caller& caller, const std::string& path, const std::string& reason) {
    Log.Write(LogLevel::Warning, "refused",
              {{"op", "OpenFile"}, {"path", path}, {"reason", reason}, {"session", caller.Id}});
    if (File.empty()) OpenRefused = true;
    return CapFailed;
}

void CapService::Hello(const Caller& caller) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
}

int32_t CapService::SetAudioFormat(const Caller& caller, int32_t device, int32_t sampleRate, int32_t bits,
                                   int32_t channels) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    // There is no session check here: any session may change formats, even while another controls
    // a recording.
    const int32_t result = Board.SetAudioFormat(device, sampleRate, bits, channels);
    Command(caller, "SetAudioFormat", Args({device, sampleRate, bits, channels}), result);
    return result;
}

int32_t CapService::SetVideoFormat(const Caller& caller, int32_t width, int32_t height, int32_t reserved1,
                                   int32_t reserved2) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    const int32_t result = Board.SetVideoFormat(width, height, reserved1, reserved2);
    Command(caller, "SetVideoFormat", Args({width, height, reserved1, reserved2}), result);
    return result;
}

int32_t CapService::SetCompression(const Caller& caller, int32_t rateKBs, int32_t quality, int32_t reserved) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    const int32_t result = Board.SetCompression(rateKBs, quality, reserved);
    Command(caller, "SetCompression", Args({rateKBs, quality, reserved}), result);
    return result;
}

int32_t CapService::OpenFile(const Caller& caller, const std::string& path, int32_t a, int32_t b, int32_t c,
                             int32_t d) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    // Refreshes the state first: if the board already closed the file, Observe finalises it here,
    // and the open needs no takeover.
    if (!File.empty()) {
        int32_t capture = 0, error = 0, reason = 0, reserved = 0;
        if (Board.GetState(capture, error, reason, reserved) == CapOk) Observe(capture, error, reason);
    }
    // Only a caller other than the controller takes over, and only once Sessions says the
    // controller is gone. The controller itself passes on to the board.
    const bool endsOrphan = !File.empty() && caller.Id != Sessions.ControllerId();
    if (endsOrphan && !Sessions.ControllerGone(Clock.NowMs())) {
        Log.Write(LogLevel::Warning, "refused",
                  {{"op", "OpenFile"},
                   {"path", path},
                   {"reason", "a recording of another session is in progress"},
                   {"session", caller.Id}});
        return CapFailed;
    }

    // The new file is checked and reserved before an orphan is ended: an open that is refused leaves
    // the orphaned recording running.
    const MediaRoots::Check check = Roots.Resolve(path, MediaRoots::Use::NewFile);
    // Resolve confines the path to the media roots, and check.Resolved is used from here on.
    if (!check.Ok) return RefuseOpen(caller, path, check.Reason);
    struct stat info {};
    // lstat, not stat, so a dangling link at the target also counts as existing.
    if (lstat(check.Resolved.c_str(), &info) == 0)
        return RefuseOpen(caller, path, "the file exists; a recording is never overwritten");
    // The reservation: created here, exclusively and without following a link, so that nothing can slip
    // an existing file or a link under the board between the check and the open.
    const int fd = open(check.Resolved.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        // EEXIST here means something appeared at the path between the lstat and the open.
        const int code = errno;
        return RefuseOpen(caller, path,
                          code == EEXIST ? "the file exists; a recording is never overwritten"
                                         : std::string("cannot create the file: ") + std::strerror(code));
    }
    // Closed at once, because the board opens the path itself and the empty file only holds the
    // name.
    close(fd);

    // Reached only after the reservation succeeded. The lock stays held for up to OrphanCloseMs
    // while the orphan closes.
    if (endsOrphan) {
        Log.Info("orphan-ending", {{"path", File}, {"session", Sessions.ControllerId()}, {"by", caller.Id}});
        StopAndFinalise(OrphanCloseMs);
    }

    // With no file open, the board's state is about this open from here, refused or not: an earlier
    // limit's reason is over. (A file still open keeps its reason: the board refuses this open.)
    if (File.empty()) ForcedReason = 0;
    const int32_t result = Board.OpenFile(check.Resolved, a, b, c, d);
    Command(caller, "OpenFile", Args({a, b, c, d}), result, check.Resolved);
    if (result != CapOk) {
        // The board did not take it: the empty reservation goes again.
        if (lstat(check.Resolved.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0)
            unlink(check.Resolved.c_str());
        return result;
    }
    // The caller becomes the controller, and any earlier refusal or orphan flag is over.
    File = check.Resolved;
    OpenRefused = false;
    OrphanLogged = false;
    Sessions.SetController(caller.Id, Clock.NowMs());
    return result;
}

int32_t CapService::StartCapture(const Caller& caller, int32_t a, int32_t b) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    // With no file open, any session passes through to the board.
    if (RefusedForOtherSession(caller, "StartCapture")) return CapFailed;
    const int32_t result = Board.StartCapture(a, b);
    Command(caller, "StartCapture", Args({a, b}), result);
    return result;
}

int32_t CapService::StopCapture(const Caller& caller) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    if (RefusedForOtherSession(caller, "StopCapture")) return CapFailed;
    const int32_t result = Board.StopCapture();
    Command(caller, "StopCapture", "", result);
    return result;
}

int32_t CapService::CloseFile(const Caller& caller) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    if (RefusedForOtherSession(caller, "CloseFile")) return CapFailed;
    const int32_t result = Board.CloseFile();
    Command(caller, "CloseFile", "", result);
    int32_t capture = 0, error = 0, reason = 0, reserved = 0;
    // Reads the state at once, so a board that already closed the file gets it finalised now
    // instead of on the next Tick.
    if (Board.GetState(capture, error, reason, reserved) == CapOk) Observe(capture, error, reason);
    return result;
}

int32_t CapService::GetState(const Caller& caller, int32_t& captureState, int32_t& errorState,
                             int32_t& finishReason, int32_t& reserved) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    const int32_t result = Board.GetState(captureState, errorState, finishReason, reserved);
    if (result == CapOk) {
        Observe(captureState, errorState, finishReason);
        // File is empty here either because no file was opened or because Observe just finalised
        // it; a refused open then reads as state 0, error 2, reason 6.
        if (File.empty() && OpenRefused) {
            captureState = 0;
            errorState = 2;
            finishReason = 6;
        } else if (File.empty() && ForcedReason != 0 && Closed(captureState, finishReason)) {
            finishReason = ForcedReason;
        }
    }
    Query(caller, "GetState", result);
    return result;
}

int32_t CapService::GetProgress(const Caller& caller, uint32_t& referenceCount, uint32_t& shownCount,
                                double& recordedMB, double& volume1MB, double& volume2MB) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    const int32_t result = Board.GetProgress(referenceCount, shownCount, recordedMB, volume1MB, volume2MB);
    Query(caller, "GetProgress", result);
    return result;
}

int32_t CapService::GetAudioDevices(const Caller& caller, std::string& devices) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    const int32_t result = Board.GetAudioDevices(devices);
    Query(caller, "GetAudioDevices", result);
    return result;
}

int32_t CapService::GetVideoPorts(const Caller& caller, std::string& ports) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    const int32_t result = Board.GetVideoPorts(ports);
    Query(caller, "GetVideoPorts", result);
    return result;
}

int32_t CapService::SetVideoInput(const Caller& caller, int32_t port, int32_t pal) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    const int32_t result = Board.SetVideoInput(port, pal);
    Command(caller, "SetVideoInput", Args({port, pal}), result);
    return result;
}

int32_t CapService::QueryVolume(const Caller& caller, const std::string& folder, double& volume1MB,
                                double& volume2MB) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    // Zeroed first, so a refused folder answers 0 MB rather than what the caller passed in.
    volume1MB = volume2MB = 0;
    const MediaRoots::Check check = Roots.Resolve(folder, MediaRoots::Use::Existing);
    if (!check.Ok) {
        Log.Write(
            LogLevel::Warning, "refused",
            {{"op", "QueryVolume"}, {"path", folder}, {"reason", check.Reason}, {"session", caller.Id}});
        return CapFailed;
    }
    const int32_t result = Board.QueryVolume(check.Resolved, volume1MB, volume2MB);
    Command(caller, "QueryVolume", "", result, check.Resolved);
    return result;
}

int32_t CapService::GetDriverState(const Caller& caller, int32_t& driverState) {
    std::lock_guard<std::mutex> guard(Lock);
    Touch(caller);
    const int32_t result = Board.GetDriverState(driverState);
    Query(caller, "GetDriverState", result);
    return result;
}

void CapService::EndForLimit(int32_t reason, const char* why) {
    Log.Write(LogLevel::Warning, "limit", {{"path", File}, {"reason", reason}, {"why", why}});
    // Set before the stop, so the later finalisation reports 3 or 4, and so that Tick stops
    // checking limits for this file.
    ForcedReason = reason;
    Board.StopCapture();
}

void CapService::Tick() {
    std::lock_guard<std::mutex> guard(Lock);
    const int64_t now = Clock.NowMs();
    // Sessions expire first, so ControllerGone below sees the current book.
    for (const SessionBook::Session& gone : Sessions.Expire(now))
        Log.Info("session-gone", {{"session", gone.Id}, {"peer", gone.Peer}});

    int32_t capture = 0, error = 0, reason = 0, reserved = 0;
    // If the board does not answer, nothing below runs this tick: no finalising, orphan check or
    // limits.
    if (Board.GetState(capture, error, reason, reserved) != CapOk) return;
    Observe(capture, error, reason);
    if (File.empty()) return;

    // Logged once per file; Touch, OpenFile and Finalise reset the flag.
    if (!OrphanLogged && Sessions.ControllerGone(now)) {
        OrphanLogged = true;
        Log.Write(LogLevel::Warning, "recording-orphaned",
                  {{"path", File}, {"session", Sessions.ControllerId()}, {"capture", capture}});
    }
    // Limits apply only in capture state 2, and once one has fired it is not applied again.
    if (capture != 2 || ForcedReason != 0) return;
    uint32_t frames = 0, shown = 0;
    double recorded = 0, volume1 = 0, volume2 = 0;
    Board.GetProgress(frames, shown, recorded, volume1, volume2);
    // Size is checked before free space, so if both hold the reason is 4. For example, with
    // MaxFileMB 2000, 2000.5 MB recorded ends the file.
    if (Limit.MaxFileMB > 0 && recorded >= Limit.MaxFileMB) {
        EndForLimit(4, "file size limit reached");
        return;
    }
    const double free = FreeMBOf(File);
    // A free value of -1 (the volume could not be asked) never triggers. For example, MinFreeMB
    // 1024 with 900 free gives reason 3.
    if (free >= 0 && free < Limit.MinFreeMB) EndForLimit(3, "free space below the watermark");
}

void CapService::Shutdown() {
    std::lock_guard<std::mutex> guard(Lock);
    int32_t capture = 0, error = 0, reason = 0, reserved = 0;
    // Reads the state first, so a file the board already closed is finalised with its own reason
    // instead of being stopped again.
    if (Board.GetState(capture, error, reason, reserved) == CapOk) Observe(capture, error, reason);
    if (!File.empty()) {
        Log.Info("shutdown-closing", {{"path", File}, {"capture", capture}});
        StopAndFinalise(ShutdownCloseMs);
    }
}
