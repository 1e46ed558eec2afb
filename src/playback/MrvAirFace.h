#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "IMrvAirPlaybackServer.h"
#include "aClEntry.h"
#include "aStrd.h"

// The console's link to the playback server: creates and releases the server object (CreateAirServer,
// AirServerFactory.h), keeps the last driver, play and cue states it read, relays each operation (doing
// nothing, and answering 0 or empty, while no server is held) and owns the stored play folder. Result
// codes of the server are not examined: the states tell everything.
//
// The program's one link lives in its channel player (AirFacePlayer); while it exists it is reachable
// through PlaybackLink(). User-interface thread only.
class MrvAirFace {
public:
    bool Connected = false;    // a server object is held
    bool PlaybackMode = false; // the playback page is in use; set by Connect, cleared by the main window
    int32_t DriverState = 0;   // 0 unreachable, 1 reserved by another program, 2 available
    int32_t PlayState = 0;     // 1 idle, 2 playing
    int32_t CueState = 0;      // 2 loading, 3 loaded, 4 failed
    aClEntry PlayFolder;       // the stored string setting "PlayFolder" (AirFaceServer::DeclareSettings)

    // Records this link as the program's playback link.
    MrvAirFace();
    // Disconnect(), and the record goes when it is this link.
    ~MrvAirFace();
    MrvAirFace(const MrvAirFace&) = delete;
    MrvAirFace& operator=(const MrvAirFace&) = delete;

    // The capture settings "MachineName" and "WorkFolder" that the link reads (the entries are copied;
    // the nodes live as long as the settings tree). Without them both read as empty.
    void UseCaptureSettings(const aClEntry& machineName, const aClEntry& workFolder);

    // Disconnect(), PlaybackMode on, then the server on the stored machine (this machine when the name is
    // empty). Answers Connected.
    bool Connect();
    // Closes and releases a server held; the three states 0; Connected false. PlaybackMode is kept.
    void Disconnect();
    // Reads the driver state until it is 2.
    void PollDriverState();
    // Initialize(32), then PollStatus().
    void InitServer();
    // Reads the play and cue states.
    void PollStatus();
    // Loads the movie at path (full path) for the next Play.
    void Cue(aStrd path);
    void Play();
    // The length of the loaded file in seconds; 0 without a server.
    double CuedLength();
    // The server's text of the last error; empty without a server.
    std::string ErrorText();
    // The playing length of the file at path in seconds (negative: not playable); 0 without a server.
    double FileLength(aStrd path);
    // Stores path as the play folder, ending with a separator ("/" is appended unless it ends with "/"
    // or "\"); an empty path takes the stored "WorkFolder".
    void SetPlayFolder(aStrd path);
    // The names of the files in the play folder, one per line; empty without a server. An empty stored
    // play folder is first set from "WorkFolder".
    std::string FileList();

    // The server held, or null; for tests and the settings window.
    IMrvAirPlaybackServer* Server() const { return Held.get(); }

private:
    std::unique_ptr<IMrvAirPlaybackServer> Held;
    aClEntry MachineName;
    aClEntry WorkFolder;
};

// The program's playback link while one exists, else null.
MrvAirFace* PlaybackLink();
