// JSON pictures of the display tree for --dump-tree and tests.
#pragma once
#include <nlohmann/json.hpp>

#include "platform/display/clip.h"

namespace ls {

// {"instance", "class", "frame", "totalFrames", "label", "playing", "visible", "alpha",
//  "bounds": [x0, y0, x1, y1] in stage space (null when empty), "text" (text fields only),
//  "children": [...]} for the clip and every descendant.
nlohmann::json dumpTree(const Clip& clip);

}  // namespace ls
