/*
 * Keeps one layer's copy of a play item together with its clock. The Take and Begin methods copy
 * an item in and start it at the player's now. Advance recomputes Elapsed and Remain and ends a
 * running item that has a length. PauseClock and ResumeClock park the clock as an offset in Start,
 * and ServerAdvance moves the state as the server reports.
 */
#include "ChnPlayItem.h"

#include "PlayTime.h"

void ChnPlayItem::Begin(int32_t now) {
    Start = now;
    Remain = Length;
    Elapsed = 0;
    State = stStarted;
}

void ChnPlayItem::TakeFrom(const ChnItem& item, int32_t now) {
    Init(item.Kind, item.Number, item.Name.Strd());
    Length = item.Length;
    Fade = item.Fade;
    Blocking = item.Blocking;
    Begin(now);
}

void ChnPlayItem::TakeFromKeepName(const ChnItem& item, int32_t now) {
    Kind = item.Kind;
    Number = item.Number;
    Length = item.Length;
    Fade = item.Fade;
    Blocking = item.Blocking;
    Begin(now);
}

void ChnPlayItem::BeginKind(ItemKind kind, uint32_t number, int32_t fade, int32_t now) {
    // aStrd() leaves the layer with an empty name; a caller that needs a name sets it afterwards.
    Init(kind, number, aStrd());
    Length = 0;
    Fade = fade;
    Begin(now);
}

void ChnPlayItem::BeginSimple(ItemKind kind, int32_t fade, int32_t now) {
    Kind = kind;
    Number = 0;
    Length = 0;
    Fade = fade;
    Blocking = true;
    Begin(now);
}

void ChnPlayItem::PauseClock(int32_t now) {
    if (State == stNone) return;
    if (State == stRunning) {
        State = stPaused;
    } else {
        State = stIdle;
        Fade = 0;
        Length = 0;
    }
    // Start now holds minus the elapsed time: Start 1000 paused at 4000 gives -3000, and a resume
    // at 10000 adds that back to 7000, so Elapsed is 3000 again.
    Start -= now;
}

void ChnPlayItem::ResumeClock(int32_t now) {
    if (State == stNone) return;
    if (State == stStarted) {
        Start = now;
    } else {
        Start += now;
    }
}

bool ChnPlayItem::Advance(int32_t now) {
    if (State == stNone) return false;
    Elapsed = ClampMs(int64_t{now} - Start);
    const int64_t remain = int64_t{Length} + Start - now;
    // After the end the difference turns negative and its size is the overrun: Length 5000, Start
    // 1000 and now 7000 give -1000, so Remain is 1000 and Elapsed is 6000.
    Remain = ClampMs(remain < 1 ? -remain : remain);
    if (HasLength() && State == stRunning && Elapsed >= Length) {
        SetState(stEnded);
        return true;
    }
    return false;
}

void ChnPlayItem::ServerAdvance() {
    if (State == stIdle) {
        State = stEnded;
    } else if (State == stStarted || State == stPaused) {
        State = stRunning;
    }
}
