/*
 * Runs one playback step of the main loop and reports what it did.
 */
#include "PlaybackTick.h"

#include "ChnItemList.h"
#include "ChnPlayer.h"

PlaybackTickResult PlaybackTick(ChnPlayer& player, ChnItemList& list) {
    PlaybackTickResult result;
    player.Tick();
    if (list.TakeDue()) {
        list.Take();
        result.Taken = true;
    }
    if (!player.Cued) {
        player.Cued = list.CueNext();
        if (player.Cued) {
            result.Cued = true;
        } else if (!player.Hold) {
            player.Hold = true;
            result.HoldSet = true;
        }
    }
    list.RecalcTimes();
    return result;
}
