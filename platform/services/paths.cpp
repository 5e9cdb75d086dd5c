/*
 * Builds the save and settings locations from environment variables read through a lookup the
 * caller can replace.
 */
#include "platform/services/paths.h"

#include <cstdlib>

namespace ls {

EnvLookup systemEnv() {
    return [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        if (!v) return std::nullopt;
        return std::string(v);
    };
}

namespace {

// $XDG_var if absolute, else $HOME/fallback; then /longshot.
std::string userDir(const EnvLookup& env, const char* xdgVar, const char* homeFallback) {
    // An empty or relative value counts as unset: with XDG_DATA_HOME=data and HOME=/home/u the
    // save directory is /home/u/.local/share/longshot.
    if (auto xdg = env(xdgVar); xdg && !xdg->empty() && xdg->front() == '/')
        return *xdg + "/longshot";
    if (auto home = env("HOME"); home && !home->empty() && home->front() == '/')
        return *home + "/" + homeFallback + "/longshot";
    return "";
}

}  // namespace

std::string defaultSaveDir(const EnvLookup& env) {
    return userDir(env, "XDG_DATA_HOME", ".local/share");
}

std::string defaultSettingsPath(const EnvLookup& env) {
    const std::string dir = userDir(env, "XDG_CONFIG_HOME", ".config");
    // Without this check an unknown directory would yield "/settings.ini" in the root.
    return dir.empty() ? "" : dir + "/settings.ini";
}

}  // namespace ls
