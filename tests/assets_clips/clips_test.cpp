// Behaviour of the shared clips as the play screens drive them: the HUD placed at the stage
// centre like a screen does, its controls picked by touch, display clips holding the frame
// code gives them, and targets that stand up again.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "assets/library.h"
#include "platform/display/stage.h"

namespace ls {
namespace {

// A clip of the library placed at the stage centre, as the screens place their clips.
ClipPtr placeCentred(Stage& stage, const std::string& className) {
    ClipPtr c = AssetLibrary::instance().make(className);
    c->setPosition(kStageWidth / 2, kStageHeight / 2);
    stage.root().addChild(c);
    stage.runPendingFrameActions();
    return c;
}

ClipPtr hudOnFrame(Stage& stage, int frame) {
    ClipPtr hud = AssetLibrary::instance().make("hudClip");
    hud->gotoAndStop(frame);
    hud->setPosition(kStageWidth / 2, kStageHeight / 2);
    stage.root().addChild(hud);
    stage.runPendingFrameActions();
    return hud;
}

void ticks(Stage& stage, int n) {
    for (int i = 0; i < n; ++i) stage.tick();
}

Vec2 centreOf(const Clip& c) {
    Rect b = c.stageBounds();
    return {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
}

// ---- controls ----

struct ControlCase {
    int hudFrame;
    const char* path;
};

class HudControl : public testing::TestWithParam<ControlCase> {};

// A touch in the middle of each control reaches that control and no other: nothing drawn
// over it takes the touch, and it lies inside the stage.
TEST_P(HudControl, TakesTheTouchAtItsCentre) {
    Stage stage;
    ClipPtr hud = hudOnFrame(stage, GetParam().hudFrame);
    ClipPtr control = hud->find(GetParam().path);
    ASSERT_TRUE(control) << GetParam().path;
    Vec2 p = centreOf(*control);
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.x, kStageWidth);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.y, kStageHeight);
    Clip* picked = stage.touchTargetAt(p);
    ASSERT_NE(picked, nullptr) << "nothing takes a touch at (" << p.x << ", " << p.y << ")";
    EXPECT_EQ(picked, control.get()) << "a touch on " << GetParam().path << " goes to " << picked->name();
}

INSTANTIATE_TEST_SUITE_P(
    Hud, HudControl,
    testing::Values(ControlCase{1, "buttonLeft"}, ControlCase{1, "buttonRight"},
                    ControlCase{1, "zoomButtons.buttonZoomOut"}, ControlCase{1, "menuClip.touchOut"},
                    ControlCase{2, "buttonRight"}, ControlCase{2, "touchPad"},
                    ControlCase{2, "menuClip.touchOut"}, ControlCase{3, "buttonRight"},
                    ControlCase{3, "touchPad"}, ControlCase{3, "menuClip.touchOut"}),
    [](const testing::TestParamInfo<ControlCase>& info) {
        std::string n = std::string(info.param.path) + "_frame" + std::to_string(info.param.hudFrame);
        for (char& ch : n)
            if (ch == '.') ch = '_';
        return n;
    });

// The joystick pad is centred where the screens measure the stick from, and a finger that
// slides off the pad is still over the release area.
TEST(HudJoystick, PadAtTheStickCentreWithAReleaseAreaRoundIt) {
    for (int frame : {2, 3}) {
        Stage stage;
        ClipPtr hud = hudOnFrame(stage, frame);
        Vec2 pad = centreOf(*hud->child("touchPad"));
        EXPECT_NEAR(pad.x, 180, 2) << "frame " << frame;
        EXPECT_NEAR(pad.y, 518, 2) << "frame " << frame;
        Clip* beside = stage.touchTargetAt({180 + 150, 518});
        ASSERT_NE(beside, nullptr);
        EXPECT_EQ(beside->name(), "touchPadOver");
        // The stick is drawn over the pad but does not take its touches.
        EXPECT_EQ(stage.touchTargetAt({180, 518})->name(), "touchPad");
        EXPECT_NEAR(centreOf(*hud->child("joyStick")).x, 180, 2);
    }
}

// The rifle seen while not zoomed is picture only: a press on it reaches the scene.
TEST(HudRifleVision, IsNeverATouchTarget) {
    Stage stage;
    ClipPtr hud = hudOnFrame(stage, 1);
    ClipPtr rifle = hud->child("rifleVision");
    ASSERT_TRUE(rifle);
    Clip* picked = stage.touchTargetAt(centreOf(*rifle));
    EXPECT_TRUE(picked == nullptr || !rifle->contains(picked));
}

// ---- the in-game menu ----

TEST(HudMenu, SlidesOutFromTwoAndBackFromSixteen) {
    Stage stage;
    ClipPtr hud = hudOnFrame(stage, 1);
    ClipPtr menu = hud->child("menuClip");
    ticks(stage, 5);
    EXPECT_EQ(menu->currentFrame(), 1) << "the closed menu must not open by itself";
    EXPECT_EQ(menu->child("touchYes"), nullptr);

    menu->gotoAndPlay(2);
    ticks(stage, 40);
    EXPECT_EQ(menu->currentFrame(), 15);
    EXPECT_FALSE(menu->isPlaying());
    for (const char* name : {"touchYes", "touchIn"}) {
        ClipPtr button = menu->child(name);
        ASSERT_TRUE(button) << name;
        Clip* picked = stage.touchTargetAt(centreOf(*button));
        ASSERT_NE(picked, nullptr) << name;
        EXPECT_EQ(picked->name(), name);
    }

    menu->gotoAndPlay(16);
    ticks(stage, 40);
    EXPECT_EQ(menu->currentFrame(), 1);
    EXPECT_FALSE(menu->isPlaying());
    EXPECT_EQ(menu->child("touchYes"), nullptr);
}

// ---- display clips hold what code shows ----

struct HeldCase {
    int hudFrame;
    const char* path;
    int frame;
};

class HudDisplay : public testing::TestWithParam<HeldCase> {};

TEST_P(HudDisplay, HoldsTheFrameCodeShows) {
    Stage stage;
    ClipPtr hud = hudOnFrame(stage, GetParam().hudFrame);
    ClipPtr c = hud->find(GetParam().path);
    ASSERT_TRUE(c) << GetParam().path;
    ticks(stage, 3);
    EXPECT_EQ(c->currentFrame(), 1) << "runs on by itself from frame 1";
    c->gotoAndStop(GetParam().frame);
    ticks(stage, 30);
    EXPECT_EQ(c->currentFrame(), GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(
    Hud, HudDisplay,
    testing::Values(HeldCase{1, "magDisplay.bullets", 6}, HeldCase{1, "tunnel", 150},
                    HeldCase{1, "trainDisplay", 7}, HeldCase{3, "trainDisplay", 8},
                    HeldCase{2, "magDisplay", 2}, HeldCase{2, "humveeHealth.healthBar", 100},
                    HeldCase{1, "deathClip", 1}),
    [](const testing::TestParamInfo<HeldCase>& info) {
        std::string n = std::string(info.param.path) + "_frame" + std::to_string(info.param.hudFrame);
        for (char& ch : n)
            if (ch == '.') ch = '_';
        return n;
    });

// The bullets a magazine shows are drawn: a fuller magazine covers more of the display.
TEST(HudMagazine, ShowsMoreRoundsOnLaterFrames) {
    Stage stage;
    ClipPtr hud = hudOnFrame(stage, 2);
    ClipPtr mag = hud->child("magDisplay");
    for (int magFrame : {1, 2}) {
        mag->gotoAndStop(magFrame);
        stage.runPendingFrameActions();
        ClipPtr bullets = mag->child("bullets");
        ASSERT_TRUE(bullets);
        bullets->gotoAndStop(1);
        size_t emptyShapes = bullets->child("rounds")->graphic()->shapes.size();
        bullets->gotoAndStop(bullets->totalFrames());
        size_t fullShapes = bullets->child("rounds")->graphic()->shapes.size();
        EXPECT_GT(fullShapes, emptyShapes) << "magazine frame " << magFrame;
    }
}

// Breath: the vignette is clear on frame 1 and dark by frame 150.
TEST(HudTunnel, DarkensAsBreathIsHeld) {
    Stage stage;
    ClipPtr hud = hudOnFrame(stage, 1);
    ClipPtr tunnel = hud->child("tunnel");
    EXPECT_FLOAT_EQ(tunnel->child("vignette")->alpha(), 0);
    tunnel->gotoAndStop(75);
    float half = tunnel->child("vignette")->alpha();
    tunnel->gotoAndStop(150);
    EXPECT_GT(half, 0.2f);
    EXPECT_FLOAT_EQ(tunnel->child("vignette")->alpha(), 1);
}

// The leading zero of the clock sits in the tens place of the seconds.
TEST(HudTimer, LeadingZeroStandsLeftOfTheSeconds) {
    Stage stage;
    ClipPtr hud = hudOnFrame(stage, 1);
    ClipPtr timer = hud->child("timerClip");
    const TextField* zero = timer->child("zero")->textField();
    const TextField* secs = timer->child("secs")->textField();
    ASSERT_TRUE(zero && secs);
    EXPECT_EQ(secs->align, TextField::Align::Right);
    EXPECT_NEAR(zero->box.x0, secs->box.x0, 1);
    EXPECT_LT(zero->box.x1, secs->box.x1);
}

// ---- the load preview and the death ----

TEST(HudLoadScreen, PassesTenAndThirtyAndStopsOnEighty) {
    for (int hudFrame : {1, 3}) {
        Stage stage;
        ClipPtr hud = hudOnFrame(stage, hudFrame);
        ClipPtr load = hud->child("loadScreen");
        std::vector<int> seen{load->currentFrame()};
        for (int i = 0; i < 100; ++i) {
            stage.tick();
            seen.push_back(load->currentFrame());
        }
        for (int f = 1; f <= 80; ++f) EXPECT_EQ(seen[size_t(f - 1)], f) << "hud frame " << hudFrame;
        EXPECT_EQ(seen.back(), 80);
    }
}

TEST(HudDeath, RestsEmptyThenFadesToBlackAndHolds) {
    Stage stage;
    ClipPtr hud = hudOnFrame(stage, 2);
    ClipPtr death = hud->child("deathClip");
    EXPECT_EQ(death->numChildren(), 0) << "the idle frame draws nothing";
    death->gotoAndPlay(2);
    ticks(stage, 200);
    EXPECT_GE(death->currentFrame(), 80);
    EXPECT_FALSE(death->isPlaying());
    ClipPtr black = death->child("blackout");
    ASSERT_TRUE(black);
    EXPECT_FLOAT_EQ(black->alpha(), 1);
}

// ---- end panels take a touch anywhere ----

TEST(HudEndPanels, TakeATouchAnywhereOnTheStage) {
    for (const char* panel : {"endWin", "endFail"}) {
        Stage stage;
        ClipPtr hud = hudOnFrame(stage, 1);
        for (const char* other : {"endWin", "endFail", "chalEnd"}) hud->child(other)->setVisible(false);
        hud->child(panel)->setVisible(true);
        for (Vec2 p : {Vec2{20, 20}, Vec2{480, 320}, Vec2{940, 620}}) {
            Clip* picked = stage.touchTargetAt(p);
            ASSERT_NE(picked, nullptr) << panel;
            EXPECT_EQ(picked->name(), panel);
        }
    }
}

// ---- scope ----

TEST(Scope, EachStateRunsItsMainOnceAndHolds) {
    struct State {
        int frame, length;
    };
    for (State s : {State{2, 30}, State{3, 30}, State{4, 90}}) {
        Stage stage;
        ClipPtr scope = placeCentred(stage, "scope");
        scope->gotoAndStop(s.frame);
        stage.runPendingFrameActions();
        ClipPtr main = scope->child("main");
        ASSERT_TRUE(main);
        for (int f = 1; f <= s.length; ++f) {
            ASSERT_EQ(scope->child("main"), main) << "main was rebuilt";
            EXPECT_EQ(main->currentFrame(), f) << "scope frame " << s.frame;
            stage.tick();
        }
        ticks(stage, 20);
        EXPECT_EQ(main->currentFrame(), s.length);
        EXPECT_EQ(scope->currentFrame(), s.frame);
    }
}

// The dark surround covers every corner of the stage, whatever the kick does to the view.
TEST(Scope, SurroundCoversTheStageThroughTheReload) {
    Stage stage;
    ClipPtr scope = placeCentred(stage, "scope");
    scope->gotoAndStop(4);
    stage.runPendingFrameActions();
    for (int t = 0; t < 90; ++t) {
        for (Vec2 corner : {Vec2{1, 1}, Vec2{959, 1}, Vec2{1, 639}, Vec2{959, 639}})
            ASSERT_TRUE(scope->hitTestPoint(corner)) << "tick " << t;
        stage.tick();
    }
    scope->gotoAndStop(1);
    stage.runPendingFrameActions();
    const Shape& surround = scope->child("main")->child("view")->graphic()->shapes.front();
    EXPECT_FALSE(surround.contains({0, 0})) << "the lens is open at the crosshair";
    EXPECT_TRUE(surround.contains({0, 305})) << "the surround starts at the rim";
}

// ---- weapons ----

TEST(Weapons, FlashWaitsThenFiresOnceAndIsGone) {
    for (const char* gun : {"gunClip", "gunAR"}) {
        Stage stage;
        ClipPtr weapon = placeCentred(stage, gun);
        ClipPtr flash = weapon->child("gunFlash");
        ASSERT_TRUE(flash && weapon->child("main"));
        ticks(stage, 5);
        EXPECT_EQ(flash->currentFrame(), 1) << gun;
        EXPECT_EQ(flash->numChildren(), 0) << gun;
        flash->gotoAndPlay(2);
        EXPECT_GT(flash->numChildren(), 0) << gun;
        ticks(stage, 30);
        EXPECT_FALSE(flash->isPlaying()) << gun;
        EXPECT_EQ(flash->numChildren(), 0) << gun << ": the flash is still drawn";
        // A second shot flashes again.
        flash->gotoAndPlay(2);
        EXPECT_GT(flash->numChildren(), 0) << gun;
    }
}

// The sight is on the aim point: the weapon's picture covers its origin when drawn.
TEST(Weapons, SightSitsOnTheAimPoint) {
    for (const char* gun : {"gunClip", "gunAR"}) {
        Stage stage;
        ClipPtr weapon = placeCentred(stage, gun);
        EXPECT_TRUE(weapon->child("main")->hitTestPoint({480, 320})) << gun;
        weapon->child("main")->setY(350);
        EXPECT_FALSE(weapon->child("main")->hitTestPoint({480, 320})) << gun << " holstered still covers the aim";
    }
}

// ---- marks ----

TEST(Marks, HolesStayAndSparksGo) {
    struct MarkCase {
        const char* className;
        bool leavesMark;
    };
    for (MarkCase m : {MarkCase{"shotHitImpact", true}, MarkCase{"glassHitImpact", true},
                       MarkCase{"shotHitDust", true}, MarkCase{"shotTracerClip", false},
                       MarkCase{"impactChal", false}, MarkCase{"scopeFade", false}}) {
        Stage stage;
        ClipPtr mark = placeCentred(stage, m.className);
        ticks(stage, 120);
        EXPECT_FALSE(mark->isPlaying()) << m.className;
        EXPECT_EQ(mark->currentFrame(), mark->totalFrames()) << m.className;
        EXPECT_EQ(mark->hitTestPoint({480, 320}), m.leavesMark) << m.className;
    }
}

// ---- targets ----

// A shot a little beside the body is on the target but not on `main`.
void expectNearMissZone(Clip& target) {
    ClipPtr main = target.child("main");
    ASSERT_TRUE(main);
    Rect body = main->stageBounds();
    Vec2 beside{body.x1 + body.width() * 0.3f, (body.y0 + body.y1) / 2};
    EXPECT_FALSE(main->hitTestPoint(beside));
    EXPECT_TRUE(target.hitTestPoint(beside));
    Vec2 centre{(body.x0 + body.x1) / 2, body.y0 + body.height() * 0.6f};
    EXPECT_TRUE(main->hitTestPoint(centre));
}

class Popper : public testing::TestWithParam<const char*> {};

TEST_P(Popper, KnockedDownItRisesAgainToFrameOne) {
    Stage stage;
    ClipPtr popper = placeCentred(stage, GetParam());
    ticks(stage, 5);
    EXPECT_EQ(popper->currentFrame(), 1);
    expectNearMissZone(*popper);

    popper->gotoAndStop("death");
    EXPECT_EQ(popper->currentFrame(), 2);
    ClipPtr main = popper->child("main");
    int ticksDown = 0;
    while (popper->currentFrame() != 1 && ticksDown < 300) {
        stage.tick();
        ++ticksDown;
        if (ticksDown == 20) {
            // Lying flat: the plate is much lower than when it stood.
            EXPECT_LT(popper->child("main")->stageBounds().height(), 30) << "still standing";
        }
    }
    EXPECT_EQ(popper->currentFrame(), 1);
    EXPECT_GT(ticksDown, 40) << "it should lie down a while";
    EXPECT_FALSE(popper->isPlaying());
    EXPECT_NE(popper->child("main"), main) << "frame 1 shows its own standing body";
    expectNearMissZone(*popper);

    // A second hit knocks it down again.
    popper->gotoAndStop("death");
    ticks(stage, 300);
    EXPECT_EQ(popper->currentFrame(), 1);
}

TEST_P(Popper, StartledItRocksAndStandsAgain) {
    Stage stage;
    ClipPtr popper = placeCentred(stage, GetParam());
    popper->gotoAndStop("panic");
    EXPECT_EQ(popper->currentFrame(), 3);
    expectNearMissZone(*popper);
    ticks(stage, 60);
    EXPECT_EQ(popper->currentFrame(), 1);
}

INSTANTIATE_TEST_SUITE_P(Range, Popper, testing::Values("targetPopper", "targetPopperRed"));

TEST(Bottle, ShattersOnFrameTwoWithMainPastSixtyFive) {
    Stage stage;
    ClipPtr bottle = placeCentred(stage, "bottle");
    expectNearMissZone(*bottle);
    bottle->gotoAndStop("death");
    EXPECT_EQ(bottle->currentFrame(), 2);
    ticks(stage, 200);
    EXPECT_EQ(bottle->currentFrame(), 2) << "a shattered bottle stays shattered";
    EXPECT_GE(bottle->child("main")->currentFrame(), 65);
    EXPECT_FALSE(bottle->child("main")->isPlaying());
}

TEST(Bottle, NearMissRocksItAndItStandsAgain) {
    Stage stage;
    ClipPtr bottle = placeCentred(stage, "bottle");
    bottle->gotoAndStop("panic");
    ticks(stage, 60);
    EXPECT_EQ(bottle->currentFrame(), 1);
    // Still whole: it can be shot.
    expectNearMissZone(*bottle);
}

// ---- the library ----

// Every sound of the sound table is known to the library, and nothing more.
TEST(Catalog, RegistersEverySoundOfTheSoundTable) {
    std::ifstream in(std::string(LS_SOURCE_DIR) + "/assets/sounds/sounds.tsv");
    if (!in) GTEST_SKIP() << "no sound table";
    std::vector<std::string> table;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, kind, loop, seconds, isClass;
        fields >> name >> kind >> loop >> seconds >> isClass;
        if (isClass == "yes") table.push_back(name);
    }
    std::sort(table.begin(), table.end());
    EXPECT_EQ(AssetLibrary::instance().soundNames(), table);
}

}  // namespace
}  // namespace ls
