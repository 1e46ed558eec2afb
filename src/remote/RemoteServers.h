#pragma once

#include "RemoteOptions.h"

// Installs the gRPC clients (GrpcCapServer, GrpcAirServer) as the factories behind CreateCapServer and
// CreateAirServer, with these options. The console calls it once at start-up, and again when the
// options change (the servers made before keep the options they were made with). Answers nothing;
// the factories installed before are replaced.
void InstallRemoteServerFactories(const RemoteOptions& options = RemoteOptions());
