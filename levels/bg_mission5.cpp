// Mission slot 2, "creekjog": a jogger on the path along the creek sets off after a random
// wait and must fall before he runs out of the scene.
#include <cmath>

#include "core/awards.h"
#include "core/global_var.h"
#include "core/level.h"
#include "core/roster.h"
#include "core/runtime.h"

namespace ls {

// Runs a one-target mission on two clocks. A one-second timer counts `secs` down and then sets the
// target's `run` variable; the cover's tick handler reads it, moves the target according to the
// frame he shows, and judges the outcome. Either outcome removes that handler.
class bg_mission5 : public Level {
public:
    ClipPtr targets1, cover;
    static constexpr float kEscapeX = 580;  // beyond this the jogger has left the scene

    bg_mission5() : Level("bg_mission5") {
        hitDisplay = false;
        timed = false;
        zoomNum = 4;
        impactScale = 1.0;
        bgScale = 0.5;

        setScene("bg_mission5_scene");
        targets1 = place("target_m5t1", -162, 42, "targets1");
        setTargetDead(*targets1, false);
        // Holds him still, since coverUpdate moves him only while `run` is nonzero.
        setTargetVar(*targets1, "run", 0);
        cover = place("bg_m5c1", 202, 46, "cover");
        startAmbience("ambience_creek1", 99);
        cover->addTickHandler("coverUpdate", [this] { coverUpdate(); });

        // He sets off 5 to 14 seconds after the deploy.
        secs = 5 + int(std::floor(10 * randomUnit()));
        secTimer = std::make_unique<Timer>(1000);
        secTimer->setName("secTimer");
        secTimer->onTimer([this] {
            if (secs > 0) secs -= 1;
            if (secs == 0) {
                setTargetVar(*targets1, "run", 1);
                secTimer->stop();
            }
        });
        secTimer->start();
    }

    std::vector<ClipPtr> targets() override { return {targets1}; }

    void endCode() override {
        cover->removeTickHandler("coverUpdate");
        clip_->removeChild(cover.get());
        clip_->removeChild(targets1.get());
    }

private:
    bool running() const { return targetVar(*targets1, "run") != 0; }
    void stopRules() { cover->removeTickHandler("coverUpdate"); }
    static void creditKills() { globalVar::kills = int32_t(globalVar::kills + globalVar::mhits); }

    void coverUpdate() {
        Clip& t = *targets1;
        // Frame 3 has no move, so a fallen man cannot drift past kEscapeX. At 2 per tick from -162
        // he reaches exactly 580 after 371 ticks; the strict test below passes on the 372nd.
        if (running() && t.currentFrame() == 1) t.setX(t.x() + 2);
        if (running() && t.currentFrame() == 2) {
            // Recorded now because he shows frame 3 by the time the win and its award are judged.
            setTargetVar(t, "runner", 1);
            t.setX(t.x() + 4);
        }
        if (t.x() > kEscapeX && !fail) {
            rosterFail(*this);
            creditKills();
            stopRules();
            fail = true;
        }
        ClipPtr main = t.child("main");
        // Showing frame 3 is not enough: his `main` clip must also reach frame 60.
        if (t.currentFrame() == 3 && main && main->currentFrame() == 60) {
            win = true;
            creditKills();
            rosterWin(*this);
            stopRules();
            if (targetVar(t, "runner") != 0) award(globalVar::dietired, "dietired");
        }
    }
};

LS_REGISTER_LEVEL(bg_mission5);

}  // namespace ls
