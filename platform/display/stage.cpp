/*
 * Drives the display tree from two sides, ticks and input. Touches are resolved to a clip by pick
 * and travel from it up to the root through bubble, while keys and tilt readings go to flat
 * listener lists. Clips queue their frame actions here, and ticks, touches and keys finish by
 * draining that queue. Since handlers may change the tree or the lists while they run, the loops
 * work on snapshots, held pointers or removal flags.
 */
#include "platform/display/stage.h"

#include <algorithm>
#include <cstdio>

namespace ls {

namespace {
Stage* g_current = nullptr;
}  // namespace

// ---- accelerometer ----

void Accelerometer::addListener(std::string key, Listener fn) {
    // A key that is already registered keeps its first listener; the new function is dropped.
    for (auto& [k, l] : listeners_)
        if (k == key) return;
    listeners_.emplace_back(std::move(key), std::make_shared<Listener>(std::move(fn)));
}

void Accelerometer::removeListener(std::string_view key) {
    std::erase_if(listeners_, [&](const auto& l) { return l.first == key; });
}

void Accelerometer::deliverDue(double nowMs) {
    if (listeners_.empty()) {
        // With no listeners the schedule follows the clock, so a listener added after a long idle
        // time starts without a backlog.
        nextDueMs_ = nowMs;
        return;
    }
    // The small tolerance keeps rounding in the summed intervals from delaying a reading to the
    // next call.
    if (nowMs + 1e-9 < nextDueMs_) return;
    // Readings that fell due during a stall are not replayed: one reading, then on schedule.
    nextDueMs_ = nowMs - nextDueMs_ >= intervalMs_ ? nowMs + intervalMs_ : nextDueMs_ + intervalMs_;
    // Iterating a copy lets listeners add or remove entries; one removed during the pass still
    // gets this reading.
    auto snapshot = listeners_;
    for (auto& [key, fn] : snapshot) (*fn)(x_, z_);
}

// ---- stage ----

Stage::Stage() : previous_(g_current) {
    g_current = this;
    root_ = Clip::container("root");
}

Stage::~Stage() {
    // The tree goes first, while this stage is still current and the tick list exists, so
    // forgetClip can still be called by dying clips.
    root_.reset();
    tickHandlers_.clear();
    g_current = previous_;
}

Stage* Stage::current() { return g_current; }

void Stage::advanceTree(Clip& c) {
    // Children before parents; a child made by its parent's frame change this tick is not
    // visited (the loop bound is re-read, but new children land where visiting ended).
    for (int i = 0; i < c.numChildren(); ++i) advanceTree(*c.childAt(i));
    c.advance();
}

void Stage::tick() {
    // Clips made since the last delivery (outside any handler) get their frame actions
    // before their first advance: a stop on frame 1 holds frame 1.
    runPendingFrameActions();
    ++ticks_;
    advanceTree(*root_);

    // The count is fixed before the pass, and entries are reached by index because a handler may
    // register more and reallocate the vector.
    size_t n = tickHandlers_.size();
    // While the depth is above zero, removals only set a flag. Erasing at once would shift later
    // entries under the loop and skip some.
    ++tickDepth_;
    for (size_t i = 0; i < n; ++i) {
        if (tickHandlers_[i].removed) continue;
        // This copy keeps the function alive while it runs, whatever happens to its entry.
        std::shared_ptr<std::function<void()>> fn = tickHandlers_[i].fn;
        (*fn)();
    }
    --tickDepth_;
    if (tickDepth_ == 0)
        std::erase_if(tickHandlers_, [](const TickEntry& e) { return e.removed; });

    runPendingFrameActions();
}

void Stage::registerTick(Clip* owner, const std::string& key, std::function<void()> fn) {
    tickHandlers_.push_back({owner, key, std::make_shared<std::function<void()>>(std::move(fn))});
}

void Stage::unregisterTick(Clip* owner, std::string_view key) {
    for (TickEntry& e : tickHandlers_)
        if (!e.removed && e.owner == owner && e.key == key) e.removed = true;
    if (tickDepth_ == 0)
        std::erase_if(tickHandlers_, [](const TickEntry& e) { return e.removed; });
}

void Stage::forgetClip(Clip* c) {
    for (TickEntry& e : tickHandlers_)
        if (e.owner == c) e.removed = true;
    if (tickDepth_ == 0)
        std::erase_if(tickHandlers_, [](const TickEntry& e) { return e.removed; });
}

void Stage::queueFrameActions(Clip* c, int frame) {
    // The weak pointer lets a queued clip die; the frame is stored so that the action can be
    // dropped if the clip has moved on.
    pending_.push_back({c->weak_from_this(), frame});
}

void Stage::runPendingFrameActions() {
    // A nested call returns at once, leaving the outer loop to reach the new entries because it
    // re-reads the size.
    if (runningActions_) return;  // actions queued by actions run in this same loop
    runningActions_ = true;
    size_t guard = 0;
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Copied, since an action may queue more entries and reallocate pending_.
        Pending p = pending_[i];
        if (ClipPtr c = p.clip.lock(); c && c->currentFrame() == p.frame) c->runFrameActions(p.frame);
        // Two clips or frames that keep triggering each other would otherwise never let this loop
        // end.
        if (++guard > 100000) {
            reportError("frame actions keep sending clips to new frames; stopped after 100000");
            break;
        }
    }
    pending_.clear();
    runningActions_ = false;
}

