// Where the game keeps its files: the user's data and configuration directories.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace ls {

// Reads an environment variable (nullopt if unset).
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
// The process environment.
EnvLookup systemEnv();

// $XDG_DATA_HOME/longshot, else ~/.local/share/longshot; empty if neither can be found.
// A relative XDG_DATA_HOME is ignored, as the XDG rules say.
std::string defaultSaveDir(const EnvLookup& env = systemEnv());
// $XDG_CONFIG_HOME/longshot/settings.ini, else ~/.config/longshot/settings.ini; empty if
// neither can be found.
std::string defaultSettingsPath(const EnvLookup& env = systemEnv());

}  // namespace ls
