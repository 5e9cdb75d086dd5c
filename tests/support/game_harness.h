// Runs the real game headless inside a test: the shell, its screens and levels, driven tick
// by tick with touches and tilt, with the save record in memory.
//
//   GameHarness game;
//   game.deploy("bg_mission5");
//   game.tilt(0, -0.9);
//   game.tap(480, 300);          // down, one tick, up
//   game.ticks(40);
//   EXPECT_TRUE(globalVar::mission2b);
#pragma once
#include <memory>
#include <string>

#include "core/global_var.h"
#include "core/level.h"
#include "core/longshot_game.h"
#include "core/the_game.h"
#include "platform/headless/script.h"
#include "platform/headless/session.h"
#include "platform/services/store.h"

namespace ls {

class GameHarness {
public:
    // `storeKeys`: what the save record holds before start-up (empty: no record).
    explicit GameHarness(uint64_t seed = 1, StoreKeys storeKeys = {}) : session_(options(seed)) {
        auto store = std::make_unique<MemoryStore>();
        if (!storeKeys.empty()) store->stored[globalVar::kRecordName] = std::move(storeKeys);
        store_ = store.get();
        session_.setStore(std::move(store));
        game_ = makeLongshotGame();
        game_->start(session_);
        session_.stage().runPendingFrameActions();
    }
    ~GameHarness() { game_->stop(); }

    Session& session() { return session_; }
    Stage& stage() { return session_.stage(); }
    the_game& shell() { return *currentShell(); }
    MemoryStore& store() { return *store_; }
    RecordingSound& sound() { return static_cast<RecordingSound&>(session_.sound()); }
    Game& game() { return *game_; }

    // Deploys a level as the menu would; false if it is not in this build.
    bool deploy(const std::string& levelClass) {
        std::string error;
        bool ok = game_->deploy(levelClass, error);
        session_.stage().runPendingFrameActions();
        return ok;
    }
    // The level being played: the screen took it from missionArray; tests keep it here.
    LevelPtr level() const { return level_; }
    void keepLevel() { if (!globalVar::missionArray.empty()) level_ = globalVar::missionArray[0]; }

    void ticks(int n = 1) {
        for (int i = 0; i < n; ++i) session_.step();
    }
    void down(float x, float y, int finger = 0) { apply(ScriptEvent::Kind::Down, x, y, finger); }
    void move(float x, float y, int finger = 0) { apply(ScriptEvent::Kind::Move, x, y, finger); }
    void up(float x, float y, int finger = 0) { apply(ScriptEvent::Kind::Up, x, y, finger); }
    // A press and release one tick apart, then one more tick.
    void tap(float x, float y, int finger = 0) {
        down(x, y, finger);
        ticks();
        up(x, y, finger);
        ticks();
    }
    void tilt(float x, float z) { apply(ScriptEvent::Kind::Tilt, x, z, 0); }
    void key(DeviceKey k) {
        ScriptEvent e;
        e.kind = ScriptEvent::Kind::Key;
        e.key = k;
        session_.apply(e);
    }
    // Runs until `done` holds or `limit` ticks have passed; returns whether it held.
    template <typename F>
    bool tickUntil(F done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            ticks();
        }
        return done();
    }
    // A clip anywhere on the stage by a dotted path of instance names, searched depth-first
    // for the first segment.
    ClipPtr find(const std::string& path) { return findIn(session_.stage().rootPtr(), path); }

private:
    static SessionOptions options(uint64_t seed) {
        SessionOptions o;
        o.seed = seed;
        return o;
    }
    void apply(ScriptEvent::Kind kind, float x, float y, int finger) {
        ScriptEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.finger = finger;
        session_.apply(e);
    }
    static ClipPtr findIn(const ClipPtr& at, const std::string& path) {
        size_t dot = path.find('.');
        std::string head = path.substr(0, dot);
        for (int i = 0; i < at->numChildren(); ++i) {
            const ClipPtr& c = at->childAt(i);
            if (c->name() == head)
                return dot == std::string::npos ? c : c->find(path.substr(dot + 1));
        }
        for (int i = 0; i < at->numChildren(); ++i)
            if (ClipPtr found = findIn(at->childAt(i), path)) return found;
        return nullptr;
    }

    Session session_;
    MemoryStore* store_ = nullptr;
    std::unique_ptr<Game> game_;
    LevelPtr level_;
};

}  // namespace ls
