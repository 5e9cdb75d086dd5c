// The two training screens with the real bottle level: the seven tilt steps with their
// arrows, aim bars and voice lines, the joystick lesson, the win and leaving.
#include "tests/screens_stick/stick_fixture.h"

namespace ls::stick {
namespace {

// The values serve as indexes into kArrows and into the arrays in bar, looked and lookTo, and
// toStep casts step minus 3 to a Side. Changing the order here means changing all of them
// together.
enum Side { Left, Right, Up, Down };
const char* const kArrows[] = {"arrowLeft", "arrowRight", "arrowUp", "arrowDown"};

// A bottle stand-in with aim bars that counts endCode calls: the training never calls it.
class bg_bottleTest : public Level {
public:
    // The four bars are empty containers, because the tests read nothing from them but their
    // visibility. They hang on the level's clip like real ones.
    bg_bottleTest() : Level("bg_bottleTest") {
        zoomNum = 4;
        impactScale = 1;
        bgScale = 0.5;
        aimBarLeft = Clip::container("aimBarLeft");
        aimBarRight = Clip::container("aimBarRight");
        aimBarUp = Clip::container("aimBarUp");
        aimBarDown = Clip::container("aimBarDown");
        for (const ClipPtr& c : {aimBarLeft, aimBarRight, aimBarUp, aimBarDown}) clip_->addChild(c);
    }
    // The list stays empty until placeTarget1 has run, so a training that has not yet set up its
    // bottle finds nothing to hit.
    std::vector<ClipPtr> targets() override { return bottle ? std::vector<ClipPtr>{bottle} : std::vector<ClipPtr>{}; }
    // Puts up the fixture's target under the instance name targets1 and marks it alive, the same
    // steps bg_stickTest takes in its constructor.
    void placeTarget1() override {
        bottle = makeTarget("targets1");
        clip_->addChild(bottle);
        setTargetDead(*bottle, false);
    }
    void endCode() override { ++endCodes; }
    ClipPtr bottle;
    int endCodes = 0;
};

// Either training screen on a level, as the title screen starts it.
class Training : public Driver {
public:
    // The real bottle level unless `make` gives another (made once the game is running).
    explicit Training(bool joystick, const std::function<LevelPtr()>& make = nullptr)
        : kind(joystick ? ScreenKind::TrainingJoystick : ScreenKind::Training) {
        // Driver is built first and has already started the game, so `make` may create clips here.
        // The joystick flag and the mission array are filled before play_the_training, so the
        // screen opens with this level and this way of aiming.
        level = make ? make() : makeLevel("bg_bottle");
        G::joystick = joystick;
        G::missionArray = {level};
        game.shell().play_the_training();
        // Runs the new screen's first frame actions without spending a tick, so the tick counts in
        // the tests start from the screen's first frame.
        game.stage().runPendingFrameActions();
    }
    SniperScreen& screen() { return *sniperScreen(game, kind); }
    const SniperState& st() { return screen().state(); }
    Clip& scene() { return *level->clip(); }
    ClipPtr hud(const std::string& path) { return screen().hud().clip->find(path); }
    ClipPtr arrow(Side s) { return hud(std::string("trainDisplay.") + kArrows[s]); }
    ClipPtr bar(Side s) {
        // Pointers to the level's own members, in Side order, so picking one copies a single
        // ClipPtr and not all four.
        const ClipPtr* bars[] = {&level->aimBarLeft, &level->aimBarRight, &level->aimBarUp, &level->aimBarDown};
        return *bars[s];
    }
    // Arrow and aim bar of a side shown together.
    bool sideShown(Side s) {
        // The mismatch is reported here, so a caller that expects false still fails when the arrow
        // is hidden but its bar is not. The returned value is the arrow's alone.
        EXPECT_EQ(arrow(s)->visible(), bar(s)->visible()) << kArrows[s];
        return arrow(s)->visible();
    }
    bool looked(Side s) {
        const bool flags[] = {st().lookedLeft, st().lookedRight, st().lookedUp, st().lookedDown};
        return flags[s];
    }
    // Past the load preview with the device held at its usual angle.
    void pastPreview() {
        // A forward reading of -0.9 is the resting angle, at which the scene does not drift. Load
        // frame 30 comes on the 29th tick, so 31 ticks leave two to spare.
        game.tilt(0, -0.9f);
        game.ticks(31);
    }
    void zoomIn() { press(480, 320); }
    void zoomOut() { press(kZoomOutX, kZoomOutY); }
    // The device stays still; the zoomed scene is put where the player looked, for one tick.
    void look(float x, float y) {
        // The screen notices a reached side during a tick, so placing the scene is not enough.
        // With the device at rest the tick adds no pan, and the position is judged exactly as
        // given.
        scene().setPosition(x, y);
        game.ticks();
    }
    void lookTo(Side s) {
        // Looking left moves the scene right, hence the positive x for Left and the positive y for
        // Up. The distances lie just past the thresholds: 460 against 455 sideways, 330 against
        // 320 vertically.
        const float far[][2] = {{460, 0}, {-460, 0}, {0, 330}, {0, -330}};
        look(far[s][0], far[s][1]);
    }
    // From the start to the given step, left, right, up, down.
    void toStep(int step) {
        // Each step needs the ones before it. For step 5 this zooms in (2), then looks left (3),
        // right (4) and up (5), and leaves the view zoomed. Step 7 also zooms out, so a caller
        // that wants the scope there must zoom in again.
        pastPreview();
        if (step >= 2) zoomIn();
        for (int s = 3; s <= std::min(step, 6); ++s) lookTo(Side(s - 3));
        if (step >= 7) zoomOut();
        ASSERT_EQ(st().trainNum, step);
    }
    // The bottle once it stands (until then the level offers a shapeless stand-in).
    ClipPtr bottle() {
        for (const ClipPtr& c : level->targets())
            if (c->parent()) return c;
        return nullptr;
    }

