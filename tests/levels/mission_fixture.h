// A deployed campaign mission, and the screen's side of a shot done by hand: the rule tests
// drive the target frames directly, the play tests go through the real sniper screen.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/global_var.h"
#include "core/level.h"
#include "tests/support/game_harness.h"

namespace ls {

inline int mainFrame(const ClipPtr& t) {
    ClipPtr main = t->child("main");
    return main ? main->currentFrame() : 0;
}
// What the sniper screen does to a target under the crosshair.
inline void shoot(const ClipPtr& t) {
    globalVar::mshots += 1;
    globalVar::mhits += 1;
    setTargetDead(*t, true);
    t->gotoAndStop("death");
}
// ... and to one whose near-miss zone is under it.
inline void nearMiss(const ClipPtr& t) {
    globalVar::mshots += 1;
    if (targetDead(*t) == false) t->gotoAndStop("panic");
}

// One deployed mission on its own headless game (one at a time: the game state is global).
struct MissionRun {
    explicit MissionRun(const std::string& levelClass, uint64_t seed = 1) : game(seed) {
        EXPECT_TRUE(game.deploy(levelClass)) << levelClass;
        game.keepLevel();
        level = game.level();
        if (!level) ADD_FAILURE() << levelClass << " was not deployed";
    }
    ClipPtr target(int n) { return level->targets().at(size_t(n - 1)); }
    ClipPtr cover() { return level->clip()->child("cover"); }
    bool ended() const { return level->win || level->fail; }
    void ticks(int n = 1) { game.ticks(n); }
    template <typename F>
    bool tickUntil(F done, int limit = 3000) { return game.tickUntil(done, limit); }
    // Ticks until the target's `main` shows `frame` or later (false if it never does).
    bool tickUntilMain(const ClipPtr& t, int frame, int limit = 600) {
        return game.tickUntil([&] { return mainFrame(t) >= frame; }, limit);
    }

    GameHarness game;
    LevelPtr level;
};

}  // namespace ls
