// The sniper practise range played on the real sniper screen: a near miss never makes a
// popper wobble, before or after it has been hit, and every hit on a popper's plate counts,
// also on one already marked `dead`.
#include <gtest/gtest.h>

#include "core/global_var.h"
#include "screens/sniper_common.h"
#include "tests/support/game_harness.h"

namespace ls {
namespace {

using G = globalVar;

struct SniperRange {
    SniperRange() {
        EXPECT_TRUE(game.deploy("bg_practise0"));
        screen = dynamic_cast<SniperScreen*>(game.shell().screen(ScreenKind::Play).get());
        level = screen ? screen->level() : nullptr;
        game.tilt(0, -0.9f);
        game.ticks(31);  // past the load preview's scope
    }
    void press(float x, float y, int finger = 0) {
        game.down(x, y, finger);
        game.up(x, y, finger);
    }
    bool ready() { return screen->state().action == "aiming" && screen->scope() && screen->scope()->currentFrame() == 1; }
    // Zoomed in with the level point (lx, ly) under the crosshair.
    void aimAt(float lx, float ly) {
        if (screen->state().action == "idle") press(480, 320);
        ASSERT_TRUE(game.tickUntil([&] { return ready(); }, 300));
        level->clip()->setPosition(-lx * 2, -ly * 2);
    }
    void fire() {
        press(850, 540, 1);
        game.ticks();
    }
    void shootAt(float lx, float ly) {
        aimAt(lx, ly);
        fire();
    }
    GameHarness game;
    SniperScreen* screen = nullptr;
    LevelPtr level;
};

TEST(SniperRangePlay, NearMissesNeverPanicAndEveryHitCounts) {
    SniperRange r;
    ASSERT_TRUE(r.screen && r.level);
    ClipPtr popper = r.level->clip()->child("targets1");  // (-426, -47) at scale 0.6
    const float nearX = -426 + 32 * 0.6f, nearY = -47 - 60 * 0.6f;  // beside the plate
    const float plateX = -426, plateY = -47 - 76 * 0.6f;
    ASSERT_FALSE(popper->child("main")->hitTestPoint(popper->localToGlobal({32, -60})));
    int hits = G::mhits;

    r.shootAt(nearX, nearY);
    EXPECT_EQ(popper->currentFrame(), 1);
    EXPECT_EQ(G::mhits, hits);

    r.shootAt(plateX, plateY);
    EXPECT_EQ(popper->currentLabel(), "death");
    EXPECT_EQ(targetDead(*popper), true);
    EXPECT_EQ(G::mhits, hits + 1);

    ASSERT_TRUE(r.game.tickUntil([&] { return popper->currentFrame() == 1; }, 300));
    r.shootAt(nearX, nearY);
    EXPECT_EQ(popper->currentFrame(), 1);  // marked dead for good: still no wobble
    r.shootAt(plateX, plateY);
    EXPECT_EQ(G::mhits, hits + 2);
    EXPECT_EQ(popper->currentLabel(), "death");
    EXPECT_FALSE(r.level->win || r.level->fail || r.level->dead);
}

TEST(SniperRangePlay, AShotThroughASandbagWallKillsNothing) {
    SniperRange r;
    ASSERT_TRUE(r.screen && r.level);
    ClipPtr popper = r.level->clip()->child("targets7");  // (-241, 30) behind its wall
    int hits = G::mhits;
    r.aimAt(-241, 21);  // the foot of the plate, just behind the top row of bags
    const Vec2 aim{480, 320};
    ASSERT_TRUE(popper->child("main")->hitTestPoint(aim));
    ASSERT_TRUE(r.level->noHit->hitTestPoint(aim));
    r.fire();
    EXPECT_EQ(popper->currentFrame(), 1);
    EXPECT_EQ(G::mhits, hits);
}

}  // namespace
}  // namespace ls
