#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "IMrvAirPlaybackServer.h"

// A playback server without a board: it keeps the driver, play and cue states the console relies on,
// moved on by the program's clock (CurrentClock()), so that tests and the playback daemon's
// "--board sim" play a list through in simulated time. It never sleeps: every call looks at the clock
// and brings the states up to date first.
//
//   driver state  2 once DriverDelay ms have passed since construction (0 until then); DriverFault 0 or 1
//                 keeps it at that value instead.
//   Initialize    play state 1 (idle), unless InitializeFails.
//   CueFile       cue state 2 for LoadTime ms, then 3 with the file's length, or 4 with an error text when
//                 the file is missing then or its length is negative.
//   Play          the loaded file plays (play state 2) for its length, then play state 1; cue state 0.
//   files         GetFileList lists the regular files of a real folder, sorted, one name per line ("\n");
//                 GetFileLength answers DefaultLength for an existing file, or what SetFileLength gave for
//                 that path, and -1.0 for a missing one.
// Not thread-safe: the caller serialises calls (the console calls from its user-interface thread).
class SimAirServer : public IMrvAirPlaybackServer {
public:
    int32_t DriverDelay = 0;      // ms from construction until the driver is available
    int32_t DriverFault = -1;     // 0 or 1: the driver state stays at this value; -1: no fault
    bool InitializeFails = false; // Initialize leaves the play state at 0
    int32_t LoadTime = 500;       // ms that cue state 2 lasts
    double DefaultLength = 10.0;  // seconds, for files without a length of their own

    SimAirServer();

    // The length in seconds that path (exactly as it is passed to the server) answers; negative makes
    // the file unplayable.
    void SetFileLength(const std::string& path, double seconds) { Lengths[path] = seconds; }
    // The path last passed to CueFile and the one playing now (empty when none); for tests.
    const std::string& CuedPath() const { return CuePath; }
    const std::string& PlayingPath() const { return PlayPath; }
    int32_t PlayCount() const { return Plays; }

    int32_t CueFile(std::string path) override;
    int32_t Play() override;
    int32_t GetStatus(int32_t& playState, int32_t& cueState) override;
    int32_t GetFileList(std::string folder, std::string& names) override;
    int32_t GetCuedLength(double& seconds) override;
    int32_t Initialize(int32_t channels) override;
    int32_t Close() override;
    int32_t GetErrorText(std::string& text) override;
    int32_t GetFileLength(std::string path, double& seconds) override;
    int32_t GetDriverState(int32_t& driverState) override;

private:
    // Brings the play and cue states up to the clock.
    void Update();
    // The length of a file in seconds; negative when missing or unplayable.
    double LengthOf(const std::string& path) const;

    std::map<std::string, double> Lengths;
    int64_t Created = 0;
    int32_t PlayState = 0;
    int32_t CueState = 0;
    int64_t LoadEnd = 0;
    int64_t PlayEnd = 0;
    double CueLength = 0.0;
    std::string CuePath;
    std::string PlayPath;
    std::string ErrorText;
    int32_t Plays = 0;
};
