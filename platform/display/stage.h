// The stage: the root of the display tree, the tick that drives every timeline and tick
// handler, and the delivery of touches, pointer events, device keys and tilt readings.
//
// One tick, in order:
//   (a) every playing clip on the stage moves its playhead one frame, children before
//       parents; children a frame change makes exist at once, at their frame 1, and first
//       advance next tick;
//   (b) tick handlers run in the order they were registered; handlers registered during
//       the pass first run next tick, handlers removed during it do not run;
//   (c) frame actions of the clips whose frame changed (in the order they changed).
// Input events are delivered between ticks; after each one, pending frame actions run.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/clip.h"
#include "platform/display/events.h"

namespace ls {

constexpr float kStageWidth = 960;
constexpr float kStageHeight = 640;

// Readings of the accelerometer, delivered to listeners at a requested interval.
class Accelerometer {
public:
    using Listener = std::function<void(float x, float z)>;
    // The interval between readings in milliseconds (the device may round it).
    void setRequestedUpdateInterval(double ms) { intervalMs_ = ms > 0 ? ms : 0; }
    double interval() const { return intervalMs_; }
    void addListener(std::string key, Listener fn);
    void removeListener(std::string_view key);
    // The device's current reading in g (held until the next reading).
    void setReading(float x, float z) { x_ = x; z_ = z; }
    float readingX() const { return x_; }
    float readingZ() const { return z_; }
    // Delivers the readings due up to `nowMs` (at most one per interval).
    void deliverDue(double nowMs);

private:
    double intervalMs_ = 100;
    double nextDueMs_ = 0;
    float x_ = 0, z_ = 0;
    std::vector<std::pair<std::string, std::shared_ptr<Listener>>> listeners_;
};

class Stage {
public:
    Stage();
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // The stage that clips made now belong to (the most recent one still alive).
    static Stage* current();

    Clip& root() { return *root_; }
    const ClipPtr& rootPtr() const { return root_; }
    int tickCount() const { return ticks_; }

    // One display tick: (a), (b), (c) above.
    void tick();

    // ---- input (stage coordinates) ----
    void touchBegin(int finger, Vec2 p);
    void touchMove(int finger, Vec2 p);
    void touchEnd(int finger, Vec2 p);
    // Returns true if a handler swallowed the key.
    bool deviceKey(DeviceKey key);
    using KeyHandler = std::function<void(KeyEvent&)>;
    void addKeyListener(std::string key, KeyHandler fn);
    void removeKeyListener(std::string_view key);
    Accelerometer& accelerometer() { return accel_; }

    // The deepest visible touch target under a stage point, or null.
    Clip* touchTargetAt(Vec2 p) const;

    // ---- used by clips ----
    void registerTick(Clip* owner, const std::string& key, std::function<void()> fn);
    void unregisterTick(Clip* owner, std::string_view key);
    void forgetClip(Clip* c);  // a clip is being destroyed
    void queueFrameActions(Clip* c, int frame);
    void runPendingFrameActions();
    // Reports an error the game can survive (an unknown label, say): one line, once each.
    void reportError(const std::string& message);
    // One line per notable event, for the headless runner's trace.
    std::function<void(const std::string&)> tracer;
    void trace(const std::string& line) { if (tracer) tracer(line); }

private:
    void advanceTree(Clip& c);
    void bubble(EventType type, Clip* target, int finger, Vec2 p);
    std::vector<Clip*> chain(Clip* target) const;  // target and its ancestors

    ClipPtr root_;
    Stage* previous_ = nullptr;
    int ticks_ = 0;

    struct TickEntry {
        Clip* owner;
        std::string key;
        std::shared_ptr<std::function<void()>> fn;
        bool removed = false;
    };
    std::vector<TickEntry> tickHandlers_;
    int tickDepth_ = 0;

    struct Pending {
        std::weak_ptr<Clip> clip;
        int frame;
    };
    std::vector<Pending> pending_;
    bool runningActions_ = false;

    struct Finger {
        bool down = false;
        std::weak_ptr<Clip> pressed;  // the target at touch begin
        std::weak_ptr<Clip> over;     // the target under the finger now
    };
    std::map<int, Finger> fingers_;
    std::vector<std::pair<std::string, std::shared_ptr<KeyHandler>>> keyHandlers_;
    std::vector<std::string> reported_;
    Accelerometer accel_;
};

}  // namespace ls
