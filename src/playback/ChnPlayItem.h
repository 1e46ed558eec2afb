#pragma once

#include <cstdint>

#include "ChnItem.h"

// The content of one layer of the channel player: a copy of the play item on air in it, with the
// times of its run. All times are ms of the player day. A plain value; user-interface thread only.
class ChnPlayItem : public ChnItem {
public:
    int32_t Remain = 0;  // ms left to play; after the end, the overrun counting up from 0
    int32_t Elapsed = 0; // ms since Start

    // Start = now, Remain = Length, Elapsed 0, State stStarted.
    void Begin(int32_t now);
    // A copy of item (kind, number, name, length, fade, blocking), begun at now.
    void TakeFrom(const ChnItem& item, int32_t now);
    // The same, but the layer keeps its own Name.
    void TakeFromKeepName(const ChnItem& item, int32_t now);
    // Init(kind, number, ""), no length, the given fade, begun at now.
    void BeginKind(ItemKind kind, uint32_t number, int32_t fade, int32_t now);
    // Kind and fade set without Init (Name kept), Number and Length 0, Blocking, begun at now.
    void BeginSimple(ItemKind kind, int32_t fade, int32_t now);
    // Pauses the layer's clock: a running layer becomes stPaused, any other non-empty one stIdle with
    // no fade and no length; Start then holds the elapsed time as a negative offset.
    void PauseClock(int32_t now);
    // Resumes it: a layer in stStarted starts at now; any other gets its offset back.
    void ResumeClock(int32_t now);
    // Updates Elapsed and Remain at now. True when a layer with its own length that runs has just
    // reached its length (it is then stEnded).
    bool Advance(int32_t now);
    // The clip layer learns from the server: stIdle becomes stEnded, stStarted and stPaused stRunning.
    void ServerAdvance();
};
