#pragma once

#include "ChnPlayer.h"
#include "MrvAirFace.h"

// The channel player of this program: a ChnPlayer that plays movies through the playback server. It
// holds the program's playback link (Link), has the server load a cued movie before it is taken, starts
// it on take and learns from the server's play state when it ends. Ready means that the server is
// ready. Only movies are loaded: a cued row of any other content kind stays stIdle and is never taken.
// User-interface thread only.
class AirFacePlayer : public ChnPlayer {
public:
    MrvAirFace Link;

    // Close(), then the link disconnects as it goes.
    ~AirFacePlayer() override;

    // Connects the link, opens the player, and answers false: Ready waits for the server (ServerStep).
    bool Open(int32_t channel, const PlayerOptions& options) override;
    // Only when Ready: Ready false and the link disconnected. A player whose server never became ready
    // keeps its link connected until the next Open.
    void Close() override;
    // Without Paused: the base tick, then ServerStep().
    void Tick() override;
    // Without a cued item nothing. A cued wait or summary is uncued. A ready item plays: the server's
    // Play, the base Take, then a Tick. Anything else stays cued and nothing changes (Hold included).
    void Take() override;

    // One step of the server's side, after the base tick: polls the driver and initialises the server
    // until it is ready; confirms a started movie; ends the running movie when the server no longer
    // plays; then for the cued row: reports a failed load ("Prepare Error" box, the row stError), takes
    // the length of a loaded movie (stReady), or has the server load a movie waiting (stLoad).
    void ServerStep();
};
