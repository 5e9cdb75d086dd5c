// Mission slot 0: the desert firing range. The scene with its backstop, lanes and firing-line
// sandbags, and the low berms in front of the nine poppers (the cover), which the scene also
// holds as its `noHit` and `hitter` shapes.
#include "assets/families.h"
#include "assets/scene_compose.h"
#include "assets/svg.h"

namespace ls {

namespace {

ClipDefPtr makeCover() { return loadSvg("missions/mission0_cover.svg", "bg_mission0_cover1"); }

ClipDefPtr makeScene() {
    ClipDefPtr cover = AssetLibrary::instance().clip("bg_mission0_cover1");
    ClipDefPtr range = loadSvg("missions/mission0_range.svg", "bg_mission0_range");
    // The cover stands at (23, 9) in the level.
    return withParts(range, "bg_mission0_scene", {{"noHit", cover, 23, 9}, {"hitter", cover, 23, 9}});
}

}  // namespace

void registerMission0(AssetLibrary& library) {
    library.addClip("bg_mission0_cover1", makeCover);
    library.addClip("bg_mission0_scene", makeScene);
}

}  // namespace ls
