#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ITMrvCapServer.h"
#include "aStrd.h"

// The console's one connection to the capture server. It creates and drops the server object (through
// CreateCapServer, CapServerFactory.h), relays the few commands the job runner and the settings window
// need, and keeps the last answers of the server's state queries in plain fields, which the rest of the
// console reads instead of asking the server. Every relaying operation does nothing while no server
// object is held, so callers never test the connection first. Result codes of commands are not looked
// at; the state queries tell what happened.
//
// A server that stops answering is noticed: a poll (Poll or PollDriver) fails when one of its queries
// answers anything but CapOk, and a failed query leaves its fields as they were, so a single lost answer
// does not end a recording. After LostAfterFailedPolls failed polls in a row the link disconnects and
// raises ChangeCount, so the status line shows the lost connection and a running job fails instead of
// showing its last state for ever.
//
// The base of SetCapFace and, through it, of ManCapFace; the main window holds the one instance. No
// virtual operations. Not copyable. User-interface thread only; the server calls block until answered.
class MrvCapFace {
public:
    // A server object is held. Set by Connect, cleared by Disconnect.
    bool Connected = false;
    // The server object, owned; null while not connected.
    std::unique_ptr<ITMrvCapServer> Server;

    // The last answers of GetState: capture state (0 NotOpened, 1 Ready, 2 Capturing, 3 Correcting),
    // error state (0 None, 1 Ok, 2 Error), finish reason (FinishReasonText) and a fourth value never used.
    int32_t CaptureState = 0;
    int32_t ErrorState = 0;
    int32_t FinishReason = 0;
    int32_t StateReserved = 0;
    // The last answer of GetDriverState: 0 unreachable, 1 reserved by another program, 2 available.
    int32_t DriverState = 0;
    // The last answers of GetProgress: frames referenced and frames dropped, the recorded size in
    // megabytes, and the two volume figures (free and total megabytes of the work folder's volume,
    // also set by QueryFolder).
    uint32_t ReferenceCount = 0;
    uint32_t ShownCount = 0;
    double RecordedMB = 0;
    double VolumeFigure1 = 0;
    double VolumeFigure2 = 0;
    // All the fields above are 0 after construction and after Disconnect.

    // Raised whenever the connection or the values sent to the server may have changed; the main window
    // redraws its status line when it differs from the value it last saw. The link raises it when it
    // drops a server that stopped answering; SetCapFace and the windows raise it for the rest. Kept here
    // rather than in SetCapFace so that the link itself can raise it.
    int32_t ChangeCount = 0;
    // Failed polls in a row; back to 0 after a poll that succeeded and on Disconnect.
    int32_t FailedPolls = 0;
    static constexpr int32_t LostAfterFailedPolls = 3;

    // The finish reasons' texts, by value 0..8; other values show as decimal numbers.
    static constexpr const char* FinishReasonTexts[] = {"None",          "Finish",          "Break",
                                                        "No disk space", "File size limit", "Cancel",
                                                        "File error",    "WaveIn error",    "Morvane error"};

    MrvCapFace() = default;
    // Disconnect.
    ~MrvCapFace();
    MrvCapFace(const MrvCapFace&) = delete;
    MrvCapFace& operator=(const MrvCapFace&) = delete;

    // Disconnect, then create the server object on this machine (empty name) or on the named machine
    // (the name cut to 255 characters). Answers Connected. A failure leaves every field at 0.
    bool Connect(aStrd machineName);
    // When a server object is held: sends CloseFile (never StopCapture), releases it. Then every state
    // and progress field is 0 and Connected false. ChangeCount is left alone.
    void Disconnect();

    // SetVideoInput(videoPort, pal), SetAudioFormat(soundDevice, 44100, 16, 2),
    // SetVideoFormat(720, 576 for PAL else 480, 0, 1), SetCompression(jpegRateKBs, 100, 0), in this order.
    void ApplySettings(int32_t videoPort, bool pal, int32_t jpegRateKBs, int32_t soundDevice);
    // QueryVolume(folder) into VolumeFigure1 and VolumeFigure2.
    void QueryFolder(aStrd folder);
    // OpenFile(path, 1, 1, 1, 1).
    void OpenFile(aStrd path);
    // StartCapture(0, 0).
    void StartCapture();
    void StopCapture();
    void CloseFile();

    // GetState into CaptureState, ErrorState, FinishReason and StateReserved, then GetProgress into
    // ReferenceCount, ShownCount, RecordedMB, VolumeFigure1 and VolumeFigure2. See above for failures.
    void Poll();
    // GetDriverState into DriverState. See above for failures.
    void PollDriver();

    // The server's lists, one entry per line; empty while not connected or when the server answers
    // nothing.
    std::string AudioDevices() const;
    std::string VideoPorts() const;

    // The text of FinishReason, e.g. "Break", or "12" for a value without text. A ring temporary.
    aStrd FinishReasonText() const;
    // The two volume figures as byte sizes up to TB, "37.2GB / 120GB". A ring temporary.
    aStrd VolumeText() const;

    // Megabytes as a byte count, the fraction dropped; negative or not-a-number sizes give 0 and sizes
    // beyond 64 bits the largest count.
    static int64_t MegabytesToBytes(double megabytes);

private:
    // Counts a poll; after too many failures in a row, drops the server.
    void PollDone(bool answered);
};
