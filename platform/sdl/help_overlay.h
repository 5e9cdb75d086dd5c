// The controls card the window shows over the game while F1 or Tab is toggled on. It is
// drawn into the frame after the stage and is no part of the stage: the game never sees it,
// and screenshots leave it out.
#pragma once
#include <string>
#include <vector>

#include "platform/display/clip.h"

namespace ls {

// "key: what it does", one per line.
const std::vector<std::string>& helpLines();

// The card, in stage coordinates: a dark translucent panel with the lines on it.
ClipPtr makeHelpOverlay();

}  // namespace ls
