#include "platform/sdl/tilt.h"

#include <algorithm>
#include <cmath>

namespace ls {

namespace {
constexpr float kGravity = 9.80665f;
}

float quantizeTilt(float g) { return float(std::lround(double(g) * 1000.0)) / 1000.0f; }

Vec2 deviceAccelToTilt(float ax, float ay, float az, ScreenTurn turn) {
    // The screen's rightward direction in device axes; z is the same in every turn.
    float right = 0;
    switch (turn) {
        case ScreenTurn::Portrait: right = ax; break;
        case ScreenTurn::PortraitFlipped: right = -ax; break;
        case ScreenTurn::Landscape: right = -ay; break;         // the device's right side up
        case ScreenTurn::LandscapeFlipped: right = ay; break;   // its left side up
    }
    // Tipping the right edge down makes `right` negative: the aim moves right.
    return {right / kGravity, -az / kGravity};
}

void TiltEmulator::setLean(Vec2 lean) {
    lean_ = {std::clamp(lean.x, -1.0f, 1.0f), std::clamp(lean.y, -1.0f, 1.0f)};
}

std::optional<Vec2> TiltEmulator::step() {
    Vec2 target{-lean_.x * kMaxLean, kRestZ + lean_.y * kMaxLean};
    auto ease = [](float v, float t) {
        float next = v + (t - v) * kEase;
        return std::fabs(t - next) < 0.01f ? t : next;  // no long tail of tiny steps
    };
    value_ = {ease(value_.x, target.x), ease(value_.y, target.y)};
    Vec2 q{quantizeTilt(value_.x), quantizeTilt(value_.y)};
    if (sent_ && q == *sent_) return std::nullopt;
    sent_ = q;
    return q;
}

}  // namespace ls
