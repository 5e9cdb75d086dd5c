// Slot 0, the desert range: the 45-second clock, the hits that win or fail when it runs out,
// the award at fourteen, no kills, and what endCode releases.
#include "tests/levels/mission_fixture.h"

namespace ls {
namespace {

using G = globalVar;

class RangeDrill : public ::testing::Test {
protected:
    MissionRun run{"bg_mission0"};
    GameHarness& game = run.game;
    LevelPtr level = run.level;
    ClipPtr cover() { return run.cover(); }
    bool ended() const { return run.ended(); }
    // The screen starts both timers at the first aiming press.
    void startClock() {
        level->secTimer->start();
        level->milisecTimer->start();
    }
    int tenths() const { return level->secs * 10 + level->milisecs; }
};

TEST_F(RangeDrill, NoTimePassesBeforeTheFirstAim) {
    game.ticks(600);
    EXPECT_EQ(level->mins, 0);
    EXPECT_EQ(level->secs, 45);
    EXPECT_EQ(level->milisecs, 0);
    EXPECT_FALSE(ended());
}

TEST_F(RangeDrill, ClockRunsDownAndEndsAboutFortyFiveNineSecondsAfterTheFirstAim) {
    startClock();
    game.ticks(30);  // one second
    // The second sets the tenths to 9 and the tenths timer, due at the same moment and
    // started after it, takes one off at once.
    EXPECT_EQ(level->secs, 44);
    EXPECT_EQ(level->milisecs, 8);
    game.ticks(3);
    EXPECT_EQ(level->milisecs, 7);
    // 45.0 s: the seconds are out, the tenths still run.
    game.ticks(45 * 30 - 33);
    EXPECT_EQ(level->secs, 0);
    EXPECT_GT(level->milisecs, 0);
    EXPECT_FALSE(ended());
    G::mhits = 5;
    bool out = game.tickUntil([&] { return ended(); }, 60);
    ASSERT_TRUE(out);
    EXPECT_EQ(tenths(), 0);
    int64_t endTick = game.session().clock().tick();
    EXPECT_GE(endTick, 45 * 30 + 24);  // about 45.9 s
    EXPECT_LE(endTick, 46 * 30 + 1);
    // The tenths never go below zero and the seconds stay out.
    game.ticks(60);
    EXPECT_EQ(level->secs, 0);
    EXPECT_EQ(level->milisecs, 0);
}

struct Outcome {
    double hits;
    bool win, award;
};

TEST(RangeDrillOutcome, HitsWhenTheClockRunsOutDecide) {
    const Outcome cases[] = {{0, false, false}, {4, false, false}, {5, true, false},
                             {13, true, false}, {14, true, true},  {20, true, true}};
    for (const Outcome& c : cases) {
        SCOPED_TRACE(c.hits);
        MissionRun fresh("bg_mission0");
        Level& l = *fresh.level;
        G::kills = 7;
        l.secTimer->start();
        l.milisecTimer->start();
        fresh.ticks(45 * 30);
        G::mhits = c.hits;  // every hit the screen scored meanwhile
        ASSERT_TRUE(fresh.tickUntil([&] { return l.win || l.fail; }, 60));
        EXPECT_EQ(l.win, c.win);
        EXPECT_EQ(l.fail, !c.win);
        EXPECT_EQ(G::wins, c.win ? 1 : 0);
        EXPECT_EQ(G::fails, c.win ? 0 : 1);
        EXPECT_EQ(G::mission0b, c.win);
        EXPECT_EQ(G::highlytrained, c.award);
        EXPECT_EQ(G::achGot, c.award ? 1 : 0);
        EXPECT_EQ(G::achNew, c.award);
        EXPECT_EQ(G::kills, 7) << "the drill credits no kills";
        // The rules have stopped: later hits and ticks change nothing.
        G::mhits = 30;
        fresh.ticks(90);
        EXPECT_EQ(G::wins + G::fails, 1);
        EXPECT_EQ(l.win && l.fail, false);
    }
}

TEST_F(RangeDrill, AnAwardAlreadyHeldIsNotCountedAgain) {
    G::highlytrained = true;
    G::achGot = 3;
    startClock();
    game.ticks(45 * 30);
    G::mhits = 15;
    ASSERT_TRUE(game.tickUntil([&] { return level->win; }, 60));
    EXPECT_EQ(G::achGot, 3);
    EXPECT_FALSE(G::achNew);
}

TEST_F(RangeDrill, PoppersStayUnmarkedSoANearMissNeverPanicsThem) {
    for (const ClipPtr& p : level->targets()) {
        EXPECT_FALSE(targetDead(*p).has_value()) << p->name();
        nearMiss(p);
        EXPECT_EQ(p->currentFrame(), 1) << p->name();
    }
}

TEST_F(RangeDrill, EndCodeReleasesTheClockTheRulesAndTheClips) {
    startClock();
    game.ticks(40);
    int secsBefore = level->secs;
    level->endCode();
    EXPECT_FALSE(cover());
    EXPECT_FALSE(level->clip()->child("targets1"));
    EXPECT_FALSE(level->clip()->child("targets9"));
    game.ticks(60);
    EXPECT_EQ(level->secs, secsBefore) << "the timers no longer move the clock";
    // With the clock forced out, no rule runs any more.
    level->secs = 0;
    level->milisecs = 0;
    G::mhits = 10;
    game.ticks(5);
    EXPECT_FALSE(ended());
    EXPECT_EQ(G::wins, 0);
}

}  // namespace
}  // namespace ls
