// Input scripts: one event per line, "TICK EVENT ARGS", delivered at the start of that tick.
//   down X Y [FINGER]   move X Y [FINGER]   up X Y [FINGER]   (stage coordinates)
//   tilt X Z            (accelerometer in g, held until the next tilt)
//   key back|home|search|menu
// '#' starts a comment. The window's recorder writes the same lines.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/events.h"

namespace ls {

struct ScriptEvent {
    enum class Kind : uint8_t { Down, Move, Up, Tilt, Key };
    int64_t tick = 0;
    Kind kind = Kind::Down;
    float x = 0, y = 0;  // stage point, or the tilt's x and z
    int finger = 0;
    DeviceKey key = DeviceKey::Back;
};

struct ScriptError {
    int line = 0;
    std::string message;  // "script:LINE: what is wrong"
};

// Parses a whole script; on the first bad line returns no events and fills `error`.
std::optional<std::vector<ScriptEvent>> parseScript(std::string_view text, ScriptError* error);
// The script line of one event (no newline), as parseScript reads it back.
std::string formatScriptEvent(const ScriptEvent& e);

}  // namespace ls
