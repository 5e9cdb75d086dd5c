// The training on the joystick: the bottle stands from the start, the caption says to hold
// the pad and fire. The first hold raises the scope and the view stays zoomed for the rest
// of the training, panning while the pad is held; fire works with or without the pad.
#include "core/global_var.h"
#include "core/runtime.h"
#include "core/the_game.h"
#include "screens/sniper_common.h"

namespace ls {

class the_game_training_joystick : public SniperScreen {
public:
    explicit the_game_training_joystick(the_game& shell)
        : SniperScreen("the_game_training_joystick", shell) {
        gamePlay = true;
        placeLevel();
        // The aim bars belong to the tilt lesson.
        for (const ClipPtr& bar : {level_->aimBarLeft, level_->aimBarRight, level_->aimBarUp, level_->aimBarDown})
            if (bar) bar->setVisible(false);
        level_->placeTarget1();
        targetsArray = level_->targets();
        scene_->addTickHandler("missionUpdate", [this] { missionUpdate(); });

        placeHud(3);
        hud_.timerClip->setVisible(false);
        hud_.hitDisplay->setVisible(false);
        hud_.trainDisplay->setVisible(true);
        hud_.trainDisplay->gotoAndStop(kCaption);
        // The arrows point the tilt lesson's way; this caption needs none.
        for (const char* name : {"arrowLeft", "arrowRight", "arrowUp", "arrowDown"}) {
            ClipPtr arrow = hudMember(hud_.trainDisplay, name);
            arrow->setTouchTarget(false);
            arrow->setVisible(false);
        }
        hud_.menuClip->addListener(EventType::TouchBegin, "hudTouch", [this](const TouchEvent& e) { hudTouch(e); });
        hud_.buttonRight->addListener(EventType::TouchBegin, "buttonRightTouch", [this](const TouchEvent&) { buttonRightTouch(); });
        placeStick();

        raiseHiddenScope();
    }

private:
    static constexpr int kCaption = 8;  // trainDisplay's joystick caption
    static constexpr float kKick = 90;

    void removeThisScreen() override { main_class.remove_training_joystick(); }

    void missionUpdate() {
        if (level_->win && gamePlay) showWinPanel(false);
    }

    void hudUpdate() override {
        if (loadPreviewStick() == 30) playVoice("vo5");
        hudToTop();
        showMagazine();
        knobTick();
    }

    // The weapon cycle alone: letting go of the pad keeps the view zoomed.
    void gunUpdate() override { weaponCycle(); }

    void bgUpdate() override {
        if (action == "idle") return;
        panByStick();
        clampPan();
    }

    void buttonRightTouch() {
        if (!canFire()) return;
        beginShot();
        countMissionShot();
        Vec2 p = aimInScene();
        addShotMarks(p);
        int kills = shootTargets(true, [](Clip&) { countMissionHit(); });
        trace("shot, hits " + std::to_string(kills));
        endShot(kKick);
    }

    void endGame() override {
        globalVar::mshots = 0;
        globalVar::mhits = 0;
        sound().stopAll();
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
        globalVar::mshots = 0;
        globalVar::mhits = 0;
        sound().stopAll();
        releaseLevel();
        releaseHud();
        takeScopeAway();
        leaveToMenu();
    }
};

LS_REGISTER_SCREEN(the_game_training_joystick);

}  // namespace ls
