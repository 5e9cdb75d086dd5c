// Tilt readings in g for the game's accelerometer: x across the landscape screen, z out of
// the screen, with a phone lying face up reading z = -1.
//
// The game pans the zoomed scene by x (a negative x moves the aim to the right) and by the
// change of z since the zoom-in (a rising z moves the aim up).
#pragma once
#include <optional>

#include "platform/geom/geom.h"

namespace ls {

// Readings are sent to the game in steps of 1/1000 g, so input scripts stay short.
float quantizeTilt(float g);

// How the screen is turned relative to the device's natural (portrait) orientation.
enum class ScreenTurn { Portrait, Landscape, LandscapeFlipped, PortraitFlipped };

// A device accelerometer sample (m/s^2 along the device's axes: +x right, +y top, +z out of
// the screen, reading +9.8 away from the earth at rest) as the game's x and z in g.
Vec2 deviceAccelToTilt(float ax, float ay, float az, ScreenTurn turn);

// A pretend device for machines without an accelerometer: a lean from the arrow keys or a
// stick (-1..1 each way; +x aims right, +y aims up) tilts it by up to `maxLean` g, eased a
// little every tick, and back to rest when let go. At rest it reads x = 0, z = restZ, a phone
// held tilted back in front of the player.
class TiltEmulator {
public:
    static constexpr float kRestZ = -0.9f;
    static constexpr float kMaxLean = 0.5f;
    static constexpr float kEase = 0.25f;  // share of the way to the target covered per tick

    // The lean wanted now (clamped to -1..1 each way).
    void setLean(Vec2 lean);
    // One tick of easing. Returns the new reading if it changed (after quantising).
    std::optional<Vec2> step();
    // The reading the game was last given (x, z); the first step always gives one, since
    // the game's accelerometer reads 0, 0 until told otherwise.
    Vec2 reading() const { return sent_.value_or(value_); }

private:
    Vec2 lean_{};
    Vec2 value_{0, kRestZ};
    std::optional<Vec2> sent_;
};

}  // namespace ls
