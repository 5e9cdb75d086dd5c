// Mission slot 1: the black car. A street of shops and flats, the black car parked in front
// of two men who talk across its roof: the buyer on the kerb (target_m1t1) and the chauffeur
// at the driver's door (target_m1t2). The car is the cover bg_m1c1; its alarm flashes once
// the level sets it playing. The scene holds the car's body in `hitter`, its windows in
// `glass` and the whole car in `noHit`, at the cover's place.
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
// fades it out at the end. Every frame notes on the target how far the body has gone, so a
// shot that kills it mid-run drops it there.
ClipDefPtr fleeing(const std::string& name, const FigureLook& look, float distance, int frames) {
    constexpr int kStartle = 16;
    ClipDefPtr body = figureAnimation(look, anim::atLeast(anim::panicRun(), frames), name + "_body");
    ClipBuilder b(name);
    b.frames(frames);
    b.place("body", body, 1, frames)
        .key(1, {}, Ease::Hold)
        .key(kStartle, {}, Ease::Linear)
        .key(frames - 12, {.x = distance * float(frames - 12 - kStartle) / float(frames - kStartle)}, Ease::Linear)
        .key(frames, {.x = distance, .alpha = 0});
    for (int f = 1; f <= frames; ++f)
        b.codeAt(f, [](Clip& main) {
            ClipPtr bodyNow = main.child("body");
            if (main.parent() && bodyNow) main.parent()->vars["fleeX"] = bodyNow->x();
        });
    b.stopAt(frames);
    return b.build();
}

// A death where the man stands, or where his run had taken him (facing the way he ran).
ClipDefPtr dying(const std::string& name, const FigureLook& look, int frames) {
    Animation fall = anim::atLeast(anim::deathCrumple(), frames);
    ClipBuilder b(name);
    b.frames(std::max(frames, fall.frames));
    int last = b.def().totalFrames;
    b.place("still", figureAnimation(look, fall, name + "_still"), 1, last);
    b.place("running", figureAnimation(turned(look), fall, name + "_running"), 1, last);
    b.codeAt(1, [](Clip& main) {
        Clip* target = main.parent();
        auto it = target ? target->vars.find("fleeX") : main.vars.end();
        bool ran = target && it != target->vars.end();
        if (ClipPtr other = main.child(ran ? "still" : "running")) main.removeChild(other.get());
        if (ran) main.setX(float(it->second));
    });
    b.stopAt(last);
    return b.build();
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