void Stage::reportError(const std::string& message) {
    if (std::find(reported_.begin(), reported_.end(), message) != reported_.end()) return;
    reported_.push_back(message);
    std::fprintf(stderr, "display: %s\n", message.c_str());
    trace("error " + message);
}

// ---- input ----

namespace {
// Searches children from last to first and before the clip itself, so the frontmost, deepest
// target wins. An invisible clip hides its whole subtree, while a visible clip that is no touch
// target still lets its children be found. The root is never returned; callers substitute it for
// null.
Clip* pick(Clip& c, Vec2 p, const Clip* root) {
    if (!c.visible()) return nullptr;
    for (int i = c.numChildren(); i-- > 0;)
        if (Clip* t = pick(*c.childAt(i), p, root)) return t;
    if (&c != root && c.touchTarget() && c.hitTestPoint(p)) return &c;
    return nullptr;
}
}  // namespace

Clip* Stage::touchTargetAt(Vec2 p) const { return pick(*root_, p, root_.get()); }

std::vector<Clip*> Stage::chain(Clip* target) const {
    std::vector<Clip*> out;
    for (Clip* c = target; c; c = c->parent()) out.push_back(c);
    return out;
}

void Stage::bubble(EventType type, Clip* target, int finger, Vec2 p) {
    if (!target) target = root_.get();
    // Hold every clip of the chain: a handler may remove any of them.
    std::vector<ClipPtr> held;
    for (Clip* c : chain(target)) held.push_back(c->shared_from_this());
    // One event object serves the whole chain: target stays fixed and only currentTarget changes
    // from clip to clip.
    TouchEvent e;
    e.type = type;
    e.finger = finger;
    e.stage = p;
    e.target = target;
    e.targetName = target == root_.get() ? "" : target->name();
    for (const ClipPtr& c : held) {
        e.currentTarget = c.get();
        c->dispatch(e);
    }
}

void Stage::touchBegin(int finger, Vec2 p) {
    Clip* t = touchTargetAt(p);
    ClipPtr target = t ? t->shared_from_this() : root_;
    Finger& f = fingers_[finger];
    f.down = true;
    // Both fields are weak, so a remembered press does not keep a removed clip alive.
    f.pressed = target;
    f.over = target;
    bubble(EventType::TouchBegin, target.get(), finger, p);
    if (finger == 0) bubble(EventType::MouseDown, target.get(), finger, p);
    runPendingFrameActions();
}

void Stage::touchMove(int finger, Vec2 p) {
    Clip* t = touchTargetAt(p);
    ClipPtr target = t ? t->shared_from_this() : root_;
    Finger& f = fingers_[finger];
    ClipPtr before = f.over.lock();
    f.over = target;
    if (before && before != target) {
        // The finger left `before` and those of its ancestors that do not hold the new target.
        std::vector<ClipPtr> left;
        // Moving between two buttons in one panel notifies the first button but not the panel,
        // which still contains the new target.
        for (Clip* c : chain(before.get()))
            if (!c->contains(target.get())) left.push_back(c->shared_from_this());
        for (const ClipPtr& c : left) {
            TouchEvent e;
            e.finger = finger;
            e.stage = p;
            e.target = before.get();
            e.targetName = before == root_ ? "" : before->name();
            e.currentTarget = c.get();
            if (f.down) {
                e.type = EventType::TouchRollOut;
                c->dispatch(e);
            }
            if (finger == 0) {
                e.type = EventType::MouseOut;
                c->dispatch(e);
            }
        }
    }
    // A finger that is not down sends no TouchMove, yet finger 0 still sends MouseMove, which
    // gives hovering.
    if (fingers_[finger].down) bubble(EventType::TouchMove, target.get(), finger, p);
    if (finger == 0) bubble(EventType::MouseMove, target.get(), finger, p);
    runPendingFrameActions();
}

void Stage::touchEnd(int finger, Vec2 p) {
    Clip* t = touchTargetAt(p);
    ClipPtr target = t ? t->shared_from_this() : root_;
    ClipPtr pressed = fingers_[finger].pressed.lock();
    bool wasDown = fingers_[finger].down;
    // The state is read and erased before any handler runs, so handlers already see the finger as
    // lifted.
    fingers_.erase(finger);
    if (!wasDown) return;
    bubble(EventType::TouchEnd, target.get(), finger, p);
    if (finger == 0) {
        bubble(EventType::MouseUp, target.get(), finger, p);
        // A click needs press and release on the same clip. If the pressed clip has died, the lock
        // gave null, which never equals target.
        if (pressed == target) bubble(EventType::Click, target.get(), finger, p);
    }
    runPendingFrameActions();
}

void Stage::addKeyListener(std::string key, KeyHandler fn) {
    for (auto& [k, h] : keyHandlers_)
        if (k == key) return;
    keyHandlers_.emplace_back(std::move(key), std::make_shared<KeyHandler>(std::move(fn)));
}

void Stage::removeKeyListener(std::string_view key) {
    std::erase_if(keyHandlers_, [&](const auto& h) { return h.first == key; });
}

bool Stage::deviceKey(DeviceKey key) {
    KeyEvent e;
    e.key = key;
    auto snapshot = keyHandlers_;
    // Each handler in the snapshot runs, even after an earlier one has prevented the default.
    for (auto& [k, fn] : snapshot) (*fn)(e);
    runPendingFrameActions();
    return e.defaultPrevented;
}

}  // namespace ls
