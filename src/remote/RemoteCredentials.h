#pragma once

#include <string>

#include "ServerAddress.h"

// What the console needs to talk to a station over TCP, kept in its configuration folder (<config>, the
// settings folder of SettingsStore.h):
//   <config>/servers/<name>.token  the station's token (one line), readable by its owner only;
//   <config>/servers/<name>.pem    the certificate (or its authority) the station's TLS must show;
//                                  present: TLS, absent: plain TCP.
// <name> is the machine name as given ("studio:9000"), else its host part ("studio"). The token is
// never logged, shown or stored elsewhere; a token file open to others is not used.
struct RemoteCredentials {
    std::string Token;            // empty: none
    std::string RootCertificates; // PEM; empty: no TLS
};

// The credentials for a TCP address; empty ones for a Unix socket.
RemoteCredentials LoadRemoteCredentials(const ServerAddress& address);
