// The tilt sniper screen driven through the real game: a small range level with known
// shapes, deployed as the menu would, aimed by moving the scene under the crosshair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../support/shapes.h"
#include "core/global_var.h"
#include "core/level.h"
#include "platform/display/builder.h"
#include "screens/sniper_common.h"
#include "tests/support/game_harness.h"

namespace ls {

namespace {

using G = globalVar;

// A target: frame 1 idle, 2 "death", 3 "panic", each with its own `main` (the body) inside
// a wider near-miss zone.
ClipPtr makeTarget(const std::string& name) {
    // The body spans x -20..20 and y -100..100 around the target's origin. The near-miss zone
    // below reaches 60 sideways and 120 up and down, so a shot 40 to the side passes the body but
    // still lands in the zone.
    ClipDefPtr body = ClipBuilder("target_test_main").frames(60).graphic(box(-20, -100, 40, 200)).stopAt(60).build();
    ClipBuilder b("target_test");
    b.frames(3).label("death", 2).label("panic", 3).graphic(box(-60, -120, 120, 240));
    // Each frame gets its own placement of the body and a stop, so a target sent to "death" or
    // "panic" stays on that frame and currentFrame() tells what happened to it.
    for (int f = 1; f <= 3; ++f) b.place("main", body, f, f).done().stopAt(f);
    return Clip::create(b.build(), name);
}

struct RangeOptions {
    bool timed = false;
    // Run once the game has started, before the deploy (the screen reads these on creation).
    std::function<void()> before = nullptr;
};

RangeOptions timedLevel(std::function<void()> before = nullptr) { return {true, std::move(before)}; }
RangeOptions untimedLevel(std::function<void()> before) { return {false, std::move(before)}; }

// Level coordinates: a wall (hitter) on the left, a window (glass) on the right, targets A
// and B overlapping at the origin with a cover strip across their bodies at y 60..80, and
// target C at x 250 whose dead flag is never set.
class bg_screenTest : public Level {
public:
    explicit bg_screenTest(RangeOptions o = {}) : Level("bg_screenTest") {
        hitDisplay = true;
        timed = o.timed;
        // With bgScale 0.5 this gives a zoomed scale of 0.5 * 4 = 2, the factor that aimAt relies
        // on.
        zoomNum = 4;
        impactScale = 0.5;
        bgScale = 0.5;
        ClipPtr scene = Clip::container("scene");
        clip_->addChild(scene);
        scene->addChild(Clip::picture(box(-1400, -600, 2800, 1200), "backdrop"));
        hitter = Clip::picture(box(-700, -200, 200, 400), "hitter");
        glass = Clip::picture(box(500, -200, 200, 400), "glass");
        scene->addChild(hitter);
        scene->addChild(glass);
        for (const char* n : {"targetA", "targetB", "targetC"}) {
            ClipPtr t = makeTarget(n);
            clip_->addChild(t);
            list.push_back(t);
        }
        // C's near-miss zone then covers x 190..310, clear of A and B, whose zones end at 60. A
        // shot at C therefore leaves the other two alone.
        list[2]->setPosition(250, 0);
        setTargetDead(*list[0], false);
        setTargetDead(*list[1], false);
        // Drawn over the targets, the strip spans x -100..100, wider than the bodies. A shot at
        // (0, 70) cannot score but is still a near miss.
        noHit = Clip::picture(box(-100, 60, 200, 20), "noHit");
        clip_->addChild(noHit);
        if (timed) {
            // A timer built without a clock attaches to the newest one alive, so the level has to
            // be created after the game it runs in.
            secTimer = std::make_unique<Timer>(1000);
            milisecTimer = std::make_unique<Timer>(100);
            secs = 45;
        }
    }
    std::vector<ClipPtr> targets() override { return list; }
    // Counted so that a test can tell that leaving the screen ran the level's end code exactly
    // once.
    void endCode() override { ++endCodes; }

    std::vector<ClipPtr> list;
    int endCodes = 0;
};
LS_REGISTER_LEVEL(bg_screenTest);

// These button points all lie outside the band between y 100 and 500 in which a press opens the
// scope, so a button press while idle does not zoom by accident.
constexpr float kFireX = 850, kFireY = 540;     // the fire button
constexpr float kBreathX = 110, kBreathY = 540; // the breath button
constexpr float kZoomOutX = 282, kZoomOutY = 572;
constexpr float kMenuX = 78, kMenuY = 50;       // the menu tab

// Owns a running game and the one level deployed in it, with helpers that act through touches,
// tilts and ticks. The level is held here as well, so tests can set its flags directly and still
// inspect it after the screen has gone.
class Range {
public:
    explicit Range(RangeOptions o = {}) {
        // Deploy from the selection menu, as the player does.
        game.shell().select_the_level();
        if (o.before) o.before();
        level = std::make_shared<bg_screenTest>(o);
        // The array holds just this level, so the deploy below has no other mission to choose.
        G::missionArray = {level};
        game.shell().play_the_game();
        // Lets the frame actions queued by the deploy run, so a test can look at the screen before
        // the first tick.
        game.stage().runPendingFrameActions();
    }
    // Gives null once the Play screen has closed. screen(), st() and hud() go through it without a
    // check, so after leaving use the shell or the level instead.
    SniperScreen* screenPtr() { return dynamic_cast<SniperScreen*>(game.shell().screen(ScreenKind::Play).get()); }
    SniperScreen& screen() { return *screenPtr(); }
    const SniperState& st() { return screen().state(); }
    Clip& scene() { return *level->clip(); }
    ClipPtr hud(const std::string& path) { return screen().hud().clip->find(path); }

