// Marks that shots leave in a scene: the tracer, bullet holes in solid surfaces, cracks in
// glass, dust puffs and the challenge hit spark. Each is added at the aim point (its origin)
// in scene units and plays once, holding its last frame: holes and cracks stay, the tracer
// and sparks end on an empty frame.
#include <cmath>

#include "assets/clip_art.h"
#include "assets/families.h"

namespace ls {

namespace {

using namespace art;

// A puff that grows and fades over `frames` from `from` (in the mark's frames).
void puff(ClipBuilder& b, const char* name, GraphicPtr g, int from, int frames, float grow) {
    b.place(name, still(name, std::move(g)), from, from + frames - 1)
        .key(from, {.scaleX = 0.4f, .scaleY = 0.4f, .alpha = 0.9f}, Ease::Out)
        .key(from + frames - 1, {.scaleX = grow, .scaleY = grow, .alpha = 0});
}

// A streak that rushes from near the shooter into the aim point and is gone.
ClipDefPtr makeTracer() {
    Pic pic;
    Path streak;
    streak.moveTo(0, 0).lineTo(-2.2f, 70).lineTo(2.2f, 70).close();
    pic.fill(std::move(streak), vgrad(0, 70, rgb(0xfff4c2, 0.95f), rgb(0xffb347, 0)));
    pic.fill(circle(0, 0, 2.4f), rgb(0xfffbe6));
    ClipBuilder b("shotTracerClip");
    b.frames(8);
    b.place("streak", still("tracerStreak", pic.done()), 1, 6)
        .key(1, {.scaleX = 1.6f, .scaleY = 1.6f, .alpha = 1}, Ease::In)
        .key(6, {.scaleX = 0.4f, .scaleY = 0.05f, .alpha = 0.2f});
    b.stopAt(8);
    return b.build();
}

GraphicPtr bulletHole(float r, Color chip) {
    Pic pic;
    // Chipped ring, scorch, the hole itself.
    Path chips;
    for (int i = 0; i < 9; ++i) {
        float a = float(i) * 0.698f, a2 = a + 0.3f;
        float r1 = r * (1.9f + 0.35f * float((i * 7) % 3));
        chips.moveTo(std::cos(a) * r * 0.9f, std::sin(a) * r * 0.9f)
            .lineTo(std::cos(a + 0.15f) * r1, std::sin(a + 0.15f) * r1)
            .lineTo(std::cos(a2) * r * 0.9f, std::sin(a2) * r * 0.9f)
            .close();
    }
    pic.fill(std::move(chips), chip);
    pic.fill(circle(0, 0, r * 1.6f), radial(0, 0, r * 1.6f, {{0, rgb(0x1a1410, 0.7f)}, {1, rgb(0x1a1410, 0)}}));
    pic.fill(circle(0, 0, r), rgb(0x0d0b09));
    pic.fill(circle(-r * 0.25f, -r * 0.25f, r * 0.35f), rgb(0x2e2821));
    return pic.done();
}

GraphicPtr dustCloud(float r, Color c) {
    Pic pic;
    pic.fill(circle(0, 0, r), radial(0, 0, r, {{0, c}, {0.6f, Color{c.r, c.g, c.b, uint8_t(c.a / 2)}}, {1, Color{c.r, c.g, c.b, 0}}}));
    pic.fill(circle(r * 0.45f, -r * 0.35f, r * 0.55f),
             radial(r * 0.45f, -r * 0.35f, r * 0.55f, {{0, c}, {1, Color{c.r, c.g, c.b, 0}}}));
    pic.fill(circle(-r * 0.5f, -r * 0.2f, r * 0.5f),
             radial(-r * 0.5f, -r * 0.2f, r * 0.5f, {{0, c}, {1, Color{c.r, c.g, c.b, 0}}}));
    return pic.done();
}

GraphicPtr debris(float r, Color c) {
    Pic pic;
    const float d[][2] = {{-1.0f, -1.6f}, {1.3f, -1.2f}, {0.2f, -2.0f}, {-1.7f, -0.4f}, {1.8f, -0.2f}};
    for (auto& p : d) pic.fill(circle(p[0] * r, p[1] * r, r * 0.18f), c);
    return pic.done();
}

// A hole in a wall, rock or vehicle, with a puff of dust and chips.
ClipDefPtr makeHitImpact() {
    ClipBuilder b("shotHitImpact");
    b.frames(16);
    b.place("hole", still("hole", bulletHole(5, rgb(0xcfc3a8, 0.85f))), 1, 16)
        .key(1, {.scaleX = 0.6f, .scaleY = 0.6f}, Ease::Out)
        .key(3, {});
    puff(b, "dust", dustCloud(16, rgb(0xd9ccb0, 0.8f)), 1, 15, 2.2f);
    b.place("chips", still("chips", debris(10, rgb(0x8a7d68))), 1, 10)
        .key(1, {.scaleX = 0.5f, .scaleY = 0.5f}, Ease::Out)
        .key(10, {.y = 14, .scaleX = 2.2f, .scaleY = 2.2f, .alpha = 0});
    b.stopAt(16);
    return b.build();
}

// A star of cracks round a clean hole; the screen turns it to a random angle.
ClipDefPtr makeGlassImpact() {
    Pic pic;
    const Color crack = rgb(0xf4fbff, 0.85f);
    const float len[] = {46, 30, 52, 26, 40, 58, 34, 44, 28};
    Path rays;
    for (int i = 0; i < 9; ++i) {
        float a = float(i) * 0.698f + 0.2f * float(i % 2);
        float l = len[i];
        float bend = 0.12f * (i % 3 == 0 ? 1 : -1);
        rays.moveTo(std::cos(a) * 5, std::sin(a) * 5)
            .lineTo(std::cos(a + bend) * l * 0.55f, std::sin(a + bend) * l * 0.55f)
            .lineTo(std::cos(a) * l, std::sin(a) * l);
    }
    pic.stroke(std::move(rays), crack, 1.4f);
    Path rings;
    for (int i = 0; i < 9; ++i) {
        float a = float(i) * 0.698f, b = a + 0.698f;
        float r = (i % 2 ? 16.0f : 20.0f);
        rings.moveTo(std::cos(a) * r, std::sin(a) * r).lineTo(std::cos(b) * r * 0.95f, std::sin(b) * r * 0.95f);
    }
    pic.stroke(std::move(rings), rgb(0xe8f4ff, 0.6f), 1.1f);
    pic.fill(circle(0, 0, 9), radial(0, 0, 9, {{0, rgb(0xffffff, 0.55f)}, {1, rgb(0xffffff, 0)}}));
    pic.fill(circle(0, 0, 3.2f), rgb(0x101418, 0.9f));
    pic.stroke(circle(0, 0, 3.6f), rgb(0xffffff, 0.9f), 1.2f);

    ClipBuilder b("glassHitImpact");
    b.frames(10);
    b.place("cracks", still("cracks", pic.done()), 1, 10)
        .key(1, {.scaleX = 0.45f, .scaleY = 0.45f}, Ease::Out)
        .key(4, {});
    puff(b, "shards", dustCloud(12, rgb(0xffffff, 0.6f)), 1, 8, 2.0f);
    b.stopAt(10);
    return b.build();
}

// The carbine's hit on the ground or a wall: a quick kick of dust and a small hole.
ClipDefPtr makeDust() {
    ClipBuilder b("shotHitDust");
    b.frames(18);
    b.place("hole", still("hole", bulletHole(2.5f, rgb(0xbfae8c, 0.8f))), 1, 18);
    b.place("kick", still("kick", dustCloud(9, rgb(0xcdb892, 0.9f))), 1, 14)
        .key(1, {.scaleX = 0.5f, .scaleY = 0.8f, .alpha = 1}, Ease::Out)
        .key(14, {.y = -16, .scaleX = 2.4f, .scaleY = 3.0f, .alpha = 0});
    puff(b, "dust", dustCloud(14, rgb(0xd8c7a2, 0.7f)), 2, 16, 2.0f);
    b.stopAt(18);
    return b.build();
}

// The challenge hit: a bright spark and a ring, gone in under half a second (a hit target
// may move on, so nothing stays behind).
ClipDefPtr makeImpactChal() {
    Pic star;
    Path rays;
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 0.785f, l = (i % 2) ? 18.0f : 30.0f;
        rays.moveTo(std::cos(a - 0.18f) * 5, std::sin(a - 0.18f) * 5)
            .lineTo(std::cos(a) * l, std::sin(a) * l)
            .lineTo(std::cos(a + 0.18f) * 5, std::sin(a + 0.18f) * 5)
            .close();
    }
    star.fill(std::move(rays), rgb(0xffe066));
    star.fill(circle(0, 0, 7), rgb(0xfffbe8));
    GraphicPtr ringPic = Pic().stroke(circle(0, 0, 20), rgb(0xffd23f), 4).done();
    ClipBuilder b("impactChal");
    b.frames(13);
    b.place("spark", still("spark", star.done()), 1, 8)
        .key(1, {.scaleX = 0.6f, .scaleY = 0.6f, .rotation = 0, .alpha = 1}, Ease::Out)
        .key(8, {.scaleX = 1.4f, .scaleY = 1.4f, .rotation = 30, .alpha = 0});
    b.place("ring", still("ring", ringPic), 1, 12)
        .key(1, {.scaleX = 0.3f, .scaleY = 0.3f, .alpha = 1}, Ease::Out)
        .key(12, {.scaleX = 2.2f, .scaleY = 2.2f, .alpha = 0});
    b.stopAt(13);
    return b.build();
}

}  // namespace

void registerMarks(AssetLibrary& library) {
    library.addClip("shotTracerClip", makeTracer);
    library.addClip("shotHitImpact", makeHitImpact);
    library.addClip("glassHitImpact", makeGlassImpact);
    library.addClip("shotHitDust", makeDust);
    library.addClip("impactChal", makeImpactChal);
}

}  // namespace ls
