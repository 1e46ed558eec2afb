#pragma once

#include <string>
#include <utility>

#include "ITMrvCapServer.h"

// An ITMrvCapServer that passes every call on to a server it does not own. A capture server factory
// answers one of these when the server object must outlive the link that holds it: a test keeps its
// SimCapServer to look into after the link dropped it, the demo keeps one board across connections.
// Target must outlive every BorrowedCapServer made for it.
class BorrowedCapServer : public ITMrvCapServer {
public:
    explicit BorrowedCapServer(ITMrvCapServer& target) : Target(target) {}

    int32_t SetAudioFormat(int32_t device, int32_t sampleRate, int32_t bits, int32_t channels) override {
        return Target.SetAudioFormat(device, sampleRate, bits, channels);
    }
    int32_t SetVideoFormat(int32_t width, int32_t height, int32_t reserved1, int32_t reserved2) override {
        return Target.SetVideoFormat(width, height, reserved1, reserved2);
    }
    int32_t SetCompression(int32_t rateKBs, int32_t quality, int32_t reserved) override {
        return Target.SetCompression(rateKBs, quality, reserved);
    }
    int32_t OpenFile(std::string path, int32_t a, int32_t b, int32_t c, int32_t d) override {
        return Target.OpenFile(std::move(path), a, b, c, d);
    }
    int32_t StartCapture(int32_t a, int32_t b) override { return Target.StartCapture(a, b); }
    int32_t StopCapture() override { return Target.StopCapture(); }
    int32_t CloseFile() override { return Target.CloseFile(); }
    int32_t GetState(int32_t& captureState, int32_t& errorState, int32_t& finishReason,
                     int32_t& reserved) override {
        return Target.GetState(captureState, errorState, finishReason, reserved);
    }
    int32_t GetProgress(uint32_t& referenceCount, uint32_t& shownCount, double& recordedMB, double& volume1MB,
                        double& volume2MB) override {
        return Target.GetProgress(referenceCount, shownCount, recordedMB, volume1MB, volume2MB);
    }
    int32_t GetAudioDevices(std::string& devices) override { return Target.GetAudioDevices(devices); }
    int32_t GetVideoPorts(std::string& ports) override { return Target.GetVideoPorts(ports); }
    int32_t SetVideoInput(int32_t port, int32_t pal) override { return Target.SetVideoInput(port, pal); }
    int32_t QueryVolume(std::string folder, double& volume1MB, double& volume2MB) override {
        return Target.QueryVolume(std::move(folder), volume1MB, volume2MB);
    }
    int32_t GetDriverState(int32_t& driverState) override { return Target.GetDriverState(driverState); }

private:
    ITMrvCapServer& Target;
};
