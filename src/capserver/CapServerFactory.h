#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ITMrvCapServer.h"

// Creation of the capture server: on this machine for an empty name, else on the named machine.
// Answers the server, owned by the caller, or null when none could be reached ("not connected").
std::unique_ptr<ITMrvCapServer> CreateCapServer(const std::string& machineName);

// The replaceable factory behind CreateCapServer. Tests and the demo install their own; the network
// client installs the real one. Answers the factory that was installed before. Without any factory,
// creation answers null.
using CapServerFactory = std::function<std::unique_ptr<ITMrvCapServer>(const std::string& machineName)>;
CapServerFactory InstallCapServerFactory(CapServerFactory factory);
