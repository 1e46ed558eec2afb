#pragma once

#include <cstdint>

// How the console reaches its servers over the network. The program's settings fill it in; the
// defaults are the station's.
struct RemoteOptions {
    // Every call after creation waits at most this long for its answer, then counts as failed: a hung
    // or vanished server stalls the console's tick for no longer.
    int32_t CallDeadlineMs = 2000;
    // Creation succeeds only when the server answers Hello within this time. A refused connection or a
    // missing socket is known at once, without waiting it out.
    int32_t HelloTimeoutMs = 1500;
    // A server of this machine that does not listen is started from the program's folder (or
    // $CHRONEL_SERVER_DIR), and waited for this long before Hello.
    bool StartLocalServers = true;
    int32_t ActivationTimeoutMs = 3000;
};
