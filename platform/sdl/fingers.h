// The finger numbers the game sees.
//
//   0      the pointer: the mouse, or the first finger of a touch gesture (so a tap on a
//          touch screen also presses and clicks like the mouse)
//   1..5   further fingers, the lowest free number first
//   6..9   the keyboard and gamepad shortcuts that press the HUD's controls
#pragma once
#include <array>
#include <cstdint>

namespace ls {

constexpr int kPointerFinger = 0;
constexpr int kFirstTouchFinger = 1;
constexpr int kLastTouchFinger = 5;

// Maps the device's finger ids (any 64-bit numbers) to the game's finger numbers.
class FingerMap {
public:
    // A finger touched down. `pointerFree`: the pointer (finger 0) is not held by the
    // mouse. Returns its number, or -1 when every number is taken (the finger is ignored).
    // A finger already down keeps its number.
    int press(int64_t id, bool pointerFree);
    // The number of a finger that is down, or -1.
    int find(int64_t id) const;
    // A finger lifted: its number (now free), or -1 if it was not down.
    int release(int64_t id);
    // Whether a number is held by a finger, and by which.
    bool held(int number) const;
    int64_t idOf(int number) const;
    void clear();

private:
    struct Slot {
        bool used = false;
        int64_t id = 0;
    };
    std::array<Slot, kLastTouchFinger + 1> slots_{};
};

}  // namespace ls