    // Past the load preview's own scope (load frame 30), with the device held level.
    void pastPreview(float z = -0.9f) {
        // A z of -0.9 is the neutral position: it gives no vertical panning.
        game.tilt(0, z);
        // The load screen starts on frame 1 and reaches frame 30 after 29 ticks, so 31 ticks are
        // past the moment when the preview closes its scope.
        game.ticks(31);
    }
    // A press and release on the same tick boundary.
    void press(float x, float y, int finger = 0) {
        game.down(x, y, finger);
        game.up(x, y, finger);
    }
    // The centre has no offset from the crosshair, so the zoomed scene stays at (0, 0).
    void zoomCentre() { press(480, 320); }
    // Moves the zoomed scene so that level point (lx, ly) is under the crosshair.
    void aimAt(float lx, float ly) { scene().setPosition(-lx * 2, -ly * 2); }
    // Uses its own finger, apart from finger 0 that presses elsewhere by default.
    void fire() { press(kFireX, kFireY, 1); }
    // Both conditions are needed: the action must be back to aiming and the scope animation back
    // on its first frame. The pointer is tested before it is read because there is no scope while
    // idle.
    bool ready() { return st().action == "aiming" && screen().scope() && screen().scope()->currentFrame() == 1; }
    // A failed ASSERT returns from this helper alone, so the calling test records the failure and
    // carries on.
    void untilReady() { ASSERT_TRUE(game.tickUntil([&] { return ready(); }, 200)); }
    // Waits for a tilt to arrive (readings come every 300 ms).
    void tilt(float x, float z) {
        game.tilt(x, z);
        // Ten ticks at 30 per second are 333 ms, just over one reading interval. A scene that is
        // already zoomed keeps panning meanwhile, so aim after this call.
        game.ticks(10);
    }
    // Counts plays since the game started, so the expected numbers in the tests are running totals
    // and not what the last step added.
    int played(const std::string& name) {
        return int(std::count_if(game.sound().events().begin(), game.sound().events().end(), [&](const auto& e) {
            return e.kind == RecordingSound::Kind::Play && e.name == name;
        }));
    }
    int stopAlls() {
        return int(std::count_if(game.sound().events().begin(), game.sound().events().end(),
                                 [](const auto& e) { return e.kind == RecordingSound::Kind::StopAll; }));
    }
    std::string text(const std::string& path) { return hud(path)->text(); }

