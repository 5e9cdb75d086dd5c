/*
 * Virtual time is kept in a Core that each Clock shares with its timers, which hold it weakly, so
 * a timer can outlive its clock and then just stops firing. Starting a timer puts its state on the
 * core's schedule. Advancing the clock moves the time first and then fires due timers one at a
 * time, searching the schedule afresh after each, so whatever a handler starts, stops or re-times
 * counts at once. The last fire of a counted timer, a stop or a destruction takes the state off
 * the schedule.
 */
#include "platform/time/clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ls {

struct TimerState {
    double delayMs = 0;
    ClockTime delay = 0;    // in clock units, at least 1 ms
    int repeatCount = 0;
    int count = 0;
    bool running = false;
    bool alive = true;      // false once the Timer object is gone
    // Base from which setDelay() recomputes due; in fire() it takes the old due time, not the time
    // of delivery.
    ClockTime anchor = 0;   // the last start or fire
    ClockTime due = 0;
    uint64_t startOrder = 0;
    std::shared_ptr<const Timer::Handler> onTimer, onComplete;
    std::string name = "timer";
};

struct Clock::Core {
    int rate = kDefaultFrameRate;
    int64_t tick = 0;
    ClockTime now = 0;
    uint64_t nextStartOrder = 0;
    bool delivering = false;
    std::vector<std::shared_ptr<TimerState>> scheduled;  // the running timers
    // Null once the Clock is destroyed; a handler may do that while the core is still delivering,
    // so trace() checks it.
    Clock* owner = nullptr;

    void trace(const std::string& line) const {
        if (owner && owner->tracer) owner->tracer(line);
    }
    void unschedule(const TimerState* s) {
        auto it = std::find_if(scheduled.begin(), scheduled.end(),
                               [s](const auto& p) { return p.get() == s; });
        if (it != scheduled.end()) scheduled.erase(it);
    }
    // The running timer due first (ties: started first), if it is due by now.
    std::shared_ptr<TimerState> nextDue() const {
        std::shared_ptr<TimerState> best;
        for (const auto& s : scheduled) {
            if (s->due > now) continue;
            if (!best || s->due < best->due ||
                (s->due == best->due && s->startOrder < best->startOrder))
                best = s;
        }
        return best;
    }
    void fire(const std::shared_ptr<TimerState>& s);
};

namespace {

std::vector<Clock*>& liveClocks() {
    static std::vector<Clock*> clocks;
    return clocks;
}

std::string formatMs(double ms) {
    char buf[32];
    // The size check comes before the cast, since converting a double outside the range of long
    // long is undefined.
    if (ms == std::floor(ms) && std::fabs(ms) < 1e15)
        std::snprintf(buf, sizeof buf, "%lldms", static_cast<long long>(ms));
    else
        std::snprintf(buf, sizeof buf, "%gms", ms);
    return buf;
}

void traceStop(const Clock::Core& c, const TimerState& s) {
    c.trace("timer stopped " + s.name + " count " + std::to_string(s.count));
}

}  // namespace

// Whether this is the last fire is settled before any handler runs. The timer is also off the
// schedule by then, so a handler can call start() on it and have it accepted. Stepping from due
// instead of now keeps the grid: at 30 ticks per second a 100 ms delay is 3000 units, and a jump
// from tick 0 to tick 10 (10000 units) fires at 3000, 6000 and 9000, leaving 12000 as the next due
// time.
void Clock::Core::fire(const std::shared_ptr<TimerState>& s) {
    s->count++;
    const bool last = s->repeatCount > 0 && s->count >= s->repeatCount;
    if (last) {
        s->running = false;
        unschedule(s.get());
        traceStop(*this, *s);
    } else {
        s->anchor = s->due;
        s->due += s->delay;
    }
    // Copies keep the handlers alive even if one of them replaces itself or destroys the
    // timer that owns it.
    auto onTimer = s->onTimer;
    if (onTimer && *onTimer) (*onTimer)();
    auto onComplete = s->onComplete;
    if (last && s->alive && onComplete && *onComplete) (*onComplete)();
}

Clock::Clock(int ticksPerSecond) : core_(std::make_shared<Core>()) {
    core_->rate = std::clamp(ticksPerSecond, 1, 1000);
    core_->owner = this;
    liveClocks().push_back(this);
}

Clock::~Clock() {
    core_->owner = nullptr;
    auto& clocks = liveClocks();
    clocks.erase(std::remove(clocks.begin(), clocks.end(), this), clocks.end());
}

