#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Who talks to a daemon, and which of them controls the recording.
//
// A console names itself with a session id it sends with every call (a fresh random id per server
// object it creates); a client that sends none is known by its peer address. A session is live while
// it calls; one that has been silent for SilenceMs is gone (its connection dropped, its console closed
// or crashed). The console polls every 100 ms while it is connected, so silence means absence.
//
// The controller is the session that opened the current file. When it is gone, the recording is
// orphaned: it goes on, and the next session to open a file ends it first.
//
// Times are milliseconds of a steady clock, passed in by the caller. Not thread-safe: the owner's lock
// guards it.
class SessionBook {
public:
    struct Session {
        std::string Id;
        std::string Peer;
    };

    explicit SessionBook(int64_t silenceMs) : SilenceMs(silenceMs) {}

    // A call from session at nowMs. True when the session is new (or comes back after it was gone).
    bool Touch(const Session& session, int64_t nowMs);
    // The sessions silent for SilenceMs or longer, forgotten now; each is reported once.
    std::vector<Session> Expire(int64_t nowMs);

    void SetController(const std::string& id, int64_t nowMs) {
        Controller = id;
        ControllerLastMs = nowMs;
    }
    void ClearController() { Controller.clear(); }
    const std::string& ControllerId() const { return Controller; }
    bool HasController() const { return !Controller.empty(); }
    // A controller is set, and it has been silent for SilenceMs or longer (whether or not Expire has
    // forgotten it yet).
    bool ControllerGone(int64_t nowMs) const;

    int64_t Silence() const { return SilenceMs; }

private:
    struct Entry {
        std::string Peer;
        int64_t LastMs = 0;
    };
    int64_t SilenceMs;
    std::map<std::string, Entry> Sessions;
    std::string Controller;
    int64_t ControllerLastMs = 0;
};
