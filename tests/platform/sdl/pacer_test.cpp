// The tick pacer against made-up wall-clock times.
#include <gtest/gtest.h>

#include "platform/sdl/pacer.h"

namespace ls {
namespace {

TEST(TickPacer, HandsOutTicksAsTheyFallDue) {
    TickPacer p(30, 4);
    p.start(1000);
    EXPECT_EQ(p.ticksDue(1000), 0);
    EXPECT_EQ(p.ticksDue(1033.3), 0);
    EXPECT_EQ(p.ticksDue(1033.34), 1);  // tick 1 at 1033.33..
    EXPECT_EQ(p.ticksDue(1040), 0);     // asked again: nothing new
    EXPECT_EQ(p.ticksDue(1100), 2);     // ticks 2 and 3 (3 is due exactly at 1100)
    EXPECT_NEAR(p.msUntilNext(1100), 33.333, 1e-3);
    EXPECT_EQ(p.msUntilNext(2000), 0);
    EXPECT_EQ(p.ticksRun(), 3);
}

TEST(TickPacer, DoesNotDriftOverTenThousandTicks) {
    // Each frame wakes a little late, by a varying amount, as a real sleep does.
    TickPacer p(30, 4);
    p.start(0);
    double now = 0;
    int64_t ran = 0;
    for (int frame = 0; ran < 10000; ++frame) {
        now = p.nextDueMs() + (frame % 7) * 0.9;  // 0 .. 5.4 ms late
        ran += p.ticksDue(now);
    }
    EXPECT_EQ(ran, 10000);
    // Tick 10000 is due at exactly 10000 / 30 s; lateness never adds up.
    EXPECT_NEAR(p.nextDueMs(), 10001 * 1000.0 / 30, 1e-6);
    EXPECT_LT(now - 10000 * 1000.0 / 30, 6);
    EXPECT_EQ(p.resets(), 0);
}

TEST(TickPacer, CatchesUpAtMostTheCapAfterAStall) {
    TickPacer p(30, 4);
    p.start(0);
    EXPECT_EQ(p.ticksDue(100), 3);
    // A 5 s stall: 150 ticks late. Four run, the rest are dropped.
    EXPECT_EQ(p.ticksDue(5100), 4);
    EXPECT_EQ(p.resets(), 1);
    // The schedule starts afresh: the next tick is a full period after the stall ended.
    EXPECT_EQ(p.ticksDue(5110), 0);
    EXPECT_NEAR(p.nextDueMs(), 5100 + 1000.0 / 30, 1e-9);
    EXPECT_EQ(p.ticksDue(5100 + 2000.0 / 30 + 0.01), 2);
    EXPECT_EQ(p.ticksRun(), 9);
}

TEST(TickPacer, AShortHiccupWithinTheCapIsMadeUpInFull) {
    TickPacer p(30, 4);
    p.start(0);
    EXPECT_EQ(p.ticksDue(4 * 1000.0 / 30 + 0.01), 4);  // exactly the cap: no reset
    EXPECT_EQ(p.resets(), 0);
    EXPECT_NEAR(p.nextDueMs(), 5 * 1000.0 / 30, 1e-9);
}

TEST(TickPacer, AClockThatGoesBackwardsRunsNothing) {
    TickPacer p(30, 4);
    p.start(1000);
    EXPECT_EQ(p.ticksDue(500), 0);
    EXPECT_EQ(p.ticksDue(1034), 1);
}

}  // namespace
}  // namespace ls
