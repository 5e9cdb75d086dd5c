// Shortcuts press the HUD's controls as an ordinary finger would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/shapes.h"
#include "platform/display/builder.h"
#include "platform/sdl/fingers.h"
#include "platform/sdl/shortcuts.h"

namespace ls {
namespace {

// A HUD like the play screens': fire and breath buttons, a pad, a zoom-out button and the
// menu tab, each a touch target under one HUD clip that listens for touches.
class Shortcuts : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the stage, the log and the presser's held
    // keys start out fresh.
    Stage stage;
    ClipPtr hud = Clip::container("hudClip");
    // The box is centred on its own origin, so the position set in SetUp is the middle of the
    // button. The menu's box starts at its corner instead.
    ClipPtr fire = Clip::picture(box(-50, -50, 100, 100), "buttonRight");
    ClipPtr breath = Clip::picture(box(-50, -50, 100, 100), "buttonLeft");
    ClipPtr pad = Clip::picture(box(-80, -80, 160, 160), "touchPad");
    ClipPtr zoom = Clip::picture(ring(40, 30), "buttonZoomOut");
    ClipPtr menu = Clip::picture(box(0, 0, 120, 40), "menuClip");
    std::vector<std::string> log;
    ShortcutPresser presser;

    void SetUp() override {
        stage.root().addChild(hud);
        for (const ClipPtr& c : {fire, breath, pad, zoom, menu}) {
            hud->addChild(c);
            c->setTouchTarget(true);
        }
        fire->setPosition(880, 560);
        breath->setPosition(80, 560);
        pad->setPosition(160, 400);
        zoom->setPosition(880, 80);
        menu->setPosition(420, 0);
        // The listener sits on the parent, and touches on the children reach it there. An entry
        // names the control that was hit and the finger, as in "touchBegin buttonRight 9".
        for (EventType t : {EventType::TouchBegin, EventType::TouchMove, EventType::TouchEnd})
            hud->addListener(t, "log", [this](const TouchEvent& e) {
                log.push_back(std::string(eventTypeName(e.type)) + " " + e.targetName + " " +
                              std::to_string(e.finger));
            });
    }

    // The presser returns events without touching the stage, so a test must pass them through here
    // before anything shows up in the log. Kinds other than Down, Move and Up are ignored.
    void deliver(const std::vector<ScriptEvent>& events) {
        for (const ScriptEvent& e : events) {
            if (e.kind == ScriptEvent::Kind::Down) stage.touchBegin(e.finger, {e.x, e.y});
            if (e.kind == ScriptEvent::Kind::Move) stage.touchMove(e.finger, {e.x, e.y});
            if (e.kind == ScriptEvent::Kind::Up) stage.touchEnd(e.finger, {e.x, e.y});
        }
    }
};

// Holds can overlap, so two of them sharing a finger would mix up their presses and lifts. Taps
// are left out of that check because they lift at once: Menu and ZoomOut both use finger 6.
TEST_F(Shortcuts, EachShortcutHasItsOwnFingerAboveTheTouchFingers) {
    std::vector<int> held;
    for (const ShortcutInfo& info : shortcutTable()) {
        EXPECT_GT(info.finger, kLastTouchFinger) << info.control;
        EXPECT_LE(info.finger, 9) << info.control;
        if (info.hold) {
            for (int f : held) EXPECT_NE(f, info.finger) << info.control;
            held.push_back(info.finger);
        }
    }
}

// The presser tracks what is held by itself, before any event is delivered. A repeated key press
// therefore gives no second Down, and a second release gives no second Up.
TEST_F(Shortcuts, HoldsPressAtTheControlsCentreUntilTheKeyComesUp) {
    auto down = presser.press(Shortcut::Fire, stage);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].kind, ScriptEvent::Kind::Down);
    EXPECT_EQ(down[0].x, 880);
    EXPECT_EQ(down[0].y, 560);
    EXPECT_EQ(down[0].finger, 9);
    EXPECT_TRUE(presser.press(Shortcut::Fire, stage).empty());  // held already
    // Breath at the same time: its own finger.
    auto breathDown = presser.press(Shortcut::Breath, stage);
    deliver(down);
    deliver(breathDown);
    deliver(presser.release(Shortcut::Fire));
    deliver(presser.release(Shortcut::Breath));
    EXPECT_TRUE(presser.release(Shortcut::Breath).empty());
    EXPECT_EQ(log, (std::vector<std::string>{"touchBegin buttonRight 9", "touchBegin buttonLeft 8",
                                             "touchEnd buttonRight 9", "touchEnd buttonLeft 8"}));
}

// One press returns both the Down and the Up, so no key release is needed and nothing stays held
// to block the next tap.
TEST_F(Shortcuts, TapsPressAndLiftAtOnce) {
    deliver(presser.press(Shortcut::Menu, stage));
    EXPECT_FALSE(presser.held(Shortcut::Menu));
    deliver(presser.press(Shortcut::Menu, stage));  // a tap can repeat
    EXPECT_EQ(log, (std::vector<std::string>{"touchBegin menuClip 6", "touchEnd menuClip 6",
                                             "touchBegin menuClip 6", "touchEnd menuClip 6"}));
}

TEST_F(Shortcuts, ARingShapedControlIsPressedOnTheRingNotItsHole) {
    auto events = presser.press(Shortcut::ZoomOut, stage);
    ASSERT_EQ(events.size(), 2u);
    // Measures the distance from the ring's centre at (880, 80). Pressing the centre, as for the
    // solid buttons, would give 0 and fall through the hole; the ring itself lies between 30 and
    // 40.
    float dx = events[0].x - 880, dy = events[0].y - 80;
    float r = std::hypot(dx, dy);
    EXPECT_GE(r, 30);
    EXPECT_LE(r, 40);
    deliver(events);
    EXPECT_EQ(log.front(), "touchBegin buttonZoomOut 6");
}

