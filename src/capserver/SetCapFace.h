#pragma once

#include <cstdint>

#include "MrvCapFace.h"
#include "aClEntry.h"

// The capture link together with the stored settings of the capture station: which machine runs the
// capture server (also the playback server's machine), where it records, and the video and audio
// parameters sent to it. It also holds the flag through which the main window and the settings window
// coordinate: Running. ChangeCount, raised here when the connection or the values sent may have
// changed, is the link's (MrvCapFace.h), so that the link can raise it too.
//
// Exactly one exists per process, as the middle layer of the main window's ManCapFace; Instance()
// reaches it for the settings window and the playback link. The six entries are declared when it is
// constructed, under the group node the caller passes (the main window's "Settings"), each stored per
// user (clStoreUser); their values come and go with the rest of the settings tree. The entries outlive
// this object in the tree. User-interface thread only.
class SetCapFace : public MrvCapFace {
public:
    aClEntry MachineName; // text, empty: the capture (and playback) server's machine; empty means none
    aClEntry WorkFolder;  // text, empty: the folder on that machine that receives the recordings
    aClEntry VideoPort;   // integer 0..100, 0: index into the server's video port list
    aClEntry JpegRate;    // integer 1000..16000, 6000: kilobytes per second
    aClEntry IsPal;       // integer 0..1, 0: 1 for PAL, 0 for NTSC
    aClEntry SoundDevice; // integer 0..100, 0: index into the server's sound device list

    // The capture queue runs; set and cleared by the queue.
    bool Running = false;

    // Declares the six settings under group (which must hold a node for them to exist) and becomes the
    // instance. There must be no other instance alive.
    explicit SetCapFace(const aClEntry& group);
    ~SetCapFace();

    // The one instance, or null while there is none.
    static SetCapFace* Instance();

    // ChangeCount += 1; with an empty "MachineName" nothing more. Otherwise ChangeCount += 1 and
    // Connect("MachineName"); once connected, SendSettings(), SendFolder() and Poll().
    void ConnectWithSettings();
    // ApplySettings("VideoPort", "IsPal" not 0, "JpegRate", "SoundDevice").
    void SendSettings();
    // QueryFolder("WorkFolder"); ChangeCount += 1.
    void SendFolder();
};
