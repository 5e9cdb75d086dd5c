/*
 * Drives a tick-counting clock by hand and checks when the timers attached to it fire. advanceTo
 * moves the clock to a tick and delivers the fires that have come due, in due order and then in
 * start order, so a test controls time fully and never sleeps. Handlers write into local logs that
 * are compared with tick numbers worked out from the 30 per second default. The later tests cover
 * handlers that stop, destroy, replace or start timers during a delivery, and timers that outlive
 * their clock.
 */
#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ls {
namespace {

// Ticks at which a timer fired, and the order in which named timers fired.
struct FireLog {
    std::vector<int64_t> ticks;
    std::vector<std::string> order;
};

// Installs the timer's handler, replacing an earlier one. The name is copied into the closure, but
// clock and log are held by reference and must still exist whenever the timer fires.
void logFires(Timer& t, Clock& clock, FireLog& log, std::string name = "") {
    t.onTimer([&clock, &log, name] {
        log.ticks.push_back(clock.tick());
        log.order.push_back(name);
    });
}

TEST(Clock, TicksAreExactMilliseconds) {
    Clock clock;  // 30 per second
    clock.advanceTo(3);
    // EXPECT_EQ compares doubles exactly, so a time summed from rounded 33.3 ms steps could fail
    // here. Three ticks are 3 * 1000 / 30 = 100 ms.
    EXPECT_EQ(clock.nowMs(), 100.0);
    clock.advanceTo(30000);
    EXPECT_EQ(clock.nowMs(), 1000000.0);
    clock.advanceTo(10);  // never backwards
    EXPECT_EQ(clock.tick(), 30000);

    Clock fast(240);
    fast.advanceTo(240 * 3600);
    EXPECT_EQ(fast.nowMs(), 3600.0 * 1000);
}

TEST(Timer, RepeatsWithoutDriftOverAThousandFires) {
    // 70 ms does not divide a 33.3 ms tick: fire k is due at k*70 ms and is delivered at the
    // first tick at or after it, ceil(k * 70 * 30 / 1000).
    Clock clock;
    Timer t(clock, 70, 0);
    FireLog log;
    logFires(t, clock, log);
    t.start();
    for (int64_t n = 1; n <= 2200; ++n) clock.advanceTo(n);
    // 2200 ticks are 73333 ms, enough for 1047 fires of 70 ms. This is an ASSERT because the loop
    // below indexes the first 1000 entries.
    ASSERT_GE(log.ticks.size(), 1000u);
    // Adding 999 before the integer division rounds up: fire 1 is due at 70 ms, tick 2.1, and
    // arrives at tick 3, while fire 10 is due at 700 ms and lands exactly on tick 21.
    for (int64_t k = 1; k <= 1000; ++k)
        ASSERT_EQ(log.ticks[k - 1], (k * 70 * 30 + 999) / 1000) << "fire " << k;
    EXPECT_EQ(t.currentCount(), int(log.ticks.size()));
}

TEST(Timer, CatchesUpInDueOrderWhenTheClockJumps) {
    Clock clock;
    Timer a(clock, 100, 0), b(clock, 150, 0);
    FireLog log;
    logFires(a, clock, log, "a");
    logFires(b, clock, log, "b");
    a.start();
    b.start();
    clock.advanceTo(10);  // 333 ms at once
    // a at 100, 200, 300; b at 150, 300; the tie at 300 goes to a, started first.
    EXPECT_EQ(log.order, (std::vector<std::string>{"a", "b", "a", "a", "b"}));
}

TEST(Timer, FiresOnceThenCompletes) {
    Clock clock;
    Timer t(clock, 1000, 1);
    FireLog log;
    int completions = 0;
    // Starts as true so that a handler that never ran cannot look like one that saw a stopped
    // timer. The last fire of a counted timer finds running() already false.
    bool runningInHandler = true;
    t.onTimer([&] { log.ticks.push_back(clock.tick()); runningInHandler = t.running(); });
    t.onComplete([&] { completions++; });
    t.start();
    for (int64_t n = 1; n <= 200; ++n) clock.advanceTo(n);
    EXPECT_EQ(log.ticks, (std::vector<int64_t>{30}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(runningInHandler);
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.currentCount(), 1);
    EXPECT_EQ(clock.runningTimers(), 0u);
}

TEST(Timer, CountedTimerStopsAfterItsCount) {
    Clock clock;
    Timer t(clock, 200, 3);
    FireLog log;
    logFires(t, clock, log);
    t.start();
    for (int64_t n = 1; n <= 100; ++n) clock.advanceTo(n);
    // 200 ms is 6 ticks, and the ticks from 19 to 100 add nothing once the count of 3 is reached.
    EXPECT_EQ(log.ticks, (std::vector<int64_t>{6, 12, 18}));
}

// Each case: at tick `at`, do something to a 1000 ms timer started at tick 0, then see
// when it fires.
TEST(Timer, StartStopResetAndDelayChanges) {
    struct Case {
        const char* what;
        int64_t at;
        std::function<void(Timer&)> act;
        std::vector<int64_t> fires;  // ticks of fires up to tick 130
        int countAfterAct;
    };
    // A full 1000 ms is 30 ticks, so a timer restarted at tick 40 fires next at 70. A delay change
    // keeps the last fire as its base instead: 2000 ms set at tick 45 counts from tick 30 and
    // gives 90.
    const Case cases[] = {
        {"start on a running timer changes nothing", 10, [](Timer& t) { t.start(); },
         {30, 60, 90, 120}, 0},
        {"stop then start waits a full delay", 40, [](Timer& t) { t.stop(); t.start(); },
         {30, 70, 100, 130}, 1},
        {"reset zeroes the count and stops", 40, [](Timer& t) { t.reset(); }, {30}, 0},
        {"reset then start waits a full delay", 40, [](Timer& t) { t.reset(); t.start(); },
         {30, 70, 100, 130}, 0},
        {"a longer delay counts from the last fire", 45, [](Timer& t) { t.setDelay(2000); },
         {30, 90}, 1},
        {"a shorter delay still due counts from the last fire", 35,
         [](Timer& t) { t.setDelay(500); }, {30, 45, 60, 75, 90, 105, 120}, 1},
        // 1000 + 300 ms was tick 39, already past at tick 50: due at once (at tick 50's time,
        // delivered with tick 51), then every 300 ms from tick 50's time.
        {"a shorter delay already past fires at the next delivery", 50,
         [](Timer& t) { t.setDelay(300); }, {30, 51, 59, 68, 77, 86, 95, 104, 113, 122}, 1},
        {"a delay change on a stopped timer applies at its next start", 40,
         [](Timer& t) { t.stop(); t.setDelay(500); t.start(); }, {30, 55, 70, 85, 100, 115, 130}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clock clock;
        Timer t(clock, 1000, 0);
        FireLog log;
        logFires(t, clock, log);
        t.start();
        for (int64_t n = 1; n <= 130; ++n) {
            clock.advanceTo(n);
            if (n == c.at) {
                // The action comes after the clock has reached this tick, so fires due by then are
                // already counted: at tick 40 the count is 1 from the fire at tick 30. Stop keeps
                // that count and reset clears it.
                c.act(t);
                EXPECT_EQ(t.currentCount(), c.countAfterAct);
            }
        }
        EXPECT_EQ(log.ticks, c.fires);
    }
}

TEST(Timer, CountedTimerRestartsAfterReset) {
    Clock clock;
    Timer t(clock, 100, 2);
    int completions = 0;
    t.onComplete([&] { completions++; });
    t.start();
    // Tick 6 is 200 ms, so both fires and the completion happen within this one call. The restart
    // then counts from 200 ms, giving fires at ticks 9 and 12 and a second completion.
    clock.advanceTo(6);
    EXPECT_EQ(t.currentCount(), 2);
    t.reset();
    t.start();
    clock.advanceTo(9);
    EXPECT_EQ(t.currentCount(), 1);
    clock.advanceTo(12);
    EXPECT_EQ(t.currentCount(), 2);
    EXPECT_EQ(completions, 2);
}

TEST(Timer, TiesFireInStartOrder) {
    // Construction and handler order stay the same in both passes, so the reversed result can come
    // only from the order of the starts.
    for (bool aFirst : {true, false}) {
        Clock clock;
        Timer a(clock, 100, 0), b(clock, 100, 0);
        FireLog log;
        logFires(a, clock, log, "a");
        logFires(b, clock, log, "b");
        if (aFirst) { a.start(); b.start(); } else { b.start(); a.start(); }
        clock.advanceTo(3);
        const std::vector<std::string> expected =
            aFirst ? std::vector<std::string>{"a", "b"} : std::vector<std::string>{"b", "a"};
        EXPECT_EQ(log.order, expected);
    }
    // Started later but due at the same time as an earlier timer: the earlier start goes first.
    Clock clock;
    Timer slow(clock, 200, 1), quick(clock, 100, 1);
    FireLog log;
    logFires(slow, clock, log, "slow");
    logFires(quick, clock, log, "quick");
    slow.start();
    clock.advanceTo(3);
    quick.start();
    clock.advanceTo(6);
    EXPECT_EQ(log.order, (std::vector<std::string>{"slow", "quick"}));
}

TEST(Timer, HandlerStopsAnotherTimerDueInTheSameDelivery) {
    Clock clock;
    Timer a(clock, 100, 0), b(clock, 100, 0);
    FireLog log;
    // Both timers are due at 100 ms and a goes first, so b is stopped after it came due but before
    // its turn. It must neither fire nor count.
    a.onTimer([&] { log.order.push_back("a"); b.stop(); });
    logFires(b, clock, log, "b");
    a.start();
    b.start();
    clock.advanceTo(3);
    EXPECT_EQ(log.order, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(b.running());
    EXPECT_EQ(b.currentCount(), 0);
}

TEST(Timer, HandlerDestroysItsOwnTimer) {
    Clock clock;
    auto doomed = std::make_unique<Timer>(clock, 100, 1);
    Timer other(clock, 100, 0);
    int completions = 0, otherFires = 0;
    // This is the unique_ptr's reset, not Timer::reset: it destroys the timer while that timer's
    // own handler is running.
    doomed->onTimer([&] { doomed.reset(); });
    doomed->onComplete([&] { completions++; });
    other.onTimer([&] { otherFires++; });
    doomed->start();
    other.start();
    clock.advanceTo(3);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(completions, 0);  // its owner is gone: nothing more runs for it
    EXPECT_EQ(otherFires, 1);
    // The destroyed timer has left the clock's list, and the delivery still went on to the other
    // one.
    EXPECT_EQ(clock.runningTimers(), 1u);
}

TEST(Timer, HandlerDestroysAnotherTimerDueInTheSameDelivery) {
    Clock clock;
    Timer a(clock, 100, 0);
    auto b = std::make_unique<Timer>(clock, 100, 0);
    int bFires = 0;
    a.onTimer([&] { b.reset(); });
    b->onTimer([&] { bFires++; });
    a.start();
    b->start();
    clock.advanceTo(3);
    EXPECT_EQ(bFires, 0);
}

TEST(Timer, HandlerReplacesItsOwnHandlerAndStartsTimers) {
    Clock clock;
    Timer t(clock, 100, 0);
    Timer late(clock, 100, 1);
    std::vector<int64_t> lateFires;
    late.onTimer([&] { lateFires.push_back(clock.tick()); });
    int first = 0, second = 0;
    t.onTimer([&] {
        first++;
        late.start();  // due 100 ms after this delivery, not in it
        // Replaces the handler while it is executing. The running call finishes as the first
        // handler, and the fire at tick 6 uses the second.
        t.onTimer([&] { second++; });
    });
    t.start();
    clock.advanceTo(3);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(lateFires.empty());
    clock.advanceTo(6);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(lateFires, (std::vector<int64_t>{6}));
}

TEST(Timer, DestroyedWhileRunningOrAfterItsClock) {
    Clock clock;
    {
        Timer t(clock, 100, 0);
        t.start();
        EXPECT_EQ(clock.runningTimers(), 1u);
    }
    EXPECT_EQ(clock.runningTimers(), 0u);
    clock.advanceTo(10);

    // Built without a clock, so it attaches to the newest one alive, which is `clock` at this
    // point.
    auto orphan = std::make_unique<Timer>(1000.0, 0);
    {
        Clock shortLived;
        Timer onIt(shortLived, 100, 0);
        auto t = std::make_unique<Timer>(shortLived, 100, 0);
        t->start();
        // After the swap t holds the timer that belongs to `clock`, and its reset destroys that
        // one. The running timer of shortLived moves to orphan, while onIt is destroyed before its
        // clock, as locals go in reverse order.
        orphan.swap(t);  // now outlives its clock
        t.reset();
    }
    orphan->stop();
    orphan->start();  // its clock is gone: nothing happens
    EXPECT_FALSE(orphan->running());
}

TEST(Timer, CurrentClockIsTheNewestAlive) {
    Clock outer;
    {
        Clock inner;
        EXPECT_EQ(&Clock::current(), &inner);
        Timer t(100, 1);
        t.start();
        EXPECT_EQ(inner.runningTimers(), 1u);
        EXPECT_EQ(outer.runningTimers(), 0u);
    }
    EXPECT_EQ(&Clock::current(), &outer);
}

TEST(Timer, TracesStartsAndStops) {
    Clock clock;
    std::vector<std::string> lines;
    // The line is copied into a string, since a string_view need not stay valid after the call.
    clock.tracer = [&](std::string_view l) { lines.emplace_back(l); };
    Timer t(clock, 1000, 2);
    t.setName("secTimer");
    t.start();
    t.start();  // no change, no line
    // 60 ticks are 2000 ms, the second and last fire, so the stop line comes from here and reports
    // count 2.
    clock.advanceTo(60);
    t.stop();   // already stopped by its count
    EXPECT_EQ(lines, (std::vector<std::string>{"timer started secTimer 1000ms repeat 2",
                                               "timer stopped secTimer count 2"}));
}

TEST(Timer, TinyDelaysCannotRunAway) {
    Clock clock;
    Timer t(clock, 0, 0);
    t.start();
    clock.advanceTo(3);  // 100 ms: at most one fire per ms
    EXPECT_EQ(t.currentCount(), 100);
}

}  // namespace
}  // namespace ls
