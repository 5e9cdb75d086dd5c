// Mission slot 0, "training": a 45-second drill on nine steel poppers behind low berms on a
// desert range. The hits scored when the clock runs out decide the outcome.
#include <array>

#include "core/awards.h"
#include "core/global_var.h"
#include "core/level.h"
#include "core/roster.h"

namespace ls {

class bg_mission0 : public Level {
public:
    ClipPtr cover;
    std::array<ClipPtr, 9> poppers;  // targets1 .. targets9

    bg_mission0() : Level("bg_mission0") {
        hitDisplay = true;
        timed = true;
        zoomNum = 4;
        impactScale = 1.0;
        bgScale = 0.5;
        mins = 0;
        secs = 45;
        milisecs = 0;

        // The clock waits for the play screen, which starts both timers at the first aim.
        secTimer = std::make_unique<Timer>(1000);
        secTimer->setName("secTimer");
        secTimer->onTimer([this] {
            if (secs > 0) {
                secs -= 1;
                milisecs = 9;
            }
        });
        milisecTimer = std::make_unique<Timer>(100);
        milisecTimer->setName("milisecTimer");
        milisecTimer->onTimer([this] {
            milisecs -= 1;
            if (milisecs < 0) milisecs = 0;
        });

        setScene("bg_mission0_scene");
        // Near poppers stand lower in the picture and larger; `dead` stays unset, so a near
        // miss never makes them wobble.
        struct Row { float x, y, scale; };
        static constexpr Row kPoppers[9] = {
            {-393, 12, 0.65f}, {-328, 10, 0.65f}, {-162, -4, 0.6f},  {-107, 10, 0.65f}, {10, 27, 0.6f},
            {58, -3, 0.55f},   {137, -38, 0.55f}, {205, 3, 0.5f},    {359, 23, 0.65f},
        };
        for (size_t i = 0; i < poppers.size(); ++i) {
            const Row& r = kPoppers[i];
            poppers[i] = place("targetPopper", r.x, r.y, "targets" + std::to_string(i + 1));
            poppers[i]->setScale(r.scale);
        }
        cover = place("bg_mission0_cover1", 23, 9, "cover");
        startAmbience("ambience_desert1", 99);
        cover->addTickHandler("coverUpdate", [this] { coverUpdate(); });
    }

    std::vector<ClipPtr> targets() override { return {poppers.begin(), poppers.end()}; }

    void endCode() override {
        secTimer->onTimer({});
        milisecTimer->onTimer({});
        cover->removeTickHandler("coverUpdate");
        clip_->removeChild(cover.get());
        for (const ClipPtr& p : poppers) clip_->removeChild(p.get());
    }

private:
    void coverUpdate() {
        if (secs > 0 || milisecs > 0) return;
        if (globalVar::mhits > 4) {
            win = true;
            rosterWin(*this);
            cover->removeTickHandler("coverUpdate");
            if (globalVar::mhits >= 14) award(globalVar::highlytrained, "highlytrained");
        } else if (globalVar::mhits < 5 && !fail) {
            rosterFail(*this);
            cover->removeTickHandler("coverUpdate");
            fail = true;
        }
    }
};

LS_REGISTER_LEVEL(bg_mission0);

}  // namespace ls