    GameHarness game;
    std::shared_ptr<bg_screenTest> level;
};

TEST(Accuracy, QuotientFirstThenFloor) {
    struct Case {
        double hits, shots;
        // 29 / 100 is slightly below 0.29 as a double, and times 100 it floors to 28; multiplying
        // first would give 29. More hits than shots may pass 100, and no shots give 0 instead of a
        // division by zero.
        int pct;
    } cases[] = {{29, 100, 28}, {3, 2, 150}, {2, 2, 100}, {1, 3, 33}, {0, 5, 0}, {4, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(accuracyPercent(c.hits, c.shots), c.pct) << c.hits << "/" << c.shots;
}

TEST(TheGameItself, PlacesTheLevelAndTheHud) {
    Range r(timedLevel());
    EXPECT_EQ(r.game.shell().shownScreens(), std::vector<std::string>{"the_game_itself"});
    EXPECT_FLOAT_EQ(r.scene().scaleX(), 0.5f);
    EXPECT_EQ(r.st().bgMaxX, 1400);
    EXPECT_EQ(r.st().bgMaxY, 500);
    EXPECT_EQ(r.st().targetsArray.size(), 3u);
    EXPECT_TRUE(r.hud("timerClip")->visible());
    // The level starts at 45 seconds, two digits, so the leading zero stays hidden.
    EXPECT_FALSE(r.hud("timerClip.zero")->visible());
    EXPECT_TRUE(r.hud("hitDisplay")->visible());
    for (const char* hidden : {"bonusDisplay", "trainDisplay", "chalEnd", "zoomButtons", "endFail", "endWin"})
        EXPECT_FALSE(r.hud(hidden)->visible()) << hidden;
    EXPECT_FALSE(r.screen().hud().clip->touchTarget());
}

TEST(TheGameItself, LoadPreviewShowsTheScopeFromTenToThirtyAndRefusesPressesMeanwhile) {
    Range r;
    r.game.ticks(9);  // load screen on frame 10
    ASSERT_EQ(r.hud("loadScreen")->currentFrame(), 10);
    EXPECT_TRUE(r.screen().scope());
    // 0.5 * 4: the preview shows the scene at the same scale as the real scope.
    EXPECT_FLOAT_EQ(r.scene().scaleX(), 2.0f);
    EXPECT_TRUE(r.hud("zoomButtons")->visible());
    EXPECT_FALSE(r.hud("rifleVision")->visible());
    r.zoomCentre();  // refused: the preview's scope is up
    EXPECT_EQ(r.st().action, "idle");
    // 9 + 20 ticks after frame 1 is frame 30, where the preview puts everything back as it was
    // before.
    r.game.ticks(20);  // frame 30
    EXPECT_FALSE(r.screen().scope());
    EXPECT_FLOAT_EQ(r.scene().scaleX(), 0.5f);
    EXPECT_FALSE(r.hud("zoomButtons")->visible());
    EXPECT_TRUE(r.hud("rifleVision")->visible());
    r.game.ticks(50);
    EXPECT_FALSE(r.hud("loadScreen")->visible());
    r.zoomCentre();
    EXPECT_EQ(r.st().action, "aiming");
}

TEST(TheGameItself, ZoomBoundsAndTheClockOfATimedLevel) {
    // At scale 0.5 a press d pixels from the centre marks level point 2d, and at scale 2 that
    // point lies 4d away, so the scene moves by -4d. A press at y 101 is 219 above the centre and
    // gives 876. The offset is rounded before it is multiplied, so 480.5 counts as 1 and gives -4.
    // The limits 100 and 500 are themselves refused.
    struct Case {
        float x, y;
        bool zooms;
        float sceneX, sceneY;  // right after the press
    } cases[] = {
        {480, 100, false, 0, 0},     {480, 500, false, 0, 0},
        {480, 101, true, 0, 876},    {480, 499, true, 0, -716},
        {600, 200, true, -480, 480}, {480.5f, 320, true, -4, 0},  // 0.5 rounds up
        {479.5f, 320, true, 0, 0},                                // -0.5 rounds up to 0
    };
    for (const Case& c : cases) {
        Range r(timedLevel());
        r.pastPreview();
        EXPECT_FALSE(r.level->secTimer->running());
        r.press(c.x, c.y);
        EXPECT_EQ(r.st().action, c.zooms ? "aiming" : "idle") << c.x << "," << c.y;
        EXPECT_EQ(bool(r.screen().scope()), c.zooms);
        EXPECT_FLOAT_EQ(r.scene().scaleX(), c.zooms ? 2.0f : 0.5f);
        EXPECT_FLOAT_EQ(r.scene().x(), c.sceneX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(r.scene().y(), c.sceneY) << c.x << "," << c.y;
        // The first press after the preview starts both timers, even a press that the bounds
        // refuse, so this holds for every case.
        EXPECT_TRUE(r.level->secTimer->running());
        EXPECT_TRUE(r.level->milisecTimer->running());
        EXPECT_EQ(r.played("scopeInSound"), c.zooms ? 1 : 0);
    }
}

TEST(TheGameItself, APressNearTheEdgeIsClampedOnTheNextTick) {
    Range r;
    r.pastPreview();
    r.press(950, 480);  // 470 right, 160 down of the centre
    // The press first gives the plain result, 470 * 4 = 1880 and 160 * 4 = 640. The limits bgMaxX
    // 1400 and bgMaxY 500 are applied by the tick that follows.
    EXPECT_FLOAT_EQ(r.scene().x(), -1880);
    EXPECT_FLOAT_EQ(r.scene().y(), -640);
    r.game.ticks();
    EXPECT_FLOAT_EQ(r.scene().x(), -1400);
    EXPECT_FLOAT_EQ(r.scene().y(), -500);
}

TEST(TheGameItself, TiltPansByTheGainAndTheInverts) {
    // Sideways, a full tilt pans 20 a tick at the normal accMove of 200 and 5 a tick while the
    // breath is held, when accMove is 50. Each invert flips its own axis.
    struct Case {
        bool invertX, invertY;
        float tiltX, tiltZ;
        bool holdBreath;
        float dx, dy;  // per tick
    } cases[] = {
        {false, false, 1, -0.9f, false, 20, 0},
        {true, false, 1, -0.9f, false, -20, 0},
        {false, false, 0, -0.6f, false, 0, 8},
        {false, true, 0, -0.6f, false, 0, -8},
        {false, false, -1, -0.9f, true, -5, 0},
    };
    for (const Case& c : cases) {
        Range r(untimedLevel([&] {
            G::invertX = c.invertX;
            G::invertY = c.invertY;
        }));
        r.pastPreview();
        r.zoomCentre();
        if (c.holdBreath) {
            // The finger stays down for the rest of the case, since lifting it would end the hold
            // and raise the gain again.
            r.game.down(kBreathX, kBreathY, 2);
            r.game.ticks(2);
        }
        r.tilt(c.tiltX, c.tiltZ);
        // The scene has been panning while the tilt arrived. Bringing it back to the middle keeps
        // the measured tick away from the edge limits.
        r.aimAt(0, 0);
        float x0 = r.scene().x(), y0 = r.scene().y();
        r.game.ticks();
        EXPECT_NEAR(r.scene().x() - x0, c.dx, 1e-3) << c.tiltX << " " << c.invertX;
        EXPECT_NEAR(r.scene().y() - y0, c.dy, 1e-3) << c.tiltZ << " " << c.invertY;
    }
}

TEST(TheGameItself, ZoomOutRestoresTheSceneAndKeepsTheMagazine) {
    Range r;
    r.pastPreview();
    r.press(600, 200);
    r.fire();
    // Zooming out is ignored while the scope animates after a shot, so the weapon has to settle
    // first.
    r.untilReady();
    r.press(kZoomOutX, kZoomOutY);
    EXPECT_EQ(r.st().action, "idle");
    EXPECT_FALSE(r.screen().scope());
    // The press had moved the scene to (-480, 480) and the shot kicked it further; zooming out
    // goes back to the unzoomed place, not to an offset from it.
    EXPECT_FLOAT_EQ(r.scene().x(), 0);
    EXPECT_FLOAT_EQ(r.scene().y(), 0);
    EXPECT_FLOAT_EQ(r.scene().scaleY(), 0.5f);
    EXPECT_TRUE(r.hud("rifleVision")->visible());
    EXPECT_FALSE(r.hud("zoomButtons")->visible());
    EXPECT_EQ(r.st().mag, 4);
    EXPECT_EQ(r.played("scopeOutSound"), 1);
    // The panning handler is gone with the scope, so tilting no longer moves the scene.
    EXPECT_FALSE(r.scene().hasTickHandler("bgUpdate"));
}

// ---- breath ----

TEST(TheGameItself, AFullBreathHoldEndsByItselfAndTheGainFallsBack) {
    Range r;
    r.pastPreview();
    r.zoomCentre();
    r.game.down(kBreathX, kBreathY, 1);
    EXPECT_TRUE(r.st().breatheHold);
    EXPECT_EQ(r.played("breatheInSound"), 1);
    r.game.ticks(150);
    EXPECT_EQ(r.st().breatheNum, 150);
    EXPECT_DOUBLE_EQ(r.st().accMove, 50);
    EXPECT_EQ(r.played("breatheOutSound"), 0);
    // 150 ticks are the longest hold and the next one ends it with the finger still down. The gain
    // jumps from 50 to 490, well above the normal 200, so aiming is worse for a moment after a
    // full hold.
    r.game.ticks();
    EXPECT_EQ(r.played("breatheOutSound"), 1);
    EXPECT_FALSE(r.st().breatheHold);
    EXPECT_DOUBLE_EQ(r.st().accMove, 490);
    int ticks = 0;
    // The limit of 100 keeps the loop finite if the gain never settles. The check after it asks
    // for exactly 200, so the fall must not overshoot.
    while (r.st().accMove > 200 && ticks < 100) {
        r.game.ticks();
        ++ticks;
    }
    EXPECT_LE(ticks, 30);
    EXPECT_DOUBLE_EQ(r.st().accMove, 200);
    r.game.up(kBreathX, kBreathY, 1);  // letting go afterwards is silent
    EXPECT_EQ(r.played("breatheOutSound"), 1);
}

TEST(TheGameItself, LettingGoOfTheBreathIsHeardOnlyAfterFiftyTicks) {
    struct Case {
        int ticks;
        int sounds;
    } cases[] = {{50, 0}, {51, 1}, {120, 1}};
    for (const Case& c : cases) {
        Range r;
        r.pastPreview();
        r.zoomCentre();
        r.game.down(kBreathX, kBreathY, 1);
        r.game.ticks(c.ticks);
        r.game.up(kBreathX, kBreathY, 1);
        EXPECT_EQ(r.played("breatheOutSound"), c.sounds) << c.ticks;
        EXPECT_FALSE(r.st().breatheHold);
    }
}

TEST(TheGameItself, SlidingOffTheBreathButtonEndsTheHold) {
    Range r;
    r.pastPreview();
    r.zoomCentre();
    r.game.down(kBreathX, kBreathY, 1);
    r.game.ticks(60);
    // The finger is still down but has left the button, which counts as letting go. After 60 ticks
    // that is long enough to be heard.
    r.game.move(480, 320, 1);
    EXPECT_FALSE(r.st().breatheHold);
    EXPECT_EQ(r.played("breatheOutSound"), 1);
}

TEST(TheGameItself, TheBreathCounterMayFallBelowZero) {
    Range r;
    r.pastPreview();
    r.zoomCentre();
    r.game.down(kBreathX, kBreathY, 1);
    r.game.ticks(3);
    r.game.up(kBreathX, kBreathY, 1);
    EXPECT_EQ(r.st().breatheNum, 3);
    r.game.ticks();
    // A released breath drops the counter by 5 a tick with no floor at zero: 3 - 5 = -2. The
    // tunnel was drawn before the drop, so it shows frame 3.
    EXPECT_EQ(r.st().breatheNum, -2);
    EXPECT_DOUBLE_EQ(r.st().accMove, 196);
    EXPECT_EQ(r.hud("tunnel")->currentFrame(), 3);
    r.game.ticks();
    // Once the counter is this low it stays put and the tunnel keeps its last frame, while the
    // gain goes on to reach 200.
    EXPECT_EQ(r.st().breatheNum, -2);
    EXPECT_DOUBLE_EQ(r.st().accMove, 200);
    EXPECT_EQ(r.hud("tunnel")->currentFrame(), 3);
    r.game.down(kBreathX, kBreathY, 1);
    r.game.ticks();
    // A new hold counts on from where the counter stopped, -2 + 1, and does not begin again at
    // zero.
    EXPECT_EQ(r.st().breatheNum, -1);
}

TEST(TheGameItself, TheTunnelHoldsItsFrameOnceTheCounterIsLow) {
    Range r;
    r.pastPreview();
    r.zoomCentre();
    r.game.down(kBreathX, kBreathY, 1);
    r.game.ticks(6);
    r.game.up(kBreathX, kBreathY, 1);
    r.game.ticks();  // shows 6, then falls to 1
    // 6 - 5 = 1, which is already low enough to stop the fall, so the counter rests at 1 here and
    // at -2 in the test above, depending on where the release happened.
    EXPECT_EQ(r.st().breatheNum, 1);
    r.game.ticks(3);
    EXPECT_EQ(r.hud("tunnel")->currentFrame(), 6);
    EXPECT_EQ(r.st().breatheNum, 1);
}

TEST(TheGameItself, BreathIsRefusedWhileNotAimingAndFiringEndsItSilently) {
    Range r;
    r.pastPreview();
    r.press(kBreathX, kBreathY, 1);
    EXPECT_FALSE(r.st().breatheHold);
    EXPECT_EQ(r.played("breatheInSound"), 0);
    r.zoomCentre();
    r.game.down(kBreathX, kBreathY, 1);
    // 80 ticks is past the 50 at which a release is heard, so the silence checked below is due to
    // the shot.
    r.game.ticks(80);
    r.fire();
    EXPECT_FALSE(r.st().breatheHold);
    r.game.up(kBreathX, kBreathY, 1);
    EXPECT_EQ(r.played("breatheOutSound"), 0);
}

// ---- the weapon ----

TEST(TheGameItself, FiveShotsThenTheMagazineReload) {
    Range r;
    r.pastPreview();
    r.zoomCentre();
    r.tilt(1, -0.9f);  // keeps panning sideways
    for (int shot = 1; shot <= 5; ++shot) {
        // Puts the scene at y 400, inside the limit of 500, with the crosshair above the near-miss
        // zones, which end at y -120. It is repeated for each shot because the kick and the tilt
        // move the scene.
        r.aimAt(0, -200);  // clear sky above the targets
        r.fire();
        EXPECT_EQ(r.st().action, "shot");
        EXPECT_EQ(r.st().mag, 5 - shot);
        EXPECT_EQ(r.screen().scope()->currentFrame(), 2);
        // The magazine display follows on the next tick. Its frame is the rounds left plus one, so
        // an empty magazine shows frame 1.
        r.game.ticks();
        EXPECT_EQ(r.hud("magDisplay.bullets")->currentFrame(), 5 - shot + 1);
        // Neither fire nor zoom out acts while the scope animates; panning goes on.
        float x0 = r.scene().x();
        r.fire();
        r.press(kZoomOutX, kZoomOutY);
        EXPECT_EQ(G::mshots, shot);
        EXPECT_EQ(r.st().action, "shot");
        r.game.ticks();
        EXPECT_NEAR(r.scene().x() - x0, 20, 1e-3);
        ASSERT_TRUE(r.game.tickUntil([&] { return r.st().action == "loading"; }, 40));
        // After shots 1 to 4 the scope plays from frame 3. The fifth empties the magazine and
        // sends it to frame 4 for the longer reload.
        int expectFrame = shot < 5 ? 3 : 4;
        EXPECT_EQ(r.screen().scope()->currentFrame(), expectFrame);
        // Both buttons are still refused in this second phase; the shot counter shows that nothing
        // was fired.
        r.fire();
        r.press(kZoomOutX, kZoomOutY);
        EXPECT_EQ(r.st().action, "loading");
        EXPECT_EQ(G::mshots, shot);
        int waited = 0;
        while (!r.ready() && waited < 200) {
            r.game.ticks();
            ++waited;
        }
        // A single round takes 29 ticks from here until the weapon is ready and a full magazine
        // 89. The cap of 200 above ends the wait if it never becomes ready.
        EXPECT_EQ(waited, expectFrame == 3 ? 29 : 89) << shot;
    }
    EXPECT_EQ(r.st().mag, 5);
    r.game.ticks();
    EXPECT_EQ(r.hud("magDisplay.bullets")->currentFrame(), 6);
    EXPECT_EQ(r.played("r700"), 5);
    EXPECT_EQ(G::shots, 5);
    EXPECT_EQ(G::sniperShots, 5);
}

TEST(TheGameItself, WhatOneShotHits) {
    struct Case {
        const char* what;
        float lx, ly;
        int hits;
        int frameA, frameB, frameC;
        bool impact, crack;
    } cases[] = {
        {"both bodies", 0, 0, 2, 2, 2, 1, false, false},
        {"covered bodies", 0, 70, 0, 3, 3, 1, false, false},
        {"near miss", 40, 0, 0, 3, 3, 1, false, false},
        {"unset flag: no panic", 290, 0, 0, 1, 1, 1, false, false},
        {"C's body", 250, 0, 1, 1, 1, 2, false, false},
        {"the wall", -600, 0, 0, 1, 1, 1, true, false},
        {"the window", 600, 0, 0, 1, 1, 1, false, true},
    };
    for (const Case& c : cases) {
        Range r;
        r.pastPreview();
        r.zoomCentre();
        r.aimAt(c.lx, c.ly);
        r.fire();
        EXPECT_EQ(G::mhits, c.hits) << c.what;
        EXPECT_EQ(G::hits, c.hits) << c.what;
        EXPECT_EQ(G::sniperHits, c.hits) << c.what;
        EXPECT_EQ(G::mshots, 1) << c.what;
        EXPECT_EQ(r.level->list[0]->currentFrame(), c.frameA) << c.what;
        EXPECT_EQ(r.level->list[1]->currentFrame(), c.frameB) << c.what;
        EXPECT_EQ(r.level->list[2]->currentFrame(), c.frameC) << c.what;
        ClipPtr tracer, impact, crack;
        // The effects are found by class name among the scene's own children; a pointer that stays
        // null means that no such effect was made.
        for (int i = 0; i < r.scene().numChildren(); ++i) {
            const ClipPtr& k = r.scene().childAt(i);
            if (k->className() == "shotTracerClip") tracer = k;
            if (k->className() == "shotHitImpact") impact = k;
            if (k->className() == "glassHitImpact") crack = k;
        }
        ASSERT_TRUE(tracer) << c.what;
        // The marks are placed in level coordinates, so they stay on the spot that was hit when
        // the scene moves or changes scale.
        EXPECT_NEAR(tracer->x(), c.lx, 1e-3) << c.what;
        EXPECT_NEAR(tracer->y(), c.ly, 1e-3) << c.what;
        EXPECT_EQ(bool(impact), c.impact) << c.what;
        EXPECT_EQ(bool(crack), c.crack) << c.what;
        if (impact) {
            // Matches the level's impactScale, which also sizes the glass crack.
            EXPECT_FLOAT_EQ(impact->scaleX(), 0.5f);
        }
        if (crack) {
            EXPECT_FLOAT_EQ(crack->scaleY(), 0.5f);
        }
        // The kick moves the scene 70 down.
        EXPECT_NEAR(r.scene().y(), -c.ly * 2 + 70, 1e-3) << c.what;
    }
}

TEST(TheGameItself, ADeadTargetCountsAgain) {
    Range r;
    r.pastPreview();
    r.zoomCentre();
    r.aimAt(250, 0);
    r.fire();
    r.untilReady();
    // The first shot kicked the scene away, so the same point has to be aimed at again.
    r.aimAt(250, 0);
    r.fire();
    EXPECT_EQ(G::mhits, 2);
    EXPECT_EQ(r.level->list[2]->currentFrame(), 2);
}

// ---- mission end ----

// Two shots, three hits: A and B together, then C.
void threeHitsInTwoShots(Range& r) {
    r.pastPreview();
    r.zoomCentre();
    r.aimAt(0, 0);
    r.fire();
    // The second shot would be refused before the scope is ready, and every count that builds on
    // this helper would be off.
    r.untilReady();
    r.aimAt(250, 0);
    r.fire();
}

TEST(TheGameItself, WinAccuracyAndTheExtraAccurateAward) {
    struct Case {
        bool alreadyHeld;
        const char* accuracy;
        double mhitsAfter;
        int achGot;
    } cases[] = {{false, "150", 3, 1}, {true, "100", 2, 0}};
    for (const Case& c : cases) {
        Range r;
        G::extraaccurate = c.alreadyHeld;
        threeHitsInTwoShots(r);
        r.level->win = true;
        r.game.ticks();
        ClipPtr panel = r.hud("endWin");
        EXPECT_TRUE(panel->visible());
        // The hits text keeps the real 3 in both cases, even where the counter is lowered to 2 for
        // the accuracy.
        EXPECT_EQ(r.text("endWin.hits"), "3");
        EXPECT_EQ(r.text("endWin.hits2"), "3");
        EXPECT_EQ(r.text("endWin.shots"), "2");
        EXPECT_EQ(r.text("endWin.accuracy"), c.accuracy);
        EXPECT_EQ(r.text("endWin.accuracy2"), c.accuracy);
        EXPECT_EQ(G::mhits, c.mhitsAfter);
        EXPECT_EQ(G::achGot, c.achGot);
        EXPECT_TRUE(G::extraaccurate);
        EXPECT_EQ(G::achNew, !c.alreadyHeld);
        EXPECT_EQ(G::perfectWin, 1);
        EXPECT_EQ(r.played("ui_win"), 1);
        EXPECT_FALSE(r.st().gamePlay);
        EXPECT_EQ(r.st().action, "idle");
        // Later ticks show the panel once.
        r.game.ticks(5);
        EXPECT_EQ(r.played("ui_win"), 1);
        EXPECT_EQ(G::achGot, c.achGot);
    }
}

TEST(TheGameItself, AWinAtExactlyOneHundredIsPerfectWithoutAnAward) {
    Range r;
    r.pastPreview();
    r.zoomCentre();
    r.aimAt(250, 0);
    r.fire();
    r.level->win = true;
    r.game.ticks();
    EXPECT_EQ(r.text("endWin.accuracy"), "100");
    // One hit from one shot is a perfect win, but the award asks for more than 100 percent, which
    // takes two targets hit by one bullet.
    EXPECT_EQ(G::perfectWin, 1);
    EXPECT_FALSE(G::extraaccurate);
    EXPECT_EQ(G::achGot, 0);
}

TEST(TheGameItself, PanelsAfterWinFailOrBoth) {
    struct Case {
        bool win, fail;
        bool winShown, failShown;
    } cases[] = {{true, false, true, false}, {false, true, false, true}, {true, true, true, false}};
    // When both flags are set in the same tick the win decides, and the fail panel and its sound
    // stay away.
    for (const Case& c : cases) {
        Range r;
        r.pastPreview();
        r.zoomCentre();
        r.aimAt(40, 0);  // a miss: the accuracy keeps the panel's own text
        r.fire();
        r.level->win = c.win;
        r.level->fail = c.fail;
        r.game.ticks();
        EXPECT_EQ(r.hud("endWin")->visible(), c.winShown);
        EXPECT_EQ(r.hud("endFail")->visible(), c.failShown);
        EXPECT_EQ(r.played("ui_win"), c.winShown ? 1 : 0);
        EXPECT_EQ(r.played("ui_fail"), c.failShown ? 1 : 0);
        const char* panel = c.winShown ? "endWin" : "endFail";
        EXPECT_EQ(r.text(std::string(panel) + ".shots2"), "1");
        EXPECT_EQ(r.text(std::string(panel) + ".accuracy"), "0");
        EXPECT_EQ(r.stopAlls(), 1);
        EXPECT_FALSE(r.st().gamePlay);
        EXPECT_EQ(r.st().action, "idle");
        // The panel takes every touch: the first one leaves.
        r.game.ticks(5);
        // The touch lands on the fire button, yet no shot follows: the panel receives it and
        // closes the screen, which also sets the mission's shot count back to 0.
        r.press(kFireX, kFireY, 1);
        EXPECT_EQ(G::mshots, 0);
        EXPECT_FALSE(r.game.shell().screen(ScreenKind::Play));
    }
}

TEST(TheGameItself, DeathFreezesTheWeaponThenFailsFromDeathFrameEighty) {
    Range r;
    r.pastPreview();
    r.zoomCentre();
    // A tilt is left on so that the still scene below shows panning was stopped, not that there
    // was nothing to pan.
    r.tilt(1, -0.9f);
    r.level->dead = true;
    r.game.ticks();
    ClipPtr death = r.hud("deathClip");
    EXPECT_EQ(death->currentFrame(), 2);
    EXPECT_EQ(r.st().action, "idle");
    EXPECT_EQ(r.stopAlls(), 1);
    float x0 = r.scene().x();
    r.game.ticks(5);
    EXPECT_FLOAT_EQ(r.scene().x(), x0);  // panning stopped, the view stays zoomed
    EXPECT_FLOAT_EQ(r.scene().scaleX(), 2.0f);
    r.fire();
    r.press(480, 320);  // no second scope for a player who is down
    EXPECT_EQ(G::mshots, 0);
    EXPECT_EQ(r.st().action, "idle");
    ASSERT_TRUE(r.game.tickUntil([&] { return death->currentFrame() == 80; }, 100));
    // The death animation itself sets the level's fail flag at frame 80. The panel reacts to that
    // flag on the following tick, so it is still hidden here.
    EXPECT_TRUE(r.level->fail);
    EXPECT_FALSE(r.hud("endFail")->visible());
    r.game.ticks();
    EXPECT_TRUE(r.hud("endFail")->visible());
    EXPECT_EQ(r.played("ui_fail"), 1);
}

// ---- leaving ----

TEST(TheGameItself, TappingThePanelReturnsToTheMenu) {
    Range r;
    threeHitsInTwoShots(r);
    r.level->win = true;
    r.game.ticks();
    // A weak pointer watches the screen without keeping it alive, so the test can see that nothing
    // else holds on to it after it closes.
    std::weak_ptr<Screen> screen = r.game.shell().screen(ScreenKind::Play);
    r.press(480, 320);
    EXPECT_EQ(G::mshots, 0);
    EXPECT_EQ(G::mhits, 0);
    EXPECT_EQ(r.level->endCodes, 1);
    // Sound is stopped once when the panel appears and again on leaving.
    EXPECT_EQ(r.stopAlls(), 2);
    EXPECT_FALSE(r.game.shell().screen(ScreenKind::Play));
    EXPECT_EQ(r.game.shell().shownScreens(), std::vector<std::string>{"level_selection"});
    EXPECT_EQ(r.scene().parent(), nullptr);
    for (const char* h : {"missionUpdate", "bgUpdate"}) EXPECT_FALSE(r.scene().hasTickHandler(h)) << h;
    EXPECT_FALSE(r.scene().hasListener(EventType::TouchBegin));
    // The closed screen is already out of the shell but is released only by the next tick, so
    // expiry is checked after it.
    r.game.ticks();
    EXPECT_TRUE(screen.expired());
    r.game.ticks(20);  // the level outlives the screen without running its handlers
    // The running total keeps both shots, unlike the mission counters that were cleared on
    // leaving.
    EXPECT_EQ(G::sniperShots, 2);
}

TEST(TheGameItself, TheMenuSlidesOutAndBackIn) {
    Range r;
    r.pastPreview();
    r.press(kMenuX, kMenuY);
    ClipPtr menu = r.hud("menuClip");
    EXPECT_EQ(menu->currentFrame(), 2);
    EXPECT_TRUE(menu->isPlaying());
    // From frame 2, 14 ticks bring the menu to frame 16, where it rests fully out and its inner
    // buttons can be found.
    r.game.ticks(14);
    ClipPtr in = menu->child("touchIn");
    ASSERT_TRUE(in);
    Rect b = in->stageBounds();
    // Pressing the middle of the button's bounds on the stage keeps the test independent of where
    // the artwork puts it.
    r.press((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
    EXPECT_EQ(menu->currentFrame(), 16);
    EXPECT_TRUE(menu->isPlaying());
}

TEST(TheGameItself, QuittingRestoresAPractiseRangesCounters) {
    struct Case {
        bool practise;
        int shotsAfter, sniperHitsAfter;
    } cases[] = {{true, 100, 40}, {false, 102, 43}};
    for (const Case& c : cases) {
        Range r(timedLevel([&] {
            G::shots = 100;
            G::hits = 50;
            G::sniperShots = 80;
            G::sniperHits = 40;
            G::practiseMission = c.practise;
        }));
        threeHitsInTwoShots(r);
        EXPECT_TRUE(r.level->secTimer->running());
        r.press(kMenuX, kMenuY);
        r.game.ticks(14);
        ClipPtr yes = r.hud("menuClip.touchYes");
        ASSERT_TRUE(yes);
        Rect b = yes->stageBounds();
        r.press((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
        EXPECT_EQ(G::shots, c.shotsAfter);
        EXPECT_EQ(G::sniperHits, c.sniperHitsAfter);
        EXPECT_FALSE(G::practiseMission);
        EXPECT_FALSE(r.level->secTimer->running());
        EXPECT_FALSE(r.level->milisecTimer->running());
        EXPECT_EQ(r.level->endCodes, 1);
        EXPECT_EQ(G::mshots, 0);
        EXPECT_EQ(G::mhits, 0);
        // Quitting counts as neither a win nor a fail.
        EXPECT_EQ(G::wins + G::fails, 0);
        EXPECT_EQ(r.game.shell().shownScreens(), std::vector<std::string>{"level_selection"});
    }
}

TEST(TheGameItself, TheClockShowsTheLevelsTimeWithTheLeadingZero) {
    Range r(timedLevel());
    // No press has been made, so the level's timers are not running, and the values set here are
    // what the next tick copies to the display.
    r.level->mins = 0;
    r.level->secs = 12;
    r.level->milisecs = 5;
    r.game.ticks();
    EXPECT_EQ(r.text("timerClip.secs"), "12");
    EXPECT_EQ(r.text("timerClip.milisecs"), "5");
    EXPECT_FALSE(r.hud("timerClip.zero")->visible());
    r.level->secs = 9;
    r.game.ticks();
    EXPECT_EQ(r.text("timerClip.secs"), "9");
    EXPECT_TRUE(r.hud("timerClip.zero")->visible());
    r.level->secs = 30;
    r.game.ticks();
    EXPECT_TRUE(r.hud("timerClip.zero")->visible());  // not hidden again
}

TEST(TheGameItself, TheHitsBoxShowsHitsAndAccuracy) {
    Range r;
    r.game.ticks();
    // With no shots fired the accuracy is 0, the same answer accuracyPercent gives for zero shots.
    EXPECT_EQ(r.text("hitDisplay.accuracy"), "0");
    threeHitsInTwoShots(r);
    r.game.ticks();
    EXPECT_EQ(r.text("hitDisplay.hits"), "3");
    EXPECT_EQ(r.text("hitDisplay.accuracy"), "150");
}

}  // namespace
}  // namespace ls
