/*
 * Simulates the board's driver, play and cue states on the program's clock, with the file system
 * as the only real input. Most operations first call Update, which settles a play or load whose
 * end time, set by Play or CueFile, has passed.
 */
#include "SimAirServer.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "Clock.h"

namespace {

int64_t NowMs() {
    return LocalTimeToMs(CurrentClock().Now());
}

} // namespace

SimAirServer::SimAirServer() : Created(NowMs()) {}

void SimAirServer::Update() {
    const int64_t now = NowMs();
    // Ends are inclusive: with PlayEnd 5000, a call at 4999 still sees play state 2 and a call at
    // 5000 sees 1.
    if (PlayState == 2 && now >= PlayEnd) {
        PlayState = 1;
        PlayPath.clear();
    }
    if (CueState == 2 && now >= LoadEnd) {
        // The file is checked only when the load is over, and a missing file is reported before a
        // negative length.
        CueLength = LengthOf(CuePath);
        std::error_code error;
        if (!std::filesystem::is_regular_file(CuePath, error)) {
            CueState = 4;
            ErrorText = "Cannot open file " + CuePath;
        } else if (CueLength < 0.0) {
            CueState = 4;
            ErrorText = "Cannot play file " + CuePath;
        } else {
            CueState = 3;
        }
    }
}

double SimAirServer::LengthOf(const std::string& path) const {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return -1.0;
    const auto known = Lengths.find(path);
    return known != Lengths.end() ? known->second : DefaultLength;
}

int32_t SimAirServer::CueFile(std::string path) {
    Update();
    CuePath = std::move(path);
    CueState = 2;
    CueLength = 0.0;
    LoadEnd = NowMs() + LoadTime;
    Update(); // a load time of 0 decides at once
    return AirOk;
}

int32_t SimAirServer::Play() {
    Update();
    // A running play does not block a new one, which replaces it. The cue is used up, so a second
    // Play fails until the next load.
    if (PlayState == 0 || CueState != 3) return AirFailed;
    PlayState = 2;
    // Lengths are whole milliseconds for the console; the board plays what it reported.
    PlayEnd = NowMs() + static_cast<int64_t>(CueLength * 1000.0);
    PlayPath = CuePath;
    CueState = 0;
    ++Plays;
    Update(); // a file of length 0 ends at once
    return AirOk;
}

int32_t SimAirServer::GetStatus(int32_t& playState, int32_t& cueState) {
    Update();
    playState = PlayState;
    cueState = CueState;
    return AirOk;
}

int32_t SimAirServer::GetFileList(std::string folder, std::string& names) {
    names.clear();
    std::error_code error;
    std::vector<std::string> files;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) files.push_back(it->path().filename().string());
    }
    // A folder that cannot be opened or read fails with no names. Entries whose type cannot be
    // read count as not regular.
    if (error) {
        names.clear();
        return AirFailed;
    }
    std::sort(files.begin(), files.end());
    for (const std::string& name : files) {
        names += name;
        names += '\n';
    }
    return AirOk;
}

int32_t SimAirServer::GetCuedLength(double& seconds) {
    Update();
    seconds = CueState == 3 ? CueLength : 0.0;
    return CueState == 3 ? AirOk : AirFailed;
}

int32_t SimAirServer::Initialize(int32_t) {
    Update();
    if (InitializeFails) return AirFailed;
    if (PlayState == 0) PlayState = 1;
    return AirOk;
}

int32_t SimAirServer::Close() {
    // Close returns to play state 0, so Play fails until Initialize runs again.
    PlayState = 0;
    CueState = 0;
    CuePath.clear();
    PlayPath.clear();
    return AirOk;
}

int32_t SimAirServer::GetErrorText(std::string& text) {
    Update();
    text = ErrorText;
    return AirOk;
}

int32_t SimAirServer::GetFileLength(std::string path, double& seconds) {
    seconds = LengthOf(path);
    return seconds < 0.0 ? AirFailed : AirOk;
}

int32_t SimAirServer::GetDriverState(int32_t& driverState) {
    if (DriverFault == 0 || DriverFault == 1) {
        driverState = DriverFault;
    } else {
        // Example: DriverDelay 300 and construction at 1000 give 0 at 1299 and 2 from 1300 on.
        driverState = NowMs() - Created >= DriverDelay ? 2 : 0;
    }
    return AirOk;
}
