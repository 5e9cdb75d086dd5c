// The game as the runner and the window see it: the shell made at start-up, deploys by
// level class, and the state that --dump-state reports.
#pragma once
#include <memory>

#include "platform/headless/game.h"

namespace ls {

class the_game;

std::unique_ptr<Game> makeLongshotGame();
// The shell of the game running now, or null.
the_game* currentShell();

}  // namespace ls
