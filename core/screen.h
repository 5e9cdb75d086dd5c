// A screen: one of the shell's title, menu and play screens. It keeps the shell as
// `main_class` and asks it for every change of screen.
#pragma once
#include <memory>
#include <string>

#include "platform/display/clip.h"

namespace ls {

class the_game;

class Screen {
public:
    Screen(std::string className, the_game& shell);
    virtual ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    const std::string& className() const { return className_; }
    // The screen's display object; the shell places it at the stage centre.
    const ClipPtr& clip() const { return clip_; }

    the_game& main_class;

protected:
    ClipPtr clip_;

private:
    std::string className_;
};

using ScreenPtr = std::shared_ptr<Screen>;

// Makes a screen from its class name; null (one logged line, once per name) if this build
// has no such screen.
ScreenPtr makeScreen(const std::string& className, the_game& shell);
bool screenExists(const std::string& className);
struct ScreenRegistration {
    ScreenRegistration(const char* className, ScreenPtr (*make)(the_game&));
};
// One line at the foot of a screen's file: LS_REGISTER_SCREEN(the_game_itself);
#define LS_REGISTER_SCREEN(cls)                                            \
    static ::ls::ScreenRegistration cls##_registration(#cls, [](::ls::the_game& shell) { \
        return ::ls::ScreenPtr(std::make_shared<cls>(shell));              \
    })

}  // namespace ls
