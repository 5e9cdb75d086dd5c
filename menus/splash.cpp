// The title screen: the intro (once per run), the menu music once it has finished, Continue
// when a save record is present, New Game (a confirmation, or for a new player the choice of
// aiming and the training), the how-to-play pages, the setup page, the music switch, the
// small credits panel, the studio's links and exit.
#include <string>

#include "assets/library.h"
#include "core/global_var.h"
#include "core/level.h"
#include "core/runtime.h"
#include "core/screen.h"
#include "core/the_game.h"
#include "platform/services/log.h"

namespace ls {

namespace {

constexpr int kIntroLastFrame = 420;
constexpr int kHowToPlayPages = 6;

void playOnce(const char* name) { sound().play(name, 0, 0); }

// The menu music loop, unless it is running already.
void startMenuMusic() {
    globalVar::musicChannel = sound().play(globalVar::music, 0, 99);
    globalVar::musicPlaying = true;
}

}  // namespace

class splash : public Screen {
public:
    explicit splash(the_game& shell) : Screen("splash", shell) {
        art_ = AssetLibrary::instance().make("splashClip", "splashClip");
        clip_->addChild(art_);
        intro_ = part("intro");
        continueImage_ = part("continueImage");
        warn_ = part("warn");
        musicDisplay_ = part("musicDisplay");
        creditsMini_ = part("creditsMini");

        checkShared();
        intro_->addTickHandler("update", [this] { update(); });

        onClick("newGame", [this] { newGame(); });
        onClick("howToPlay", [this] {
            playOnce("ui_tap");
            openPanel(howToPlay_, "menu_howToPlay", [this](const std::string& n) { howToPlayClick(n); });
        });
        onClick("continueGame", [this] {
            if (sharedCheck) main_class.select_the_level();
        });
        onClick("buttonExit", [] { session().requestExit(0); });
        onClick("buttonSetup", [this] { openSetup(); });
        onClick("buttonMusic", [this] { toggleMusic(); });
        onClick("buttonCredits", [this] { showCredits(); });
        creditsMini_->setVisible(false);
        onClick("buttonWeb", [] { openLink(session().settings().linkSite); });
        onClick("buttonTwitter", [] { openLink(session().settings().linkTwitter); });
        onClick("buttonFacebook", [] { openLink(session().settings().linkFacebook); });

        if (globalVar::introPlayed) intro_->gotoAndStop(kIntroLastFrame);
        else intro_->gotoAndPlay(1);
        musicDisplay_->gotoAndStop(globalVar::playMusic ? 1 : 2);
    }

    // The save record was present when the screen was made.
    bool sharedCheck = false;

private:
    ClipPtr part(const char* name) {
        ClipPtr c = art_->child(name);
        // A broken title picture still leaves every control answering (empty clips).
        if (!c) {
            c = Clip::container(name);
            art_->addChild(c);
        }
        return c;
    }

    void onClick(const char* control, std::function<void()> fn) {
        part(control)->addListener(EventType::Click, "click", [fn = std::move(fn)](const TouchEvent&) { fn(); });
    }

    static void openLink(const std::string& url) { session().links().open(url); }

    // checkShared: the presence mark is read from the record itself, not from globalVar.
    void checkShared() {
        Record& record = session().store().open(globalVar::kRecordName);
        sharedCheck = record.getBool("missionBottle");
        continueImage_->setAlpha(sharedCheck ? 1.0f : 0.33f);
        warn_->setVisible(!sharedCheck);
    }

    // Each tick on the intro until it shows its last picture; then the music starts (when the
    // player wants it and it is not running) and the handler goes.
    void update() {
        if (intro_->currentFrame() != kIntroLastFrame) return;
        globalVar::introPlayed = true;
        if (!globalVar::musicPlaying && globalVar::playMusic) startMenuMusic();
        intro_->removeTickHandler("update");
    }

    void toggleMusic() {
        if (globalVar::playMusic) {
            sound().stop(globalVar::musicChannel);
            globalVar::musicPlaying = false;
            musicDisplay_->gotoAndStop(2);
            globalVar::playMusic = false;
        } else {
            if (!globalVar::musicPlaying) startMenuMusic();
            musicDisplay_->gotoAndStop(1);
            globalVar::playMusic = true;
        }
    }

    void showCredits() {
        creditsMini_->setVisible(true);
        creditsMini_->addListener(EventType::Click, "creditsClick", [this](const TouchEvent&) {
            creditsMini_->setVisible(false);
            creditsMini_->removeListener(EventType::Click, "creditsClick");
        });
    }