    ScreenKind kind;
    LevelPtr level;
};

TEST(TiltTraining, StartsOnStepOneWithTheAimBarsArrowsClockAndHitsBoxHidden) {
    Training t(false);
    EXPECT_EQ(t.game.shell().shownScreens(), std::vector<std::string>{"the_game_training"});
    EXPECT_EQ(t.st().trainNum, 1);
    EXPECT_TRUE(t.st().targetsArray.empty());
    EXPECT_TRUE(t.hud("trainDisplay")->visible());
    EXPECT_FALSE(t.hud("timerClip")->visible());
    EXPECT_FALSE(t.hud("hitDisplay")->visible());
    for (Side s : {Left, Right, Up, Down}) {
        EXPECT_FALSE(t.sideShown(s)) << kArrows[s];
        EXPECT_FALSE(t.arrow(s)->touchTarget()) << kArrows[s];
    }
    // The load clip opens on frame 1, so 28 ticks bring it to frame 29, one short of the voice
    // line.
    t.game.ticks(28);
    EXPECT_EQ(t.played("vo1"), 0);
    t.game.ticks();  // load frame 30
    EXPECT_EQ(t.played("vo1"), 1);
    EXPECT_EQ(t.hud("trainDisplay")->currentFrame(), 1);
}

// Left and right in either order, then up and down in either order; a side reached again
// counts once; the thresholds count when met exactly.
TEST(TiltTraining, TheLookingStepsInEitherOrder) {
    struct Case {
        Side firstSide, firstUpDown;
    } cases[] = {{Left, Up}, {Right, Up}, {Left, Down}, {Right, Down}};
    // Steps only move forward within a lesson, so each order gets a fresh screen and a fresh sound
    // log.
    for (const Case& c : cases) {
        Training t(false);
        t.pastPreview();
        t.zoomIn();
        ASSERT_EQ(t.st().trainNum, 2);
        EXPECT_EQ(t.played("vo2"), 1);
        EXPECT_TRUE(t.sideShown(Left) && t.sideShown(Right));
        EXPECT_FALSE(t.sideShown(Up) || t.sideShown(Down));

        // Tries a side one pixel short and then exactly on its edge, with the other axis at 0 so
        // that no second side is reached. For Right with edge 455 the scene goes to -454, which
        // must not count, then to -455, which must.
        auto reach = [&](Side s, float edge) {
            const float sign = (s == Left || s == Up) ? 1.0f : -1.0f;
            const bool sideways = s == Left || s == Right;
            float just = sign * (edge - 1), at = sign * edge;
            t.look(sideways ? just : 0, sideways ? 0 : just);
            EXPECT_FALSE(t.looked(s)) << kArrows[s] << " one pixel short";
            t.look(sideways ? at : 0, sideways ? 0 : at);
            EXPECT_TRUE(t.looked(s)) << kArrows[s];
            EXPECT_FALSE(t.sideShown(s)) << kArrows[s];
        };
        Side secondSide = c.firstSide == Left ? Right : Left;
        Side secondUpDown = c.firstUpDown == Up ? Down : Up;

        reach(c.firstSide, 455);
        EXPECT_EQ(t.st().trainNum, 3);
        EXPECT_TRUE(t.sideShown(secondSide));
        // Back to the middle first, so the next look really reaches the side a second time.
        // Neither the step nor the ui_good count may change.
        t.look(0, 0);
        t.lookTo(c.firstSide);  // again
        EXPECT_EQ(t.st().trainNum, 3);
        EXPECT_EQ(t.played("ui_good"), 1);
        EXPECT_EQ(t.played("vo3"), 0);

        reach(secondSide, 455);
        EXPECT_EQ(t.st().trainNum, 4);
        // vo3 waits for both sideways looks: it was still at 0 after the first side, even when
        // that side was reached twice.
        EXPECT_EQ(t.played("vo3"), 1);
        EXPECT_TRUE(t.sideShown(Up) && t.sideShown(Down));

        t.look(0, 0);
        reach(c.firstUpDown, 320);
        EXPECT_EQ(t.st().trainNum, 5);
        EXPECT_TRUE(t.sideShown(secondUpDown));
        t.look(0, 0);
        reach(secondUpDown, 320);
        EXPECT_EQ(t.st().trainNum, 6);
        EXPECT_EQ(t.played("ui_good"), 4);
        // Unlike vo3, this line does not play in the tick that reaches the last side. It comes one
        // tick later, when the caption shows frame 6, and the five further ticks show that it does
        // not repeat.
        EXPECT_EQ(t.played("vo4"), 0);
        t.game.ticks();
        EXPECT_EQ(t.played("vo4"), 1);
        EXPECT_EQ(t.hud("trainDisplay")->currentFrame(), 6);
        t.game.ticks(5);
        EXPECT_EQ(t.played("vo4"), 1);
    }
}

TEST(TiltTraining, SidewaysStepsPanOnlySidewaysUpAndDownOnlyVerticallyStepSixNotAtAll) {
    // The resting angle is -0.9, so a reading of (1, 0.1) is 1 g sideways and 0.1 + 0.9 = 1 g
    // forward. Both axes are tilted in every case, and a zero means that the step holds that axis
    // still.
    struct Case {
        int step;
        float dx, dy;  // per tick for a tilt of 1 g sideways and 1 g forward
    } cases[] = {{2, 20, 0}, {3, 20, 0}, {4, 0, 26.6667f}, {5, 0, 26.6667f}, {6, 0, 0}, {7, 20, 26.6667f}};
    for (const Case& c : cases) {
        Training t(false);
        t.toStep(c.step);
        // toStep(7) ends zoomed out, and panning is measured in the zoomed view.
        if (c.step == 7) t.zoomIn();
        t.game.tilt(1, 0.1f);
        // Gives the reading time to arrive. At step 4 ten ticks of 26.6667 move the scene by at
        // most about 267, short of the 320 that would advance the lesson. The scene is then put
        // back to 0 so that one tick's movement can be read directly.
        t.game.ticks(10);
        t.scene().setPosition(0, 0);
        t.game.ticks();
        EXPECT_NEAR(t.scene().x(), c.dx, 1e-3) << "step " << c.step;
        EXPECT_NEAR(t.scene().y(), c.dy, 1e-3) << "step " << c.step;
    }
}

TEST(TiltTraining, NoShotBeforeStepSeven) {
    for (int step = 2; step <= 6; ++step) {
        Training t(false);
        t.toStep(step);
        // The scope must be up, or the missing shot would prove nothing about the step.
        ASSERT_EQ(t.st().action, "aiming");
        t.fire();
        EXPECT_EQ(t.played("r700"), 0) << "step " << step;
        EXPECT_EQ(t.st().mag, 5) << "step " << step;
        EXPECT_EQ(G::mshots, 0) << "step " << step;
    }
}

TEST(TiltTraining, ZoomingOutMidLessonKeepsTheStepAndTheSidesReached) {
    Training t(false);
    t.toStep(3);
    t.zoomOut();
    EXPECT_EQ(t.st().action, "idle");
    EXPECT_EQ(t.st().trainNum, 3);
    // Only the first zoom in moves the lesson from step 1 to 2. Here the step stays at 3 and vo2
    // is not heard again.
    t.zoomIn();
    EXPECT_EQ(t.st().trainNum, 3);
    EXPECT_EQ(t.played("vo2"), 1);
    EXPECT_TRUE(t.st().lookedLeft);
    EXPECT_FALSE(t.sideShown(Left));
    EXPECT_TRUE(t.sideShown(Right));
    // This zoom out came at step 3. Only the one at step 6 sets up the bottle.
    EXPECT_FALSE(t.bottle());
}

// Step six's zoom out sets up the bottle; the player zooms in again, and a first-shot hit
// wins with accuracy 100 and a perfect win; the panel leads to the menu.
TEST(TiltTraining, TheBottleAtStepSevenAndAFirstShotWin) {
    Training t(false);
    t.toStep(6);
    EXPECT_FALSE(t.bottle());
    t.zoomOut();
    ASSERT_TRUE(t.bottle());
    EXPECT_EQ(t.bottle()->className(), "bottle");
    ASSERT_EQ(t.st().targetsArray.size(), 1u);
    EXPECT_EQ(t.st().targetsArray[0], t.bottle());
    EXPECT_EQ(t.st().trainNum, 7);
    EXPECT_EQ(t.played("vo5"), 1);
    EXPECT_EQ(t.st().action, "idle");
    EXPECT_FLOAT_EQ(t.scene().x(), 0);
    EXPECT_FLOAT_EQ(t.scene().scaleX(), 0.5f);

    // The press in the idle view zooms in on the touched point, so the crosshair lands on the body
    // and no steering is needed. The centre is taken before the press because zooming changes the
    // stage bounds.
    Vec2 p = centreOf(t.bottle()->child("main")->stageBounds());
    t.press(p.x, p.y);
    ASSERT_EQ(t.st().action, "aiming");
    float y0 = t.scene().y();
    t.fire();
    EXPECT_EQ(G::mhits, 1);
    EXPECT_EQ(G::sniperShots, 1);
    EXPECT_EQ(t.bottle()->currentFrame(), 2);
    EXPECT_NEAR(t.scene().y() - y0, 90, 1e-3) << "the training's kick";
    // The win comes some ticks after the hit, and the screen shows its panel on the tick after the
    // level reports it.
    ASSERT_TRUE(t.game.tickUntil([&] { return t.level->win; }, 100));
    t.game.ticks();
    EXPECT_TRUE(t.hud("endWin")->visible());
    EXPECT_EQ(t.hud("endWin.accuracy")->text(), "100");
    EXPECT_EQ(t.hud("endWin.hits")->text(), "1");
    EXPECT_EQ(G::perfectWin, 1);
    EXPECT_EQ(t.played("ui_win"), 1);
    EXPECT_FALSE(t.st().gamePlay);

    t.pressControl(t.hud("endWin"));
    EXPECT_EQ(t.game.shell().shownScreens(), std::vector<std::string>{"level_selection"});
    EXPECT_FALSE(t.game.shell().screen(ScreenKind::Training));
    EXPECT_EQ(G::mshots, 0);
    EXPECT_EQ(G::sniperShots, 1) << "the lifetime count keeps the shot";
}

// Voice lines vo1 to vo5 in order, each one stopping the one before: never two at once.
TEST(TiltTraining, EachVoiceLineCutsOffTheLastOne) {
    Training t(false);
    std::vector<std::string> order;
    // Index of the first sound event not yet examined, so each call to check looks only at what
    // the latest action added.
    int checked = 0;
    auto check = [&] {
        EXPECT_LE(t.voicesPlaying(), 1) << "after step " << t.st().trainNum;
        const auto& events = t.game.sound().events();
        for (size_t i = size_t(checked); i < events.size(); ++i) {
            const auto& e = events[i];
            if (e.kind != RecordingSound::Kind::Play || e.name.rfind("vo", 0) != 0) continue;
            // The first voice line has nothing to cut off. For each later one the event directly
            // before its Play must be the Stop of the line before it, with no other sound in
            // between.
            if (!order.empty()) {
                ASSERT_GT(i, 0u);
                const auto& before = events[i - 1];
                EXPECT_EQ(before.kind, RecordingSound::Kind::Stop) << e.name;
                EXPECT_EQ(before.name, order.back()) << e.name;
            }
            order.push_back(e.name);
        }
        checked = int(events.size());
    };
    t.pastPreview();
    check();
    t.zoomIn();
    check();
    for (Side s : {Right, Left, Down, Up}) {
        t.lookTo(s);
        // vo4 starts one tick after the last side is reached, so it needs this extra tick to be
        // heard before the zoom out.
        t.game.ticks();
        check();
    }
    t.zoomOut();
    check();
    EXPECT_EQ(order, (std::vector<std::string>{"vo1", "vo2", "vo3", "vo4", "vo5"}));
}

// ---- the joystick training ----

TEST(JoystickTraining, CaptionEightAndTheBottleFromTheStart) {
    Training t(true);
    EXPECT_EQ(t.game.shell().shownScreens(), std::vector<std::string>{"the_game_training_joystick"});
    EXPECT_EQ(t.screen().hud().clip->currentFrame(), 3);
    EXPECT_TRUE(t.hud("trainDisplay")->visible());
    EXPECT_EQ(t.hud("trainDisplay")->currentFrame(), 8);
    for (Side s : {Left, Right, Up, Down}) EXPECT_FALSE(t.sideShown(s)) << kArrows[s];
    EXPECT_FALSE(t.hud("timerClip")->visible());
    EXPECT_FALSE(t.hud("hitDisplay")->visible());
    ASSERT_TRUE(t.bottle());
    ASSERT_EQ(t.st().targetsArray.size(), 1u);
    EXPECT_EQ(t.st().targetsArray[0], t.bottle());
    ASSERT_TRUE(t.screen().scope());
    // The scope exists from the start but is fully transparent until the pad is held.
    EXPECT_FLOAT_EQ(t.screen().scope()->alpha(), 0);
    t.game.ticks(28);
    EXPECT_EQ(t.played("vo5"), 0);
    t.game.ticks();
    EXPECT_EQ(t.played("vo5"), 1);
    // The caption must not move on by itself, since this lesson has no further steps.
    t.game.ticks(60);
    EXPECT_EQ(t.hud("trainDisplay")->currentFrame(), 8);
}

TEST(JoystickTraining, TheViewStaysZoomedAndFiresWithOrWithoutThePad) {
    Training t(true);
    t.game.ticks(31);
    t.hold();
    ASSERT_EQ(t.st().action, "aiming");
    t.letGo();
    t.game.ticks(5);
    EXPECT_EQ(t.st().action, "aiming");
    EXPECT_FLOAT_EQ(t.scene().scaleX(), 2.0f);
    EXPECT_FLOAT_EQ(t.screen().scope()->alpha(), 1);
    float y0 = t.scene().y();
    t.fire();  // the pad is not held
    EXPECT_EQ(t.st().action, "shot");
    EXPECT_NEAR(t.scene().y() - y0, 90, 1e-3) << "the training's kick";
    // Waits out the bolt cycle, then three ticks more, because a zoom out could also come just
    // after the cycle ends.
    ASSERT_TRUE(t.game.tickUntil([&] { return t.st().action == "aiming"; }, 100));
    t.game.ticks(3);
    EXPECT_EQ(t.st().action, "aiming") << "the end of the bolt cycle does not zoom out";
    EXPECT_FLOAT_EQ(t.scene().scaleX(), 2.0f);
    // Held again, the pad pans the view.
    t.hold();
    t.push(80, 0);
    // The push alone moves nothing; the next tick does. An offset of 80 moves the scene by -80 / 8
    // = -10.
    float x0 = t.scene().x();
    t.game.ticks();
    EXPECT_NEAR(t.scene().x() - x0, -10, 1e-3);
    // Holding the pad again while still zoomed must not play the zoom sound a second time.
    EXPECT_EQ(t.played("scopeInSound"), 1);
}

TEST(JoystickTraining, SteeredOntoTheBottleAFirstShotWinsPerfectlyAndLeadsToTheMenu) {
    Training t(true);
    t.game.ticks(31);
    t.hold();
    // steerTo leaves the stick centred, so the view holds still while the second finger fires and
    // the first stays on the pad.
    ASSERT_TRUE(steerTo(t, [&] { return centreOf(t.bottle()->child("main")->stageBounds()); }, 0.5f));
    t.fire();
    EXPECT_EQ(G::mhits, 1);
    t.letGo();
    ASSERT_TRUE(t.game.tickUntil([&] { return t.hud("endWin")->visible(); }, 100));
    EXPECT_EQ(t.hud("endWin.accuracy")->text(), "100");
    EXPECT_EQ(G::perfectWin, 1);
    EXPECT_FALSE(G::extraaccurate);
    // Keeps the scope alive after its screen is gone, so the test can check that it left the stage
    // and that its tick handler was removed.
    ClipPtr scope = t.screen().scope();
    t.pressControl(t.hud("endWin"));
    EXPECT_EQ(t.game.shell().shownScreens(), std::vector<std::string>{"level_selection"});
    EXPECT_FALSE(t.game.shell().screen(ScreenKind::TrainingJoystick));
    EXPECT_EQ(scope->parent(), nullptr);
    EXPECT_FALSE(scope->hasTickHandler("gunUpdate"));
}

// Neither training screen calls the level's endCode, whether the player finishes or quits.
TEST(Training, LeavingByThePanelOrTheMenuGoesToTheMenuWithoutEndCode) {
    struct Case {
        bool joystick, quit;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        std::shared_ptr<bg_bottleTest> level;
        // The lambda runs inside the constructor and also fills `level`, which keeps the concrete
        // type needed to read endCodes.
        Training t(c.joystick, [&] { return level = std::make_shared<bg_bottleTest>(); });
        t.game.ticks(31);
        // A nonzero count, so that the reset to 0 on leaving can be seen.
        G::mshots = 3;
        if (c.quit) {
            t.press(kMenuX, kMenuY);
            t.game.ticks(14);
            t.pressControl(t.hud("menuClip.touchYes"));
        } else {
            // Setting the win directly skips the lesson, so the panel appears after one tick
            // whatever the step.
            level->win = true;
            t.game.ticks();
            t.pressControl(t.hud("endWin"));
        }
        EXPECT_EQ(level->endCodes, 0) << c.joystick << c.quit;
        EXPECT_EQ(G::mshots, 0) << c.joystick << c.quit;
        EXPECT_EQ(t.game.shell().shownScreens(), std::vector<std::string>{"level_selection"}) << c.joystick << c.quit;
        EXPECT_FALSE(t.game.shell().screen(t.kind)) << c.joystick << c.quit;
        // The test still holds the level, so its clip must have been taken off the stage and not
        // merely destroyed.
        EXPECT_EQ(level->clip()->parent(), nullptr);
    }
}

}  // namespace
}  // namespace ls::stick
