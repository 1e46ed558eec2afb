#include "AirFaceServer.h"

#include "PlayTime.h"
#include "aClString.h"

namespace {

AirFacePlayer* Recorded = nullptr;

} // namespace

AirFacePlayer* PlaybackPlayer() {
    return Recorded;
}

AirFaceServer::AirFaceServer() : Owned(std::make_unique<AirFacePlayer>()) {
    Recorded = Owned.get();
}

AirFaceServer::~AirFaceServer() {
    if (Recorded == Owned.get()) Recorded = nullptr;
}

void AirFaceServer::DeclareSettings(const aClEntry& group) {
    Owned->Link.PlayFolder.Declare(group, "PlayFolder", std::make_unique<aClString>(), aFlags{clStoreUser});
}

bool Prepare(ChnItem& item) {
    item.State = stError;
    AirFacePlayer* player = PlaybackPlayer();
    if (!player || !player->Ready) return false;
    // Only a movie's length comes from the server. Other kinds keep the length the operator gave them:
    // a pause or a picture read from a play script must not come back as 0 and be saved that way.
    if (item.Kind == ikMovie) {
        const double seconds = player->Link.FileLength(item.Name.Strd());
        if (!(seconds >= 0.0)) return false; // negative, or not a number
        item.SetLength(SecondsToMs(seconds));
    }
    item.State = stIdle;
    return true;
}
