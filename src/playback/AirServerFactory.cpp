/*
 * Keeps one replaceable factory in a function-local static; creation calls it when one is set and
 * answers null while it is empty.
 */
#include "AirServerFactory.h"

namespace {
AirServerFactory& Installed() {
    static AirServerFactory factory;
    return factory;
}
} // namespace

std::unique_ptr<IMrvAirPlaybackServer> CreateAirServer(const std::string& machineName) {
    const AirServerFactory& factory = Installed();
    return factory ? factory(machineName) : nullptr;
}

AirServerFactory InstallAirServerFactory(AirServerFactory factory) {
    AirServerFactory previous = std::move(Installed());
    Installed() = std::move(factory);
    return previous;
}
