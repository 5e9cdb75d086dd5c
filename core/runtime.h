// What game code reaches of the platform: the running session's stage, clock, sound, store,
// links, analytics, settings and random stream.
#pragma once
#include "platform/headless/session.h"

namespace ls {

inline Session& session() { return *Session::current(); }
inline Stage& stage() { return session().stage(); }
inline SoundService& sound() { return session().sound(); }
// A uniform number in [0, 1) from the game's one seeded stream.
inline double randomUnit() { return gameRandom().next(); }
// One line in the --trace file (screens made and removed, flags, awards).
inline void trace(const std::string& line) {
    if (Session* s = Session::current()) s->trace(line);
}

}  // namespace ls
