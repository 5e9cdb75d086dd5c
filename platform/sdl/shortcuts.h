// Keyboard and gamepad shortcuts that press the HUD's controls. A shortcut touches its
// control the way a finger would: down (and up) at a point on the control, in stage
// coordinates, so the game sees an ordinary touch and a recording replays exactly.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "platform/display/stage.h"
#include "platform/headless/script.h"

namespace ls {

// Where a finger would press the control named `name` on screen: the topmost visible touch
// target of that instance name (every ancestor visible), at the centre of its stage bounds
// if a touch there reaches it, else at the point nearest the centre of a 9 x 9 grid over
// its bounds that does. Only points on the stage count. nullopt when it is not on screen
// or covered.
std::optional<Vec2> controlPoint(const Stage& stage, std::string_view name);

enum class Shortcut { Fire, Breath, ZoomOut, Menu, Pad };

struct ShortcutInfo {
    Shortcut shortcut;
    const char* control;  // instance name of the HUD control
    int finger;           // the finger it presses with
    bool hold;            // held while the key is (else a tap: down and up at once)
};

// The shortcut table: each has its own finger, so fire works while breath is held.
const std::vector<ShortcutInfo>& shortcutTable();
const ShortcutInfo& shortcutInfo(Shortcut s);

class ShortcutPresser {
public:
    // The shortcut's key went down: the events to deliver (none if its control is not on
    // screen, or it is held already).
    std::vector<ScriptEvent> press(Shortcut s, const Stage& stage);
    // The key came up: lifts a held finger where it is (the control may be gone by now).
    std::vector<ScriptEvent> release(Shortcut s);
    // Moves the pad's finger to `deflection` (-1..1 each way, at most 1 in all) of 0.9 of the
    // pad's radius from the point it pressed; nothing if the pad is not held or the finger would not move.
    std::vector<ScriptEvent> movePad(Vec2 deflection);
    // Lifts every held finger (the window lost focus).
    std::vector<ScriptEvent> releaseAll();
    bool held(Shortcut s) const;

private:
    struct Held {
        bool down = false;
        Vec2 origin{}, at{};
        float radius = 0;
    };
    Held held_[5];
};

}  // namespace ls
