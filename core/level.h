// The level contract: what a play screen reads of the scripted scene it runs, the target
// clip conventions, and the registry that makes a level from its class name.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/clip.h"
#include "platform/time/clock.h"

namespace ls {

class Level {
public:
    Level(std::string className);
    virtual ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    const std::string& className() const { return className_; }
    // The level's display object: the scene picture with its targets and covers. The play
    // screen adds it to its own display and scales and moves it.
    const ClipPtr& clip() const { return clip_; }

    // ---- scene shapes (children of the scene picture; shapeless by default) ----
    ClipPtr hitter, glass, noHit;

    // ---- fixed members ----
    bool hitDisplay = false;
    bool timed = false;
    bool humveeDisplay = false;
    int zoomNum = 0;
    double impactScale = 0;
    double bgScale = 0;

    // ---- flags and counters the screens poll ----
    bool dead = false, win = false, fail = false;
    int humveeHealth = 100;
    int mins = 0, secs = 0, milisecs = 0;
    std::unique_ptr<Timer> secTimer, milisecTimer;
    int targetsPlaced = 0;
    bool endCodeCalled = false;

    // A new list of the current target clips on every call, in the level's order.
    virtual std::vector<ClipPtr> targets() { return {}; }
    // Carbine levels: the list itself, appended to and emptied by the level.
    std::vector<ClipPtr> targetArray;
    // Releases the level: removes its rule handlers and timer listeners.
    virtual void endCode() {}

    // ---- one family each ----
    virtual void placeTarget1() {}                 // bg_bottle
    ClipPtr aimBarLeft, aimBarRight, aimBarUp, aimBarDown;  // bg_bottle
    int bonus = 0;                                 // bg_sniper
    bool moveLeft = false;                         // bg_sniper
    virtual void hitResponse() {}                  // bg_kickUp
    bool live = false;                             // bg_timedAssault
    int mils = 0;                                  // bg_timedAssault
    std::unique_ptr<Timer> milsTimer;              // bg_timedAssault

protected:
    // Shows a scene picture class as the level's backdrop and takes its hitter, glass and
    // noHit children (those it lacks stay shapeless).
    ClipPtr setScene(const std::string& sceneClass);
    // Makes a library clip, adds it to the level at (x, y) and returns it.
    ClipPtr place(const std::string& className, float x, float y, const std::string& name = "");
    // Starts the level's looped ambience.
    void startAmbience(const std::string& sound, int loops = 99);
    // Registers a per-tick rule handler on the level's clip.
    void addRule(const std::string& key, std::function<void()> rule);
    void removeRule(const std::string& key);

    ClipPtr clip_;

private:
    std::string className_;
};

using LevelPtr = std::shared_ptr<Level>;

// ---- target clip conventions ----

// A target's `dead` flag: unset until its level sets it (an unset flag never panics).
std::optional<bool> targetDead(const Clip& target);
void setTargetDead(Clip& target, bool dead);
// Carbine levels' `died` flag, kept the same way.
std::optional<bool> targetDied(const Clip& target);
void setTargetDied(Clip& target, bool died);
// Any other per-target member a level hangs on its targets.
double targetVar(const Clip& target, const std::string& name, double fallback = 0);
void setTargetVar(Clip& target, const std::string& name, double value);

// ---- the registry ----

// Makes a level from its class name; null (and one logged line, once per name) when the
// class does not exist in this build.
LevelPtr makeLevel(const std::string& className);
bool levelExists(const std::string& className);
struct LevelRegistration {
    LevelRegistration(const char* className, LevelPtr (*make)());
};
// One line at the foot of a level's file: LS_REGISTER_LEVEL(bg_mission5);
#define LS_REGISTER_LEVEL(cls) \
    static ::ls::LevelRegistration cls##_registration(#cls, [] { return ::ls::LevelPtr(std::make_shared<cls>()); })

}  // namespace ls
