/*
 * Runs one channel's five layers against a clock kept in ms of a player day. Open fixes that day,
 * and Tick advances every layer and counts the ones that ended in Changes. Take copies the cued
 * list row into the layer its kind belongs to, clears or switches off neighbouring layers, then
 * uncues the row. CanTakeNow, ReadyForNext and RunningRemain read the layers' states to decide
 * when a take may happen.
 */
#include "ChnPlayer.h"

#include "Clock.h"
#include "PlayTime.h"
#include "aPathInfo.h"

int32_t ChnPlayer::ReadClock() {
    const LocalTime t = CurrentClock().Now();
    Today = t.Year * 65536 + t.Month * 256 + t.Day;
    ClockMs = ((t.Hour * 3600 + t.Minute * 60 + t.Second) * 1000) + t.Millisecond;
    Now = ClockMs;
    // A reading at 01:00:00.250 gives ClockMs 3600250; once the date has passed BaseDay, Now is
    // 90000250, one OneDay later, so the previous day's times still lie behind it.
    if (BaseDay < Today) Now += OneDay;
    return Now;
}

bool ChnPlayer::Open(int32_t, const PlayerOptions& options) {
    Ready = true;
    LogoLocked = options.LogoLocked;
    TitlesOff = options.TitlesOff;
    Spare = options.Spare;
    UseStoredLogo = options.UseStoredLogo;
    ReadClock();
    // ReadClock may have added OneDay against the old player day; a new day starts Now again at
    // the local clock.
    if (BaseDay != Today) {
        BaseDay = Today;
        Now = ClockMs;
    }
    for (ChnPlayItem& layer : Layers)
        layer.Start = Now;
    return true;
}

void ChnPlayer::Close() {
    Ready = false;
}

void ChnPlayer::Tick() {
    if (Paused) return;
    ReadClock();
    for (ChnPlayItem& layer : Layers)
        if (layer.Advance(Now)) ++Changes;
}

void ChnPlayer::Uncue() {
    if (!Cued) return;
    Cued->Release();
    Cued = nullptr;
    TakeRequest = false;
}

void ChnPlayer::SetDefaultFile(int32_t n, aStrd path) {
    if (n == 1 || n == 2) DefaultFile[n] = aPathInfo(path).FileName();
}

void ChnPlayer::SetPaused(bool on) {
    Paused = on;
    ReadClock();
    for (ChnPlayItem& layer : Layers) {
        if (on) {
            layer.PauseClock(Now);
        } else {
            layer.ResumeClock(Now);
        }
    }
}

void ChnPlayer::ShowVideo(uint32_t n) {
    Layers[LayerBackground].BeginKind(ikVideo, n, VideoFade, ReadClock());
    Layers[LayerClip].ClearItem();
    // Hold stops automatic takes, since ReadyForNext answers false, until the next Take clears it.
    Hold = true;
    VideoRequest = true;
}

void ChnPlayer::ShowDefault(uint32_t n) {
    // Clamps n into 1..2: 0 gives 1, and 5 gives 2.
    n = n < 1 ? 1 : n > 2 ? 2 : n;
    Layers[LayerBackground].BeginKind(ikDefault, n, VideoFade, ReadClock());
    // Set after BeginKind, because its Init leaves the name empty.
    Layers[LayerBackground].Name = DefaultFile[n].Strd();
    if (Layers[LayerClip].Kind == ikMovie) Layers[LayerClip].ClearItem();
    Hold = true;
    VideoRequest = true;
}

void ChnPlayer::StopSound() {
    if (Layers[LayerClip].Kind != ikSound) return;
    Layers[LayerClip].ClearItem();
    Hold = true;
}

void ChnPlayer::SetLogo(bool on) {
    if (LogoLocked) return;
    ChnPlayItem& logo = Layers[LayerLogo];
    // Set before BeginSimple, because BeginSimple keeps the layer's Name.
    if (on && UseStoredLogo) logo.Name = LogoFile.Strd();
    logo.BeginSimple(on ? ikLogoOn : ikLogoOff, LogoFade, ReadClock());
    Layers[LayerTitle].ClearItem();
}

void ChnPlayer::SetLogoFile(aStrd name) {
    if (LogoLocked) return;
    const std::string copy(name.View()); // name may view the logo layer's own Name
    LogoFile = aStrd(copy);
    ChnPlayItem& logo = Layers[LayerLogo];
    logo.Name = aStrd(copy);
    logo.Fade = 0;
    logo.Length = 0;
    logo.Blocking = true;
    logo.Begin(ReadClock());
}

