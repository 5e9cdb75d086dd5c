// Mission slot 1, "blackcar": two men talk across the roof of a black car. Disturb the man at
// the driver's door (shot or near miss) and the car's alarm goes off while the other one runs;
// both must fall for the win.
#include "core/awards.h"
#include "core/global_var.h"
#include "core/level.h"
#include "core/roster.h"

namespace ls {

class bg_mission1 : public Level {
public:
    ClipPtr targets1, targets2, cover;

    bg_mission1() : Level("bg_mission1") {
        hitDisplay = false;
        timed = false;
        zoomNum = 4;
        impactScale = 1.0;
        bgScale = 0.5;

        setScene("bg_mission1_scene");
        targets1 = place("target_m1t1", 60, 27, "targets1");
        setTargetDead(*targets1, false);
        targets2 = place("target_m1t2", 119, 60, "targets2");
        setTargetDead(*targets2, false);
        cover = place("bg_m1c1", 105, 68, "cover");
        startAmbience("ambience_room1", 99);
        cover->addTickHandler("coverUpdate", [this] { coverUpdate(); });
    }

    std::vector<ClipPtr> targets() override { return {targets1, targets2}; }

    void endCode() override {
        cover->removeTickHandler("coverUpdate");
        for (const ClipPtr& c : {cover, targets1, targets2}) clip_->removeChild(c.get());
    }

private:
    static int mainFrame(const Clip& target) {
        ClipPtr main = target.child("main");
        return main ? main->currentFrame() : 0;
    }
    bool eitherHit() const {
        return targetDead(*targets1) == true || targetDead(*targets2) == true;
    }
    void stopRules() { cover->removeTickHandler("coverUpdate"); }
    static void creditKills() { globalVar::kills = int32_t(globalVar::kills + globalVar::mhits); }

    void coverUpdate() {
        const bool disturbed = targets2->currentFrame() != 1;
        if (disturbed && cover->currentFrame() == 1) cover->play();
        if (disturbed && targets1->currentFrame() == 1) targets1->gotoAndStop(3);
        if (targets1->currentFrame() == 3 && mainFrame(*targets1) >= 55 && !fail) {
            // The first man got away.
            rosterFail(*this);
            stopRules();
            creditKills();
            if (eitherHit()) award(globalVar::firstkill, "firstkill");
            fail = true;
        }
        if (targets2->currentFrame() == 2 && mainFrame(*targets2) >= 60 && targets1->currentFrame() == 2 && !win) {
            win = true;
            rosterWin(*this);
            creditKills();
            stopRules();
            if (eitherHit()) award(globalVar::firstkill, "firstkill");
        }
        if (targets2->currentFrame() == 3 && mainFrame(*targets2) >= 80 && !fail) {
            // The driver got away.
            rosterFail(*this);
            stopRules();
            fail = true;
        }
    }
};

LS_REGISTER_LEVEL(bg_mission1);

}  // namespace ls
