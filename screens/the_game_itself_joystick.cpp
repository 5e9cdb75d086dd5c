// The sniper play screen aimed with the on-screen joystick: holding the pad raises the scope
// and pans the zoomed scene against the stick, letting go lowers it, the fire button fires
// while the pad is held. The scope stays on the screen, transparent while not zoomed.
#include "core/global_var.h"
#include "core/runtime.h"
#include "core/the_game.h"
#include "screens/sniper_common.h"

namespace ls {

class the_game_itself_joystick : public SniperScreen {
public:
    explicit the_game_itself_joystick(the_game& shell) : SniperScreen("the_game_itself_joystick", shell) {
        gamePlay = true;
        placeLevel();
        scene_->addTickHandler("missionUpdate", [this] { missionUpdate(); });
        raiseHiddenScope();

        placeHud(3);
        listenToMenu();
        hud_.buttonRight->addListener(EventType::TouchBegin, "buttonRightTouch", [this](const TouchEvent&) { buttonRightTouch(); });
        placeStick();
    }

private:
    void removeThisScreen() override { main_class.remove_play_joystick(); }

    void missionUpdate() { checkMissionEnd(); }

    void hudUpdate() override {
        loadPreviewStick();
        hudToTop();
        showMagazine();
        checkDeathClip();
        knobTick();
        showClock();
        showHitsBox(globalVar::mhits, globalVar::mshots);
    }

    // The weapon cycle, then: a pad let go lowers the scope once it is ready again.
    void gunUpdate() override {
        weaponCycle();
        if (!touchActive && action == "aiming") stickZoomOut();
    }

    void bgUpdate() override {
        // The view holds still under an end panel.
        if (action == "idle") return;
        panByStick();
        clampPan();
    }

    // Fire works while the pad is held.
    void buttonRightTouch() {
        if (canFire() && touchActive) shoot(70);
    }

    void endGame() override {
        clearMission();
        level_->endCode();
        takeScopeAway();
        leaveToMenu();
    }

    void quit() override {
        stopLevelClock();
        restorePractiseCounters();
        level_->endCode();
        clearMission();
        takeScopeAway();
        leaveToMenu();
    }
};

LS_REGISTER_SCREEN(the_game_itself_joystick);

}  // namespace ls
