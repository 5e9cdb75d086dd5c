// Touch targeting, bubbling, clicks, roll-outs, device keys and the accelerometer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/builder.h"
#include "platform/display/stage.h"

namespace ls {
namespace {

GraphicPtr box(float w, float h) {
    auto g = std::make_shared<Graphic>();
    Shape s;
    s.path.rect(0, 0, w, h);
    s.fill = Paint::solid(Color::rgb(0x3366ff));
    g->shapes.push_back(std::move(s));
    return g;
}

// A HUD with a menu holding two controls side by side and a decoration over them.
class Input : public ::testing::Test {
protected:
    Stage stage;
    ClipPtr hud = Clip::container("hud");
    ClipPtr menu = Clip::container("menuClip");
    ClipPtr yes = Clip::picture(box(100, 100), "touchYes");
    ClipPtr out = Clip::picture(box(100, 100), "touchOut");
    ClipPtr glare = Clip::picture(box(400, 400), "glare");
    std::vector<std::string> log;

    void SetUp() override {
        stage.root().addChild(hud);
        hud->addChild(menu);
        menu->addChild(yes);
        menu->addChild(out);
        hud->addChild(glare);  // in front, but not a control
        out->setX(200);
        yes->setTouchTarget(true);
        out->setTouchTarget(true);
    }
    void listen(const ClipPtr& c, EventType type) {
        // A raw pointer: a clip holding a handler that holds the clip would never be freed.
        Clip* self = c.get();
        c->addListener(type, "log", [this, self](const TouchEvent& e) {
            log.push_back(self->name() + ":" + eventTypeName(e.type) + ":" + e.targetName);
        });
    }
};

TEST_F(Input, TouchGoesToTheDeepestControlAndBubblesWithItsName) {
    listen(hud, EventType::TouchBegin);
    listen(menu, EventType::TouchBegin);
    stage.touchBegin(0, {50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"menuClip:touchBegin:touchYes", "hud:touchBegin:touchYes"}));
}

TEST_F(Input, InvisibleControlsAreSkippedAndEmptySpaceGoesToTheRoot) {
    listen(hud, EventType::TouchBegin);
    yes->setVisible(false);
    stage.touchBegin(0, {50, 50});
    stage.touchEnd(0, {50, 50});
    stage.touchBegin(1, {150, 50});
    // With the control hidden the hud itself (a listener, so a target) takes the touch
    // through the glare's shape; a point on nothing goes to the root only.
    stage.touchBegin(2, {900, 600});
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "hud:touchBegin:hud");
    EXPECT_EQ(log[1], "hud:touchBegin:hud");
    EXPECT_EQ(stage.touchTargetAt({900, 600}), nullptr);
}

TEST_F(Input, EndGoesToTheClipUnderTheReleasePointAndClickNeedsTheSameControl) {
    for (EventType t : {EventType::TouchEnd, EventType::Click, EventType::TouchRollOut})
        listen(menu, t);
    listen(yes, EventType::TouchRollOut);
    stage.touchBegin(0, {50, 50});
    stage.touchMove(0, {250, 50});  // slides onto the other control
    stage.touchEnd(0, {250, 50});
    // Roll-out reaches the control that was left, not the menu that still holds the finger.
    EXPECT_EQ(log, (std::vector<std::string>{"touchYes:touchRollOut:touchYes", "menuClip:touchEnd:touchOut"}));
    log.clear();
    stage.touchBegin(0, {250, 50});
    stage.touchEnd(0, {260, 60});
    EXPECT_EQ(log, (std::vector<std::string>{"menuClip:touchEnd:touchOut", "menuClip:click:touchOut"}));
}

TEST_F(Input, FingersAreIndependent) {
    listen(yes, EventType::TouchBegin);
    listen(yes, EventType::TouchEnd);
    listen(out, EventType::TouchBegin);
    listen(out, EventType::TouchEnd);
    stage.touchBegin(0, {50, 50});    // finger 0 holds one control
    stage.touchBegin(1, {250, 50});   // finger 1 presses the other
    stage.touchEnd(1, {250, 50});
    stage.touchEnd(0, {50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"touchYes:touchBegin:touchYes", "touchOut:touchBegin:touchOut",
                                             "touchOut:touchEnd:touchOut", "touchYes:touchEnd:touchYes"}));
}

TEST_F(Input, AHandlerMayRemoveTheControlItIsRunningFor) {
    menu->addListener(EventType::TouchBegin, "close", [&](const TouchEvent& e) {
        hud->removeChild(menu.get());
        menu.reset();
    });
    listen(hud, EventType::TouchBegin);
    stage.touchBegin(0, {50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"hud:touchBegin:touchYes"}));
    EXPECT_EQ(hud->child("menuClip"), nullptr);
}

TEST_F(Input, DeviceKeysCanBeSwallowed) {
    std::vector<std::string> keys;
    stage.addKeyListener("keys", [&](KeyEvent& e) {
        keys.push_back(deviceKeyName(e.key));
        if (e.key == DeviceKey::Menu || e.key == DeviceKey::Search) e.preventDefault();
    });
    EXPECT_TRUE(stage.deviceKey(DeviceKey::Menu));
    EXPECT_TRUE(stage.deviceKey(DeviceKey::Search));
    EXPECT_FALSE(stage.deviceKey(DeviceKey::Back));
    EXPECT_EQ(keys, (std::vector<std::string>{"menu", "search", "back"}));
}

TEST(AccelerometerTest, ReadingsComeAtTheRequestedIntervalOfTheVirtualClock) {
    Accelerometer acc;
    acc.setRequestedUpdateInterval(100);
    std::vector<float> xs;
    acc.addListener("a", [&](float x, float) { xs.push_back(x); });
    for (int tick = 0; tick <= 9; ++tick) {
        acc.setReading(float(tick), 0);
        acc.deliverDue(tick * 1000.0 / 30.0);
    }
    // Due at 0, 100, 200, 300 ms: ticks 0, 3, 6, 9.
    EXPECT_EQ(xs, (std::vector<float>{0, 3, 6, 9}));
}

}  // namespace
}  // namespace ls
