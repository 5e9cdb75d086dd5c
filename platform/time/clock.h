// The virtual clock the whole game runs on, and timers on it.
//
// Time is integer-exact: it is counted in units of 1/rate ms, where rate is the number of
// ticks per second. Tick n is then at n*1000 units and m ms are m*rate units, so a tick
// never drifts against the timers (at 30 ticks per second tick 3 is exactly 100 ms).
//
// The runner drives it, once per tick and before the display tick:
//     clock.advanceTo(n);   // tick n: timers due at or before n*1000/rate ms fire here
//     stage.tick();
// Timers are delivered in due-time order; timers due at the same time fire in the order
// they were started. A handler may start, stop or destroy any timer, itself included.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ls {

constexpr int kDefaultFrameRate = 30;

struct TimerState;

// Virtual time, in units of 1/rate ms.
using ClockTime = int64_t;

class Clock {
public:
    explicit Clock(int ticksPerSecond = kDefaultFrameRate);
    ~Clock();
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    // The clock that timers made without one use: the most recent clock still alive, or a
    // process-wide clock that never advances unless someone drives it.
    static Clock& current();

    int ticksPerSecond() const;
    // The current tick (0 before the first advance).
    int64_t tick() const;
    // The current time in ms: tick * 1000 / rate.
    double nowMs() const;
    ClockTime now() const;
    ClockTime timeOfTick(int64_t tick) const { return tick * 1000; }
    // A delay in ms as clock time, rounded to the nearest unit.
    ClockTime fromMs(double ms) const;

    // Moves to tick `tick` (never backwards) and delivers the timers due by then.
    void advanceTo(int64_t tick);
    void advance(int64_t ticks = 1) { advanceTo(tick() + ticks); }
    // Delivers the timers due at or before now (advanceTo does this).
    void deliverDueTimers();

    // How many timers are running.
    size_t runningTimers() const;

    // One line per timer started or stopped ("timer started secTimer 1000ms repeat 0",
    // "timer stopped secTimer count 3"); empty by default.
    std::function<void(std::string_view)> tracer;

    struct Core;

private:
    friend class Timer;
    std::shared_ptr<Core> core_;
};

// A timer on a clock: fires every `delay` ms, `repeatCount` times (0 = until stopped).
//
// - A repeating timer's next due time is its previous due time plus its delay (no drift).
// - start() on a running timer changes nothing; stop() then start() waits a full delay.
// - reset() stops it and sets currentCount() back to 0.
// - On each fire currentCount() goes up by one, then the fire handler runs; on the last
//   fire of a counted timer it is already stopped when the fire handler runs, and the
//   completion handler runs right after (unless a handler destroyed the timer).
// - start() on a timer that has completed without a reset fires once more and completes
//   again (the count is already at its end).
// - Delays shorter than 1 ms are taken as 1 ms, so a timer cannot fire without end in one
//   delivery.
// - Destroying a timer stops it; it is safe at any moment, in its own handler too.
class Timer {
public:
    using Handler = std::function<void()>;

    // On Clock::current().
    explicit Timer(double delayMs, int repeatCount = 0);
    Timer(Clock& clock, double delayMs, int repeatCount = 0);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void start();
    void stop();
    void reset();

    bool running() const;
    int currentCount() const;
    double delay() const;
    int repeatCount() const;

    // On a running timer the next fire is due at the last start or fire plus the new
    // delay (kept on the same grid, so the timer neither drifts nor restarts); if that time
    // has already passed it fires at the next delivery. Later fires follow every new delay.
    void setDelay(double ms);
    // A running timer whose count already reached the new repeat count stops (no
    // completion handler: it did not fire to get there).
    void setRepeatCount(int n);

    void onTimer(Handler fn);
    void onComplete(Handler fn);
    // The name its trace lines carry ("timer" if none).
    void setName(std::string name);

private:
    std::weak_ptr<Clock::Core> clock_;
    std::shared_ptr<TimerState> state_;
};

}  // namespace ls
