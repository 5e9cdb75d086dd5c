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
        hud_.menuClip->addListener(EventType::TouchBegin, "hudTouch", [this](const TouchEvent& e) { hudTouch(e); });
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

    void buttonRightTouch() {
        if (!canFire() || !touchActive) return;
        beginShot();
        countMissionShot();
        Vec2 p = aimInScene();
        addShotMarks(p);
        int kills = shootTargets(true, [](Clip&) { countMissionHit(); });
        trace("shot, hits " + std::to_string(kills));
        endShot(70);
    }

    void endGame() override {
        globalVar::mshots = 0;
        globalVar::mhits = 0;
        sound().stopAll();
        level_->endCode();
        releaseLevel();
        releaseHud();
        takeScopeAway();
        leaveToMenu();
    }

    void hudTouch(const TouchEvent& e) {
        if (e.targetName == "touchOut") openMenu();
        else if (e.targetName == "touchIn") closeMenu();
        else if (e.targetName == "touchYes") quit();
    }

    void quit() {
        stopLevelClock();
        restorePractiseCounters();
        level_->endCode();
        globalVar::mshots = 0;
        globalVar::mhits = 0;
        sound().stopAll();
        releaseLevel();
        releaseHud();
        takeScopeAway();
        leaveToMenu();
    }
};

LS_REGISTER_SCREEN(the_game_itself_joystick);

}  // namespace ls
