#pragma once

#include <functional>
#include <memory>
#include <string>

#include "IMrvAirPlaybackServer.h"

// Creation of the playback server: on this machine for an empty name, else on the named machine.
// Answers the server, owned by the caller, or null when none could be reached ("not connected").
std::unique_ptr<IMrvAirPlaybackServer> CreateAirServer(const std::string& machineName);

// The replaceable factory behind CreateAirServer (tests, the demo, the network client). Answers the
// factory that was installed before. Without any factory, creation answers null.
using AirServerFactory =
    std::function<std::unique_ptr<IMrvAirPlaybackServer>(const std::string& machineName)>;
AirServerFactory InstallAirServerFactory(AirServerFactory factory);
