// The shell: the root of the game's display. It reports the start-up analytics view, owns
// every screen (at most one of each kind) and the border, and answers the device keys.
// Screens never make or remove one another; they call these operations.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/screen.h"

namespace ls {

enum class ScreenKind : uint8_t {
    Splash, LevelSelect, Training, TrainingJoystick, Play, PlayJoystick, Play2, Play3,
    Challenge1, Challenge1Joystick, Challenge2, Challenge3,
};
constexpr size_t kScreenKinds = 12;

class the_game {
public:
    // Start-up: the analytics view, the first title screen (after loading the save
    // record), the border; full screen and the device keys on the first frame.
    the_game();
    ~the_game();
    the_game(const the_game&) = delete;
    the_game& operator=(const the_game&) = delete;

    const ClipPtr& clip() const { return clip_; }

    // ---- show operations ----
    void show_splash();
    void select_the_level();
    void play_the_training();
    void play_the_game();
    void play_the_game2();
    void play_the_game3();
    void play_challengeSnipe();
    void play_challengePistol();
    void play_challengeCarbine();

    // ---- removers: each removes its screen if there is one ----
    void remove_splash() { remove(ScreenKind::Splash); }
    void remove_level_select() { remove(ScreenKind::LevelSelect); }
    void remove_training() { remove(ScreenKind::Training); }
    void remove_training_joystick() { remove(ScreenKind::TrainingJoystick); }
    void remove_play() { remove(ScreenKind::Play); }
    void remove_play_joystick() { remove(ScreenKind::PlayJoystick); }
    void remove_play2() { remove(ScreenKind::Play2); }
    void remove_play3() { remove(ScreenKind::Play3); }
    void remove_challenge1() { remove(ScreenKind::Challenge1); }
    void remove_challenge1_joystick() { remove(ScreenKind::Challenge1Joystick); }
    void remove_challenge2() { remove(ScreenKind::Challenge2); }
    void remove_challenge3() { remove(ScreenKind::Challenge3); }

    // The screen of a kind, or null (the members splash_screen ... play_screenChallenge3).
    const ScreenPtr& screen(ScreenKind kind) const { return screens_[size_t(kind)]; }
    // Class names of the screens on the display, bottom first.
    std::vector<std::string> shownScreens() const;
    const ClipPtr& movieBorderClip() const { return border_; }

private:
    void create_movieBorder();
    void handleKeyDown(KeyEvent& e);
    void firstFrame();
    // Makes the screen of `kind` (its joystick twin when `joystickTwin` applies), removes
    // the kinds listed, places the new one at the stage centre on top.
    void show(ScreenKind kind, std::initializer_list<ScreenKind> removes, bool stopsMusic);
    void remove(ScreenKind kind);
    static void stopMenuMusic();

    ClipPtr clip_;
    ClipPtr border_;
    std::array<ScreenPtr, kScreenKinds> screens_;
    // Screens removed while one of their own handlers may still be running: dropped at the
    // next tick, never inside the call that removed them.
    std::vector<ScreenPtr> retired_;
};

// The member name and screen class of each kind, in ScreenKind order.
struct ScreenKindInfo {
    const char* member;
    const char* screenClass;
};
const ScreenKindInfo& screenKindInfo(ScreenKind kind);

}  // namespace ls
