// The joystick and training screens driven through the real game: fingers on the pad and the
// fire button, tilt readings, and small levels with known shapes where a test needs them.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "../support/shapes.h"
#include "core/global_var.h"
#include "core/level.h"
#include "platform/display/builder.h"
#include "screens/sniper_common.h"
#include "tests/support/game_harness.h"

namespace ls::stick {

using G = globalVar;

constexpr float kPadX = 180, kPadY = 518;        // the joystick pad's centre
constexpr float kPadOverX = 330, kPadOverY = 518;  // on the release area, off the pad
constexpr float kFireX = 850, kFireY = 540;
constexpr float kMenuX = 78, kMenuY = 50;
constexpr float kZoomOutX = 282, kZoomOutY = 572;   // the tilt screens' zoom out
constexpr int kPadFinger = 0, kFireFinger = 1;

// A target: frame 1 idle, 2 "death", 3 "panic", each with its own `main` (the body) inside a
// wider near-miss zone.
inline ClipPtr makeTarget(const std::string& name) {
    ClipDefPtr body = ClipBuilder("target_test_main").frames(60).graphic(box(-20, -100, 40, 200)).stopAt(60).build();
    ClipBuilder b("target_test");
    b.frames(3).label("death", 2).label("panic", 3).graphic(box(-60, -120, 120, 240));
    for (int f = 1; f <= 3; ++f) b.place("main", body, f, f).done().stopAt(f);
    return Clip::create(b.build(), name);
}

// A range with one target at the origin (dead flag false), a wall on the left, optionally
// timed; it counts its endCode calls.
class bg_stickTest : public Level {
public:
    explicit bg_stickTest(bool isTimed) : Level("bg_stickTest") {
        hitDisplay = true;
        timed = isTimed;
        zoomNum = 4;
        impactScale = 0.5;
        bgScale = 0.5;
        ClipPtr scene = Clip::container("scene");
        clip_->addChild(scene);
        scene->addChild(Clip::picture(box(-1400, -600, 2800, 1200), "backdrop"));
        hitter = Clip::picture(box(-700, -200, 200, 400), "hitter");
        scene->addChild(hitter);
        target = makeTarget("targetA");
        clip_->addChild(target);
        setTargetDead(*target, false);
        if (timed) {
            secTimer = std::make_unique<Timer>(1000);
            milisecTimer = std::make_unique<Timer>(100);
            secs = 45;
        }
    }
    std::vector<ClipPtr> targets() override { return {target}; }
    void endCode() override { ++endCodes; }

    ClipPtr target;
    int endCodes = 0;
};

// What every driven screen test needs: the game, fingers, sounds.
class Driver {
public:
    explicit Driver(uint64_t seed = 1, StoreKeys record = {}) : game(seed, std::move(record)) {}

    void press(float x, float y, int finger = 0) {
        game.down(x, y, finger);
        game.up(x, y, finger);
    }
    // The stick: a finger down on the pad's centre, pushed by an offset, let go on the pad.
    void hold() { game.down(kPadX, kPadY, kPadFinger); }
    void push(float dx, float dy) { game.move(kPadX + dx, kPadY + dy, kPadFinger); }
    void letGo() { game.up(kPadX, kPadY, kPadFinger); }
    void fire() { press(kFireX, kFireY, kFireFinger); }
    // Presses the middle of a control, failing if a finger there would land elsewhere.
    void pressControl(const ClipPtr& c, int finger = 0) {
        ASSERT_TRUE(c);
        Rect b = c->stageBounds();
        Vec2 p{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
        ASSERT_EQ(game.stage().touchTargetAt(p), c.get()) << c->name() << " is covered";
        press(p.x, p.y, finger);
    }

    int played(const std::string& name) {
        return int(std::count_if(game.sound().events().begin(), game.sound().events().end(), [&](const auto& e) {
            return e.kind == RecordingSound::Kind::Play && e.name == name;
        }));
    }
    // The voice lines playing now.
    int voicesPlaying() {
        int n = 0;
        for (int ch : game.sound().playingChannels()) n += game.sound().soundOf(ch).rfind("vo", 0) == 0;
        return n;
    }

    GameHarness game;
};

// A screen of the sniper family shown by the shell.
inline SniperScreen* sniperScreen(GameHarness& game, ScreenKind kind) {
    return dynamic_cast<SniperScreen*>(game.shell().screen(kind).get());
}

// Steers the zoomed scene with the stick until `point()` (a stage point that moves with the
// scene) is within `near` pixels of the crosshair (targets that bob in place never hold
// still); the stick is back at the centre afterwards. False if it did not get there within
// `limit` ticks.
inline bool steerTo(Driver& d, const std::function<Vec2()>& point, float near = 3, int limit = 400) {
    constexpr float kReach = 88;  // inside the pad
    for (int i = 0; i < limit; ++i) {
        Vec2 p = point();
        float dx = SniperScreen::kAimX - p.x, dy = SniperScreen::kAimY - p.y;
        if (std::abs(dx) < near && std::abs(dy) < near) {
            d.push(0, 0);
            return true;
        }
        // The scene moves by minus the offset over 8 each tick.
        float ox = -dx * 8, oy = -dy * 8;
        float len = std::sqrt(ox * ox + oy * oy);
        if (len > kReach) {
            ox *= kReach / len;
            oy *= kReach / len;
        }
        d.push(ox, oy);
        d.game.ticks();
    }
    d.push(0, 0);
    return false;
}

inline Vec2 centreOf(const Rect& r) { return {(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2}; }

}  // namespace ls::stick
