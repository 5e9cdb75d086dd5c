/*
 * Keeps the game's screens in an array with one place per kind and swaps them on request. The show
 * operations go through show(), which builds the new screen by class name, removes those it
 * replaces and puts the new one on top. A removed screen leaves the display at once but is kept in
 * retired_ until the next tick, because the request may come from one of its own handlers.
 */
#include "core/the_game.h"

#include "assets/library.h"
#include "core/global_var.h"
#include "core/runtime.h"

namespace ls {

namespace {

// Indexed by ScreenKind, so the rows must keep the enum's order. A missing row would leave null
// pointers, which cannot be turned into the string makeScreen takes.
const ScreenKindInfo kKinds[kScreenKinds] = {
    {"splash_screen", "splash"},
    {"level_select_screen", "level_selection"},
    {"play_training", "the_game_training"},
    {"play_training_joystick", "the_game_training_joystick"},
    {"play_screen", "the_game_itself"},
    {"play_screen_joystick", "the_game_itself_joystick"},
    {"play_screen2", "the_game_itself2"},
    {"play_screen3", "the_game_itself3"},
    {"play_screenChallenge1", "the_game_sniperChallenge"},
    {"play_screenChallenge1_joystick", "the_game_sniperChallenge_joystick"},
    {"play_screenChallenge2", "the_game_pistolChallenge"},
    {"play_screenChallenge3", "the_game_carbineChallenge"},
};

// The joystick twin of the kinds that have one.
ScreenKind byControls(ScreenKind tilt) {
    // With the joystick on, Play becomes PlayJoystick, while a kind without a twin, such as Play2,
    // comes back unchanged.
    if (!globalVar::joystick) return tilt;
    switch (tilt) {
        case ScreenKind::Training: return ScreenKind::TrainingJoystick;
        case ScreenKind::Play: return ScreenKind::PlayJoystick;
        case ScreenKind::Challenge1: return ScreenKind::Challenge1Joystick;
        default: return tilt;
    }
}

constexpr float kCentreX = 480, kCentreY = 320;

}  // namespace

const ScreenKindInfo& screenKindInfo(ScreenKind kind) { return kKinds[size_t(kind)]; }

the_game::the_game() : clip_(Clip::container("the_game")) {
    stage().root().addChild(clip_);
    const Settings& s = session().settings();
    session().analytics().recordView(s.analyticsGameId, s.analyticsGameKey, s.analyticsApiKey,
                                     "longshot " + std::string(session().loaderInfo()));
    trace("analytics view");
    // Loaded before the first screen is built, so that screen's constructor already sees the saved
    // values.
    globalVar::loadShared();
    show_splash();
    create_movieBorder();
    clip_->addTickHandler("shellTick", [this] { retired_.clear(); });
    clip_->addTickHandler("firstFrame", [this] { firstFrame(); });
}

the_game::~the_game() {
    // The listener captures this shell and must not outlive it.
    stage().removeKeyListener("handleKeyDown");
    clip_->removeFromParent();
}

void the_game::firstFrame() {
    // Unhooks itself, so the start-up steps run once.
    clip_->removeTickHandler("firstFrame");
    session().setRenderQuality("LOW");
    session().requestFullScreen();
    stage().addKeyListener("handleKeyDown", [this](KeyEvent& e) { handleKeyDown(e); });
    trace("display full screen, render quality LOW, device keys on");
}

void the_game::handleKeyDown(KeyEvent& e) {
    switch (e.key) {
        case DeviceKey::Back:
        case DeviceKey::Home: session().requestExit(0); break;
        case DeviceKey::Search:
        // These two keys do nothing in the game, and their default action is suppressed as well.
        case DeviceKey::Menu: e.preventDefault(); break;
    }
}

void the_game::create_movieBorder() {
    border_ = AssetLibrary::instance().make("movieBorder", "movieBorderClip");
    border_->setPosition(kCentreX, kCentreY);
    clip_->addChild(border_);
}

void the_game::show(ScreenKind kind, std::initializer_list<ScreenKind> removes, bool stopsMusic) {
    // The new screen is built while the old ones are still shown.
    ScreenPtr made = makeScreen(kKinds[size_t(kind)].screenClass, *this);
    // A class that is not registered ends the request here, before anything is removed or the
    // music stopped, so the current screen stays up.
    if (!made) return;
    for (ScreenKind r : removes) remove(r);
    if (stopsMusic) stopMenuMusic();
    // Asking for a kind already shown replaces it; the old and new screens exist side by side
    // until this point.
    remove(kind);  // at most one of each kind
    screens_[size_t(kind)] = made;
    made->clip()->setPosition(kCentreX, kCentreY);
    clip_->addChild(made->clip());
    trace(std::string("screen made ") + made->className());
}

void the_game::remove(ScreenKind kind) {
    ScreenPtr& s = screens_[size_t(kind)];
    if (!s) return;
    s->clip()->removeFromParent();
    trace(std::string("screen removed ") + s->className());
    // Moving the pointer keeps the screen alive past this call. Dropping it here could destroy the
    // object whose handler is still running; shellTick releases it later.
    retired_.push_back(std::move(s));
    s = nullptr;
}

void the_game::stopMenuMusic() {
    sound().stop(globalVar::musicChannel);
    globalVar::musicPlaying = false;
}

void the_game::show_splash() {
    if (!screenExists("splash")) {
        // Until the title screen exists the game opens on the menu.
        select_the_level();
        return;
    }
    show(ScreenKind::Splash, {ScreenKind::LevelSelect}, false);
}

void the_game::select_the_level() {
    show(ScreenKind::LevelSelect, {ScreenKind::Splash, ScreenKind::Play, ScreenKind::PlayJoystick}, false);
}

void the_game::play_the_training() {
    show(byControls(ScreenKind::Training), {ScreenKind::LevelSelect, ScreenKind::Splash}, true);
}
void the_game::play_the_game() { show(byControls(ScreenKind::Play), {ScreenKind::LevelSelect}, true); }
void the_game::play_the_game2() { show(ScreenKind::Play2, {ScreenKind::LevelSelect}, true); }
void the_game::play_the_game3() { show(ScreenKind::Play3, {ScreenKind::LevelSelect}, true); }
void the_game::play_challengeSnipe() {
    show(byControls(ScreenKind::Challenge1), {ScreenKind::LevelSelect}, true);
}
void the_game::play_challengePistol() { show(ScreenKind::Challenge2, {ScreenKind::LevelSelect}, true); }
void the_game::play_challengeCarbine() { show(ScreenKind::Challenge3, {ScreenKind::LevelSelect}, true); }

std::vector<std::string> the_game::shownScreens() const {
    std::vector<std::string> out;
    // The outer loop follows the display's children, which gives the bottom-first order; the
    // border matches no screen and is passed over.
    for (int i = 0; i < clip_->numChildren(); ++i)
        for (const ScreenPtr& s : screens_)
            if (s && s->clip() == clip_->childAt(i)) out.push_back(s->className());
    return out;
}

}  // namespace ls
