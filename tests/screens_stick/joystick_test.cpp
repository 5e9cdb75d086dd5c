// The joystick sniper screen with a small range level: the pad, the scope that stays on the
// screen, panning against the stick, firing with a second finger, zooming out on letting go.
#include "platform/services/log.h"
#include "tests/screens_stick/stick_fixture.h"

namespace ls::stick {
namespace {

// Puts a one-level game on the joystick screen and drives it by touch and tick. Presses take
// effect at once, while panning, zooming out and the scope's frames advance with game.ticks(), so
// many tests check the state between a touch and the next tick.
class Range : public Driver {
public:
    // The order matters: the menu comes first, then `before` may set globals such as the inverts
    // or the counters, and only then are the level and the play screen made, so they start with
    // those values.
    explicit Range(bool timed = false, std::function<void()> before = nullptr) {
        game.shell().select_the_level();  // deploy from the menu, as the player does
        if (before) before();
        G::joystick = true;
        level = std::make_shared<bg_stickTest>(timed);
        G::missionArray = {level};
        game.shell().play_the_game();
        game.stage().runPendingFrameActions();
    }
    SniperScreen& screen() { return *sniperScreen(game, ScreenKind::PlayJoystick); }
    const SniperState& st() { return screen().state(); }
    Clip& scene() { return *level->clip(); }
    const ClipPtr& scope() { return screen().scope(); }
    ClipPtr hud(const std::string& path) { return screen().hud().clip->find(path); }
    // Counts direct children of the screen by class name, since fades come and go: one belongs to
    // the load preview, another to each zoom in.
    int scopeFades() {
        int n = 0;
        for (int i = 0; i < screen().clip()->numChildren(); ++i) n += screen().clip()->childAt(i)->className() == "scopeFade";
        return n;
    }
    // The preview is back at half scale on load frame 30, which is 29 ticks after the start; 31
    // ticks leave a small margin, after which the pad takes touches.
    void pastPreview() { game.ticks(31); }
    // Pad held, zoomed in.
    void aiming() {
        // A failed ASSERT here returns from this helper only, so the calling test runs on with the
        // failure recorded.
        pastPreview();
        hold();
        ASSERT_EQ(st().action, "aiming");
    }
    // Both halves are needed: the scope also rests on frame 1 while zoomed out, and the view can
    // stay zoomed while the scope plays its reload frames.
    bool ready() { return st().action == "aiming" && scope()->currentFrame() == 1; }
    // Moves the zoomed scene so that level point (lx, ly) is under the crosshair.
    void aimAt(float lx, float ly) { scene().setPosition(-lx * 2, -ly * 2); }

