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
        for (const ClipPtr& bar : aimBars())
            if (bar) bar->setVisible(false);
        level_->placeTarget1();
        targetsArray = level_->targets();
        scene_->addTickHandler("missionUpdate", [this] { missionUpdate(); });

        placeHud(3);
        showTrainingHud();  // its arrows point the tilt lesson's way and stay hidden
        hud_.trainDisplay->gotoAndStop(kCaption);
        listenToMenu();
        hud_.buttonRight->addListener(EventType::TouchBegin, "buttonRightTouch", [this](const TouchEvent&) { buttonRightTouch(); });
        placeStick();

        raiseHiddenScope();
    }

private:
    static constexpr int kCaption = 8;  // trainDisplay's joystick caption
    static constexpr float kKick = 90;

    void removeThisScreen() override { main_class.remove_training_joystick(); }

    void missionUpdate() { checkWin(WinAward::None); }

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

    // Fire works with or without the pad.
    void buttonRightTouch() {
        if (canFire()) shoot(kKick);
    }

    void endGame() override {
        clearMission();
        takeScopeAway();
        leaveToMenu();
    }

    void quit() override {
        stopLevelClock();
        clearMission();
        takeScopeAway();
        leaveToMenu();
    }
};

LS_REGISTER_SCREEN(the_game_training_joystick);

}  // namespace ls
