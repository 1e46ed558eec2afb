#pragma once

#include <cstdint>
#include <string>

#include "aStrd.h"
#include "aString.h"

// What a play item is. The values are stored in play lists and players; the keywords of play script
// files stand next to each kind.
enum ItemKind : uint32_t {
    ikNone = 0,
    ikPause = 1,         // "pause"
    ikVideo = 2,         // "video1", "video2": a live input
    ikDefault = 3,       // "default1", "default2": a default picture
    ikPicture = 4,       // "picture"
    ikMovie = 5,         // "movie"
    ikSound = 6,         // "sound"
    ikSoundOff = 7,      // "soundOff"
    ikLogo = 8,          // "logo"
    ikLogoOn = 9,        // "logoOn"
    ikLogoOff = 10,      // "logoOff"
    ikTitle = 11,        // "title"
    ikTitleOff = 12,     // "titleOff"
    ikAnimLogo = 13,     // "animlogo"
    ikWaitOperator = 14, // "wait operator": opens a block taken by the operator
    ikWaitTime = 15,     // "wait time": opens a block taken at a time of day
    ikWaitFollow = 16,   // "wait follow": opens a block that follows the previous one
    ikShout = 17,        // "shout": a text
    ikWaitShout = 18,    // "waitshout": a text
    ikSummary = 19,      // closes a block; an empty line in a play script
};

// How far a play item has come on its way to air. Rows of the play list show 2 to 4; 5 to 8 belong to
// the layers of the channel player.
enum ItemState : uint32_t {
    stNone = 0,    // not prepared
    stIdle = 1,    // prepared, waiting to be cued
    stLoad = 2,    // "LOAD": the playback server is loading the file
    stReady = 3,   // "READY": loaded, can be taken
    stError = 4,   // "ERROR": preparing or loading failed
    stStarted = 5, // placed in a player layer, not yet confirmed as playing
    stRunning = 6,
    stPaused = 7, // playing, but the player's clock is paused
    stEnded = 8,
};

// The pause that every content row adds after itself when the play list counts start times, in ms.
constexpr int32_t ItemGap = 65;

// One row of the play list or, copied, the content of one layer of the channel player. Times are ms
// of the player day (PlayTime.h). A plain value, copied freely; the texts it answers are ring
// temporaries (valid for the current operation) unless said otherwise. User-interface thread only.
class ChnItem {
public:
    ItemKind Kind = ikNone;
    ItemState State = stNone; // change it with SetState where the guard matters
    tString<32> Name;         // media file path or shout text; empty for other kinds
    uint32_t Number = 0;      // 1 or 2 for ikVideo and ikDefault, else 0
    int32_t Fade = 0;         // transition in ms; 0 for none
    int32_t Start = 0;        // ms of the player day; for ikWaitTime the time of day waited for
    int32_t Length = 0;       // ms; for ikWaitTime the time still to wait (may be negative)
    bool Estimated = false;   // Start counts from an operator's take still to come (shown with "+")
    bool Blocking = true;     // Length holds up what follows (else it is shown in parentheses)

    ChnItem() = default;
    // All numbers 0 and Name empty; Init(kind, 0, "") unless kind is ikNone.
    explicit ChnItem(ItemKind kind);

    // Sets Kind, Number and Name, then the kind's defaults: no own length -> Fade and Length 0, else a
    // Length of 0 becomes 1000; no fade -> Fade 0, else a Fade of 0 becomes 100; Length at least Fade;
    // State stIdle, Estimated false; Blocking true unless the length comes from the media.
    void Init(ItemKind kind, uint32_t number, aStrd name);
    // Name emptied; Number, Fade, Length, Start, State and Kind 0 (Estimated and Blocking kept).
    void ClearItem();
    // Length = ms, and the fade shortened to fit.
    void SetLength(int32_t ms);
    // Fade = ms, and the length raised to hold it.
    void SetFade(int32_t ms);
    // Guarded state change: to stLoad from stIdle; stReady from stIdle or stLoad; stStarted from stReady;
    // stRunning from stStarted or stPaused; stPaused from stRunning; stEnded from stIdle, stStarted or
    // stRunning; stNone, stIdle and stError from anywhere. Other changes are dropped silently.
    void SetState(ItemState target);
    // An item that stops being cued waits again (stIdle); stNone and stError stay.
    void Release();

    bool HasLength() const { return HasLength(Kind); }
    bool HasFade() const { return HasFade(Kind); }
    bool HasMediaLength() const { return HasMediaLength(Kind); }
    bool IsWait() const { return IsWait(Kind); }
    bool IsSummary() const { return Kind == ikSummary; }
    bool IsShout() const { return Kind == ikShout || Kind == ikWaitShout; }
    // Content: neither a wait nor a summary.
    bool IsContent() const { return !IsWait() && !IsSummary(); }
    // What the item adds to the start times after it: Length when Blocking, else 0.
    int32_t CountedLength() const { return Blocking ? Length : 0; }

    static bool HasLength(ItemKind kind);
    static bool HasFade(ItemKind kind);
    static bool HasMediaLength(ItemKind kind);
    static bool IsWait(ItemKind kind) { return kind >= ikWaitOperator && kind <= ikWaitFollow; }

    // Grid column texts. Start: PlayTimeText(Start), "+" first when Estimated (not for a wait time).
    aStrd StartText() const;
    // Length: "=" and the time for a summary; "+" and the time for a wait time still to come; the time in
    // parentheses when not Blocking; else the time, or nothing for a Length of 0.
    aStrd LengthText() const;
    // FadeNumberText(Fade), or nothing for no fade.
    aStrd FadeText() const;
    // A shout's whole text; else the file name part of Name (after the last "\", "/" or ":"). A view
    // into Name: valid until Name changes.
    aStrd NameText() const;

    // The item as one line of a play script (no line end), e.g. "movie 0:00:10.00 [0.1] /clips/a.avi".
    // A summary answers "summary", which the file writer replaces by an empty line; ikNone answers "".
    std::string ScriptLine() const;
    // Reads one play script line (any bytes) into the item; false when the line is empty or starts
    // with no known keyword. The item is cleared first either way. Wait rows keep State stNone.
    bool ParseLine(aStrd text);
};