// Each obstacle is undone before the next, so every check has a single reason to fail the press. A
// press that finds no control must not count as held either, or the key coming up would lift a
// finger that never went down.
TEST_F(Shortcuts, ControlsNotOnScreenAreNotPressed) {
    fire->setVisible(false);
    EXPECT_TRUE(presser.press(Shortcut::Fire, stage).empty());
    fire->setVisible(true);
    hud->setVisible(false);  // a hidden parent hides it too
    EXPECT_TRUE(presser.press(Shortcut::Fire, stage).empty());
    hud->setVisible(true);
    // The button now spans x 1150 to 1250, wholly past the stage's right edge at 960.
    fire->setPosition(1200, 560);  // off the stage
    EXPECT_TRUE(presser.press(Shortcut::Fire, stage).empty());
    fire->setPosition(880, 560);
    fire->removeFromParent();
    EXPECT_TRUE(presser.press(Shortcut::Fire, stage).empty());
    EXPECT_FALSE(presser.held(Shortcut::Fire));
    EXPECT_TRUE(log.empty());
}

TEST_F(Shortcuts, ACoveredControlIsNotPressedAPartlyCoveredOneWhereItShows) {
    ClipPtr panel = Clip::picture(box(0, 0, 960, 640), "ui_win");
    panel->setTouchTarget(true);
    stage.root().addChild(panel);  // an end panel over the whole HUD
    // Every point of the button lies under another touch target, so there is no point to return.
    EXPECT_FALSE(controlPoint(stage, "buttonRight"));
    // A panel covering only the centre of the button: pressed beside it.
    panel->removeFromParent();
    // The blob covers x 850 to 910 and y 530 to 590 of a button spanning 830 to 930 and 510 to
    // 610, which leaves a rim 20 wide to press.
    ClipPtr blob = Clip::picture(box(850, 530, 60, 60), "blob");
    blob->setTouchTarget(true);
    stage.root().addChild(blob);
    auto p = controlPoint(stage, "buttonRight");
    ASSERT_TRUE(p);
    // Asks the stage what a real touch at that point would hit, so any point on the free rim will
    // do.
    EXPECT_EQ(stage.touchTargetAt(*p), fire.get());
}

// The two buttons do not overlap and both are free to press, so stacking order alone decides. The
// second was added to the root after the HUD and lies above it.
TEST_F(Shortcuts, TheTopmostOfTwoControlsWithTheSameNameIsPressed) {
    ClipPtr other = Clip::picture(box(-50, -50, 100, 100), "buttonRight");
    other->setTouchTarget(true);
    other->setPosition(500, 300);
    stage.root().addChild(other);
    auto p = controlPoint(stage, "buttonRight");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 500);
    EXPECT_EQ(p->y, 300);
}

// The pad reaches 80 from its centre and the finger goes at most 0.9 of that, 72 units, so a full
// push right ends at x 232. A push of (1, 1) is longer than 1 and is cut back to the same circle,
// about 51 along each axis.
TEST_F(Shortcuts, ThePadFingerFollowsTheStickWithinThePad) {
    EXPECT_TRUE(presser.movePad({1, 0}).empty());  // not held: nothing
    deliver(presser.press(Shortcut::Pad, stage));
    auto right = presser.movePad({1, 0});
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].kind, ScriptEvent::Kind::Move);
    EXPECT_EQ(right[0].x, 160 + 72);  // 0.9 of the pad's half width
    EXPECT_EQ(right[0].y, 400);
    EXPECT_TRUE(presser.movePad({1, 0}).empty());  // did not move
    auto diagonal = presser.movePad({1, 1});       // pushed to the corner: kept on the circle
    ASSERT_EQ(diagonal.size(), 1u);
    EXPECT_NEAR(std::hypot(diagonal[0].x - 160, diagonal[0].y - 400), 72, 1);
    deliver(right);
    deliver(diagonal);
    // The pad goes away while held: the finger still lifts where it is.
    pad->setVisible(false);
    // The lift uses the finger's last position and does not look the control up again, so a hidden
    // pad cannot leave a finger stuck down. These events are inspected but not delivered, which is
    // why the log below has no touchEnd.
    auto up = presser.release(Shortcut::Pad);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].x, diagonal[0].x);
    EXPECT_EQ(up[0].y, diagonal[0].y);
    EXPECT_EQ(log, (std::vector<std::string>{"touchBegin touchPad 7", "touchMove touchPad 7", "touchMove touchPad 7"}));
}

// The events of both presses are dropped on purpose: what counts is the presser's own record of
// held keys. Lifting clears that record, so a second call has nothing left to return.
TEST_F(Shortcuts, ReleaseAllLiftsEveryHeldFinger) {
    presser.press(Shortcut::Fire, stage);
    presser.press(Shortcut::Pad, stage);
    auto up = presser.releaseAll();
    ASSERT_EQ(up.size(), 2u);
    for (const ScriptEvent& e : up) EXPECT_EQ(e.kind, ScriptEvent::Kind::Up);
    EXPECT_FALSE(presser.held(Shortcut::Fire));
    EXPECT_FALSE(presser.held(Shortcut::Pad));
    EXPECT_TRUE(presser.releaseAll().empty());
}

}  // namespace
}  // namespace ls
