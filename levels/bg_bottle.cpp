// The bottle of the training: a winter clearing by a log cabin, with a fence rail where the
// training sets up one bottle once its lesson reaches the shot. The level is won when the
// shot bottle has shattered. The four aim bars at the scene's edges are the marks the
// training asks the player to look at; it shows and hides them itself.
#include "core/global_var.h"
#include "core/level.h"

namespace ls {

class bg_bottle : public Level {
public:
    ClipPtr targets1;  // the bottle, once placed

    bg_bottle() : Level("bg_bottle") {
        timed = false;
        zoomNum = 4;
        impactScale = 1.0;
        bgScale = 0.5;

        ClipPtr scene = setScene("bg_bottle_scene");
        for (auto [member, name] : {std::pair{&aimBarLeft, "aimBarLeft"}, std::pair{&aimBarRight, "aimBarRight"},
                                    std::pair{&aimBarUp, "aimBarUp"}, std::pair{&aimBarDown, "aimBarDown"}}) {
            *member = scene->child(name);
            if (!*member) *member = Clip::container(name);  // a broken picture: shapeless, not null
        }
        startAmbience("ambience_winter1", 99);
        // A game has been started, whether or not the training is finished.
        globalVar::missionBottle = true;
    }

    // Until the bottle stands, the list holds one shapeless stand-in: a shot tested against
    // it finds nothing.
    std::vector<ClipPtr> targets() override { return {targets1 ? targets1 : notYetPlaced_}; }

    void placeTarget1() override {
        if (targets1) return;  // one bottle per training
        targets1 = place("bottle", -18, 5, "targets1");
        targets1->setScale(1);
        setTargetDead(*targets1, false);
        targets1->addTickHandler("bottleUpdate", [this] { bottleUpdate(); });
    }

private:
    ClipPtr notYetPlaced_ = Clip::container("targets1");

    void bottleUpdate() {
        ClipPtr main = targets1->child("main");
        if (targets1->currentFrame() == 2 && main && main->currentFrame() >= 65) {
            win = true;
            targets1->removeTickHandler("bottleUpdate");
        }
    }
};

LS_REGISTER_LEVEL(bg_bottle);

}  // namespace ls
