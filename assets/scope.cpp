// The rifle scope: the view through the lens with its reticle, and the fade that opens it.
//
// The scope's origin is the stage centre, under the crosshair. Its frames are its states
// (1 ready, 2 shot, 3 bolt cycle, 4 magazine reload); each holds a `main` that the sniper
// screens watch: it runs 30, 30 and 90 frames on frames 2 to 4 and stops on its last one.
#include <cmath>
#include <vector>

#include "assets/clip_art.h"
#include "assets/families.h"

namespace ls {

namespace {

using namespace art;

constexpr float kLens = 300;  // lens radius in stage pixels

// The lens's stops: black shading (clear to 0.72 of the radius, then 0.38 and 0.9 alpha at
// 0.92 and the rim) under a 5% blue tint, folded into one colour per stop. The ramp is
// sampled finely so the straight-colour interpolation between stops follows the composite.
std::vector<GradientStop> lensStops() {
    const float tint = 0.05f, tr = 0x3a / 255.0f, tg = 0x6a / 255.0f, tb = 0x8c / 255.0f;
    auto shading = [](float t) {
        if (t <= 0.72f) return 0.0f;
        if (t <= 0.92f) return 0.38f * (t - 0.72f) / 0.2f;
        return 0.38f + (0.9f - 0.38f) * (t - 0.92f) / 0.08f;
    };
    std::vector<GradientStop> stops;
    auto add = [&](float t) {
        float a = 1 - (1 - shading(t)) * (1 - tint);  // the tint over the shading
        float k = tint / a;                             // the tint's share of the colour
        auto ch = [k](float v) { return uint8_t(std::lround(v * k * 255)); };
        stops.push_back({t, Color{ch(tr), ch(tg), ch(tb), uint8_t(std::lround(a * 255))}});
    };
    add(0);
    for (int i = 0; i <= 14; ++i) add(0.72f + 0.02f * float(i));
    return stops;
}

GraphicPtr scopeView() {
    Pic pic;
    // The dark body of the scope around the lens, wide enough to cover the stage while the
    // view kicks and dips.
    Path surround = rect(-1700, -1300, 3400, 2600);
    surround.ellipse(0, 0, kLens, kLens);
    pic.fill(std::move(surround), rgb(0x06080a), FillRule::EvenOdd);
    // The glass: a faint blue tint of its coating, darkening toward the rim. One radial
    // holds both (the tint's colour seen through the shading at each step of the ramp), so
    // the lens is composited once.
    pic.fill(circle(0, 0, kLens), radial(0, 0, kLens, lensStops()));
    // Rim of the eyepiece, and its bright inner edge (a thin ring: the same pixels as a
    // stroke of the circle, without the stroke's joins).
    pic.fill(ring(0, 0, kLens - 3, kLens + 16),
             radial(0, 0, kLens + 16, {{0.9f, rgb(0x2b333b)}, {1.0f, rgb(0x0a0d10)}}), 1,
             FillRule::EvenOdd);
    pic.fill(ring(0, 0, kLens - 4, kLens - 2), Paint::solid(rgb(0x5b6670, 0.8f)), 1, FillRule::EvenOdd);
    // Glass reflections.
    Path glint;
    glint.moveTo(-236, -112).quadTo(-214, -214, -112, -236);
    pic.stroke(std::move(glint), rgb(0xffffff, 0.07f), 22);
    Path glint2;
    glint2.moveTo(-250, -40).quadTo(-250, -70, -240, -90);
    pic.stroke(std::move(glint2), rgb(0xffffff, 0.05f), 10);

    // Duplex reticle: heavy posts from the rim, a fine cross through the centre.
    const Color ink = rgb(0x050505);
    const float post = 96;
    pic.stroke(line(-kLens, 0, -post, 0), ink, 7, LineCap::Butt);
    pic.stroke(line(post, 0, kLens, 0), ink, 7, LineCap::Butt);
    pic.stroke(line(0, post, 0, kLens), ink, 7, LineCap::Butt);
    pic.stroke(line(0, -kLens, 0, -post), ink, 7, LineCap::Butt);
    pic.stroke(line(-post, 0, post, 0), ink, 1.6f, LineCap::Butt);
    pic.stroke(line(0, -post, 0, post), ink, 1.6f, LineCap::Butt);
    // Mil-dots along both hairs.
    for (int i = 1; i <= 3; ++i) {
        float d = 24.0f * float(i);
        for (float s : {-1.0f, 1.0f}) {
            pic.fill(circle(s * d, 0, 3.2f), ink);
            pic.fill(circle(0, s * d, 3.2f), ink);
        }
    }
    // Range ticks on the lower post.
    for (int i = 0; i < 4; ++i) {
        float y = 130.0f + 34.0f * float(i);
        pic.stroke(line(-12, y, 12, y), ink, 2, LineCap::Butt);
    }
    // Lit centre point.
    pic.fill(circle(0, 0, 2.2f), rgb(0xff3b2f));
    return pic.done();
}

ClipDefPtr viewDef() {
    static ClipDefPtr def = still("scopeView", scopeView());
    return def;
}

// A scope state: the view moved through keyed poses, holding on the last frame.
struct Key {
    int frame;
    float x, y, rotation, scale;
    Ease ease;
};

ClipDefPtr stateMain(const char* name, int frames, std::initializer_list<Key> keys,
                     bool muzzleFlash, bool reloadText) {
    ClipBuilder b(name);
    b.frames(frames);
    PlacementBuilder view = b.place("view", viewDef(), 1, frames);
    for (const Key& k : keys)
        view.key(k.frame, {.x = k.x, .y = k.y, .scaleX = k.scale, .scaleY = k.scale,
                           .rotation = k.rotation}, k.ease);
    if (muzzleFlash) {
        // The lens whites out for a moment as the round leaves.
        GraphicPtr flash = Pic()
                               .fill(circle(0, 0, kLens), radial(0, 0, kLens, {{0, rgb(0xfff6d8, 0.9f)},
                                                                              {1, rgb(0xffc46b, 0.4f)}}))
                               .done();
        b.place("flash", still("scopeFlash", flash), 1, 6)
            .key(1, {.alpha = 0.8f}, Ease::Out)
            .key(6, {.alpha = 0});
    }
    if (reloadText) {
        b.place("reloading", textClip("RELOADING", -150, 200, 300, 34, centred(26, hud::accent)),
                4, frames - 8)
            .key(4, {.alpha = 0}, Ease::Linear)
            .key(12, {.alpha = 1}, Ease::Hold)
            .key(frames - 16, {.alpha = 1}, Ease::Linear)
            .key(frames - 8, {.alpha = 0});
    }
    b.stopAt(frames);
    return b.build();
}

ClipDefPtr makeScope() {
    ClipDefPtr ready = ClipBuilder("scopeReady").place("view", viewDef(), 1, 1).done().build();
    // Shot: the view jumps up with the recoil and settles back on target.
    ClipDefPtr shot = stateMain("scopeShot", 30,
                                {{1, 0, 0, 0, 1, Ease::Out},
                                 {3, 6, -58, -2.5f, 1.05f, Ease::InOut},
                                 {9, -3, 14, 0.8f, 1.0f, Ease::InOut},
                                 {16, 1, -5, -0.3f, 1, Ease::InOut},
                                 {23, 0, 0, 0, 1, Ease::Hold}},
                                true, false);
    // Bolt cycle: the rifle rolls a little as the bolt is worked, then comes back.
    ClipDefPtr bolt = stateMain("scopeBolt", 30,
                                {{1, 0, 0, 0, 1, Ease::InOut},
                                 {8, -18, 34, 3.5f, 1, Ease::InOut},
                                 {15, -14, 40, 2.5f, 1, Ease::InOut},
                                 {22, -4, 10, 0.8f, 1, Ease::Out},
                                 {28, 0, 0, 0, 1, Ease::Hold}},
                                false, false);
    // Magazine reload: the rifle comes down off the eye, the magazine goes in, back up.
    ClipDefPtr reload = stateMain("scopeReload", 90,
                                  {{1, 0, 0, 0, 1, Ease::InOut},
                                   {14, -40, 250, 7, 1, Ease::Out},
                                   {40, -46, 262, 8, 1, Ease::InOut},
                                   {46, -40, 236, 6.5f, 1, Ease::InOut},
                                   {58, -44, 244, 7, 1, Ease::InOut},
                                   {64, -40, 240, 6.5f, 1, Ease::InOut},
                                   {82, 0, 0, 0, 1, Ease::Hold}},
                                  false, true);
    ClipBuilder b("scope");
    b.frames(4);
    b.place("main", ready, 1, 1);
    b.place("main", shot, 2, 2);
    b.place("main", bolt, 3, 3);
    b.place("main", reload, 4, 4);
    holdEveryFrame(b, 4);
    return b.build();
}

// Opens the view: black over the stage, clearing in a third of a second.
ClipDefPtr makeScopeFade() {
    ClipDefPtr black = still("scopeFadeBlack", Pic().fill(rect(-900, -700, 1800, 1400), rgb(0x000000)).done());
    ClipBuilder b("scopeFade");
    b.frames(12);
    b.place("fade", black, 1, 10).key(1, {.alpha = 1}, Ease::In).key(10, {.alpha = 0});
    // Spent, it leaves the display: a long practise session raises the scope hundreds of times.
    b.stopAt(12).codeAt(12, [](Clip& c) { c.removeFromParent(); });
    return b.build();
}

}  // namespace

void registerScope(AssetLibrary& library) {
    library.addClip("scope", makeScope);
    library.addClip("scopeFade", makeScopeFade);
}

}  // namespace ls
