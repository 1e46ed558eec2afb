#pragma once

#include <cstdint>
#include <string>

// The capture server as the console sees it: a board-driving object in another process, on this
// machine or a named one. Every operation answers a result code (CapOk or a failure); the link ignores
// it and learns everything from the state queries. A failed call (a server that went away) leaves
// zeros (and empty texts) in its out-values. Texts are UTF-8; sizes are megabytes.
// The state queries (GetState, GetProgress, GetDriverState) answer CapOk whenever the server answered:
// the link takes any other code as a lost answer and drops a server that keeps losing them.
//
// Values the console relies on:
//   driver state  0 unreachable, 1 reserved by another program, 2 available;
//   capture state 0 NotOpened, 1 Ready, 2 Capturing, 3 Correcting;
//   error state   0 None, 1 Ok, 2 Error;
//   finish reason 0 none, 1 finish, 2 break, 3 no disk space, 4 file size limit, 5 cancel,
//                 6 file error, 7 wave input error, 8 board error.
// Called from one thread at a time (the console's user-interface thread).
class ITMrvCapServer {
public:
    virtual ~ITMrvCapServer() = default;

    virtual int32_t SetAudioFormat(int32_t device, int32_t sampleRate, int32_t bits, int32_t channels) = 0;
    virtual int32_t SetVideoFormat(int32_t width, int32_t height, int32_t reserved1, int32_t reserved2) = 0;
    virtual int32_t SetCompression(int32_t rateKBs, int32_t quality, int32_t reserved) = 0;
    virtual int32_t OpenFile(std::string path, int32_t a, int32_t b, int32_t c, int32_t d) = 0;
    virtual int32_t StartCapture(int32_t a, int32_t b) = 0;
    virtual int32_t StopCapture() = 0;
    virtual int32_t CloseFile() = 0;
    virtual int32_t GetState(int32_t& captureState, int32_t& errorState, int32_t& finishReason,
                             int32_t& reserved) = 0;
    // Frames referenced and frames shown (dropped), the recorded size, and the two volume figures
    // (free and total megabytes of the recording volume).
    virtual int32_t GetProgress(uint32_t& referenceCount, uint32_t& shownCount, double& recordedMB,
                                double& volume1MB, double& volume2MB) = 0;
    // One entry per line.
    virtual int32_t GetAudioDevices(std::string& devices) = 0;
    virtual int32_t GetVideoPorts(std::string& ports) = 0;
    virtual int32_t SetVideoInput(int32_t port, int32_t pal) = 0;
    // Free and total megabytes of the volume that holds folder; zeros when it cannot be asked.
    virtual int32_t QueryVolume(std::string folder, double& volume1MB, double& volume2MB) = 0;
    virtual int32_t GetDriverState(int32_t& driverState) = 0;
};

constexpr int32_t CapOk = 0;
constexpr int32_t CapFailed = -1;
