#pragma once

#include <cstdint>

#include "ChnItem.h"
#include "ChnPlayItem.h"
#include "aString.h"

// The options a player is opened with (all off for the program's main window).
struct PlayerOptions {
    bool LogoLocked = false;    // logo items and animated logos are not taken
    bool TitlesOff = false;     // title items are not taken
    bool Spare = false;         // kept for the settings that pass it; not read
    bool UseStoredLogo = false; // logoOn shows the stored logo file
};

// One on-air channel: five layers, each holding a copy of the item on air in it, and the channel's
// clock. The play list hands it the item to cue (Cued), asks ReadyForNext and makes it Take; the main
// loop calls Tick every 100 ms. Times are ms of the player day: the day begins at Open, and after
// midnight Now runs on past OneDay (once) until the next Open, so times of the next day ("*") are met.
// The clock is CurrentClock(). User-interface thread only.
class ChnPlayer {
public:
    enum Layer : int32_t {
        LayerBackground = 0, // video, default, picture
        LayerClip = 1,       // movie, sound
        LayerTitle = 2,      // title, animlogo
        LayerLogo = 3,       // logo, logoOn, logoOff
        LayerPause = 4,      // pause, shout, waitshout
        LayerCount = 5,
    };

    bool Ready = false;   // opened (AirFacePlayer: the server is ready)
    uint32_t Changes = 0; // raised whenever something the operator sees may have changed
    bool Paused = false;  // the player clock is paused
    bool Hold = true;     // no automatic take (the Pause button's down state)
    bool TakeRequest = false;
    bool VideoRequest = false;
    bool LogoLocked = false;
    bool TitlesOff = false;
    bool Spare = false;
    bool UseStoredLogo = false;
    tString<32> DefaultFile[3]; // index 1 and 2: the default pictures' file names; 0 unused
    tString<32> LogoFile;
    ChnPlayItem Layers[LayerCount];
    int32_t LogoFade = 0;    // ms, for SetLogo
    int32_t VideoFade = 0;   // ms, for ShowVideo and ShowDefault
    int32_t BaseDay = 0;     // date code (year * 65536 + month * 256 + day) of the player day
    int32_t Today = 0;       // date code of the last clock reading
    int32_t Now = 0;         // last clock reading in ms of the player day
    int32_t ClockMs = 0;     // last clock reading in ms of the local day
    ChnItem* Cued = nullptr; // the play list row cued for the next take; not owned, may be null

    ChnPlayer() = default;
    virtual ~ChnPlayer() = default;
    ChnPlayer(const ChnPlayer&) = delete;
    ChnPlayer& operator=(const ChnPlayer&) = delete;

    // Reads the clock into Today, ClockMs and Now; answers Now.
    int32_t ReadClock();

    // Ready; the options stored; a new player day when the date differs from the player day; every
    // layer's Start = Now. The channel number is not used. Answers true.
    virtual bool Open(int32_t channel, const PlayerOptions& options);
    virtual void Close();
    // Without Paused: the clock read and every layer advanced (Changes raised for each that ended).
    virtual void Tick();
    // Takes the cued item into its layer (see the .cpp for the effects by kind); a cued wait or summary
    // is only uncued, a cued item that is not stReady stays cued. Clears Hold and the requests first.
    virtual void Take();

    // The cued row released (stIdle unless in error) and forgotten; the take request cleared.
    void Uncue();
    // Default picture n (1 or 2) = the file name part of path.
    void SetDefaultFile(int32_t n, aStrd path);
    void SetPaused(bool on);
    void ShowVideo(uint32_t n);
    void ShowDefault(uint32_t n);
    void StopSound();
    void SetLogo(bool on);
    void SetLogoFile(aStrd name);
    void SetLogoFade(int32_t ms) { LogoFade = ms; }
    void SetVideoFade(int32_t ms) { VideoFade = ms; }
    void ClearTitle();
    // Sets the take request and clears the video request.
    void RequestTake();
    // True when a take could happen now: not paused, an item cued, and either a summary or a ready
    // item with no layer running. The take request is kept as it was.
    bool CanTakeNow();
    // The largest Remain among running blocking layers; 0 when none runs.
    int32_t RunningRemain() const;
    // Not paused, not on hold, a ready content item cued, and no blocking layer running.
    bool ReadyForNext() const;
};
