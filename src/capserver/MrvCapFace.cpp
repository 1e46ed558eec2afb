/*
 * Relays console commands to a capture server object got from CreateCapServer and mirrors the
 * server's state queries into fields. Connect and Disconnect bracket the held server. Poll and
 * PollDriver write only answered values and report to PollDone, which drops the server after
 * LostAfterFailedPolls misses in a row. The text helpers format stored fields without asking the
 * server.
 */
#include "MrvCapFace.h"

#include <cstdint>
#include <iterator>

#include "CapServerFactory.h"
#include "TextFunctions.h"

namespace {

// The machine name goes out as at most 255 characters; a UTF-8 sequence is never cut in two.
std::string MachineNameOf(aStrd name) {
    // Characters are counted by their lead bytes, those not of the form 10xxxxxx. The loop stops
    // on the 256th lead byte, so the 255th character keeps its continuation bytes and nothing
    // after it is taken. For 300 ASCII bytes end is 255; for 300 two-byte characters end is 510.
    constexpr int32_t MaxCharacters = 255;
    int32_t characters = 0;
    int32_t end = 0;
    for (; end < name.Len; ++end) {
        const bool continuation = (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80;
        if (!continuation && ++characters > MaxCharacters) break;
    }
    // A null Ptr gives an empty name.
    return std::string(name.Ptr ? name.Ptr : "", static_cast<size_t>(end));
}

} // namespace

MrvCapFace::~MrvCapFace() {
    Disconnect();
}

bool MrvCapFace::Connect(aStrd machineName) {
    Disconnect();
    Server = CreateCapServer(MachineNameOf(machineName));
    // On failure the fields keep the zeros Disconnect just set.
    Connected = Server != nullptr;
    return Connected;
}

void MrvCapFace::Disconnect() {
    if (Server) {
        // CloseFile goes out before the release so the server closes its file; StopCapture is not
        // sent.
        Server->CloseFile();
        Server.reset();
    }
    Connected = false;
    CaptureState = ErrorState = FinishReason = StateReserved = DriverState = 0;
    ReferenceCount = ShownCount = 0;
    RecordedMB = VolumeFigure1 = VolumeFigure2 = 0;
    FailedPolls = 0;
}

void MrvCapFace::ApplySettings(int32_t videoPort, bool pal, int32_t jpegRateKBs, int32_t soundDevice) {
    if (!Server) return;
    Server->SetVideoInput(videoPort, pal ? 1 : 0);
    Server->SetAudioFormat(soundDevice, 44100, 16, 2);
    Server->SetVideoFormat(720, pal ? 576 : 480, 0, 1);
    Server->SetCompression(jpegRateKBs, 100, 0);
}

void MrvCapFace::QueryFolder(aStrd folder) {
    if (!Server) return;
    Server->QueryVolume(folder.Str(), VolumeFigure1, VolumeFigure2);
}

void MrvCapFace::OpenFile(aStrd path) {
    if (Server) Server->OpenFile(path.Str(), 1, 1, 1, 1);
}

void MrvCapFace::StartCapture() {
    if (Server) Server->StartCapture(0, 0);
}

void MrvCapFace::StopCapture() {
    if (Server) Server->StopCapture();
}

void MrvCapFace::CloseFile() {
    if (Server) Server->CloseFile();
}

void MrvCapFace::Poll() {
    if (!Server) return;
    int32_t capture = 0, error = 0, reason = 0, reserved = 0;
    // Each query is judged by its own result; a failed one keeps the old values, so one lost
    // answer changes nothing shown.
    const bool stateAnswered = Server->GetState(capture, error, reason, reserved) == CapOk;
    if (stateAnswered) {
        CaptureState = capture;
        ErrorState = error;
        FinishReason = reason;
        StateReserved = reserved;
    }
    uint32_t reference = 0, shown = 0;
    double recorded = 0, volume1 = 0, volume2 = 0;
    const bool progressAnswered = Server->GetProgress(reference, shown, recorded, volume1, volume2) == CapOk;
    if (progressAnswered) {
        ReferenceCount = reference;
        ShownCount = shown;
        RecordedMB = recorded;
        VolumeFigure1 = volume1;
        VolumeFigure2 = volume2;
    }
    // The poll counts as answered only when both queries answered.
    PollDone(stateAnswered && progressAnswered);
}

void MrvCapFace::PollDriver() {
    if (!Server) return;
    int32_t driver = 0;
    const bool answered = Server->GetDriverState(driver) == CapOk;
    if (answered) DriverState = driver;
    PollDone(answered);
}

void MrvCapFace::PollDone(bool answered) {
    if (answered) {
        FailedPolls = 0;
        return;
    }
    // With LostAfterFailedPolls 3, the first two misses only count. The third disconnects, which
    // also resets FailedPolls, and raises ChangeCount so the status line redraws.
    if (++FailedPolls < LostAfterFailedPolls) return;
    Disconnect();
    ++ChangeCount;
}

std::string MrvCapFace::AudioDevices() const {
    std::string devices;
    if (Server) Server->GetAudioDevices(devices);
    return devices;
}

std::string MrvCapFace::VideoPorts() const {
    std::string ports;
    if (Server) Server->GetVideoPorts(ports);
    return ports;
}

aStrd MrvCapFace::FinishReasonText() const {
    constexpr int32_t Known = static_cast<int32_t>(std::size(FinishReasonTexts));
    // Values outside 0..8, such as 12, fall back to decimal text.
    if (FinishReason >= 0 && FinishReason < Known) return FinishReasonTexts[FinishReason];
    return IntText(FinishReason);
}

aStrd MrvCapFace::VolumeText() const {
    return FormatText("%1 / %2", SizeText(MegabytesToBytes(VolumeFigure1)),
                      SizeText(MegabytesToBytes(VolumeFigure2)));
}

int64_t MrvCapFace::MegabytesToBytes(double megabytes) {
    const double bytes = megabytes * 1024.0 * 1024.0;
    // The negated test also catches NaN, for which every comparison is false; negatives and
    // amounts under one byte give 0. For example, 0.5 MB gives 524288.
    if (!(bytes >= 1.0)) return 0;
    // 2^63 is exactly representable; anything from there on does not fit.
    if (bytes >= 9223372036854775808.0) return INT64_MAX;
    return static_cast<int64_t>(bytes);
}
