#pragma once

class ChnPlayer;
class ChnItemList;

// What one playback tick did, for the main loop's status line and markers.
struct PlaybackTickResult {
    bool Taken = false;   // the list took the next step without the operator
    bool Cued = false;    // the player was given a new cued item
    bool HoldSet = false; // nothing was left to cue and the player was put on hold just now
};

// The playback side of the 100 ms main loop, in its order: the player's Tick; the list's Take when
// TakeDue; when the player holds no cued item, the list's CueNext (with none left, the player's Hold is
// set once); then the list's RecalcTimes. The main loop refreshes its status and displays from the
// answer and the player's Changes. list.Player should be player.
PlaybackTickResult PlaybackTick(ChnPlayer& player, ChnItemList& list);
