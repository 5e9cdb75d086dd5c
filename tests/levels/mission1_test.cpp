// Slot 1, the black car: the order of shots, the runner who takes flight when the driver is
// disturbed, the two failures and what each credits.
#include "tests/levels/mission_fixture.h"

namespace ls {
namespace {

using G = globalVar;

class BlackCar : public ::testing::Test {
protected:
    void SetUp() override { G::kills = 10; }
    MissionRun run{"bg_mission1"};
    GameHarness& game = run.game;
    LevelPtr level = run.level;
    ClipPtr buyer = run.target(1), driver = run.target(2);
    ClipPtr cover() { return run.cover(); }
    bool ended() const { return run.ended(); }
    bool tickUntilMain(const ClipPtr& t, int frame) { return run.tickUntilMain(t, frame); }
};

TEST_F(BlackCar, EverybodyRestsUntilDisturbed) {
    game.ticks(200);
    EXPECT_EQ(buyer->currentFrame(), 1);
    EXPECT_EQ(driver->currentFrame(), 1);
    EXPECT_EQ(cover()->currentFrame(), 1);
    EXPECT_EQ(targetDead(*buyer), false);
    EXPECT_EQ(targetDead(*driver), false);
}

TEST_F(BlackCar, DriverFirstSendsTheBuyerRunningAndTheAlarmOffThenBothDownWins) {
    shoot(driver);
    game.ticks();
    EXPECT_EQ(buyer->currentFrame(), 3) << "the buyer takes flight at once";
    EXPECT_TRUE(cover()->isPlaying());
    ASSERT_TRUE(tickUntilMain(buyer, 40));
    shoot(buyer);
    // The win waits for the driver's fall to reach frame 60.
    ASSERT_TRUE(game.tickUntil([&] { return mainFrame(driver) >= 59; }));
    EXPECT_FALSE(level->win);
    game.ticks();
    EXPECT_EQ(mainFrame(driver), 60);
    EXPECT_TRUE(level->win);
    EXPECT_FALSE(level->fail);
    EXPECT_TRUE(G::mission1b);
    EXPECT_EQ(G::wins, 1);
    EXPECT_EQ(G::kills, 12);
    EXPECT_TRUE(G::firstkill);
    EXPECT_EQ(G::achGot, 1);
}

TEST(BlackCarTiming, TheBuyerShotAtFrame54OfHisRunStillCountsButAt55HeIsGone) {
    for (int shotAt : {54, 55}) {
        SCOPED_TRACE(shotAt);
        MissionRun fresh("bg_mission1");
        Level& l = *fresh.level;
        ClipPtr b = l.targets()[0], d = l.targets()[1];
        shoot(d);
        fresh.ticks();
        ASSERT_TRUE(fresh.tickUntil([&] { return mainFrame(b) >= shotAt - 1; }));
        // The screen's shot lands between ticks, before the frame advances to shotAt.
        fresh.ticks();
        ASSERT_EQ(mainFrame(b), shotAt);
        if (!l.fail) shoot(b);
        fresh.ticks(90);
        EXPECT_EQ(l.win, shotAt == 54);
        EXPECT_EQ(l.fail, shotAt == 55);
    }
}

TEST_F(BlackCar, BuyerFirstLeavesTheDriverAtRestThenTheDriverWins) {
    shoot(buyer);
    game.ticks(120);
    EXPECT_EQ(driver->currentFrame(), 1);
    EXPECT_EQ(cover()->currentFrame(), 1);
    EXPECT_FALSE(ended());
    shoot(driver);
    ASSERT_TRUE(tickUntilMain(driver, 60));
    EXPECT_TRUE(level->win);
    EXPECT_EQ(G::kills, 12);
    EXPECT_TRUE(G::firstkill);
}

struct Failure {
    const char* name;
    bool buyerShotFirst;  // then the driver is only missed narrowly
    bool driverShot;      // the driver hit (else missed narrowly)
    int failsAtMain;      // of the runner whose escape fails the mission
    int kills;            // credited on top of the 10 before
    bool firstkill;
};

TEST(BlackCarEscapes, EscapesFailWithTheirOwnCredits) {
    const Failure cases[] = {
        // Fail A: the buyer runs for 55 frames; kills and the award as far as earned.
        {"driver hit, buyer escapes", false, true, 55, 1, true},
        {"driver missed, buyer escapes", false, false, 55, 0, false},
        // Fail B: the buyer is down, the driver runs for 80 frames; nothing is credited.
        {"buyer hit, driver escapes", true, false, 80, 0, false},
    };
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.name);
        MissionRun fresh("bg_mission1");
        Level& l = *fresh.level;
        ClipPtr b = l.targets()[0], d = l.targets()[1];
        G::kills = 10;
        if (c.buyerShotFirst) shoot(b);
        if (c.driverShot) shoot(d); else nearMiss(d);
        fresh.ticks();
        ClipPtr runner = c.buyerShotFirst ? d : b;
        ASSERT_EQ(runner->currentFrame(), 3);
        ASSERT_TRUE(fresh.tickUntil([&] { return mainFrame(runner) >= c.failsAtMain - 1; }));
        EXPECT_FALSE(l.fail);
        fresh.ticks();
        EXPECT_TRUE(l.fail);
        EXPECT_FALSE(l.win);
        EXPECT_EQ(G::fails, 1);
        EXPECT_EQ(G::wins, 0);
        EXPECT_FALSE(G::mission1b);
        EXPECT_EQ(G::kills, 10 + c.kills);
        EXPECT_EQ(G::firstkill, c.firstkill);
        // The rules have stopped: nothing more is counted.
        fresh.ticks(200);
        EXPECT_EQ(G::fails, 1);
    }
}

TEST_F(BlackCar, ANearMissOnTheRunningBuyerDoesNotRestartHisRun) {
    shoot(driver);
    game.ticks();
    ASSERT_TRUE(tickUntilMain(buyer, 30));
    nearMiss(buyer);
    EXPECT_EQ(mainFrame(buyer), 30);
    ASSERT_TRUE(game.tickUntil([&] { return level->fail; }, 26));
}

TEST_F(BlackCar, AManShotMidRunFallsWhereHisRunTookHim) {
    Rect standing = buyer->child("main")->stageBounds();
    shoot(driver);
    game.ticks();
    ASSERT_TRUE(tickUntilMain(buyer, 45));
    Rect running = buyer->child("main")->stageBounds();
    shoot(buyer);
    game.ticks();
    Rect fall = buyer->child("main")->stageBounds();
    float runCentre = (running.x0 + running.x1) / 2, fallCentre = (fall.x0 + fall.x1) / 2;
    EXPECT_LT(running.x1, standing.x0) << "by then he has run clear of where he stood";
    EXPECT_LT(std::abs(fallCentre - runCentre), 30) << "he drops where he was, not back at the car";
}

TEST_F(BlackCar, EndCodeStopsTheRulesAndTakesTheClipsAway) {
    level->endCode();
    EXPECT_FALSE(cover());
    EXPECT_FALSE(level->clip()->child("targets1"));
    EXPECT_FALSE(level->clip()->child("targets2"));
    shoot(driver);
    game.ticks(100);
    EXPECT_EQ(buyer->currentFrame(), 1);
    EXPECT_FALSE(ended());
}

}  // namespace
}  // namespace ls
