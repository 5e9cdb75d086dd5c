// A level built directly and put on the stage of a headless game, as a play screen would put
// it (origin at the stage centre, scale 1), so its rules run tick by tick. The pistol and
// carbine ranges are driven this way: tests set the flags and send the targets to their
// labels as those screens do.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/level.h"
#include "tests/support/game_harness.h"

namespace ls::test {

struct LevelOnStage {
    explicit LevelOnStage(const std::string& levelClass) : level(makeLevel(levelClass)) {
        if (!level) return;
        level->clip()->setPosition(480, 320);
        game.stage().root().addChild(level->clip());
        game.stage().runPendingFrameActions();
    }
    ~LevelOnStage() {
        if (level) level->clip()->removeFromParent();
    }

    // Target n by its instance name.
    ClipPtr target(int n) const { return level->clip()->child("targets" + std::to_string(n)); }
    void ticks(int n = 1) { game.ticks(n); }

    // Knocks a target down the way the screens do on a kill.
    void knockDown(Clip& t, const char* flag) {
        if (std::string(flag) == "died") setTargetDied(t, true); else setTargetDead(t, true);
        t.gotoAndStop("death");
    }

    int played(const std::string& name, int loops) {
        int n = 0;
        for (const auto& e : game.sound().events())
            if (e.kind == RecordingSound::Kind::Play && e.name == name && e.loops == loops) ++n;
        return n;
    }

    GameHarness game;
    LevelPtr level;
};

}  // namespace ls::test
