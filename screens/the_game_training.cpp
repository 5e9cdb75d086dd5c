// The training on tilt: seven steps taught with voice lines, captions, arrows and the aim
// bars of the bottle level. Raise the scope, look left and right, up and down, lower the
// scope (the bottle is set up), raise it again and shoot the bottle. The win panel leads to
// the selection menu; the training has no fail, and the bottle level has no endCode.
#include "core/global_var.h"
#include "core/runtime.h"
#include "core/the_game.h"
#include "screens/sniper_common.h"

namespace ls {

class the_game_training : public SniperScreen {
public:
    explicit the_game_training(the_game& shell) : SniperScreen("the_game_training", shell) {
        gamePlay = true;
        placeLevel();
        for (const ClipPtr& bar : aimBars())
            if (bar) bar->setVisible(false);
        targetsArray.clear();  // no bottle yet: it is set up at step 7
        scene_->addListener(EventType::TouchBegin, "stageTouch", [this](const TouchEvent& e) { stageTouch(e); });
        scene_->addTickHandler("missionUpdate", [this] { missionUpdate(); });

        placeHud(1);
        arrows_ = showTrainingHud();
        listenToMenu();
        hud_.buttonZoomOut->addListener(EventType::TouchBegin, "zoomOutTap", [this](const TouchEvent&) { zoomOutTap(); });
        hud_.buttonLeft->addListener(EventType::TouchBegin, "buttonLeftTouch", [this](const TouchEvent&) { breathIn(); });
        hud_.buttonRight->addListener(EventType::TouchBegin, "buttonRightTouch", [this](const TouchEvent&) { buttonRightTouch(); });

        listenToTilt();
    }

private:
    // The four sides, in the order of the aim bars and arrows.
    enum Side { Left, Right, Up, Down };
    static constexpr double kLookSideways = 455, kLookUpDown = 320;
    static constexpr float kKick = 90;

    void showSide(Side s, bool on) {
        if (ClipPtr bar = aimBars()[s]) bar->setVisible(on);
        arrows_[s]->setVisible(on);
    }

    void removeThisScreen() override { main_class.remove_training(); }

    void missionUpdate() { checkWin(WinAward::None); }

    void hudUpdate() override {
        hud_.trainDisplay->gotoAndStop(trainNum);
        if (trainNum == 6 && !vo4Played) {
            playVoice("vo4");
            vo4Played = true;
        }
        if (loadPreview() == 30) playVoice("vo1");
        hudToTop();
        showMagazine();
        breathTick();
    }

    void bgUpdate() override {
        if (action == "idle") return;
        const bool sideways = trainNum == 2 || trainNum == 3 || trainNum == 7;
        const bool upDown = trainNum == 4 || trainNum == 5 || trainNum == 7;
        panByTilt(sideways, upDown);
        // Read after the sideways check: the look that ends step 3 lets up and down count
        // in the same tick.
        if (trainNum == 2 || trainNum == 3) lookBothWays(Left, Right, scene_->x(), kLookSideways);
        if (trainNum == 4 || trainNum == 5) lookBothWays(Up, Down, scene_->y(), kLookUpDown);
        clampPan();
    }

    // The first side is reached with the scene panned to `reach` or beyond, the second
    // at minus `reach` or beyond.
    void lookBothWays(Side plus, Side minus, float at, double reach) {
        lookTo(plus, at >= reach);
        lookTo(minus, at <= -reach);
    }

    // A side reached for the first time completes a step; both sideways sides lead on to
    // looking up and down.
    void lookTo(Side s, bool reached) {
        if (!reached || looked(s)) return;
        showSide(s, false);
        looked(s) = true;
        sound().play("ui_good", 0, 0);
        trainNum += 1;
        if ((s == Left || s == Right) && trainNum >= 4) {
            showSide(Up, true);
            showSide(Down, true);
            playVoice("vo3");
        }
    }

    void stageTouch(const TouchEvent& e) {
        bool inView = e.stage.y > 100 && e.stage.y < 500;
        if (action == "idle" && gamePlay && inView && previewDone()) {
            if (trainNum == 1) {
                playVoice("vo2");
                trainNum = 2;
                showSide(Left, true);
                showSide(Right, true);
            }
            zoomInAt(e.stage.x, e.stage.y);
        }
        startLevelClock();
    }

    void zoomOutTap() {
        if (action != "aiming") return;
        if (trainNum == 6) {
            level_->placeTarget1();
            targetsArray = level_->targets();
            trainNum = 7;
            playVoice("vo5");
        }
        zoomOut();
    }

    // No shot before the bottle stands.
    void buttonRightTouch() {
        if (canFire() && trainNum == 7) shoot(kKick);
    }

    void endGame() override {
        clearMission();
        leaveToMenu();
    }

    void quit() override {
        stopLevelClock();
        clearMission();
        leaveToMenu();
    }

    bool& looked(Side s) {
        bool* flags[] = {&lookedLeft, &lookedRight, &lookedUp, &lookedDown};
        return *flags[s];
    }

    std::vector<ClipPtr> arrows_;
};

LS_REGISTER_SCREEN(the_game_training);

}  // namespace ls
