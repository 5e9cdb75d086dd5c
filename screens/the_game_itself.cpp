// The sniper play screen aimed by tilting the device: a press on the scene raises the scope
// and zooms in there, tilting pans the zoomed scene, the left button holds breath, the right
// one fires. The level decides the outcome; this screen shows the end panels and leaves.
#include "core/global_var.h"
#include "core/runtime.h"
#include "core/the_game.h"
#include "screens/sniper_common.h"

namespace ls {

class the_game_itself : public SniperScreen {
public:
    explicit the_game_itself(the_game& shell) : SniperScreen("the_game_itself", shell) {
        gamePlay = true;
        placeLevel();
        scene_->addListener(EventType::TouchBegin, "stageTouch", [this](const TouchEvent& e) { stageTouch(e); });
        scene_->addTickHandler("missionUpdate", [this] { missionUpdate(); });

        placeHud(1);
        listenToMenu();
        hud_.buttonZoomOut->addListener(EventType::TouchBegin, "zoomOutTap", [this](const TouchEvent&) { zoomOutTap(); });
        hud_.buttonLeft->addListener(EventType::TouchBegin, "buttonLeftTouch", [this](const TouchEvent&) { breathIn(); });
        hud_.buttonRight->addListener(EventType::TouchBegin, "buttonRightTouch", [this](const TouchEvent&) { buttonRightTouch(); });

        listenToTilt();
    }

private:
    void removeThisScreen() override { main_class.remove_play(); }

    void missionUpdate() { checkMissionEnd(); }

    void hudUpdate() override {
        loadPreview();
        hudToTop();
        showMagazine();
        checkDeathClip();
        breathTick();
        showClock();
        showHitsBox(globalVar::mhits, globalVar::mshots);
    }

    void bgUpdate() override {
        if (action == "idle") return;
        panByTilt();
        clampPan();
    }

    void stageTouch(const TouchEvent& e) {
        // Presses wait until the load preview has put its own scope away, and a player who
        // has been hit cannot raise the scope again.
        bool inView = e.stage.y > 100 && e.stage.y < 500;
        if (action == "idle" && gamePlay && inView && previewDone() && !playerDown())
            zoomInAt(e.stage.x, e.stage.y);
        startLevelClock();
    }

    void zoomOutTap() {
        if (action == "aiming") zoomOut();
    }

    void buttonRightTouch() {
        if (canFire()) shoot(70);
    }

    void endGame() override {
        clearMission();
        level_->endCode();
        leaveToMenu();
    }

    void quit() override {
        stopLevelClock();
        restorePractiseCounters();
        level_->endCode();
        clearMission();
        leaveToMenu();
    }
};

LS_REGISTER_SCREEN(the_game_itself);

}  // namespace ls
