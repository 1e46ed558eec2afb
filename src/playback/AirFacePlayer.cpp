/*
 * Drives a ChnPlayer through the playback link. Open connects and leaves Ready false; each Tick
 * runs the base tick and then ServerStep, which polls the driver until the server is ready and
 * then moves the cued row from stIdle through stLoad to stReady or stError. Take starts a ready
 * row on the server before the base Take. Changes is raised on each of these steps.
 */
#include "AirFacePlayer.h"

#include "Message.h"
#include "PlayTime.h"

AirFacePlayer::~AirFacePlayer() {
    AirFacePlayer::Close();
}

bool AirFacePlayer::Open(int32_t channel, const PlayerOptions& options) {
    Link.Connect();
    ChnPlayer::Open(channel, options);
    Ready = false;
    return false;
}

void AirFacePlayer::Close() {
    if (!Ready) return;
    Ready = false;
    Link.Disconnect();
}

void AirFacePlayer::Tick() {
    if (Paused) return;
    ChnPlayer::Tick();
    ServerStep();
}

void AirFacePlayer::Take() {
    if (!Cued) return;
    if (Cued->IsSummary() || Cued->IsWait()) {
        Uncue();
        ++Changes;
        return;
    }
    if (Cued->State != stReady) return;
    Link.Play();
    ChnPlayer::Take();
    Tick();
    ++Changes;
}

void AirFacePlayer::ServerStep() {
    if (!Ready) {
        const int32_t driverBefore = Link.DriverState;
        Link.PollDriverState();
        if (Link.DriverState != driverBefore) ++Changes;
        // The server is initialised only when the driver state is 2, and Ready follows from the
        // play state the link reports after that.
        if (Link.DriverState == 2) {
            Link.InitServer();
            Ready = Link.PlayState == 1;
            // The status line turns to "Server Ok" also when the driver was available before.
            if (Ready) ++Changes;
        }
    }
    ChnPlayItem& clip = Layers[LayerClip];
    clip.ServerAdvance();
    Link.PollStatus();
    // A running clip is ended as soon as the play state is not 2, also before the server is ready.
    if (clip.State == stRunning && Link.PlayState != 2) {
        clip.SetState(stEnded);
        ++Changes;
    }
    if (!Ready || Link.CueState == 2 || !Cued) return;

    ChnItem& item = *Cued;
    if (item.State == stLoad && Link.CueState == 4) {
        // The row is in error before the box opens, so ticks that run while it is open pass it by.
        item.State = stError;
        ++Changes;
        const std::string text = Link.ErrorText();
        Message(text, "Prepare Error", "!", "Ok");
    } else if (item.State == stLoad && Link.CueState == 3) {
        if (item.Kind == ikMovie) {
            // The server reports seconds; the row's length is kept in milliseconds.
            item.Length = SecondsToMs(Link.CuedLength());
            ++Changes;
            item.SetState(stReady);
        }
    } else if (item.State == stIdle) {
        if (item.Kind == ikMovie) {
            Link.Cue(item.Name.Strd());
            item.SetState(stLoad);
        }
        ++Changes;
    }
}