Clock& Clock::current() {
    auto& clocks = liveClocks();
    if (clocks.empty()) {
        // The list was constructed before this clock, so it is destroyed after it and the
        // destructor can still erase its entry at exit.
        static Clock fallback;  // registers itself; lives until exit
        return fallback;
    }
    return *clocks.back();
}

int Clock::ticksPerSecond() const { return core_->rate; }
int64_t Clock::tick() const { return core_->tick; }
ClockTime Clock::now() const { return core_->now; }
double Clock::nowMs() const { return double(core_->now) / core_->rate; }

ClockTime Clock::fromMs(double ms) const {
    // Written as a negated test so that NaN gives 0 too.
    if (!(ms > 0)) return 0;
    // The cap keeps the product within int64_t: 1e15 ms at the highest rate of 1000 is 1e18 units.
    return std::llround(std::min(ms, 1e15) * core_->rate);
}

void Clock::advanceTo(int64_t tick) {
    if (tick > core_->tick) {
        core_->tick = tick;
        core_->now = timeOfTick(tick);
    }
    // Runs even when the tick did not move, so timers already due still fire.
    deliverDueTimers();
}

void Clock::deliverDueTimers() {
    // The outer loop compares against the core's current time on each search, so it also picks up
    // timers that became due by the nested advance.
    if (core_->delivering) return;  // a handler advanced the clock: the outer loop goes on
    // Keep the core alive even if a handler destroys this clock.
    std::shared_ptr<Core> core = core_;
    core->delivering = true;
    while (auto s = core->nextDue()) core->fire(s);
    core->delivering = false;
}

size_t Clock::runningTimers() const { return core_->scheduled.size(); }

// ---- Timer ----

Timer::Timer(double delayMs, int repeatCount) : Timer(Clock::current(), delayMs, repeatCount) {}

Timer::Timer(Clock& clock, double delayMs, int repeatCount)
    : clock_(clock.core_), state_(std::make_shared<TimerState>()) {
    state_->repeatCount = std::max(0, repeatCount);
    setDelay(delayMs);
}

Timer::~Timer() {
    stop();
    state_->alive = false;
}

void Timer::start() {
    auto c = clock_.lock();
    if (!c || state_->running) return;
    state_->running = true;
    state_->anchor = c->now;
    state_->due = c->now + state_->delay;
    state_->startOrder = c->nextStartOrder++;
    c->scheduled.push_back(state_);
    c->trace("timer started " + state_->name + " " + formatMs(state_->delayMs) + " repeat " +
             std::to_string(state_->repeatCount));
}

void Timer::stop() {
    if (!state_->running) return;
    // Cleared even when the clock is gone, so running() turns false either way.
    state_->running = false;
    if (auto c = clock_.lock()) {
        c->unschedule(state_.get());
        traceStop(*c, *state_);
    }
}

void Timer::reset() {
    stop();
    state_->count = 0;
}

bool Timer::running() const { return state_->running; }
int Timer::currentCount() const { return state_->count; }
double Timer::delay() const { return state_->delayMs; }
int Timer::repeatCount() const { return state_->repeatCount; }

void Timer::setDelay(double ms) {
    auto c = clock_.lock();
    const int rate = c ? c->rate : kDefaultFrameRate;
    // NaN and both infinities become 1 ms; finite values are held to 1 to 1e12 ms.
    const double clamped = std::isfinite(ms) ? std::clamp(ms, 1.0, 1e12) : 1.0;
    state_->delayMs = clamped;
    // Must stay positive: with a delay of 0, fire() would leave due where it is and the delivery
    // loop would not end. At rate 30, 16.67 ms is 500.1 and rounds to 500 units.
    state_->delay = std::max<ClockTime>(rate, std::llround(clamped * rate));
    // With an anchor of 0 and now at 2000 units, a new delay of 1500 would be due in the past, so
    // due becomes 2000.
    if (state_->running && c) state_->due = std::max(state_->anchor + state_->delay, c->now);
}

void Timer::setRepeatCount(int n) {
    state_->repeatCount = std::max(0, n);
    if (state_->running && state_->repeatCount > 0 && state_->count >= state_->repeatCount) stop();
}

void Timer::onTimer(Handler fn) { state_->onTimer = std::make_shared<const Handler>(std::move(fn)); }
void Timer::onComplete(Handler fn) {
    state_->onComplete = std::make_shared<const Handler>(std::move(fn));
}
void Timer::setName(std::string name) { state_->name = std::move(name); }

}  // namespace ls
