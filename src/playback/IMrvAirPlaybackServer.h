#pragma once

#include <cstdint>
#include <string>

// The playback server as the console sees it: a board-driving object in another process, on this
// machine or a named one. Every operation answers a result code (AirOk or a failure); the link ignores
// it and learns everything from the state queries. A failed call leaves zeros and empty texts in its
// out-values, except GetFileLength, whose length stays -1.0. Texts are UTF-8; lengths are seconds.
//
// Values the console relies on:
//   driver state 0 unreachable, 1 reserved by another program, 2 available;
//   play state   1 idle (ready after Initialize), 2 playing;
//   cue state    2 loading, 3 the cued file is loaded, 4 loading failed (see GetErrorText).
// Called from one thread at a time (the console's user-interface thread).
class IMrvAirPlaybackServer {
public:
    virtual ~IMrvAirPlaybackServer() = default;

    // Loads a movie file (full path) to be played by the next Play.
    virtual int32_t CueFile(std::string path) = 0;
    virtual int32_t Play() = 0;
    virtual int32_t GetStatus(int32_t& playState, int32_t& cueState) = 0;
    // The names of the files in folder (which ends with a separator), one per line.
    virtual int32_t GetFileList(std::string folder, std::string& names) = 0;
    virtual int32_t GetCuedLength(double& seconds) = 0;
    virtual int32_t Initialize(int32_t channels) = 0;
    virtual int32_t Close() = 0;
    // The text of the last error; empty when there is none.
    virtual int32_t GetErrorText(std::string& text) = 0;
    // The playing length of a file; negative when it cannot be played.
    virtual int32_t GetFileLength(std::string path, double& seconds) = 0;
    virtual int32_t GetDriverState(int32_t& driverState) = 0;
};

constexpr int32_t AirOk = 0;
constexpr int32_t AirFailed = -1;