void ChnPlayer::ClearTitle() {
    Layers[LayerTitle].ClearItem();
    Layers[LayerLogo].BeginSimple(ikLogoOff, 0, ReadClock());
}

void ChnPlayer::RequestTake() {
    TakeRequest = true;
    VideoRequest = false;
}

bool ChnPlayer::CanTakeNow() {
    if (Paused) return false;
    // The request is saved and cleared at once. Only the true answer below puts it back, so each
    // false answer after the pause check leaves it cleared.
    const bool request = TakeRequest;
    TakeRequest = false;
    if (!Cued) return false;
    // A summary row can be taken whatever its state, even while layers run.
    if (!Cued->IsSummary()) {
        if (Cued->State != stReady) return false;
        for (const ChnPlayItem& layer : Layers)
            if (layer.State == stRunning) return false;
    }
    TakeRequest = request;
    return true;
}

int32_t ChnPlayer::RunningRemain() const {
    int32_t remain = 0;
    // Layers with Blocking false never count, so they do not hold up the next take.
    for (const ChnPlayItem& layer : Layers)
        if (layer.State == stRunning && layer.Blocking && layer.Remain > remain) remain = layer.Remain;
    return remain;
}

bool ChnPlayer::ReadyForNext() const {
    if (Paused || !Cued || Cued->IsSummary() || Hold || Cued->State != stReady) return false;
    for (const ChnPlayItem& layer : Layers)
        if (layer.State == stRunning && layer.Blocking) return false;
    return true;
}

void ChnPlayer::Take() {
    // Hold and both requests are cleared even when nothing is cued or the cued row is not ready.
    Hold = false;
    TakeRequest = false;
    VideoRequest = false;
    if (!Cued) return;
    // Summary and wait rows change no layer; they are only released.
    if (Cued->IsSummary() || Cued->IsWait()) {
        Uncue();
        return;
    }
    if (Cued->State != stReady) return;

    ReadClock();
    Layers[LayerPause].ClearItem();
    const ChnItem& item = *Cued;
    ChnPlayItem& background = Layers[LayerBackground];
    ChnPlayItem& clip = Layers[LayerClip];
    ChnPlayItem& title = Layers[LayerTitle];
    ChnPlayItem& logo = Layers[LayerLogo];
    switch (item.Kind) {
    case ikPause:
    case ikShout:
    case ikWaitShout:
        Layers[LayerPause].TakeFrom(item, Now);
        break;
    case ikVideo:
        // A video replaces the clip layer outright, while default and picture clear it only when
        // it holds a movie, so a sound keeps playing.
        clip.ClearItem();
        background.TakeFrom(item, Now);
        break;
    case ikDefault:
    case ikPicture:
        if (clip.Kind == ikMovie) clip.ClearItem();
        background.TakeFrom(item, Now);
        break;
    case ikMovie:
        // A movie displaces the background, and an animated logo on the title layer is removed
        // together with the logo it switched on.
        background.ClearItem();
        if (title.Kind == ikAnimLogo) {
            logo.BeginSimple(ikLogoOff, 0, Now);
            title.ClearItem();
        }
        clip.TakeFrom(item, Now);
        break;
    case ikSound:
        clip.TakeFrom(item, Now);
        break;
    case ikSoundOff:
        if (clip.Kind == ikSound) clip.ClearItem();
        break;
    case ikLogo:
        if (!LogoLocked) {
            logo.TakeFrom(item, Now);
            title.ClearItem();
        }
        break;
    case ikLogoOn:
    case ikLogoOff:
        // The stored logo name is placed before TakeFromKeepName so that the layer keeps it.
        if (item.Kind == ikLogoOn && UseStoredLogo) logo.Name = LogoFile.Strd();
        if (!LogoLocked) {
            logo.TakeFromKeepName(item, Now);
            title.BeginKind(ikNone, 0, 0, Now);
        }
        break;
    case ikTitle:
        if (!TitlesOff) title.TakeFrom(item, Now);
        break;
    case ikTitleOff:
        title.ClearItem();
        logo.BeginSimple(ikLogoOff, 0, Now);
        break;
    case ikAnimLogo:
        if (!LogoLocked) {
            title.TakeFrom(item, Now);
            logo.BeginSimple(ikLogoOn, 0, Now);
            clip.ClearItem();
        }
        break;
    default:
        break;
    }
    // Every path that reached the switch releases the cued row, including kinds the switch
    // ignores.
    Uncue();
}
