/*
 * Provides the base that levels are built on, and a registry that makes them by class name. A
 * level owns a root clip; its scene, placed objects and tick rules all hang on that clip. Target
 * state lives in each clip's vars as numbers, so an unset flag can be told from a false one.
 */
#include "core/level.h"

#include <map>
#include <set>

#include "assets/library.h"
#include "core/runtime.h"
#include "platform/services/log.h"

namespace ls {

// clip_ must be declared before className_, since members initialise in declaration order and the
// move empties the argument.
Level::Level(std::string className) : clip_(Clip::container(className)), className_(std::move(className)) {
    hitter = Clip::container("hitter");
    glass = Clip::container("glass");
    noHit = Clip::container("noHit");
}

Level::~Level() = default;

ClipPtr Level::setScene(const std::string& sceneClass) {
    ClipPtr scene = AssetLibrary::instance().make(sceneClass, "scene");
    // Index 0 puts the scene behind children added earlier.
    clip_->addChildAt(scene, 0);
    // Matches by instance name; a member with no match keeps its present clip.
    for (ClipPtr* member : {&hitter, &glass, &noHit})
        if (ClipPtr c = scene->child((*member)->name())) *member = c;
    return scene;
}

ClipPtr Level::place(const std::string& className, float x, float y, const std::string& name) {
    ClipPtr c = AssetLibrary::instance().make(className, name);
    c->setPosition(x, y);
    clip_->addChild(c);
    return c;
}

void Level::startAmbience(const std::string& soundName, int loops) { sound().play(soundName, 0, loops); }

void Level::addRule(const std::string& key, std::function<void()> rule) {
    clip_->addTickHandler(key, std::move(rule));
}

void Level::removeRule(const std::string& key) { clip_->removeTickHandler(key); }

// ---- target flags ----

namespace {
// Empty means never set; any non-zero number reads as true.
std::optional<bool> flag(const Clip& c, const char* name) {
    auto it = c.vars.find(name);
    if (it == c.vars.end()) return std::nullopt;
    return it->second != 0;
}
}  // namespace

std::optional<bool> targetDead(const Clip& t) { return flag(t, "dead"); }
void setTargetDead(Clip& t, bool dead) { t.vars["dead"] = dead ? 1 : 0; }
std::optional<bool> targetDied(const Clip& t) { return flag(t, "died"); }
void setTargetDied(Clip& t, bool died) { t.vars["died"] = died ? 1 : 0; }

// The fallback serves only an unset name; a stored 0 is returned as 0.
double targetVar(const Clip& t, const std::string& name, double fallback) {
    auto it = t.vars.find(name);
    return it == t.vars.end() ? fallback : it->second;
}
void setTargetVar(Clip& t, const std::string& name, double value) { t.vars[name] = value; }

// ---- registry ----

namespace {
// Built on first use, so registrations made during static initialisation find the map ready
// whatever their order.
std::map<std::string, LevelPtr (*)()>& registry() {
    static std::map<std::string, LevelPtr (*)()> levels;
    return levels;
}
}  // namespace

LevelRegistration::LevelRegistration(const char* className, LevelPtr (*make)()) {
    // Registering a name again replaces its maker.
    registry()[className] = make;
}

bool levelExists(const std::string& className) { return registry().count(className) != 0; }

// Returns null for an unknown name, so callers must check.
LevelPtr makeLevel(const std::string& className) {
    auto it = registry().find(className);
    if (it != registry().end()) {
        trace("level made " + className);
        return it->second();
    }
    // Remembers names already logged, so each unknown one is reported once.
    static std::set<std::string> reported;
    if (reported.insert(className).second)
        logLine("levels: '" + className + "' is not in this build yet");
    return nullptr;
}

}  // namespace ls
