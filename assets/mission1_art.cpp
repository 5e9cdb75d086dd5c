// Mission slot 1: the black car. A street of shops and flats, the black car parked in front
// of two men who talk across its roof: the buyer on the kerb (target_m1t1) and the chauffeur
// at the driver's door (target_m1t2). The car is the cover bg_m1c1; its alarm flashes once
// the level sets it playing. The scene holds the car's body in `hitter`, its windows in
// `glass` and the whole car in `noHit`, at the cover's place.
#include <algorithm>
#include <string>

#include "assets/clip_art.h"
#include "assets/families.h"
#include "assets/figures.h"
#include "assets/scene_compose.h"
#include "assets/svg.h"

namespace ls {

namespace {

using namespace art;

constexpr float kCarX = 105, kCarY = 68;  // where the level places the car
constexpr int kAlarmFrames = 150;

ClipDefPtr carPicture() { return AssetLibrary::instance().clip("bg_m1c1_car"); }

// A named part of a picture, drawn in the picture's own coordinates.
ClipDefPtr partOf(const ClipDefPtr& picture, const std::string& name) {
    for (const Placement& p : picture->placements)
        if (p.name == name) return p.def;
    return nullptr;
}

ClipDefPtr makeScene() {
    ClipDefPtr street = loadSvg("missions/mission1_street.svg", "bg_mission1_street");
    ClipDefPtr car = carPicture();
    return withParts(street, "bg_mission1_scene",
                     {{"hitter", partOf(street, "furniture"), 0, 0},
                      {"hitter", partOf(car, "body"), kCarX, kCarY},
                      {"glass", partOf(car, "windows"), kCarX, kCarY},
                      {"noHit", car, kCarX, kCarY}});
}

// The alarm: indicators and headlights blink together, then the car falls quiet.
ClipDefPtr makeCar() {
    Pic glow;
    const Color amber = rgb(0xffb23a, 0.9f), white = rgb(0xfff8e0, 0.9f);
    for (auto [x, y, c] : {std::tuple{239.0f, -30.0f, amber}, {-244, -28, amber}, {254, -40, white}}) {
        glow.fill(circle(x, y, 26), radial(x, y, 26, {{0, c}, {1, rgb(0xffd080, 0)}}));
        glow.fill(circle(x, y, 7), c);
    }
    ClipDefPtr flash = still("bg_m1c1_flash", glow.done());
    ClipBuilder b("bg_m1c1");
    b.frames(kAlarmFrames);
    b.place("car", carPicture(), 1, kAlarmFrames);
    auto blink = b.place("alarm", flash, 1, kAlarmFrames);
    blink.key(1, {.alpha = 0});
    for (int f = 3; f + 8 < kAlarmFrames; f += 16) blink.key(f, {.alpha = 1}).key(f + 8, {.alpha = 0});
    holdFirst(b).stopAt(kAlarmFrames);
    return b.build();
}

// ---- the two men ----

const FigureLook kBuyer{.build = Build::Heavy, .dress = Dress::Civilian, .seed = 14};
const FigureLook kChauffeur{.build = Build::Average, .dress = Dress::Guard, .seed = 3, .facingLeft = true};

FigureLook turned(FigureLook look) {
    look.facingLeft = !look.facingLeft;
    return look;
}

// Running away: the startle, then a sprint that carries the body `distance` along x and
// fades it out at the end. The drift is baked into every body part's pose, frame by frame, so
// the body is the `main` itself. Every frame notes on the target how far the body has gone,
// so a shot that kills it mid-run drops it there.
ClipDefPtr fleeing(const std::string& name, const FigureLook& look, float distance, int frames) {
    constexpr int kStartle = 16, kFade = 12;
    auto drift = [=](int f) {
        float t = std::clamp(float(f - kStartle) / float(frames - kStartle), 0.0f, 1.0f);
        return distance * t;
    };
    auto fade = [=](int f) { return std::clamp(float(frames - f) / float(kFade), 0.0f, 1.0f); };
    ClipDefPtr run = figureAnimation(look, anim::atLeast(anim::panicRun(), frames), name + "_body");
    auto def = std::make_shared<ClipDef>(*run);
    def->className = name;
    for (Placement& p : def->placements) {
        std::vector<Keyframe> keys;
        for (int f = p.firstFrame; f <= std::min(p.lastFrame, def->totalFrames); ++f) {
            Pose pose = p.poseAt(f);
            pose.x += drift(f);
            pose.alpha *= fade(f);
            keys.push_back({f, pose, Ease::Linear});
        }
        p.keys = std::move(keys);
    }
    for (int f = 1; f <= def->totalFrames; ++f) {
        FrameAction note;
        note.kind = FrameAction::Kind::Code;
        note.code = [x = drift(f)](Clip& main) {
            if (main.parent()) main.parent()->vars["fleeX"] = x;
        };
        def->actions.emplace_back(f, std::move(note));
    }
    def->finalize();
    return def;
}

// A fall where the man stands, or where his run had taken him, facing the way he ran.
ClipDefPtr dying(const std::string& name, const FigureLook& look, int frames) {
    ClipDefPtr fall = figureAnimation(look, anim::atLeast(anim::deathCrumple(), frames), name + "_body");
    auto def = std::make_shared<ClipDef>(*fall);
    def->className = name;
    FrameAction place;
    place.kind = FrameAction::Kind::Code;
    place.code = [](Clip& main) {
        Clip* target = main.parent();
        if (!target) return;
        auto it = target->vars.find("fleeX");
        if (it == target->vars.end()) return;
        main.setX(float(it->second));
        main.setScaleX(-1);
    };
    def->actions.emplace_back(1, std::move(place));
    def->finalize();
    return def;
}

TargetState state(int frame, Animation idle) {
    TargetState s;
    s.frame = frame;
    s.anim = std::move(idle);
    return s;
}
TargetState state(int frame, std::string label, ClipDefPtr main) {
    TargetState s;
    s.frame = frame;
    s.label = std::move(label);
    s.main = std::move(main);
    return s;
}

ClipDefPtr makeBuyer() {
    // Runs off left along the kerb towards the alley; gone after 55 frames of his run.
    return targetClip("target_m1t1", kBuyer,
                      {state(1, anim::phoneCall()),
                       state(2, "death", dying("m1t1_death", kBuyer, 70)),
                       state(3, "panic", fleeing("m1t1_flee", turned(kBuyer), -560, 110))},
                      3);
}

ClipDefPtr makeChauffeur() {
    // Ducks round the bonnet and runs off right; gone after 80 frames of his run.
    return targetClip("target_m1t2", kChauffeur,
                      {state(1, anim::idle()),
                       state(2, "death", dying("m1t2_death", kChauffeur, 70)),
                       state(3, "panic", fleeing("m1t2_flee", turned(kChauffeur), 760, 130))},
                      3);
}

}  // namespace

void registerMission1(AssetLibrary& library) {
    library.addClip("bg_m1c1_car", [] { return loadSvg("missions/mission1_car.svg", "bg_m1c1_car"); });
    library.addClip("bg_m1c1", makeCar);
    library.addClip("bg_mission1_scene", makeScene);
    library.addClip("target_m1t1", makeBuyer);
    library.addClip("target_m1t2", makeChauffeur);
}

}  // namespace ls
