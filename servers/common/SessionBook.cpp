/*
 * Keeps each session's last call time and drops silent ones. The controller's own last time is
 * kept apart, so ControllerGone still answers after Expire has removed its entry.
 */
#include "SessionBook.h"

bool SessionBook::Touch(const Session& session, int64_t nowMs) {
    if (session.Id == Controller) ControllerLastMs = nowMs;
    // try_emplace inserts an entry only for an unknown id, so added is true on a first call or
    // after expiry.
    const auto [entry, added] = Sessions.try_emplace(session.Id);
    entry->second.Peer = session.Peer;
    entry->second.LastMs = nowMs;
    return added;
}

std::vector<SessionBook::Session> SessionBook::Expire(int64_t nowMs) {
    std::vector<Session> gone;
    for (auto it = Sessions.begin(); it != Sessions.end();) {
        if (nowMs - it->second.LastMs >= SilenceMs) {
            gone.push_back(Session{it->first, it->second.Peer});
            it = Sessions.erase(it);
        } else {
            ++it;
        }
    }
    return gone;
}

bool SessionBook::ControllerGone(int64_t nowMs) const {
    if (Controller.empty()) return false;
    const auto it = Sessions.find(Controller);
    const int64_t last = it != Sessions.end() ? it->second.LastMs : ControllerLastMs;
    return nowMs - last >= SilenceMs;
}
