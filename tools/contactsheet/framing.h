// Where a clip sits in a cell: what part of its space is seen, and how that maps to pixels.
#pragma once
#include "platform/display/clip.h"

namespace ls::sheets {

// Bounds of what can be seen of a clip (hidden and fully transparent parts left out, such as
// a target's near-miss zone), in its own space.
Rect visibleBounds(const Clip& clip);

// A clip's visible bounds, or, for one far larger than the stage (the HUD with its vignette,
// the scope's mask), the stage-sized window round its origin that the player sees.
Rect cellView(const Clip& clip);

// Maps `view` into a w x h area: centred, as large as fits inside `margin`, at most maxScale.
Matrix fitInto(const Rect& view, float w, float h, float margin = 10, float maxScale = 4);

// Puts the clip's origin at `at` of the area, at `scale`.
inline Matrix placeAt(Vec2 at, float scale) { return Matrix::translate(at.x, at.y) * Matrix::scale(scale, scale); }

}  // namespace ls::sheets
