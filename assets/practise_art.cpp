// The three practise ranges: a long desert sniper range, a close pistol bay and a far carbine
// range, each a scene picture with the sandbag walls and timber barricades that stand in
// front of its poppers (the cover, placed over the targets). The scene holds the cover's
// shapes as its `hitter` too, so a shot into a wall leaves its mark; the sniper range also
// holds them as its `noHit`, an instance of p01_noHit, so a shot through a wall kills nothing.
#include "assets/families.h"
#include "assets/scene_compose.h"
#include "assets/svg.h"

namespace ls {

namespace {

// The scene with `part` added as its child `name`, standing at (x, y).
ClipDefPtr withChild(const ClipDefPtr& scene, const std::string& name, const ClipDefPtr& part, float x, float y) {
    auto out = std::make_shared<ClipDef>(*scene);
    Placement p;
    p.name = name;
    p.def = part;
    p.depth = int(out->placements.size()) + 1000;
    p.keys.push_back(Keyframe{1, Pose{.x = x, .y = y}, Ease::Hold});
    out->placements.push_back(std::move(p));
    out->finalize();
    return out;
}

ClipDefPtr cover(const char* className) { return AssetLibrary::instance().clip(className); }

// Where each range's level places its cover.
constexpr float kCover0X = 92, kCover0Y = -23;
constexpr float kCover2X = 30, kCover2Y = 8;
constexpr float kCover3X = 42, kCover3Y = -12;

ClipDefPtr makeScene0() {
    ClipDefPtr range = loadSvg("practise/range0.svg", "bg_practise0_range");
    ClipDefPtr scene = withParts(range, "bg_practise0_scene", {{"hitter", cover("p01_c"), kCover0X, kCover0Y}});
    return withChild(scene, "noHit", cover("p01_noHit"), kCover0X, kCover0Y);
}

ClipDefPtr makeScene2() {
    ClipDefPtr range = loadSvg("practise/range2.svg", "bg_practise2_range");
    return withParts(range, "bg_practise2_scene", {{"hitter", cover("p02_c"), kCover2X, kCover2Y}});
}

ClipDefPtr makeScene3() {
    ClipDefPtr range = loadSvg("practise/range3.svg", "bg_practise3_range");
    return withParts(range, "bg_practise3_scene", {{"hitter", cover("p03_c"), kCover3X, kCover3Y}});
}

}  // namespace

void registerPractise(AssetLibrary& library) {
    library.addClip("p01_c", [] { return loadSvg("practise/p01_cover.svg", "p01_c"); });
    library.addClip("p01_noHit", [] { return loadSvg("practise/p01_cover.svg", "p01_noHit"); });
    library.addClip("p02_c", [] { return loadSvg("practise/p02_cover.svg", "p02_c"); });
    library.addClip("p03_c", [] { return loadSvg("practise/p03_cover.svg", "p03_c"); });
    library.addClip("bg_practise0_scene", makeScene0);
    library.addClip("bg_practise2_scene", makeScene2);
    library.addClip("bg_practise3_scene", makeScene3);
}

}  // namespace ls
