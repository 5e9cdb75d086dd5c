// The three missions played through the real sniper screen: raise the scope on a target,
// press fire, and see the outcome, the counters and the end panel.
#include "tests/levels/mission_fixture.h"

namespace ls {
namespace {

using G = globalVar;

Vec2 centreOf(const Rect& r) { return {(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2}; }

class Play : public ::testing::Test {
protected:
    void start(const std::string& levelClass, uint64_t seed = 1) {
        run.emplace(levelClass, seed);
        run->game.tilt(0, 0);  // the device held still
        ASSERT_TRUE(run->tickUntil([&] { return !find("loadScreen")->visible(); }, 200)) << "load preview";
    }
    ClipPtr find(const std::string& path) { return run->game.find(path); }
    void tapAt(Vec2 p) { run->game.tap(p.x, p.y); }
    void tapControl(const std::string& name) {
        ClipPtr c = find(name);
        ASSERT_TRUE(c) << name;
        tapAt(centreOf(c->stageBounds()));
    }
    bool panelShown() { return find("endWin")->visible() || find("endFail")->visible(); }
    // Raises the scope on a stage point of the resting scene, fires, lets the bolt cycle (or
    // the reload) end and lowers the scope again, unless the mission is over by then.
    void shootAt(Vec2 p) {
        tapAt(p);
        tapControl("buttonRight");
        ASSERT_TRUE(run->tickUntil([&] { return panelShown() || find("scope")->currentFrame() == 1; }, 200));
        if (!panelShown()) tapControl("buttonZoomOut");
    }
    // A body part of a target, on the stage, while the scene rests.
    Vec2 partOf(const ClipPtr& target, const std::string& part) {
        ClipPtr c = target->find("main." + part);
        if (!c) c = target->child("main");
        return centreOf(c->stageBounds());
    }

    std::optional<MissionRun> run;
};

TEST_F(Play, RangeFiveDifferentPoppersThenTheClockWins) {
    start("bg_mission0");
    Level& l = *run->level;
    std::vector<ClipPtr> poppers = l.targets();
    // A shot just beside a plate: no hit, and the popper does not wobble.
    Rect plate = poppers[4]->child("main")->stageBounds();
    shootAt({plate.x1 + 6, (plate.y0 + plate.y1) / 2});
    EXPECT_EQ(poppers[4]->currentFrame(), 1);
    EXPECT_EQ(G::mshots, 1);
    EXPECT_EQ(G::mhits, 0);
    EXPECT_TRUE(l.secTimer->running()) << "the first aim starts the clock";
    for (int i : {0, 2, 4, 6, 8}) shootAt(partOf(poppers[size_t(i)], "plate"));
    EXPECT_EQ(G::mhits, 5);
    EXPECT_FALSE(l.win);
    ASSERT_TRUE(run->tickUntil([&] { return l.win; }, 46 * 30));
    run->ticks(2);
    EXPECT_TRUE(find("endWin")->visible());
    EXPECT_TRUE(G::mission0b);
    EXPECT_FALSE(G::highlytrained);
    EXPECT_EQ(G::kills, 0);
}

TEST_F(Play, BlackCarBuyerFirstThenDriverWins) {
    start("bg_mission1");
    Level& l = *run->level;
    ClipPtr buyer = l.targets()[0], driver = l.targets()[1];
    shootAt(partOf(buyer, "head"));
    EXPECT_EQ(buyer->currentFrame(), 2);
    EXPECT_EQ(driver->currentFrame(), 1) << "a shot on the buyer leaves the driver at rest";
    EXPECT_EQ(run->cover()->currentFrame(), 1);
    shootAt(partOf(driver, "head"));
    EXPECT_EQ(driver->currentFrame(), 2);
    ASSERT_TRUE(run->tickUntil([&] { return l.win; }, 120));
    EXPECT_EQ(G::mhits, 2);
    EXPECT_EQ(G::kills, 2);
    EXPECT_TRUE(G::firstkill);
    EXPECT_TRUE(G::mission1b);
}

TEST_F(Play, BlackCarAShotIntoTheCarKillsNobodyButStartsTheAlarmAndTheRun) {
    start("bg_mission1");
    Level& l = *run->level;
    ClipPtr buyer = l.targets()[0], driver = l.targets()[1];
    // Through the car body just below the driver's chest: the car is the cover.
    Rect body = driver->child("main")->stageBounds();
    Rect car = run->cover()->stageBounds();
    shootAt({(body.x0 + body.x1) / 2, car.y0 + 12});
    EXPECT_EQ(G::mhits, 0);
    EXPECT_EQ(driver->currentFrame(), 3);
    run->ticks();
    EXPECT_EQ(buyer->currentFrame(), 3);
    EXPECT_TRUE(run->cover()->isPlaying());
    ASSERT_TRUE(run->tickUntil([&] { return l.fail; }, 200));
    run->ticks(2);
    EXPECT_TRUE(find("endFail")->visible());
    EXPECT_FALSE(G::firstkill);
}

TEST_F(Play, CreekJoggerShotBeforeHeSetsOffWinsWithoutTheAward) {
    start("bg_mission5");
    Level& l = *run->level;
    ClipPtr jogger = l.targets()[0];
    ASSERT_EQ(jogger->x(), -162);
    shootAt(partOf(jogger, "torso"));
    EXPECT_EQ(jogger->currentFrame(), 3);
    ASSERT_TRUE(run->tickUntil([&] { return l.win; }, 90));
    EXPECT_EQ(G::kills, 1);
    EXPECT_TRUE(G::mission2b);
    EXPECT_FALSE(G::dietired);
    run->ticks(2);
    ASSERT_TRUE(find("endWin")->visible());
    // Leaving through the panel releases the level.
    tapControl("endWin");
    run->ticks(2);
    EXPECT_FALSE(l.clip()->child("targets1"));
    EXPECT_FALSE(l.clip()->child("cover"));
}

TEST_F(Play, CreekJoggerLeftAloneEscapes) {
    start("bg_mission5");
    Level& l = *run->level;
    ASSERT_TRUE(run->tickUntil([&] { return l.fail; }, 30 * 15 + 400));
    run->ticks(2);
    EXPECT_TRUE(find("endFail")->visible());
    EXPECT_EQ(G::fails, 1);
}

}  // namespace
}  // namespace ls
