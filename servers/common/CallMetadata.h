#pragma once

// The call metadata the console adds to every call, and the daemons read.
//
// The token goes as "authorization: Bearer <token>". The console adds it itself rather than through
// gRPC's call credentials, which gRPC does not send on a channel without TLS.
constexpr char TokenMetadataKey[] = "authorization";
constexpr char TokenMetadataPrefix[] = "Bearer ";
// The caller's session id: letters, digits and "-", at most MaxSessionIdLength characters.
constexpr char SessionMetadataKey[] = "chronel-session";
constexpr unsigned MaxSessionIdLength = 64;
// The largest request a daemon takes.
constexpr int MaxRequestBytes = 64 * 1024;