    // ---- panels ----

    using PanelClick = std::function<void(const std::string& control)>;

    // Makes a panel, lays it over the title screen and answers its clicks by the instance
    // name of the touched child. A panel of that kind already open is replaced.
    void openPanel(ClipPtr& slot, const char* className, PanelClick answer) {
        closePanel(slot);
        slot = AssetLibrary::instance().make(className, className);
        slot->addListener(EventType::Click, "panelClick",
                          [answer = std::move(answer)](const TouchEvent& e) { answer(e.targetName); });
        clip_->addChild(slot);
    }

    static void closePanel(ClipPtr& slot) {
        if (!slot) return;
        slot->removeListener(EventType::Click, "panelClick");
        slot->removeTickHandler("setupUpdate");
        slot->removeFromParent();
        slot = nullptr;
    }

    void newGame() {
        if (!sharedCheck) {
            playOnce("ui_tap");
            openPanel(selectControl_, "menu_selectControl", [this](const std::string& n) { selectControlClick(n); });
        } else {
            playOnce("ui_message");
            openPanel(newGame_, "menu_newGame", [this](const std::string& n) { newGameClick(n); });
        }
    }

    void newGameClick(const std::string& control) {
        if (control == "touchYes") {
            globalVar::resetProgress();
            session().store().open(globalVar::kRecordName).clear();
            main_class.select_the_level();
        } else if (control == "touchNo") {
            closePanel(newGame_);
        }
    }

    void selectControlClick(const std::string& control) {
        if (control != "buttonTilt" && control != "buttonJoystick") return;
        globalVar::joystick = control == "buttonJoystick";
        playOnce("ui_start");
        startTraining();
    }

    // The training: the bottle level as the only element of missionArray, then the training
    // screen for the chosen controls. A build without them goes to the menu instead.
    void startTraining() {
        const char* screen = globalVar::joystick ? "the_game_training_joystick" : "the_game_training";
        if (levelExists("bg_bottle") && screenExists(screen)) {
            LevelPtr bottle = makeLevel("bg_bottle");
            globalVar::missionArray = {bottle};
            main_class.play_the_training();
            return;
        }
        logLine(std::string("title: the training (bg_bottle, ") + screen +
                ") is not in this build yet; going to the mission menu");
        trace("training not in this build; menu instead");
        main_class.select_the_level();
    }

    void howToPlayClick(const std::string& control) {
        const int page = howToPlay_->currentFrame();
        if (control == "buttonNext") {
            if (page < kHowToPlayPages) {
                playOnce("ui_click");
                howToPlay_->nextFrame();
            }
        } else if (control == "buttonBack") {
            if (page > 1) {
                playOnce("ui_click");
                howToPlay_->prevFrame();
            }
        } else if (control == "buttonClose") {
            playOnce("ui_tap");
            closePanel(howToPlay_);
        }
    }

    void openSetup() {
        playOnce("ui_tap");
        openPanel(setUp_, "menu_setUp", [this](const std::string& n) { setUpClick(n); });
        setUp_->addTickHandler("setupUpdate", [this] { setupUpdate(); });
    }

    // Each tick while the setup page is open: the switches show the settings.
    void setupUpdate() {
        auto show = [this](const char* name, int frame) {
            if (ClipPtr c = setUp_->child(name)) c->gotoAndStop(frame);
        };
        show("toggleX", globalVar::invertX ? 1 : 2);
        show("toggleY", globalVar::invertY ? 1 : 2);
        show("toggleTilt", globalVar::joystick ? 2 : 1);
        show("block", globalVar::joystick ? 2 : 1);
    }

    void setUpClick(const std::string& control) {
        if (control == "buttonX") {
            playOnce("ui_click");
            globalVar::invertX = !globalVar::invertX;
        } else if (control == "buttonY") {
            playOnce("ui_click");
            globalVar::invertY = !globalVar::invertY;
        } else if (control == "buttonTilt") {
            playOnce("ui_click");
            globalVar::joystick = !globalVar::joystick;
        } else if (control == "buttonClose") {
            playOnce("ui_tap");
            closePanel(setUp_);
        }
    }

    ClipPtr art_, intro_, continueImage_, warn_, musicDisplay_, creditsMini_;
    ClipPtr newGame_, selectControl_, howToPlay_, setUp_;
};

LS_REGISTER_SCREEN(splash);

}  // namespace ls
