// Slot 2, the creek: the jogger's random wait, his pace, the escape line at x 580, the win at
// the exact frame of his fall and the award for a runner.
#include <set>

#include "tests/levels/mission_fixture.h"

namespace ls {
namespace {

using G = globalVar;
constexpr int kTicksPerSecond = 30;

TEST(CreekJog, TheWaitIsFiveToFourteenSecondsDrawnFromTheSeed) {
    std::set<int> waits;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        MissionRun run("bg_mission5", seed);
        int wait = run.level->secs;
        ASSERT_GE(wait, 5);
        ASSERT_LE(wait, 14);
        waits.insert(wait);
        if (seed > 3) continue;
        // Still until the countdown ends, then off at 2 a tick.
        ClipPtr jogger = run.target(1);
        EXPECT_EQ(targetVar(*jogger, "run", -1), 0);
        run.ticks(wait * kTicksPerSecond - 1);
        EXPECT_EQ(jogger->x(), -162) << "seed " << seed;
        EXPECT_EQ(targetVar(*jogger, "run"), 0);
        run.ticks();
        EXPECT_EQ(targetVar(*jogger, "run"), 1);
        float x = jogger->x();
        run.ticks(10);
        EXPECT_FLOAT_EQ(jogger->x(), x + 20);
        EXPECT_EQ(run.level->secs, 0);
    }
    EXPECT_GE(waits.size(), 6u) << "the wait varies with the seed";
}

TEST(CreekJog, SameSeedSameWait) {
    int first = MissionRun("bg_mission5", 9).level->secs;
    EXPECT_EQ(MissionRun("bg_mission5", 9).level->secs, first);
}

TEST(CreekJog, AtExactly580HeIsStillThereAndPastItTheMissionFails) {
    MissionRun run("bg_mission5");
    ClipPtr jogger = run.target(1);
    G::kills = 4;
    G::mhits = 0;
    // -162 + 2 x 371 = 580.
    ASSERT_TRUE(run.tickUntil([&] { return jogger->x() >= 580; }, 30 * 15 + 400));
    EXPECT_EQ(jogger->x(), 580);
    EXPECT_FALSE(run.level->fail);
    run.ticks();
    EXPECT_EQ(jogger->x(), 582);
    EXPECT_TRUE(run.level->fail);
    EXPECT_EQ(G::fails, 1);
    EXPECT_EQ(G::kills, 4);
    EXPECT_FALSE(G::mission2b);
    run.ticks(100);
    EXPECT_EQ(G::fails, 1) << "counted once";
}

TEST(CreekJog, AnEscapeAfterAHitCreditsTheHits) {
    // A shot that only grazed the run (counted by the screen) still counts as kills on a fail.
    MissionRun run("bg_mission5");
    G::kills = 0;
    G::mhits = 1;
    ASSERT_TRUE(run.tickUntil([&] { return run.level->fail; }, 30 * 15 + 400));
    EXPECT_EQ(G::kills, 1);
}

struct KillCase {
    const char* name;
    bool nearMissFirst;     // a near miss before the kill
    bool afterSetOff;       // killed 20 ticks after the countdown ended, else 1 s after the deploy
    bool runner;            // dietired earned
};

TEST(CreekJog, KillingHimWinsAtFrame60OfHisFall) {
    const KillCase cases[] = {
        {"shot before he sets off", false, false, false},
        {"shot while jogging", false, true, false},
        {"startled before he sets off, shot standing", true, false, false},
        {"startled, shot after he has run", true, true, true},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.name);
        MissionRun run("bg_mission5");
        ClipPtr jogger = run.target(1);
        G::kills = 2;
        if (c.nearMissFirst) nearMiss(jogger);
        run.ticks(c.afterSetOff ? run.level->secs * kTicksPerSecond + 20 : kTicksPerSecond);
        ASSERT_FALSE(run.ended());
        shoot(jogger);
        ASSERT_TRUE(run.tickUntilMain(jogger, 59));
        EXPECT_FALSE(run.level->win);
        float x = jogger->x();
        run.ticks();
        EXPECT_EQ(mainFrame(jogger), 60);
        EXPECT_TRUE(run.level->win);
        EXPECT_EQ(jogger->x(), x) << "a dead jogger does not move";
        EXPECT_EQ(G::wins, 1);
        EXPECT_TRUE(G::mission2b);
        EXPECT_EQ(G::kills, 3);
        EXPECT_EQ(G::dietired, c.runner);
        EXPECT_EQ(G::achGot, c.runner ? 1 : 0);
        EXPECT_EQ(targetVar(*jogger, "runner", -1), c.runner ? 1 : -1) << "unset until he runs";
        run.ticks(100);
        EXPECT_EQ(G::wins, 1);
    }
}

TEST(CreekJog, StartledBeforeTheCountdownEndsHeSprintsOnTheSpotThenAtFourATick) {
    MissionRun run("bg_mission5", 3);
    ClipPtr jogger = run.target(1);
    nearMiss(jogger);
    ASSERT_EQ(jogger->currentFrame(), 2);
    int wait = run.level->secs;
    run.ticks(wait * kTicksPerSecond - 1);
    EXPECT_EQ(jogger->x(), -162);
    EXPECT_EQ(targetVar(*jogger, "runner", -1), -1);
    run.ticks();
    run.ticks(10);
    EXPECT_FLOAT_EQ(jogger->x(), -162 + 4 * 10 + 4);  // the tick the countdown ended moved him too
    EXPECT_EQ(targetVar(*jogger, "runner"), 1);
    // A second near miss does not restart his sprint.
    int f = mainFrame(jogger);
    nearMiss(jogger);
    EXPECT_EQ(mainFrame(jogger), f);
}

TEST(CreekJog, EndCodeStopsTheRulesAndTakesTheClipsAway) {
    MissionRun run("bg_mission5");
    ClipPtr jogger = run.target(1);
    run.level->endCode();
    EXPECT_FALSE(run.cover());
    EXPECT_FALSE(run.level->clip()->child("targets1"));
    run.ticks(30 * 20);
    EXPECT_EQ(jogger->x(), -162);
    EXPECT_FALSE(run.ended());
}

}  // namespace
}  // namespace ls
