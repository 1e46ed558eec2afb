/*
 * Simulates the board as a state machine moved on lazily. The interface calls and the timing fault
 * setters first run Update, which applies a due driver change and then AdvanceTo the clock's
 * instant. There Preparing turns Ready, Capturing grows CapturedMs and may hit the disk limit, and
 * Closing ends the file. Commands are logged before their checks, so rejected calls still appear
 * in Commands. Phase is the inner state; CaptureState, ErrorState and FinishReason are what
 * GetState reports, and EndFile sets the capture state and reason together.
 */
#include "SimCapServer.h"

#include <sys/statvfs.h>

#include <filesystem>

#include "Clock.h"

namespace {

int64_t ClockNowMs() {
    return LocalTimeToMs(CurrentClock().Now());
}

// Renders a call for Log, the quoted text first, then the numbers joined by ", ". With text
// "/v/a.avi" and {1, 1, 1, 1} it gives OpenFile("/v/a.avi", 1, 1, 1, 1); with no arguments,
// Name().
std::string Call(const char* name, std::initializer_list<int32_t> args, const std::string* text = nullptr) {
    std::string out = name;
    out += '(';
    bool first = true;
    if (text) {
        out += '"';
        out += *text;
        out += '"';
        first = false;
    }
    for (const int32_t a : args) {
        if (!first) out += ", ";
        out += std::to_string(a);
        first = false;
    }
    out += ')';
    return out;
}

bool IsFolder(const std::string& folder) {
    std::error_code error;
    // The error_code overload makes a missing or unreadable path answer false instead of throwing.
    return !folder.empty() && std::filesystem::is_directory(folder, error);
}

// Free and total megabytes of the file system holding folder; false when the folder is not there.
bool VolumeOf(const std::string& folder, double& freeMB, double& totalMB) {
    struct statvfs fs {};
    if (!IsFolder(folder) || statvfs(folder.c_str(), &fs) != 0) return false;
    // f_blocks and f_bavail count units of f_frsize bytes. With 4096-byte units, 1,000,000
    // available blocks give 3906.25 MB.
    const double unit = static_cast<double>(fs.f_frsize) / (1024.0 * 1024.0);
    freeMB = static_cast<double>(fs.f_bavail) * unit;
    totalMB = static_cast<double>(fs.f_blocks) * unit;
    return true;
}

// The folder part of a path ("." for a bare name), or empty when the path names no file.
std::string FolderOf(const std::string& path) {
    // Examples: "a.avi" gives ".", "/a.avi" gives "/", "/video/a.avi" gives "/video" and "/video/"
    // gives "".
    if (path.empty() || path.back() == '/') return std::string();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

// Starting at the current instant keeps the first AdvanceTo from seeing the clock as set back.
SimCapServer::SimCapServer() : ClockMs(ClockNowMs()) {}

// The first Update measures the delay from the present. The second applies a zero delay at once,
// since its instant is then not after now. A negative afterMs counts as zero.
void SimCapServer::SetDriverState(int32_t state, int64_t afterMs) {
    Update();
    PendingDriverState = state;
    PendingDriverAtMs = ClockMs + (afterMs > 0 ? afterMs : 0);
    Update();
}

// ErrorState stays 2 until a successful OpenFile sets it back to 1.
void SimCapServer::InjectError(int32_t finishReason) {
    Update();
    ErrorState = 2;
    FinishReason = finishReason;
    if (State != Phase::Closed) EndFile(finishReason);
}

void SimCapServer::SetDiskFullAtMB(double sizeMB) {
    Update();
    DiskFullAtMB = sizeMB;
    Update();
}

void SimCapServer::SetDropsPerThousand(uint32_t drops) {
    DropsPerThousand = drops;
}

void SimCapServer::SetAnswering(bool answering) {
    Answering = answering;
}

bool SimCapServer::Update() {
    const int64_t now = ClockNowMs();
    // The change is applied at its own instant, not at now. For example, a capture from 0 with a
    // drop due at 1000, seen at 5000, keeps CapturedMs 1000 and ends with reason 8. The later
    // AdvanceTo(now) adds nothing because the phase is then Closed.
    if (PendingDriverAtMs >= 0 && PendingDriverAtMs <= now) {
        AdvanceTo(PendingDriverAtMs);
        DriverState = PendingDriverState;
        PendingDriverAtMs = -1;
        // A board that goes away takes the open file with it.
        if (DriverState != 2 && State != Phase::Closed) {
            ErrorState = 2;
            EndFile(8);
        }
    }
    // Time moves on even while the board does not answer; only the result tells callers to do
    // nothing.
    AdvanceTo(now);
    return Answering;
}

void SimCapServer::AdvanceTo(int64_t ms) {
    if (ms < ClockMs) {
        // The clock was set back: the board stands still for that instant and goes on from the new
        // reading, its pending instants moved back with it.
        const int64_t back = ClockMs - ms;
        // Shifting the pending instants by the same amount keeps the remaining prepare or close
        // time and CapturedMs unchanged. For example, ClockMs 10000 and CaptureFromMs 4000, set
        // back to 7000, give CaptureFromMs 1000, which is still 6000 ms captured.
        ClockMs = ms;
        PhaseEndMs -= back;
        CaptureFromMs -= back;
        if (PendingDriverAtMs >= 0) PendingDriverAtMs -= back;
        return;
    }
    ClockMs = ms;
    if (State == Phase::Preparing && ms >= PhaseEndMs) {
        State = Phase::Ready;
        CaptureState = 1;
    }
    if (State == Phase::Capturing) {
        CapturedMs = ms - CaptureFromMs;
        if (DiskFullAtMB > 0 && RecordedMB() >= DiskFullAtMB) {
            // The file ends at the instant the disk filled, not at the instant somebody looked.
            CapturedMs = static_cast<int64_t>(DiskFullAtMB * 1024.0 * 1000.0 / CaptureRateKBs);
            EndFile(3);
        }
    }
    if (State == Phase::Closing && ms >= PhaseEndMs) EndFile(2);
}

// CapturedMs and CaptureRateKBs are left alone, so progress stays readable after the close.
// ErrorState is not touched here.
void SimCapServer::EndFile(int32_t finishReason) {
    State = Phase::Closed;
    CaptureState = 0;
    FinishReason = finishReason;
}

void SimCapServer::Log(const std::string& text) {
    // Trimming from the front keeps only the newest entries.
    Commands.push_back(Command{ClockMs, text});
    if (Commands.size() > MaxCommands) Commands.pop_front();
}

double SimCapServer::RecordedMB() const {
    // Uses the rate fixed at StartCapture, so a later SetCompression does not resize the running
    // file. For example, 6000 KB/s for 60000 ms gives 351.5625 MB.
    return static_cast<double>(CaptureRateKBs) * static_cast<double>(CapturedMs) / 1000.0 / 1024.0;
}

int32_t SimCapServer::SetAudioFormat(int32_t device, int32_t sampleRate, int32_t bits, int32_t channels) {
    if (!Update()) return CapFailed;
    Log(Call("SetAudioFormat", {device, sampleRate, bits, channels}));
    return CapOk;
}

int32_t SimCapServer::SetVideoFormat(int32_t width, int32_t height, int32_t reserved1, int32_t reserved2) {
    if (!Update()) return CapFailed;
    Log(Call("SetVideoFormat", {width, height, reserved1, reserved2}));
    // Only height 576 selects PAL; any other height selects NTSC.
    Pal = height == 576;
    return CapOk;
}

int32_t SimCapServer::SetCompression(int32_t rateKBs, int32_t quality, int32_t reserved) {
    if (!Update()) return CapFailed;
    Log(Call("SetCompression", {rateKBs, quality, reserved}));
    // A rate of zero or less keeps the previous RateKBs, which the disk-full limit divides by.
    if (rateKBs <= 0) return CapFailed;
    RateKBs = rateKBs;
    return CapOk;
}

int32_t SimCapServer::OpenFile(std::string path, int32_t a, int32_t b, int32_t c, int32_t d) {
    if (!Update()) return CapFailed;
    Log(Call("OpenFile", {a, b, c, d}, &path));
    // An open file is not touched by a second OpenFile.
    if (State != Phase::Closed) return CapFailed;
    // Cleared before the driver and path checks, so a failed open also drops the last file's
    // progress.
    CapturedMs = 0;
    if (DriverState != 2) {
        ErrorState = 2;
        EndFile(8);
        return CapFailed;
    }
    const std::string folder = FolderOf(path);
    std::error_code error;
    // The folder must exist and the path must not itself be a folder; the file itself need not
    // exist.
    if (!IsFolder(folder) || std::filesystem::is_directory(path, error)) {
        ErrorState = 2;
        EndFile(6);
        return CapFailed;
    }
    // These figures are the volumes that GetProgress reports for this file.
    VolumeOf(folder, Volume1MB, Volume2MB);
    State = Phase::Preparing;
    PhaseEndMs = ClockMs + PrepareMs;
    CaptureState = 0;
    ErrorState = 1;
    FinishReason = 0;
    // With PrepareMs 0, this turns the board Ready before returning.
    Update();
    return CapOk;
}

int32_t SimCapServer::StartCapture(int32_t a, int32_t b) {
    if (!Update()) return CapFailed;
    Log(Call("StartCapture", {a, b}));
    if (State != Phase::Ready) return CapFailed;
    State = Phase::Capturing;
    CaptureState = 2;
    CaptureFromMs = ClockMs;
    CaptureRateKBs = RateKBs;
    CapturedMs = 0;
    return CapOk;
}

int32_t SimCapServer::StopCapture() {
    if (!Update()) return CapFailed;
    Log("StopCapture()");
    // A stop during Preparing or Ready also closes through Closing. Closing and Closed refuse it.
    if (State != Phase::Capturing && State != Phase::Ready && State != Phase::Preparing) return CapFailed;
    State = Phase::Closing;
    CaptureState = 3;
    PhaseEndMs = ClockMs + CloseMs;
    // With CloseMs 0, the file ends here with reason 2.
    Update();
    return CapOk;
}

int32_t SimCapServer::CloseFile() {
    if (!Update()) return CapFailed;
    Log("CloseFile()");
    // Answers CapOk even when no file was open.
    if (State != Phase::Closed) EndFile(5);
    return CapOk;
}

int32_t SimCapServer::GetState(int32_t& captureState, int32_t& errorState, int32_t& finishReason,
                               int32_t& reserved) {
    reserved = 0;
    if (!Update()) {
        captureState = errorState = finishReason = 0;
        return CapFailed;
    }
    captureState = CaptureState;
    errorState = ErrorState;
    finishReason = FinishReason;
    return CapOk;
}

int32_t SimCapServer::GetProgress(uint32_t& referenceCount, uint32_t& shownCount, double& recordedMB,
                                  double& volume1MB, double& volume2MB) {
    if (!Update()) {
        referenceCount = shownCount = 0;
        recordedMB = volume1MB = volume2MB = 0;
        return CapFailed;
    }
    // For example, 60000 ms gives 1500 PAL frames, or 60000 * 30000 / 1001000 = 1798 NTSC frames.
    // Integer division drops the fraction.
    const int64_t frames = Pal ? CapturedMs * 25 / 1000 : CapturedMs * 30000 / 1001000;
    referenceCount = static_cast<uint32_t>(frames);
    // For example, 1798 frames at 5 per thousand give 8.
    shownCount = static_cast<uint32_t>(frames * DropsPerThousand / 1000);
    recordedMB = RecordedMB();
    volume1MB = Volume1MB;
    volume2MB = Volume2MB;
    return CapOk;
}

int32_t SimCapServer::GetAudioDevices(std::string& devices) {
    devices = Update() ? AudioDeviceList : "";
    return Answering ? CapOk : CapFailed;
}

int32_t SimCapServer::GetVideoPorts(std::string& ports) {
    ports = Update() ? VideoPortList : "";
    return Answering ? CapOk : CapFailed;
}

int32_t SimCapServer::SetVideoInput(int32_t port, int32_t pal) {
    if (!Update()) return CapFailed;
    Log(Call("SetVideoInput", {port, pal}));
    // Any nonzero flag means PAL; port is only logged.
    Pal = pal != 0;
    return CapOk;
}

int32_t SimCapServer::QueryVolume(std::string folder, double& volume1MB, double& volume2MB) {
    volume1MB = volume2MB = 0;
    if (!Update()) return CapFailed;
    Log(Call("QueryVolume", {}, &folder));
    // The stored figures are replaced, so after asking about a missing folder GetProgress also
    // answers zeros.
    Volume1MB = Volume2MB = 0;
    // A folder that is not there is an answer too: zeros.
    VolumeOf(folder, Volume1MB, Volume2MB);
    volume1MB = Volume1MB;
    volume2MB = Volume2MB;
    return CapOk;
}

int32_t SimCapServer::GetDriverState(int32_t& driverState) {
    driverState = Update() ? DriverState : 0;
    return Answering ? CapOk : CapFailed;
}
