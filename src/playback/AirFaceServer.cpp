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
    double seconds = 0.0;
    if (item.Kind == ikMovie) {
        seconds = player->Link.FileLength(item.Name.Strd());
        if (!(seconds >= 0.0)) return false; // negative, or not a number
    }
    item.SetLength(SecondsToMs(seconds));
    item.State = stIdle;
    return true;
}
