// The training's winter clearing: a log cabin with lit windows (`glass`), a split-rail fence
// across the snow whose top rail at y 5 carries the bottle, a snowbank with a chopping block
// in front (`noHit`), and the four orange aim bars at the edges of the view that the
// training shows while it teaches panning.
#include "assets/families.h"
#include "assets/svg.h"

namespace ls {

void registerTraining(AssetLibrary& library) {
    library.addClip("bg_bottle_scene", [] { return loadSvg("training/bottle_scene.svg", "bg_bottle_scene"); });
}

}  // namespace ls
