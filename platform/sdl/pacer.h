// Paces the fixed-rate ticks against the wall clock.
//
// Tick n after the start is due at start + n * 1000 / rate ms, computed from n, so the
// schedule never drifts however late each frame wakes. After a stall (the window was
// dragged, the machine slept) at most `maxCatchUp` ticks run back to back; the rest are
// dropped and the schedule starts afresh from that moment, so the game slows down for a
// moment instead of racing through seconds of ticks.
#pragma once
#include <cstdint>

namespace ls {

class TickPacer {
public:
    explicit TickPacer(int ticksPerSecond = 30, int maxCatchUp = 4);

    // Starts the schedule at `nowMs`: the first tick is due one period later.
    void start(double nowMs);
    // How many ticks to run now (0 .. maxCatchUp); they count as run.
    int ticksDue(double nowMs);
    // Milliseconds from `nowMs` until the next tick is due (0 if it already is).
    double msUntilNext(double nowMs) const;

    // The wall-clock time the next tick is due at.
    double nextDueMs() const;
    // Ticks handed out since start().
    int64_t ticksRun() const { return total_; }
    // How many times a stall reset the schedule.
    int64_t resets() const { return resets_; }
    double periodMs() const { return 1000.0 / rate_; }

private:
    int rate_;
    int maxCatchUp_;
    double originMs_ = 0;  // the schedule's start
    int64_t sinceOrigin_ = 0;  // ticks run since originMs_
    int64_t total_ = 0;
    int64_t resets_ = 0;
};

}  // namespace ls
