// Mission slot 2: the creek. A wooded bank with a path along the water, a bench and a
// waymark; the jogger (target_m5t1) jogs on the path and the bushes (bg_m5c1) grow at its
// edge in front of him. The scene holds the bushes as its `noHit` at the cover's place.
#include "assets/families.h"
#include "assets/figures.h"
#include "assets/scene_compose.h"
#include "assets/svg.h"

namespace ls {

namespace {

constexpr float kBushX = 202, kBushY = 46;  // where the level places the bushes

ClipDefPtr makeBushes() { return loadSvg("missions/mission5_bushes.svg", "bg_m5c1"); }

ClipDefPtr makeScene() {
    ClipDefPtr creek = loadSvg("missions/mission5_creek.svg", "bg_mission5_creek");
    return withParts(creek, "bg_mission5_scene",
                     {{"noHit", AssetLibrary::instance().clip("bg_m5c1"), kBushX, kBushY}});
}

TargetState state(int frame, std::string label, Animation anim, int atLeast = 0) {
    TargetState s;
    s.frame = frame;
    s.label = std::move(label);
    s.anim = std::move(anim);
    s.atLeast = atLeast;
    return s;
}

// Jogging on the spot until he sets off (the level moves him), a startled sprint when a shot
// goes past, and a fall forward that lies still from frame 60 on.
ClipDefPtr makeJogger() {
    const FigureLook jogger{.build = Build::Slim, .dress = Dress::Jogger, .seed = 5};
    return targetClip("target_m5t1", jogger,
                      {state(1, "", anim::jog()), state(2, "panic", anim::panicRun()),
                       state(3, "death", anim::deathCrumple(), 70)},
                      3);
}

}  // namespace

void registerMission5(AssetLibrary& library) {
    library.addClip("bg_m5c1", makeBushes);
    library.addClip("bg_mission5_scene", makeScene);
    library.addClip("target_m5t1", makeJogger);
}

}  // namespace ls