    // Shared with the game, so the level's flags, timers and end codes can still be read after the
    // screen has gone.
    std::shared_ptr<bg_stickTest> level;
};

TEST(Joystick, TheShellShowsItForJoystickPlayersWithTheStickAndAHiddenScope) {
    // Made before the Range so that it also captures what is logged while the screen is being
    // built.
    LogCapture log;
    Range r(true);
    EXPECT_EQ(r.game.shell().shownScreens(), std::vector<std::string>{"the_game_itself_joystick"});
    EXPECT_FALSE(r.game.shell().screen(ScreenKind::Play));
    EXPECT_EQ(r.screen().hud().clip->currentFrame(), 3);
    ASSERT_TRUE(r.scope());
    EXPECT_EQ(r.scope()->currentFrame(), 1);
    EXPECT_FLOAT_EQ(r.scope()->alpha(), 0);
    EXPECT_TRUE(r.scope()->hasTickHandler("gunUpdate"));
    EXPECT_TRUE(r.hud("rifleVision")->visible());
    EXPECT_TRUE(r.hud("timerClip")->visible());
    EXPECT_FALSE(r.hud("trainDisplay")->visible());
    EXPECT_FALSE(r.scene().hasListener(EventType::TouchBegin)) << "a press on the scene does nothing here";
    // The pad and the fire button are where a thumb finds them.
    EXPECT_EQ(r.game.stage().touchTargetAt({kPadX, kPadY}), r.hud("touchPad").get());
    EXPECT_EQ(r.game.stage().touchTargetAt({kPadOverX, kPadOverY}), r.hud("touchPadOver").get());
    EXPECT_EQ(r.game.stage().touchTargetAt({kFireX, kFireY}), r.hud("buttonRight").get());
    // Frame 3 has no breath button, tunnel or zoom buttons, and that is no fault.
    for (const std::string& line : log.lines) EXPECT_EQ(line.find("no member"), std::string::npos) << line;
}

TEST(Joystick, TheLoadPreviewZoomsWithoutTheScopeAndThePadWaitsForIt) {
    Range r;
    // The load clip starts on frame 1, so nine ticks bring it to frame 10, in the middle of the
    // zoomed part of the preview.
    r.game.ticks(9);
    ASSERT_EQ(r.hud("loadScreen")->currentFrame(), 10);
    EXPECT_FLOAT_EQ(r.scene().scaleX(), 2.0f);
    EXPECT_FLOAT_EQ(r.scope()->alpha(), 0);
    EXPECT_EQ(r.scopeFades(), 1);
    // A touch during the preview is dropped, not queued. It is let go below so that the hold after
    // frame 30 is a new touch.
    r.hold();
    EXPECT_FALSE(r.st().touchActive);
    EXPECT_EQ(r.st().action, "idle");
    r.letGo();
    r.game.ticks(20);  // frame 30
    EXPECT_FLOAT_EQ(r.scene().scaleX(), 0.5f);
    EXPECT_TRUE(r.hud("rifleVision")->visible());
    r.hold();
    EXPECT_TRUE(r.st().touchActive);
    EXPECT_EQ(r.st().action, "aiming");
}

TEST(Joystick, HoldingThePadZoomsInOnTheCentreAndLettingGoZoomsOutNextTick) {
    Range r(true);
    r.pastPreview();
    // The level point at the stage centre is noted before the zoom and compared after it: scaling
    // from 0.5 to 2 must not shift what the player was looking at.
    Vec2 underCrosshair = r.scene().globalToLocal({480, 320});
    // The clock waits for the first zoom in; the preview alone does not start it.
    EXPECT_FALSE(r.level->secTimer->running());
    r.hold();
    EXPECT_EQ(r.st().action, "aiming");
    EXPECT_FLOAT_EQ(r.scene().scaleX(), 2.0f);
    EXPECT_FLOAT_EQ(r.scene().scaleY(), 2.0f);
    Vec2 after = r.scene().globalToLocal({480, 320});
    EXPECT_NEAR(after.x, underCrosshair.x, 1e-4);
    EXPECT_NEAR(after.y, underCrosshair.y, 1e-4);
    EXPECT_FLOAT_EQ(r.scope()->alpha(), 1);
    EXPECT_EQ(r.scopeFades(), 1) << "the zoom's fade; the preview's has played out and left";
    EXPECT_FALSE(r.hud("rifleVision")->visible());
    EXPECT_EQ(r.played("scopeInSound"), 1);
    EXPECT_TRUE(r.level->secTimer->running());
    EXPECT_TRUE(r.level->milisecTimer->running());

    // A push of 40 pans 40 / 8 = 5 a tick, so three ticks move the scene 15 to the left. The zero
    // position expected below therefore shows that zooming out drops the pan.
    r.push(40, 0);
    r.game.ticks(3);
    r.letGo();
    EXPECT_EQ(r.st().action, "aiming") << "zooms out at the tick, not at the touch";
    r.game.ticks();
    EXPECT_EQ(r.st().action, "idle");
    EXPECT_FLOAT_EQ(r.scene().x(), 0);
    EXPECT_FLOAT_EQ(r.scene().y(), 0);
    EXPECT_FLOAT_EQ(r.scene().scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(r.scope()->alpha(), 0);
    EXPECT_TRUE(r.scope()->hasTickHandler("gunUpdate")) << "the scope stays for the screen's life";
    EXPECT_TRUE(r.hud("rifleVision")->visible());
    EXPECT_EQ(r.played("scopeOutSound"), 1);
    EXPECT_FALSE(r.scene().hasTickHandler("bgUpdate"));
    EXPECT_EQ(r.st().mag, 5);
}

// Let go during the shot or the reload: the view stays zoomed until the scope is back on
// frame 1 and zooms out in that very tick.
TEST(Joystick, LettingGoDuringTheShotOrReloadZoomsOutWhenTheScopeIsReady) {
    struct Case {
        const char* what;
        int shots;         // fired while held; the last one is let go of
        int letGoAtScope;  // the scope frame when the finger leaves
        int waits;         // ticks from letting go to the zoom out
    } cases[] = {{"bolt", 1, 2, 58}, {"magazine", 5, 2, 118}, {"late in the reload", 5, 4, 70}};
    for (const Case& c : cases) {
        Range r;
        r.aiming();
        // Waits for the weapon before each shot but not after the last, so the finger leaves while
        // that shot is still being worked through.
        for (int s = 1; s <= c.shots; ++s) {
            ASSERT_TRUE(r.game.tickUntil([&] { return r.ready(); }, 200)) << c.what;
            r.fire();
        }
        ASSERT_TRUE(r.game.tickUntil([&] { return r.scope()->currentFrame() == c.letGoAtScope; }, 200));
        if (c.letGoAtScope == 4) r.game.ticks(19);
        int before = r.game.stage().tickCount();
        r.letGo();
        int waited = 0;
        // The cap of 300 ends the loop if the view never zooms out; the tick count below then
        // fails instead of the test hanging.
        while (r.st().action != "idle" && waited < 300) {
            EXPECT_FLOAT_EQ(r.scene().scaleX(), 2.0f) << c.what;
            // Reached only while still zoomed, so frame 1 here would mean the zoom out came at
            // least one tick late.
            EXPECT_NE(r.scope()->currentFrame(), 1) << c.what << ": ready but still zoomed";
            r.game.ticks();
            ++waited;
        }
        EXPECT_EQ(r.game.stage().tickCount() - before, c.waits) << c.what;
        EXPECT_EQ(r.scope()->currentFrame(), 1) << c.what;
        EXPECT_FLOAT_EQ(r.scene().scaleX(), 0.5f) << c.what;
        // One shot leaves 4 of 5 rounds; the fifth shot empties the magazine, and the reload has
        // filled it again by the time the view zooms out.
        EXPECT_EQ(r.st().mag, c.shots == 5 ? 5 : 4) << c.what;
    }
}

TEST(Joystick, ATouchBegunWhileLoadingNeitherHoldsNorZoomsAndLoadingEndsZoomedOut) {
    Range r;
    r.aiming();
    r.fire();
    r.letGo();
    ASSERT_TRUE(r.game.tickUntil([&] { return r.st().action == "loading"; }, 40));
    // The pad refuses a touch that begins in this state, though the view is still zoomed and
    // bgUpdate still runs.
    r.hold();
    EXPECT_FALSE(r.st().touchActive);
    EXPECT_EQ(r.st().action, "loading");
    EXPECT_TRUE(r.scene().hasTickHandler("bgUpdate"));
    ASSERT_TRUE(r.game.tickUntil([&] { return r.st().action != "loading"; }, 40));
    EXPECT_EQ(r.st().action, "idle") << "zoomed out with the finger still down";
    EXPECT_FLOAT_EQ(r.scene().scaleX(), 0.5f);
    // Five more ticks with the finger down show that the refused touch is not picked up later.
    r.game.ticks(5);
    EXPECT_EQ(r.st().action, "idle");
    r.letGo();
    r.hold();  // a new touch is needed
    EXPECT_EQ(r.st().action, "aiming");
}

TEST(Joystick, FireNeedsThePadHeldAndASecondFingerFiresWhileItIs) {
    Range r;
    r.aiming();
    r.letGo();
    // No tick has run since letting go, so the action is still "aiming"; only the cleared hold can
    // stop this shot.
    r.fire();  // the same moment: still zoomed, but the pad is no longer held
    EXPECT_EQ(G::mshots, 0);
    EXPECT_EQ(r.played("r700"), 0);
    r.game.ticks();
    r.hold();
    r.aimAt(0, 0);
    // Read after aimAt() and with no tick before the shot, so the whole difference of 70 comes
    // from the kick and none from panning.
    float y0 = r.scene().y();
    r.fire();
    EXPECT_EQ(r.st().action, "shot");
    EXPECT_EQ(G::mshots, 1);
    EXPECT_EQ(G::mhits, 1);
    EXPECT_EQ(G::sniperShots, 1);
    EXPECT_EQ(r.level->target->currentFrame(), 2);
    EXPECT_NEAR(r.scene().y() - y0, 70, 1e-3) << "the kick";
    EXPECT_TRUE(r.st().touchActive) << "the fire finger leaves the stick alone";
}

TEST(Joystick, ATouchEndingOffBothPadsLeavesTheStickHeldUntilOneEndsOnThem) {
    struct Case {
        const char* what;
        float endX, endY;  // where a later touch of another finger ends
        bool releases;
    } cases[] = {{"on the release area", kPadOverX, kPadOverY, true},
                 {"on the pad", kPadX + 30, kPadY, true},
                 {"on the scene", 600, 300, false}};
    for (const Case& c : cases) {
        Range r;
        r.aiming();
        r.push(80, 0);
        // Touches reach the stick only through the pad clips, so sliding off leaves the last
        // offset of 80 in place. That still pans 80 / 8 = 10 a tick, hence -20 over two ticks.
        r.game.move(700, 300, kPadFinger);  // off the pad: the move is not seen
        r.game.up(700, 300, kPadFinger);    // and neither is the end
        EXPECT_TRUE(r.st().touchActive);
        EXPECT_DOUBLE_EQ(r.st().touchCurrentX, 80);
        float x0 = r.scene().x();
        r.game.ticks(2);
        EXPECT_NEAR(r.scene().x() - x0, -20, 1e-3) << "keeps panning with the last offset";
        // The first finger is already up. Where a touch ends decides the release, not which finger
        // began the hold, so finger 2 can free the stick from either pad area but not from the
        // scene.
        r.game.down(c.endX, c.endY, 2);
        r.game.up(c.endX, c.endY, 2);
        EXPECT_EQ(r.st().touchActive, !c.releases) << c.what;
        r.game.ticks();
        EXPECT_EQ(r.st().action, c.releases ? "idle" : "aiming") << c.what;
    }
}

TEST(Joystick, TheScenePansAgainstTheStickByAnEighthOfItsPush) {
    struct Case {
        bool invertX, invertY;
        float pushX, pushY;
        float dx, dy;  // per tick
    } cases[] = {
        {false, false, 80, 0, -10, 0}, {true, false, 80, 0, 10, 0},   {false, false, 0, -40, 0, 5},
        {false, true, 0, -40, 0, -5},  {false, false, -64, 48, 8, -6}, {true, true, -64, 48, -8, 6},
    };
    for (const Case& c : cases) {
        Range r(false, [&] {
            G::invertX = c.invertX;
            G::invertY = c.invertY;
        });
        r.aiming();
        r.push(c.pushX, c.pushY);
        // Three ticks with the finger still give the same step each time: the push sets a speed
        // and does not build up.
        for (int t = 0; t < 3; ++t) {
            float x0 = r.scene().x(), y0 = r.scene().y();
            r.game.ticks();
            EXPECT_NEAR(r.scene().x() - x0, c.dx, 1e-3) << c.pushX << "," << c.pushY << " inverts " << c.invertX << c.invertY;
            EXPECT_NEAR(r.scene().y() - y0, c.dy, 1e-3) << c.pushX << "," << c.pushY << " inverts " << c.invertX << c.invertY;
        }
    }
}

TEST(Joystick, PanningStopsAtThePanLimits) {
    Range r;
    r.aiming();
    r.push(-64, 64);  // inside the pad
    // At 8 a tick, 200 ticks would carry the scene 1600 along each axis, well past both limits.
    // The x limit takes 1400 / 8 = 175 ticks from zero, so a much shorter run would not reach it.
    r.game.ticks(200);
    EXPECT_FLOAT_EQ(r.scene().x(), 1400);
    EXPECT_FLOAT_EQ(r.scene().y(), -500);
}

TEST(Joystick, TheKnobFollowsAQuarterOfThePushAndEasesBack) {
    Range r;
    r.aiming();
    r.push(80, -40);
    r.game.ticks();
    ClipPtr knob = r.hud("joyStick.knob");
    EXPECT_FLOAT_EQ(knob->x(), 20);
    EXPECT_FLOAT_EQ(knob->y(), -10);
    r.letGo();
    // The knob keeps four fifths of its offset each tick after release: 20 to 16, -10 to -8.
    // Thirty more ticks leave about 16 * 0.8^30 = 0.02, under the 0.05 allowed below.
    r.game.ticks();
    EXPECT_FLOAT_EQ(knob->x(), 16);
    EXPECT_FLOAT_EQ(knob->y(), -8);
    r.game.ticks(30);
    EXPECT_LT(std::abs(knob->x()), 0.05f);
}

TEST(Joystick, AWinShowsThePanelAndATapLeavesWithTheScopeGone) {
    Range r;
    r.aiming();
    r.aimAt(0, 0);
    r.fire();
    // Set by hand after the one hit, so the panel has one shot and one hit to work from: accuracy
    // 100 and a perfect win.
    r.level->win = true;
    r.game.ticks();
    EXPECT_TRUE(r.hud("endWin")->visible());
    EXPECT_EQ(r.hud("endWin.accuracy")->text(), "100");
    EXPECT_EQ(G::perfectWin, 1);
    r.push(80, 0);
    float x0 = r.scene().x();
    r.game.ticks(3);
    EXPECT_FLOAT_EQ(r.scene().x(), x0) << "the view holds still under the panel";
    r.letGo();
    // Copied because scope() returns a reference through the screen, which the tap removes. The
    // weak pointer watches the screen without keeping it alive.
    ClipPtr scope = r.scope();
    std::weak_ptr<Screen> screen = r.game.shell().screen(ScreenKind::PlayJoystick);
    r.press(480, 320);
    EXPECT_EQ(r.level->endCodes, 1);
    EXPECT_EQ(G::mshots, 0);
    EXPECT_FALSE(r.game.shell().screen(ScreenKind::PlayJoystick));
    EXPECT_EQ(r.game.shell().shownScreens(), std::vector<std::string>{"level_selection"});
    EXPECT_EQ(scope->parent(), nullptr);
    EXPECT_FALSE(scope->hasTickHandler("gunUpdate"));
    EXPECT_EQ(r.scene().parent(), nullptr);
    // The shell has dropped the screen already; one more tick must release the last references to
    // it.
    r.game.ticks();
    EXPECT_TRUE(screen.expired());
}

TEST(Joystick, QuittingAPractiseRangeRestoresTheCountersAndRemovesTheScope) {
    Range r(true, [] {
        // Counter values from before the practice run, which must come back unchanged after a
        // scored shot and a quit.
        G::shots = 100;
        G::sniperHits = 40;
        G::practiseMission = true;
    });
    r.aiming();
    r.aimAt(0, 0);
    r.fire();
    r.letGo();
    r.press(kMenuX, kMenuY);
    r.game.ticks(14);
    ClipPtr scope = r.scope();
    r.pressControl(r.hud("menuClip.touchYes"));
    EXPECT_EQ(G::shots, 100);
    EXPECT_EQ(G::sniperHits, 40);
    EXPECT_FALSE(G::practiseMission);
    EXPECT_FALSE(r.level->secTimer->running());
    EXPECT_EQ(r.level->endCodes, 1);
    EXPECT_EQ(scope->parent(), nullptr);
    EXPECT_EQ(r.game.shell().shownScreens(), std::vector<std::string>{"level_selection"});
}

TEST(Joystick, APlayerWhoIsHitAimsNoMoreAndFailsFromDeathFrameEighty) {
    Range r;
    r.aiming();
    r.push(80, 0);
    r.level->dead = true;
    r.game.ticks();
    // Taken after the tick that notices the death, so any movement up to then does not count.
    float x0 = r.scene().x();
    r.game.ticks(3);
    EXPECT_FLOAT_EQ(r.scene().x(), x0);
    r.letGo();
    r.game.ticks();
    // Letting go and pressing again shows that the death blocks new touches as well as the hold
    // that was under way.
    r.hold();
    r.push(80, 0);
    r.fire();
    r.game.ticks(3);
    EXPECT_FALSE(r.st().touchActive);
    EXPECT_FALSE(r.scene().hasTickHandler("bgUpdate"));
    EXPECT_FLOAT_EQ(r.scene().x(), x0);
    EXPECT_EQ(G::mshots, 0);
    ClipPtr death = r.hud("deathClip");
    // Tests for 80 or later, not exactly 80, then gives two ticks for the fail flag and its panel
    // to follow.
    ASSERT_TRUE(r.game.tickUntil([&] { return death->currentFrame() >= 80; }, 100));
    r.game.ticks(2);
    EXPECT_TRUE(r.level->fail);
    EXPECT_TRUE(r.hud("endFail")->visible());
}

}  // namespace
}  // namespace ls::stick
