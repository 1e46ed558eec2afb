#pragma once

#include <memory>

#include "AirFacePlayer.h"
#include "aClEntry.h"

// The owner of the program's one channel player. While it exists, its player is the program's playback
// player (PlaybackPlayer()), which Prepare uses. User-interface thread only.
class AirFaceServer {
public:
    AirFaceServer();
    ~AirFaceServer();
    AirFaceServer(const AirFaceServer&) = delete;
    AirFaceServer& operator=(const AirFaceServer&) = delete;

    AirFacePlayer& Player() { return *Owned; }

    // Declares the string setting "PlayFolder" (stored per user) in group, the main window's "Settings",
    // and makes it the player's link's play folder. Called once.
    void DeclareSettings(const aClEntry& group);

private:
    std::unique_ptr<AirFacePlayer> Owned;
};

// The program's playback player while an AirFaceServer exists, else null.
AirFacePlayer* PlaybackPlayer();

// Prepares an item before the play list takes it in: the item is stError unless the playback player is
// ready and, for a movie, the server reports a playable length; then a movie's length is set from the
// server (other kinds keep theirs) and the item is stIdle. Answers whether it worked; a failure leaves
// the length as it was.
bool Prepare(ChnItem& item);
