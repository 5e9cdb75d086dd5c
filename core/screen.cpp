/*
 * Holds the base of the screens and a map from class name to factory: registration objects fill it
 * during static initialization, and makeScreen looks a name up there to build the screen.
 */
#include "core/screen.h"

#include <map>
#include <set>

#include "core/runtime.h"
#include "platform/services/log.h"

namespace ls {

Screen::Screen(std::string className, the_game& shell)
    : main_class(shell), clip_(Clip::container(className)), className_(std::move(className)) {}

Screen::~Screen() = default;

namespace {
std::map<std::string, ScreenPtr (*)(the_game&)>& registry() {
    // Created on first use, since registration objects in other files may run before this file's
    // own statics are set up.
    static std::map<std::string, ScreenPtr (*)(the_game&)> screens;
    return screens;
}
}  // namespace

ScreenRegistration::ScreenRegistration(const char* className, ScreenPtr (*make)(the_game&)) {
    registry()[className] = make;
}

bool screenExists(const std::string& className) { return registry().count(className) != 0; }

ScreenPtr makeScreen(const std::string& className, the_game& shell) {
    auto it = registry().find(className);
    if (it != registry().end()) return it->second(shell);
    static std::set<std::string> reported;
    if (reported.insert(className).second)
        logLine("screens: '" + className + "' is not in this build yet");
    return nullptr;
}

}  // namespace ls
