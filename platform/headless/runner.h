// The headless runner: no window, no audio device; runs a game tick by tick from a script and
// writes the dumps, screenshots and trace the command line asks for.
#pragma once
#include "platform/headless/game.h"
#include "platform/headless/options.h"
#include "platform/headless/script.h"
#include "platform/headless/session.h"

namespace ls {

// Runs to the end and returns the exit status: 0, 2 for bad input (a malformed script line,
// an unknown level), or the status the game exited with.
int runHeadless(const Options& options, Game& game);

// The session a command line asks for: seed, settings file, save directory.
SessionOptions sessionOptions(const Options& options);

// Reads a script file ('-' for standard input). On failure prints one line and returns
// nullopt; `status` is then the exit status to use.
std::optional<std::vector<ScriptEvent>> loadScript(const std::string& file, int& status);

}  // namespace ls
