// Targets of the training and the practise ranges: the bottle and the steel poppers.
//
// Each is a target clip: frame 1 idle, frame 2 "death", frame 3 "panic", a `main` on every
// frame (the body, and the only part a kill counts on) and round it a transparent near-miss
// zone that belongs to the target but not to `main`. The origin is where the target stands.
#include <cmath>

#include "assets/clip_art.h"
#include "assets/families.h"

namespace ls {

namespace {

using namespace art;

// Sends the target back to its idle frame when a state's animation has run out.
void backToIdle(Clip& main) {
    if (Clip* target = main.parent()) target->gotoAndStop(1);
}

ClipDefPtr nearMissZone(float cx, float cy, float rx, float ry) {
    return still("nearMiss", Pic().fill(ellipse(cx, cy, rx, ry), rgb(0xffffff, 0)).done());
}

// Frames, labels and the near-miss zone round three state mains.
ClipDefPtr targetClip(const char* className, ClipDefPtr idle, ClipDefPtr death, ClipDefPtr panic,
                      ClipDefPtr zone, GraphicPtr base = nullptr) {
    ClipBuilder b(className);
    b.frames(3).label("death", 2).label("panic", 3);
    if (base) b.graphic(std::move(base));
    b.place("nearMiss", std::move(zone), 1, 3);
    b.place("main", std::move(idle), 1, 1);
    b.place("main", std::move(death), 2, 2);
    b.place("main", std::move(panic), 3, 3);
    holdEveryFrame(b, 3);
    return b.build();
}

// ---- the bottle ----

const Color kGlass = rgb(0x2f8a4a, 0.92f), kGlassDark = rgb(0x1d5e31, 0.95f);

Path bottleOutline() {
    Path p;
    p.moveTo(-11, -4)
        .lineTo(-11, -30)
        .cubicTo(-11, -38, -4, -39, -4, -46)
        .lineTo(-4, -56)
        .lineTo(4, -56)
        .lineTo(4, -46)
        .cubicTo(4, -39, 11, -38, 11, -30)
        .lineTo(11, -4)
        .quadTo(11, 0, 7, 0)
        .lineTo(-7, 0)
        .quadTo(-11, 0, -11, -4)
        .close();
    return p;
}

GraphicPtr bottlePicture() {
    Pic pic;
    pic.fill(bottleOutline(), Paint::linear({-11, 0}, {11, 0}, {{0, kGlassDark}, {0.45f, kGlass}, {1, kGlassDark}}));
    pic.fill(rect(-11, -24, 22, 13), rgb(0xe9dfc2));        // label
    pic.fill(rect(-11, -21, 22, 2), rgb(0xb2413a));
    pic.fill(rect(-5, -59, 10, 4), rgb(0x1d5e31));          // lip
    pic.fill(round(-7, -36, 3, 30, 1.5f), Paint::solid(rgb(0xffffff, 0.35f)));  // highlight
    pic.fill(round(-2.5f, -54, 1.6f, 8, 0.8f), Paint::solid(rgb(0xffffff, 0.3f)));
    return pic.done();
}

GraphicPtr shardPicture(int i) {
    float s = 3.0f + float(i % 3) * 1.5f;
    Path p = poly({-s, s * 0.6f, s * 0.2f, -s, s, s * 0.4f});
    return Pic().fill(std::move(p), i % 4 == 1 ? rgb(0xe9dfc2) : kGlass).done();
}

ClipDefPtr bottleShatter() {
    constexpr int kFrames = 70;
    ClipBuilder b("bottleShatter");
    b.frames(kFrames);
    // What is left standing.
    Path stump;
    stump.moveTo(-11, -4).lineTo(-11, -13).lineTo(-6, -9).lineTo(-1, -15).lineTo(4, -10)
        .lineTo(11, -14).lineTo(11, -4).quadTo(11, 0, 7, 0).lineTo(-7, 0).quadTo(-11, 0, -11, -4).close();
    b.place("stump", still("bottleStump", Pic().fill(std::move(stump), kGlass).done()), 1, kFrames);
    // Shards burst out, arc and land round the stump.
    for (int i = 0; i < 12; ++i) {
        float a = float(i) / 12.0f * 2 * float(M_PI);
        float dx = std::cos(a) * (26.0f + float(i % 4) * 9.0f);
        float sy = -18.0f - float(i % 5) * 7.0f;
        float up = 20.0f + float((i * 5) % 7) * 4.0f;
        float landX = dx * 1.9f, landY = -1.0f - float(i % 3);
        float spin = (i % 2 ? 1.0f : -1.0f) * (200.0f + float(i * 37 % 160));
        b.place("shard" + std::to_string(i), still("bottleShard", shardPicture(i)), 1, kFrames)
            .key(1, {.x = 0, .y = sy}, Ease::Out)
            .key(9, {.x = dx, .y = sy - up, .rotation = spin / 2}, Ease::In)
            .key(20 + i % 5, {.x = landX, .y = landY, .rotation = spin}, Ease::Hold)
            .key(50, {.x = landX, .y = landY, .rotation = spin}, Ease::Linear)
            .key(kFrames, {.x = landX, .y = landY, .rotation = spin, .alpha = 0.6f});
    }
    // A splash of liquid and the crack of the hit.
    GraphicPtr splash = Pic().fill(circle(0, 0, 20), radial(0, 0, 20, {{0, rgb(0xf6f1d0, 0.9f)},
                                                                       {1, rgb(0xb9d9a6, 0)}})).done();
    b.place("splash", still("bottleSplash", splash), 1, 10)
        .key(1, {.y = -30, .scaleX = 0.5f, .scaleY = 0.5f, .alpha = 1}, Ease::Out)
        .key(10, {.y = -34, .scaleX = 2.4f, .scaleY = 1.8f, .alpha = 0});
    b.stopAt(kFrames);
    return b.build();
}

ClipDefPtr bottleWobble() {
    ClipBuilder b("bottleWobble");
    b.frames(24);
    b.place("body", still("bottleBody", bottlePicture()), 1, 24)
        .key(1, {}, Ease::InOut)
        .key(4, {.rotation = -9}, Ease::InOut)
        .key(9, {.rotation = 7}, Ease::InOut)
        .key(14, {.rotation = -4}, Ease::InOut)
        .key(19, {.rotation = 2}, Ease::InOut)
        .key(23, {});
    b.codeAt(24, backToIdle);
    return b.build();
}

ClipDefPtr makeBottle() {
    return targetClip("bottle", still("bottleIdle", bottlePicture()), bottleShatter(), bottleWobble(),
                      nearMissZone(0, -28, 26, 56));
}

// ---- the poppers ----

// The plate in the coordinates of its hinge (origin), standing up from it.
Path plateOutline() {
    Path p;
    p.moveTo(-22, 0)
        .lineTo(-12, -52)
        .cubicTo(-13, -56, -9, -58, -7, -60)
        .cubicTo(-17, -66, -17, -86, 0, -88)
        .cubicTo(17, -86, 17, -66, 7, -60)
        .cubicTo(9, -58, 13, -56, 12, -52)
        .lineTo(22, 0)
        .close();
    return p;
}

struct PopperColours {
    Color face, shade, edge;
};

GraphicPtr platePicture(const PopperColours& c) {
    Pic pic;
    pic.fillStroke(plateOutline(), Paint::linear({-22, 0}, {22, 0}, {{0, c.shade}, {0.35f, c.face}, {1, c.shade}}), c.edge, 2);
    // Paint wear and old hits.
    pic.fill(circle(-4, -74, 1.6f), Paint::solid(rgb(0x555049, 0.6f)));
    pic.fill(circle(5, -30, 1.4f), Paint::solid(rgb(0x555049, 0.5f)));
    pic.fill(circle(-6, -18, 1.2f), Paint::solid(rgb(0x555049, 0.5f)));
    return pic.done();
}

GraphicPtr popperBase() {
    Pic pic;
    pic.fill(round(-30, -8, 60, 8, 2), rgb(0x3b3a37));
    pic.fill(rect(-24, -15, 48, 8), rgb(0x55534e));
    pic.fill(circle(0, -12, 3.5f), rgb(0x2a2927));
    return pic.done();
}

constexpr float kHinge = -14;  // the plate's hinge above the popper's foot

// Knocked flat on its hinge, the plate lies a while, then the spring sets it up again.
// `shade` darkens the plate as it tips away from the light.
void fallKeys(PlacementBuilder pb, bool shade) {
    float a = shade ? 0.45f : 1.0f, up = shade ? 0.0f : 1.0f;
    pb.key(1, {.y = kHinge, .alpha = up}, Ease::In)
        .key(6, {.y = kHinge, .scaleY = 0.1f, .alpha = a}, Ease::Out)
        .key(9, {.y = kHinge, .scaleY = 0.22f, .alpha = a}, Ease::In)
        .key(12, {.y = kHinge, .scaleY = 0.1f, .alpha = a}, Ease::Hold)
        .key(52, {.y = kHinge, .scaleY = 0.1f, .alpha = a}, Ease::Out)
        .key(63, {.y = kHinge, .scaleY = 1.06f, .alpha = up}, Ease::InOut)
        .key(68, {.y = kHinge, .alpha = up});
}

ClipDefPtr popperDeath(const char* name, const PopperColours& c) {
    constexpr int kFrames = 76;
    ClipBuilder b(name);
    b.frames(kFrames);
    fallKeys(b.place("plate", still("popperPlate", platePicture(c)), 1, kFrames), false);
    fallKeys(b.place("shade", still("popperPlateShade", Pic().fill(plateOutline(), rgb(0x000000)).done()),
                     1, kFrames),
             true);
    GraphicPtr ding = Pic().fill(circle(0, 0, 14), radial(0, 0, 14, {{0, rgb(0xffffff, 0.95f)},
                                                                     {1, rgb(0xfff2b0, 0)}})).done();
    b.place("ding", still("popperDing", ding), 1, 5)
        .key(1, {.y = kHinge - 50, .scaleX = 0.6f, .scaleY = 0.6f, .alpha = 1}, Ease::Out)
        .key(5, {.y = kHinge - 50, .scaleX = 1.8f, .scaleY = 1.8f, .alpha = 0});
    b.codeAt(kFrames, backToIdle);
    return b.build();
}

ClipDefPtr popperWobble(const char* name, const PopperColours& c) {
    ClipBuilder b(name);
    b.frames(20);
    b.place("plate", still("popperPlate", platePicture(c)), 1, 20)
        .key(1, {.y = kHinge}, Ease::InOut)
        .key(4, {.y = kHinge, .rotation = -6}, Ease::InOut)
        .key(8, {.y = kHinge, .rotation = 5}, Ease::InOut)
        .key(12, {.y = kHinge, .rotation = -3}, Ease::InOut)
        .key(16, {.y = kHinge, .rotation = 1.5f}, Ease::InOut)
        .key(19, {.y = kHinge});
    b.codeAt(20, backToIdle);
    return b.build();
}

ClipDefPtr popper(const char* className, const PopperColours& c) {
    ClipDefPtr idle = ClipBuilder("popperIdle")
                          .place("plate", still("popperPlate", platePicture(c)), 1, 1)
                          .at(0, kHinge)
                          .done()
                          .build();
    return targetClip(className, idle, popperDeath("popperKnockDown", c),
                      popperWobble("popperWobble", c), nearMissZone(0, -50, 46, 78), popperBase());
}

ClipDefPtr makePopper() {
    return popper("targetPopper", {rgb(0xeeebe2), rgb(0xb9b4a7), rgb(0x4b4842)});
}
ClipDefPtr makePopperRed() {
    return popper("targetPopperRed", {rgb(0xd8442f), rgb(0x96291c), rgb(0x4a1510)});
}

}  // namespace

void registerRangeProps(AssetLibrary& library) {
    library.addClip("bottle", makeBottle);
    library.addClip("targetPopper", makePopper);
    library.addClip("targetPopperRed", makePopperRed);
}

}  // namespace ls
