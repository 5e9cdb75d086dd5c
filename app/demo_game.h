// A small stand-in game for the runner until the game's own shell is wired in: a title,
// a spinning mark, a tap control that counts and plays a sound, a one-second timer.
#pragma once
#include <memory>

#include "platform/headless/game.h"

namespace ls {

std::unique_ptr<Game> makeDemoGame();

}  // namespace ls
