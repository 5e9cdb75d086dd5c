// The training's bottle level: what building it does, placeTarget1, the aim bars, and the win
// that waits for the shattered bottle.
#include <gtest/gtest.h>

#include "core/global_var.h"
#include "tests/levels_training/range_fixture.h"

namespace ls {
namespace {

using test::LevelOnStage;
using G = globalVar;

TEST(Bottle, BuildingStartsTheWinterAmbienceAndMarksAGameStarted) {
    G::missionBottle = false;
    LevelOnStage r("bg_bottle");
    ASSERT_TRUE(r.level);
    EXPECT_TRUE(G::missionBottle);  // even if the player quits before shooting
    EXPECT_EQ(r.played("ambience_winter1", 99), 1);
    EXPECT_EQ(r.level->zoomNum, 4);
    EXPECT_DOUBLE_EQ(r.level->impactScale, 1);
    EXPECT_DOUBLE_EQ(r.level->bgScale, 0.5);
    EXPECT_FALSE(r.level->timed);
    EXPECT_FALSE(r.level->win || r.level->fail || r.level->dead);
    EXPECT_FALSE(r.level->clip()->child("targets1"));  // no bottle yet
}

TEST(Bottle, SceneShapesAndAimBarsAreDrawnPartsOfThePicture) {
    LevelOnStage r("bg_bottle");
    Clip& scene = *r.level->clip()->child("scene");
    struct Case {
        ClipPtr member;
        const char* name;
    } cases[] = {{r.level->hitter, "hitter"},         {r.level->glass, "glass"},
                 {r.level->noHit, "noHit"},           {r.level->aimBarLeft, "aimBarLeft"},
                 {r.level->aimBarRight, "aimBarRight"}, {r.level->aimBarUp, "aimBarUp"},
                 {r.level->aimBarDown, "aimBarDown"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(c.member) << c.name;
        EXPECT_EQ(c.member, scene.child(c.name)) << c.name;
        EXPECT_GT(c.member->localBounds().width(), 20) << c.name;
    }
    // Each bar lies at its own edge of the scene, clear of the bottle.
    auto centre = [](const ClipPtr& c) {  // in level units: the level stands at the stage centre
        Rect b = c->stageBounds();
        return Vec2{(b.x0 + b.x1) / 2 - 480, (b.y0 + b.y1) / 2 - 320};
    };
    EXPECT_LT(centre(r.level->aimBarLeft).x, -300);
    EXPECT_GT(centre(r.level->aimBarRight).x, 300);
    EXPECT_LT(centre(r.level->aimBarUp).y, -200);
    EXPECT_GT(centre(r.level->aimBarDown).y, 200);
}

TEST(Bottle, TargetsBeforePlacementHoldOneEntryThatNoShotFinds) {
    LevelOnStage r("bg_bottle");
    std::vector<ClipPtr> before = r.level->targets();
    ASSERT_EQ(before.size(), 1u);
    ASSERT_TRUE(before[0]);  // a stand-in, never a null a screen would trip over
    EXPECT_FALSE(before[0]->hitTestPoint({480 - 18, 320 - 20}));
    r.level->placeTarget1();
    std::vector<ClipPtr> after = r.level->targets();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0], r.level->clip()->child("targets1"));
    EXPECT_NE(after[0], before[0]);
}

TEST(Bottle, PlaceTarget1SetsUpOneArmedBottleOnTheRail) {
    LevelOnStage r("bg_bottle");
    r.level->placeTarget1();
    ClipPtr bottle = r.level->clip()->child("targets1");
    ASSERT_TRUE(bottle);
    EXPECT_EQ(bottle->className(), "bottle");
    EXPECT_EQ(bottle->x(), -18);
    EXPECT_EQ(bottle->y(), 5);
    EXPECT_EQ(bottle->scaleX(), 1);
    EXPECT_EQ(bottle->currentFrame(), 1);
    EXPECT_EQ(targetDead(*bottle), false);
    EXPECT_TRUE(bottle->hasTickHandler("bottleUpdate"));
    // It stands on the fence rail: just below its foot is solid.
    EXPECT_TRUE(r.level->hitter->hitTestPoint({480 - 18, 320 + 5 + 3}));
    // Over the scene, so it is drawn and shot in front of it.
    EXPECT_GT(r.level->clip()->childIndex(bottle.get()), r.level->clip()->childIndex(r.level->clip()->child("scene").get()));
    // A second call changes nothing.
    r.level->placeTarget1();
    int bottles = 0;
    for (int i = 0; i < r.level->clip()->numChildren(); ++i)
        bottles += r.level->clip()->childAt(i)->name() == "targets1";
    EXPECT_EQ(bottles, 1);
    EXPECT_EQ(r.level->targets()[0], bottle);
}

TEST(Bottle, ANearMissNeverWins) {
    LevelOnStage r("bg_bottle");
    r.level->placeTarget1();
    ClipPtr bottle = r.level->clip()->child("targets1");
    bottle->gotoAndStop("panic");
    r.ticks(200);
    EXPECT_FALSE(r.level->win);
    EXPECT_TRUE(bottle->hasTickHandler("bottleUpdate"));
}

TEST(Bottle, WonOnceTheShatterOnFrameTwoReachesFrame65) {
    LevelOnStage r("bg_bottle");
    r.level->placeTarget1();
    ClipPtr bottle = r.level->clip()->child("targets1");
    setTargetDead(*bottle, true);
    bottle->gotoAndStop("death");
    ASSERT_EQ(bottle->currentFrame(), 2);
    ClipPtr main = bottle->child("main");
    int ticks = 0;
    while (!r.level->win && ticks < 200) {
        EXPECT_LT(main->currentFrame(), 65) << "won only at 65";
        r.ticks();
        ++ticks;
    }
    ASSERT_TRUE(r.level->win);
    EXPECT_EQ(main->currentFrame(), 65);
    EXPECT_FALSE(bottle->hasTickHandler("bottleUpdate"));  // checked once, then released
    r.ticks(100);
    EXPECT_TRUE(r.level->win);
    EXPECT_FALSE(r.level->fail || r.level->dead);
}

TEST(Bottle, AShatterSeenLateStillWins) {
    // The rule is "65 or more": a bottle already past 65 when it is looked at wins too.
    LevelOnStage r("bg_bottle");
    r.level->placeTarget1();
    ClipPtr bottle = r.level->clip()->child("targets1");
    bottle->gotoAndStop("death");
    bottle->child("main")->gotoAndStop(68);
    r.ticks();
    EXPECT_TRUE(r.level->win);
}

}  // namespace
}  // namespace ls
