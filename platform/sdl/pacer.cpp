#include "platform/sdl/pacer.h"

#include <algorithm>
#include <cmath>

namespace ls {

TickPacer::TickPacer(int ticksPerSecond, int maxCatchUp)
    : rate_(std::max(ticksPerSecond, 1)), maxCatchUp_(std::max(maxCatchUp, 1)) {}

void TickPacer::start(double nowMs) {
    originMs_ = nowMs;
    sinceOrigin_ = 0;
}

double TickPacer::nextDueMs() const {
    return originMs_ + double(sinceOrigin_ + 1) * 1000.0 / rate_;
}

int TickPacer::ticksDue(double nowMs) {
    // Ticks whose due time has come: those n with origin + n * period <= now.
    int64_t reached = int64_t(std::floor((nowMs - originMs_) * rate_ / 1000.0 + 1e-9));
    int64_t due = reached - sinceOrigin_;
    if (due <= 0) return 0;
    if (due > maxCatchUp_) {
        // A stall: run the cap, then schedule the next tick a full period from now.
        originMs_ = nowMs;
        sinceOrigin_ = 0;
        total_ += maxCatchUp_;
        ++resets_;
        return maxCatchUp_;
    }
    sinceOrigin_ += due;
    total_ += due;
    return int(due);
}

double TickPacer::msUntilNext(double nowMs) const { return std::max(0.0, nextDueMs() - nowMs); }

}  // namespace ls
