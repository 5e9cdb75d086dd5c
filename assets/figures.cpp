/*
 * Turns the description of a figure into animated vector clips. The look fixes an outfit, a
 * skeleton and body widths; partsOf() draws the limbs from these once and caches them for all
 * animations of that look. figureAnimation() then solves the body pose frame by frame, places the
 * parts on the bones and thins the poses to keyframes. targetClip() strings such animations
 * together as the states of one target, with a larger zone around the body. Colours come from a
 * seeded generator, so a look gives the same figure every time.
 */
#include "assets/figures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/display/builder.h"
#include "platform/display/clip.h"

namespace ls {

namespace {

// ---- colours and choices by seed ----

struct Rng {
    uint64_t s;
    // Mixing the seed with large constants keeps neighbouring seeds from starting at neighbouring
    // states.
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint32_t next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        // Returns bits 16 to 47 of the mixed value; the state itself moves on by a fixed step per
        // call.
        return uint32_t((z ^ (z >> 31)) >> 16);
    }
    // Uses one draw and takes it modulo the table's size, so adding or removing a colour changes
    // the picks of existing figures.
    template <size_t N>
    uint32_t pick(const uint32_t (&table)[N]) { return table[next() % N]; }
    // Uses one draw. chance(12) is true for remainders 0 to 11, so 0 never happens and 100 always
    // does.
    bool chance(int percent) { return int(next() % 100) < percent; }
};

constexpr uint32_t kSkins[] = {0xf2cba8, 0xe3b08a, 0xc98f62, 0xa46c45, 0x7a4e30, 0xf6dcc4};
constexpr uint32_t kHair[] = {0x2a1d15, 0x45301f, 0x6e4a2b, 0xc79d55, 0x8e8a86, 0x93451f, 0x1a1a1c};
constexpr uint32_t kShirts[] = {0xd5473f, 0x4f86cf, 0x5fb268, 0xe9bb3a, 0xe9e4d8, 0x8759b6,
                                0xe0773a, 0x3fa7a8, 0xbdb7ac, 0x2d4a78, 0xc9567f};
constexpr uint32_t kTrousers[] = {0x3a5884, 0x28395a, 0x8a7955, 0x545960, 0x2a2b30, 0x654732};
constexpr uint32_t kShoes[] = {0x2a2420, 0x4d3727, 0x1d1e24, 0xdedede};
constexpr uint32_t kBright[] = {0xff5836, 0x24b4e4, 0xf5cf25, 0xe5398a, 0x72d650, 0xff8a1e};
constexpr uint32_t kShorts[] = {0x1f2738, 0x383d48, 0x15161a, 0x2d4f7c};
constexpr uint32_t kGunmanTops[] = {0x2b2d31, 0x34302b, 0x23272e, 0x3b3430};
constexpr uint32_t kGuardUniforms[] = {0x4e5c72, 0x586450, 0x5a5f66};
constexpr uint32_t kPlain[] = {0xe6e0d3, 0xcfc6b3, 0xb9b3a6, 0xd8d2c4};

// Scales the three channels separately, cuts off fractions and clamps at 255, so factors above 1
// brighten. For example, 0x4e5c72 at 0.55 gives 42.9, 50.6 and 62.7, stored as 0x2a323e.
uint32_t shade(uint32_t c, float f) {
    auto ch = [&](int sh) { return uint32_t(std::clamp(float((c >> sh) & 0xff) * f, 0.0f, 255.0f)) << sh; };
    return ch(16) | ch(8) | ch(0);
}

// Build, height, prop and headwear are left out, so changing them on a look keeps its colours.
uint64_t lookSeed(const FigureLook& l) {
    return uint64_t(l.seed) * 131 + uint64_t(l.dress) * 7 + uint64_t(l.silhouette) * 3;
}

}  // namespace

// The result depends on the order of the draws: a new draw, or one moved, changes everything
// picked after it. The && tests short-circuit, so a silhouette that fails the first test does not
// use up a draw.
Outfit outfitOf(const FigureLook& look) {
    Rng r(lookSeed(look));
    Outfit o;
    o.skin = r.pick(kSkins);
    o.hair = r.pick(kHair);
    o.longHair = look.silhouette == Silhouette::Female && r.chance(75);
    o.bald = look.silhouette == Silhouette::Male && r.chance(12);
    o.shoes = r.pick(kShoes);
    o.hands = o.skin;
    // What the dress would wear by itself; it counts only when the look asks for Auto.
    Headwear usual = Headwear::None;
    switch (look.dress) {
        case Dress::Civilian:
            o.top = r.pick(kShirts);
            o.legs = r.pick(kTrousers);
            o.shortSleeves = r.chance(45);
            o.skirt = look.silhouette == Silhouette::Female && r.chance(50);
            // The trouser colour already drawn is replaced by a shirt colour, which takes a second
            // draw.
            if (o.skirt) o.legs = r.pick(kShirts);
            o.sleeves = o.top;
            usual = r.chance(12) ? Headwear::Cap : Headwear::None;
            // Picked even when no cap is worn, so that headwear forced by the look has a colour.
            o.hat = r.pick(kTrousers);
            break;
        case Dress::Gunman:
            o.top = r.pick(kGunmanTops);
            o.legs = 0x1e1f23;
            o.shoes = 0x141416;
            o.hands = r.chance(60) ? 0x1a1a1c : o.skin;
            o.hat = 0x17181b;
            // Works out at 60 percent balaclavas, 20 percent beanies and 20 percent caps, since
            // the second chance splits the remaining 40.
            usual = r.chance(60) ? Headwear::Balaclava : (r.chance(50) ? Headwear::Beanie : Headwear::Cap);
            o.sleeves = o.top;
            break;
        case Dress::Guard:
            o.top = r.pick(kGuardUniforms);
            o.legs = shade(o.top, 0.55f);
            o.shoes = 0x17171a;
            o.hat = shade(o.top, 0.6f);
            o.belt = true;
            usual = Headwear::Cap;
            o.sleeves = o.top;
            o.shortSleeves = r.chance(30);
            break;
        case Dress::Soldier:
        case Dress::Sniper:
            o.top = look.dress == Dress::Soldier ? 0x626e41 : 0x6e6a45;
            o.legs = o.top;
            o.accent = look.dress == Dress::Soldier ? 0x3d4727 : 0x4a4a2c;
            o.shoes = 0x2b251c;
            o.hat = look.dress == Dress::Soldier ? 0x525d35 : 0x6a6442;
            o.camo = true;
            o.vest = look.dress == Dress::Soldier;
            o.belt = true;
            usual = look.dress == Dress::Soldier ? Headwear::Helmet : Headwear::Boonie;
            o.sleeves = o.top;
            o.hands = r.chance(40) ? 0x3a3a30 : o.skin;
            break;
        case Dress::Jogger:
            o.top = r.pick(kBright);
            o.legs = r.pick(kShorts);
            o.shorts = true;
            o.shortSleeves = true;
            o.shoes = r.chance(50) ? 0xf2f2f2 : shade(o.top, 0.8f);
            o.accent = r.chance(50) ? 0xf4f4f4 : shade(o.top, 0.7f);
            o.stripe = true;
            o.hat = o.accent;
            usual = r.chance(85) ? Headwear::Headband : Headwear::None;
            o.sleeves = o.top;
            o.skirt = false;
            break;
        case Dress::Hostage:
            o.top = r.pick(kPlain);
            o.legs = r.pick(kTrousers);
            o.sleeves = o.top;
            o.shortSleeves = r.chance(30);
            o.hat = 0xb59f76;
            usual = Headwear::None;
            break;
        // Not a real dress: skin, hair and shoes are set by now, and the rest keeps the defaults
        // of Outfit.
        case Dress::Count: break;
    }
    o.headwear = look.headwear == Headwear::Auto ? usual : look.headwear;
    // These colours depend on the final headwear, so they come after the look's own choice is
    // applied. A civilian forced into a beanie gets the dark one, not a trouser colour.
    if (o.headwear == Headwear::Hood) o.hat = 0xb59f76;
    if (o.headwear == Headwear::Balaclava || o.headwear == Headwear::Beanie) o.hat = 0x17181b;
    return o;
}

Skeleton skeletonOf(const FigureLook& look) {
    // The factors multiply: a heavy female figure of height 1 gets 0.98 * 0.94 = 0.9212. Lengths
    // all shrink or grow together; how thick the limbs are is up to widthsOf().
    float k = look.height;
    if (look.build == Build::Slim) k *= 1.02f;
    if (look.build == Build::Heavy) k *= 0.98f;
    if (look.silhouette == Silhouette::Female) k *= 0.94f;
    // s supplies the default lengths and out receives the scaled ones. The fields are copied one
    // by one, so a length added to Skeleton must be added here too or it stays unscaled.
    Skeleton s, out;
    out.hipHeight = s.hipHeight * k;
    out.thigh = s.thigh * k;
    out.shin = s.shin * k;
    out.ankleHeight = s.ankleHeight * k;
    out.footLength = s.footLength * k;
    out.torso = s.torso * k;
    out.neck = s.neck * k;
    out.headRadius = s.headRadius * k;
    out.upperArm = s.upperArm * k;
    out.forearm = s.forearm * k;
    out.hand = s.hand * k;
    out.shoulderDrop = s.shoulderDrop * k;
    // Parts are drawn at the default size, and figureAnimation() uses this factor to bring them to
    // the skeleton's size.
    out.scale = k;
    return out;
}

namespace {

// ---- drawing the parts (in the default skeleton's lengths; placements scale them) ----

struct Ink {
    bool outline = true;
    float dim = 1;  // far limbs are drawn a little darker
};

// r is the half width over which the shading runs from back (-r) to front (r); with 0 the part
// gets one flat colour. The base is dimmed first, so the shading and the outline of far limbs
// darken along with it.
Shape part(Path path, uint32_t base, const Ink& ink, float r = 0) {
    Shape s;
    s.path = std::move(path);
    uint32_t c = shade(base, ink.dim);
    if (r > 0) {
        // Lit from the front: the back edge darker, a soft highlight ahead of the middle.
        s.fill = Paint::linear({-r, 0}, {r, 0},
                               {{0, Color::rgb(shade(c, 0.72f))}, {0.45f, Color::rgb(c)},
                                {0.8f, Color::rgb(shade(c, 1.08f))}, {1, Color::rgb(c)}});
    } else {
        s.fill = Paint::solid(Color::rgb(c));
    }
    if (ink.outline) {
        s.stroke = Paint::solid(Color::rgb(shade(c, 0.42f), 200));
        s.strokeStyle = {1.1f, LineCap::Round, LineJoin::Round, 4};
    }
    return s;
}

// For details without an outline. It knows nothing of Ink, so callers that want a far limb's
// detail darker must shade the colour themselves.
Shape flat(Path path, uint32_t color, uint8_t alpha = 255) {
    Shape s;
    s.path = std::move(path);
    s.fill = Paint::solid(Color::rgb(color, alpha));
    return s;
}

// A limb from its joint (radius r0) along +y for `len` to the next joint (radius r1), round
// at both ends so that joints never gap.
Path capsule(float r0, float r1, float len, float y0 = 0) {
    // The usual handle length for drawing a quarter circle of radius 1 as a cubic curve.
    const float k = 0.5522847498f;
    Path p;
    float y1 = y0 + len;
    p.moveTo(r0, y0).lineTo(r1, y1);
    // The caps reach beyond the joints, so the shape spans y0 - r0 to y1 + r1. The neck,
    // capsule(5.2, 5.2, 9, -9), runs from -14.2 to 5.2.
    p.cubicTo(r1, y1 + r1 * k, r1 * k, y1 + r1, 0, y1 + r1);
    p.cubicTo(-r1 * k, y1 + r1, -r1, y1 + r1 * k, -r1, y1);
    p.lineTo(-r0, y0);
    p.cubicTo(-r0, y0 - r0 * k, -r0 * k, y0 - r0, 0, y0 - r0);
    p.cubicTo(r0 * k, y0 - r0, r0, y0 - r0 * k, r0, y0);
    // Must be closed, as offsetPath() refuses open contours.
    return p.close(), p;
}

struct Widths {
    // belly and chest are added in part units, with 0 for no change; the others are factors.
    float arm = 1, leg = 1, torso = 1, belly = 0, chest = 0, hips = 1;
};

// The build sets all the values and the silhouette then adjusts them. A heavy female figure gets a
// torso of 1.22 * 0.9 = 1.098 and hips of 1.15 * 1.08 = 1.242.
Widths widthsOf(const FigureLook& look) {
    Widths w;
    if (look.build == Build::Slim) w = {0.86f, 0.88f, 0.88f, -1, 0, 0.92f};
    if (look.build == Build::Heavy) w = {1.2f, 1.18f, 1.22f, 8, 0, 1.15f};
    if (look.silhouette == Silhouette::Female) {
        // chest is set rather than scaled, and torso() also reads a positive chest as the sign for
        // a narrower waist.
        w.arm *= 0.86f; w.leg *= 0.96f; w.torso *= 0.9f; w.chest = 4; w.hips *= 1.08f;
    }
    return w;
}

Graphic upperArm(const Outfit& o, const Widths& w, const Ink& ink) {
    Graphic g;
    float r0 = 6.6f * w.arm, r1 = 4.9f * w.arm;
    if (o.shortSleeves) {
        // The bare arm is a little thinner than a sleeved one, and the short sleeve drawn over it
        // a little wider than the arm, so skin does not show beside the cloth.
        g.shapes.push_back(part(capsule(r0 - 0.6f, r1, 31), o.skin, ink, r0));
        g.shapes.push_back(part(capsule(r0 + 0.4f, r0 * 0.9f + 0.6f, 13), o.sleeves, ink, r0));
    } else {
        g.shapes.push_back(part(capsule(r0, r1, 31), o.sleeves, ink, r0));
    }
    if (o.camo) {
        Path c;
        c.ellipse(-2, 8, 3, 4.5f).ellipse(2.5f, 20, 2.5f, 4);
        g.shapes.push_back(flat(c, shade(o.accent, ink.dim)));
    }
    return g;
}

Graphic forearm(const Outfit& o, const Widths& w, const Ink& ink) {
    Graphic g;
    // The top radius equals the lower radius of upperArm(), which keeps the elbow even; change
    // both together.
    float r0 = 4.9f * w.arm, r1 = 3.8f * w.arm;
    g.shapes.push_back(part(capsule(r0, r1, 27), o.shortSleeves ? o.skin : o.sleeves, ink, r0));
    if (o.stripe && !o.shortSleeves) g.shapes.push_back(flat(Path().rect(-r0, 3, 1.8f, 20), o.accent));
    return g;
}

Graphic hand(const Outfit& o, const Widths& w, const Ink& ink) {
    Graphic g;
    Path p;
    // A mitten with the thumb ahead.
    float s = std::max(0.9f, w.arm);
    // Scaled across but not along, so hands keep their length. The factor stays at 0.9 or more: a
    // slim build's 0.86 would make the hand too thin.
    p.moveTo(-3.6f * s, 0).cubicTo(-4.4f * s, 4, -3.6f * s, 9.5f, 0, 9.8f)
        .cubicTo(3.2f * s, 10, 4.4f * s, 6, 4.2f * s, 2).lineTo(5.8f * s, 3.5f)
        .cubicTo(6.6f * s, 1.8f, 5.4f * s, -1.2f, 3.2f * s, -1.6f).cubicTo(1, -3, -3, -2.6f, -3.6f * s, 0)
        .close();
    g.shapes.push_back(part(p, o.hands, ink, 4));
    return g;
}

Graphic thigh(const Outfit& o, const Widths& w, const Ink& ink) {
    Graphic g;
    // The hip factor widens the top alone. The knee radius has to match the top of shin().
    float r0 = 9.6f * w.leg * w.hips, r1 = 6.6f * w.leg;
    bool bare = o.shorts || o.skirt;
    g.shapes.push_back(part(capsule(r0, r1, 44), bare ? o.skin : o.legs, ink, r0));
    // The leg of the shorts is 22 long and lies over the upper half of the bare thigh.
    if (o.shorts) g.shapes.push_back(part(capsule(r0 + 0.8f, r0 * 0.85f, 22), o.legs, ink, r0));
    if (o.camo) {
        Path c;
        c.ellipse(-3, 10, 4, 6).ellipse(3, 30, 3.5f, 5);
        g.shapes.push_back(flat(c, shade(o.accent, ink.dim)));
    }
    return g;
}

Graphic shin(const Outfit& o, const Widths& w, const Ink& ink) {
    Graphic g;
    float r0 = 6.6f * w.leg, r1 = 4.6f * w.leg;
    bool bare = o.shorts || o.skirt;
    Path p = capsule(r0, r1, 42);
    g.shapes.push_back(part(p, bare ? o.skin : o.legs, ink, r0));
    if (o.shorts) g.shapes.push_back(flat(Path().rect(-r1 - 0.5f, 33, 2 * r1 + 1, 6), 0xf0f0f0));  // socks
    return g;
}

Graphic foot(const Outfit& o, const Ink& ink, bool boots) {
    Graphic g;
    Path p;
    p.moveTo(-5, -4).cubicTo(-1, -5, 4, -2, 9, 0).cubicTo(14, 1, 19, 2, 19.5f, 4.5f)
        .lineTo(19, 6.2f).lineTo(-6.5f, 6.2f).cubicTo(-7.5f, 3, -7, -2, -5, -4).close();
    // The shaft is a second contour in the same shape, so it shares the shoe's colour.
    if (boots) p.rect(-5.5f, -9, 10, 7);
    g.shapes.push_back(part(p, o.shoes, ink));
    return g;
}

Graphic hips(const Outfit& o, const Widths& w, const Ink& ink) {
    Graphic g;
    Path p;
    p.ellipse(0, 0, 12.5f * w.torso * w.hips, 11);
    g.shapes.push_back(part(p, o.skirt ? o.legs : (o.shorts ? o.legs : o.legs), ink, 12));
    return g;
}

// Hangs from the hips bone as a single piece, so it covers the thighs without bending with them.
// It starts slightly wider than the hips ellipse (13 against 12.5) and flares towards the hem.
Graphic skirt(const Outfit& o, const Widths& w, const Ink& ink) {
    Graphic g;
    float t = 13 * w.torso * w.hips;
    Path p;
    p.moveTo(-t, -6).lineTo(t, -6).cubicTo(t + 4, 8, t + 8, 24, t + 9, 36)
        .quadTo(0, 40, -t - 7, 36).cubicTo(-t - 5, 24, -t - 3, 8, -t, -6).close();
    g.shapes.push_back(part(p, o.legs, ink, t));
    return g;
}

Graphic torso(const Outfit& o, const Widths& w, const Ink& ink) {
    Graphic g;
    float k = w.torso;
    // x grows towards the front and y runs up to -58.5 at the neck, with the hips at the origin.
    float back = -12.5f * k, front = 12 * k + w.belly, chest = 13.5f * k + w.chest;
    // Belly moves the waist but not the chest. On a heavy male the waist reaches 11.5 * 1.22 + 8 =
    // 22.03 while the chest reaches 16.47, so the stomach sticks out.
    float waistF = (w.chest > 0 ? 9.5f : 11.5f) * k + w.belly;
    float hipW = 12.5f * k * w.hips;
    Path p;
    p.moveTo(-hipW, 5).lineTo(hipW, 5);
    p.cubicTo(waistF, -6, waistF, -20, chest, -38);
    p.cubicTo(chest + 0.5f, -47, 11 * k, -56, 5, -58.5f);
    p.lineTo(-6, -58.5f);
    p.cubicTo(-11 * k, -58, back - 1.5f, -52, back - 1, -42);
    p.cubicTo(back - 0.5f, -30, back + 1.5f, -16, -hipW, 5);
    p.close();
    (void)front;
    g.shapes.push_back(part(p, o.top, ink, 14 * k));
    if (o.camo) {
        Path c;
        c.ellipse(-5, -44, 5, 4).ellipse(6, -26, 5.5f, 4).ellipse(-6, -14, 4, 5).ellipse(7, -48, 3, 3);
        g.shapes.push_back(flat(c, shade(o.accent, ink.dim)));
    }
    if (o.vest) {
        Path v;
        // Follows the chest, waist and hip measures computed above, so the vest fits slim and
        // heavy builds alike.
        v.moveTo(back + 0.5f, -50).lineTo(chest - 1, -50).lineTo(waistF + 1.5f, -8).lineTo(-hipW + 1, -8)
            .close();
        v.rect(2, -30, 8, 7).rect(2, -21, 8, 7);
        g.shapes.push_back(part(v, 0x3e4530, ink, 13));
    }
    if (o.belt) g.shapes.push_back(flat(Path().rect(-hipW, -2, 2 * hipW, 4.5f), 0x1b1b1e));
    if (o.stripe) {
        // A sports top: a contrasting band over the shoulder.
        Path s;
        s.moveTo(-7, -58).lineTo(-2, -58).lineTo(chest - 2, -36).lineTo(chest - 4, -32).close();
        g.shapes.push_back(flat(s, shade(o.accent, ink.dim)));
    }
    // The neckline.
    g.shapes.push_back(flat(Path().ellipse(1, -57.5f, 5.5f, 2.6f), shade(o.skin, 0.85f)));
    return g;
}

Graphic head(const Outfit& o, const Ink& ink, bool female) {
    Graphic g;
    Headwear hw = o.headwear;
    bool masked = hw == Headwear::Balaclava || hw == Headwear::Hood;
    // Both masks colour the whole head, and the neck too, like the hat; skin shows where it is
    // painted on top again.
    uint32_t face = hw == Headwear::Balaclava ? o.hat : (hw == Headwear::Hood ? o.hat : o.skin);
    // Long hair falls behind the neck.
    if (o.longHair && !masked && hw != Headwear::Helmet) {
        Path h;
        h.moveTo(-4, -32).cubicTo(-16, -30, -16, -12, -14, 2).lineTo(-3, 2).cubicTo(-4, -8, -4, -16, -4, -32)
            .close();
        g.shapes.push_back(part(h, o.hair, ink));
    }
    g.shapes.push_back(part(capsule(5.2f, 5.2f, 9, -9), masked ? face : o.skin, ink, 5));
    // Skull, jaw and nose: filled as one, then each outlined on its own (one stroke over
    // overlapping ellipses is costly to draw; the outlines are the same).
    std::vector<Path> skull;
    if (hw == Headwear::Hood) {
        Path hood;
        hood.moveTo(-12, -6).cubicTo(-16, -26, -8, -36, 2, -35).cubicTo(14, -34, 16, -20, 13, -6).close();
        skull.push_back(std::move(hood));
    } else {
        skull.push_back(Path().ellipse(1.5f, -19.5f, 11, 12.2f));
        skull.push_back(Path().ellipse(6.5f, -13.5f, 6.8f, 6));      // jaw
        skull.push_back(Path().ellipse(12, -18.5f, 2.3f, 2.6f));     // nose
    }
    Path whole;
    for (const Path& p : skull) whole.append(p);
    Shape fill = part(whole, face, ink, 12);
    // The outline's paint is copied before it is cleared from the fill, for the strokes below.
    // Without an outline its kind is None and the loop is skipped.
    Paint line = fill.stroke;
    fill.stroke = Paint::none();
    g.shapes.push_back(fill);
    if (line.kind != Paint::Kind::None)
        for (Path& p : skull) {
            Shape s;
            s.path = std::move(p);
            s.stroke = line;
            s.strokeStyle = fill.strokeStyle;
            g.shapes.push_back(std::move(s));
        }
    if (hw == Headwear::Hood) {
        g.shapes.push_back(flat(Path().rect(-9, -8, 19, 3), 0x6b5636));
        // A hood hides the whole face, so eyes, mouth, hair and hats are left out.
        return g;
    }
    // The opening for the eyes: a patch of skin over the mask, drawn before the eye so that the
    // eye lands on it.
    if (hw == Headwear::Balaclava) g.shapes.push_back(flat(Path().roundRect(3, -25, 10.5f, 5.5f, 2), o.skin));
    if (hw != Headwear::Balaclava)
        g.shapes.push_back(flat(Path().ellipse(-0.5f, -18.5f, 2.4f, 3.4f), shade(o.skin, 0.82f)));
    // Eye and brow.
    Path eye;
    eye.ellipse(8.3f, -21.8f, 1.25f, 1.5f);
    eye.rect(5.6f, -25.3f, 5.2f, 1.3f);
    if (female) eye.rect(9.2f, -22.6f, 1.8f, 0.8f);
    g.shapes.push_back(flat(eye, 0x231a16));
    if (hw != Headwear::Balaclava) {
        Path mouth;
        mouth.rect(8.5f, -12.8f, 3.2f, 1);
        g.shapes.push_back(flat(mouth, shade(o.skin, 0.62f)));
    }
    // Hair on top, unless a hat hides it.
    bool hatCovers = hw == Headwear::Helmet || hw == Headwear::Beanie || hw == Headwear::Balaclava;
    // Caps, boonies and headbands leave hair showing below them, so the hair is drawn first and
    // the hat goes over it.
    if (!o.bald && !hatCovers) {
        Path h;
        h.moveTo(11, -26).cubicTo(9, -34.5f, -4, -35.5f, -10, -28).cubicTo(-13.5f, -24, -13, -16, -10, -11)
            .lineTo(-6.5f, -13).cubicTo(-7, -17, -5, -21.5f, -2, -23).cubicTo(2, -24.5f, 7, -24, 11, -26)
            .close();
        g.shapes.push_back(part(h, o.hair, ink));
    }
    Path hat;
    switch (hw) {
        case Headwear::Cap:
            hat.moveTo(-11.5f, -22).cubicTo(-11.5f, -34, 11, -35, 12, -24.5f).lineTo(21, -23.5f)
                .lineTo(20, -21).lineTo(-11.5f, -20.5f).close();
            break;
        case Headwear::Helmet:
            hat.moveTo(-15, -15).cubicTo(-16, -39, 16, -41, 15.5f, -20).lineTo(17, -18).lineTo(-15, -13)
                .close();
            break;
        case Headwear::Beanie:
            hat.moveTo(-12, -18).cubicTo(-13, -37, 12, -38, 12.5f, -23).lineTo(-12, -18).close();
            break;
        case Headwear::Boonie:
            hat.moveTo(-11.5f, -23).cubicTo(-11, -35, 11, -36, 11.5f, -24).lineTo(19, -20).lineTo(18, -18)
                .lineTo(-19, -18).lineTo(-18, -21).close();
            break;
        case Headwear::Headband:
            hat.moveTo(-11.5f, -23).lineTo(11.8f, -27).lineTo(12.2f, -23).lineTo(-11, -18.5f).close();
            break;
        default: break;
    }
    // Empty for None and also for a balaclava, which is already drawn as the colour of the face.
    if (!hat.empty()) g.shapes.push_back(part(hat, o.hat, ink, 14));
    return g;
}

// ---- outlines as fills ----
//
// A part's outline is a stroke centred on its edge. Drawn as two plain fills instead (the
// outline's colour over the part grown by half the line, then the part's paint over it shrunk
// by as much), the band is the same but costs far less: a stroke's two loops and its joins
// make every row it crosses one the rasterizer must work out exactly.

constexpr float kOutlineTolerance = 0.02f;  // flattening, in part units (drawn up to ~8x)
constexpr size_t kMaxFigureShapes = 40;      // a figure's shapes, props included, at most

// One closed polyline moved `d` along its normals (outwards for d > 0), mitred at the
// corners with the mitre capped at twice `d`. False where an edge would turn over (the
// inset of a sliver), so the caller keeps the stroke.
bool offsetContour(const std::vector<Vec2>& pts, float d, Path& out) {
    size_t n = pts.size();
    if (n < 3) return false;
    float area = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 &a = pts[i], &b = pts[(i + 1) % n];
        // Sums to twice the signed area; the sign tells which way the contour runs, and nearly
        // zero means there is no inside to offset.
        area += a.x * b.y - b.x * a.y;
    }
    if (std::fabs(area) < 1e-6f) return false;
    float side = area > 0 ? 1.0f : -1.0f;  // makes the normal (dy, -dx) point outwards
    auto normal = [&](const Vec2& a, const Vec2& b) {
        // Divides by the edge's length, so neighbouring points must differ. offsetPath() removes
        // the repeated ones first.
        float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        return Vec2{side * dy / len, -side * dx / len};
    };
    std::vector<Vec2> moved(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 n0 = normal(pts[(i + n - 1) % n], pts[i]), n1 = normal(pts[i], pts[(i + 1) % n]);
        Vec2 m{n0.x + n1.x, n0.y + n1.y};
        float ml = std::hypot(m.x, m.y);
        // The two normals cancel out where the outline doubles back on itself, leaving no
        // direction to move in.
        if (ml < 1e-4f) return false;
        m = {m.x / ml, m.y / ml};
        // Moving a corner by d / cos(half the angle between the normals) keeps both edges at
        // distance d. At a right angle, 0.55 becomes 0.55 / 0.707 = 0.78. The cap of 2d takes over
        // once the normals are more than 120 degrees apart, where spikes would grow long.
        float reach = std::min(std::fabs(d) / std::max(1e-3f, m.x * n0.x + m.y * n0.y), 2 * std::fabs(d));
        float k = d < 0 ? -reach : reach;
        moved[i] = {pts[i].x + m.x * k, pts[i].y + m.y * k};
    }
    for (size_t i = 0; i < n; ++i) {
        const Vec2 &a = pts[i], &b = pts[(i + 1) % n], &c = moved[i], &e = moved[(i + 1) % n];
        // A moved edge that points the other way has collapsed. Insetting a strip 1 wide by 0.55
        // from both sides leaves 1 - 1.1 = -0.1, so its short edges flip.
        if ((b.x - a.x) * (e.x - c.x) + (b.y - a.y) * (e.y - c.y) <= 0) return false;
    }
    // Written after all the checks, so a contour that fails adds nothing to the path.
    out.moveTo(moved[0].x, moved[0].y);
    for (size_t i = 1; i < n; ++i) out.lineTo(moved[i].x, moved[i].y);
    out.close();
    return true;
}

// The part's path grown (d > 0) or shrunk (d < 0); false if it has an open contour or any
// contour cannot be offset.
bool offsetPath(const Path& path, float d, Path& out) {
    Polylines lines;
    path.flatten(Matrix{}, kOutlineTolerance, lines);
    for (const Polylines::Contour& c : lines.contours) {
        if (!c.closed) return false;
        std::vector<Vec2> pts;
        for (uint32_t i = 0; i < c.count; ++i) {
            Vec2 p = lines.points[c.first + i];
            // Curves and joins can flatten to repeated points, which would give edges of no
            // length.
            if (pts.empty() || std::hypot(p.x - pts.back().x, p.y - pts.back().y) > 1e-4f) pts.push_back(p);
        }
        // The last point often repeats the first, and the edge that closes the loop would then
        // have no length.
        while (pts.size() > 1 && std::hypot(pts[0].x - pts.back().x, pts[0].y - pts.back().y) <= 1e-4f)
            pts.pop_back();
        if (!offsetContour(pts, d, out)) return false;
    }
    return !lines.contours.empty();
}

// A filled and outlined part as its outline's fill under its own, shrunk; false where it
// cannot be (an open or sliver contour, an even-odd fill), and the stroke stays.
bool outlineAsFills(const Shape& s, Shape& line, Shape& part) {
    if (s.stroke.kind != Paint::Kind::Solid || s.fill.kind == Paint::Kind::None || s.rule != FillRule::NonZero)
        return false;
    Path grown, shrunk;
    float half = s.strokeStyle.width / 2;
    // Works on local paths, so line and part are untouched when either offset fails, even if some
    // contours had already been added.
    if (!offsetPath(s.path, half, grown) || !offsetPath(s.path, -half, shrunk)) return false;
    line = Shape{};
    line.path = std::move(grown);
    line.fill = s.stroke;
    line.opacity = s.opacity;
    part = s;
    // The gradient's coordinates stay as they were; just the edge moves in, by half the line's
    // width.
    part.path = std::move(shrunk);
    part.stroke = Paint::none();
    return true;
}

// Outlines as fills for as many parts as the figure's shape budget allows, largest first
// (they gain most). `figureShapes` counts the figure's shapes as they are.
void outlinesAsFills(std::vector<Graphic*>& parts, size_t figureShapes) {
    struct Candidate {
        Graphic* g;
        size_t index;
        float area;
        Shape line, part;
    };
    std::vector<Candidate> found;
    for (Graphic* g : parts)
        for (size_t i = 0; i < g->shapes.size(); ++i) {
            // Both replacement shapes are made up front, since whether a part can be converted is
            // known only by trying.
            Candidate c{g, i, 0, {}, {}};
            if (!outlineAsFills(g->shapes[i], c.line, c.part)) continue;
            Rect b = g->shapes[i].path.bounds();
            c.area = (b.x1 - b.x0) * (b.y1 - b.y0);
            found.push_back(std::move(c));
        }
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.area > b.area; });
    // Converting a part adds one shape, so the free places are the number of parts that can be
    // converted. A figure of 28 shapes has room for 12; one with 40 or more keeps all its strokes.
    size_t room = figureShapes < kMaxFigureShapes ? kMaxFigureShapes - figureShapes : 0;
    if (found.size() > room) found.resize(room);
    // Put the kept ones in place, back to front within each part so the indices hold.
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        // Going from the highest index down, an insertion shifts only shapes already dealt with.
        // With indices 0 and 2, doing 2 first leaves 0 where it was. The order of the pointers
        // merely groups the shapes and does not affect the picture.
        return a.g != b.g ? a.g < b.g : a.index > b.index;
    });
    for (Candidate& c : found) {
        c.g->shapes[c.index] = std::move(c.part);
        // Goes in just before its part, so the outline lies underneath and shows as a band around
        // it.
        c.g->shapes.insert(c.g->shapes.begin() + std::ptrdiff_t(c.index), std::move(c.line));
    }
}

// ---- parts of a look, shared by all its animations ----

struct Layer {
    std::string name;
    Bone bone;
    // Null for drawn limbs until partsOf() has settled their outlines; a prop's clip is set at
    // once.
    ClipDefPtr def;
    float scale = 1;  // of the part against the skeleton's scale
};

struct FigureParts {
    Skeleton skeleton;
    // Borrowed from propHold(). The cache keeps this struct for the rest of the run, so what it
    // points to must last as long.
    const PropHold* hold = nullptr;
    std::vector<Layer> layers;  // back to front
};

ClipDefPtr partDef(std::string name, Graphic g) {
    return ClipBuilder("figurePart_" + name).graphic(std::make_shared<Graphic>(std::move(g))).build();
}

std::shared_ptr<const FigureParts> partsOf(const FigureLook& look) {
    static std::map<std::string, std::shared_ptr<const FigureParts>> cache;
    // Whatever changes the drawing has to be in the key. facingLeft is not, because
    // figureAnimation() mirrors the placements and both directions can share the parts. The
    // free-text propName comes last, so a slash in it cannot run into another field.
    std::string key = std::to_string(int(look.build)) + "/" + std::to_string(int(look.silhouette)) + "/" +
                      std::to_string(int(look.dress)) + "/" + std::to_string(look.seed) + "/" +
                      std::to_string(int(look.prop)) + "/" + std::to_string(int(look.headwear)) + "/" +
                      std::to_string(look.height) + "/" + std::to_string(look.outline) + "/" + look.propName;
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;

    auto parts = std::make_shared<FigureParts>();
    parts->skeleton = skeletonOf(look);
    parts->hold = propHold(look.prop);
    Outfit o = outfitOf(look);
    Widths w = widthsOf(look);
    Ink nearInk{look.outline, 1}, farInk{look.outline, 0.8f};
    bool boots = look.dress == Dress::Soldier || look.dress == Dress::Sniper || look.dress == Dress::Guard;
    bool female = look.silhouette == Silhouette::Female;
    // Parts are drawn first, made into clips once all are known (their outlines share one
    // budget of shapes).
    std::vector<std::pair<size_t, Graphic>> drawn;  // layer, its picture
    size_t figureShapes = 0;
    auto add = [&](const char* name, Bone b, Graphic g, float scale = 1) {
        figureShapes += g.shapes.size();
        // Stores the layer's index along with the picture, because a prop takes up a layer without
        // being in drawn. With a prop and no skirt, the near upper arm is layer 13 but entry 12 in
        // drawn.
        drawn.emplace_back(parts->layers.size(), std::move(g));
        parts->layers.push_back({name, b, nullptr, scale});
    };
    // The order of the calls is the order of drawing: far limbs, body, near leg, head, prop, and
    // last the near arm, which therefore passes in front of the prop.
    add("upperArmF", Bone::UpperArmF, upperArm(o, w, farInk));
    add("forearmF", Bone::ForearmF, forearm(o, w, farInk));
    add("handF", Bone::HandF, hand(o, w, farInk));
    add("thighF", Bone::ThighF, thigh(o, w, farInk));
    add("shinF", Bone::ShinF, shin(o, w, farInk));
    add("footF", Bone::FootF, foot(o, farInk, boots));
    add("hips", Bone::Hips, hips(o, w, nearInk));
    add("torso", Bone::Torso, torso(o, w, nearInk));
    add("thighN", Bone::ThighN, thigh(o, w, nearInk));
    add("shinN", Bone::ShinN, shin(o, w, nearInk));
    add("footN", Bone::FootN, foot(o, nearInk, boots));
    if (o.skirt) add("skirt", Bone::Hips, skirt(o, w, nearInk));
    // Heads a little large for their bodies read better from afar.
    add("head", Bone::Head, head(o, nearInk, female), 1.1f);
    // No graphic means no prop layer. A prop's shapes count towards the budget, but its outline is
    // not converted.
    if (GraphicPtr g = propGraphic(look.prop)) {
        figureShapes += g->shapes.size();
        parts->layers.push_back({look.propName, Bone::Prop,
                                 ClipBuilder("figureProp_" + std::string(propName(look.prop))).graphic(g).build()});
    }
    add("upperArmN", Bone::UpperArmN, upperArm(o, w, nearInk));
    add("forearmN", Bone::ForearmN, forearm(o, w, nearInk));
    add("handN", Bone::HandN, hand(o, w, nearInk));
    std::vector<Graphic*> pictures;
    // The pointers stay valid because drawn does not grow after this.
    for (auto& [layer, g] : drawn) pictures.push_back(&g);
    outlinesAsFills(pictures, figureShapes);
    for (auto& [layer, g] : drawn) {
        Layer& l = parts->layers[layer];
        l.def = partDef(l.name, std::move(g));
    }
    cache[key] = parts;
    return parts;
}

// ---- keyframes ----

bool near(const Pose& a, const Pose& b) {
    // Small differences in position, angle and alpha pass unnoticed; scales must match exactly,
    // because lerpPose() does not blend them.
    return std::fabs(a.x - b.x) < 0.06f && std::fabs(a.y - b.y) < 0.06f &&
           std::fabs(a.rotation - b.rotation) < 0.12f && a.scaleX == b.scaleX && a.scaleY == b.scaleY &&
           std::fabs(a.alpha - b.alpha) < 0.004f;
}

Pose lerpPose(const Pose& a, const Pose& b, float t) {
    // Angles are blended as plain numbers, without taking the shorter way round: halfway from 350
    // to 10 is 180. reduce() compares this with the real poses and so keeps extra frames where it
    // would be wrong.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.scaleX, a.scaleY,
            a.rotation + (b.rotation - a.rotation) * t, a.alpha + (b.alpha - a.alpha) * t};
}

// Keeps only the frames that linear tweening between kept frames cannot reproduce.
std::vector<Keyframe> reduce(const std::vector<Pose>& perFrame) {
    std::vector<Keyframe> keys;
    size_t n = perFrame.size(), i = 0;
    // Needs at least one pose. Indices count from 0 and keyframes from 1, hence the j + 1 below.
    keys.push_back({1, perFrame[0], Ease::Linear});
    while (i + 1 < n) {
        // The next frame is accepted without a test, so each round moves forward. The stretch then
        // grows while every pose inside it still fits: a steady move over 30 frames leaves keys at
        // 1 and 30.
        size_t j = i + 1;
        auto fits = [&](size_t end) {
            // A mirror flip (scale sign) cannot be tweened: it ends a stretch.
            if (perFrame[end].scaleX != perFrame[i].scaleX) return false;
            for (size_t k = i + 1; k < end; ++k)
                if (!near(perFrame[k], lerpPose(perFrame[i], perFrame[end], float(k - i) / float(end - i))))
                    return false;
            return true;
        };
        while (j + 1 < n && fits(j + 1)) ++j;
        // Only a neighbouring frame can differ in scaleX here, since fits() refuses longer
        // stretches. Holding the previous key makes the flip happen at once instead of squeezing
        // through zero width.
        if (perFrame[j].scaleX != perFrame[i].scaleX) keys.back().ease = Ease::Hold;
        keys.push_back({int(j + 1), perFrame[j], Ease::Linear});
        i = j;
    }
    return keys;
}

}  // namespace

ClipDefPtr figureAnimation(const FigureLook& look, const Animation& anim, std::string className) {
    std::shared_ptr<const FigureParts> parts = partsOf(look);
    const Skeleton& s = parts->skeleton;
    int frames = std::max(anim.frames, 1);
    // A loop that comes back to a later frame gets one more frame, showing that frame's pose,
    // whose action jumps back: every frame of the stretch is shown.
    bool jumpBack = anim.loopFrom > 1 && anim.loopFrom <= frames;
    // With 20 frames and loopFrom 8 the clip has 21 frames, and frame 21 takes the pose of frame
    // 8.
    int total = frames + (jumpBack ? 1 : 0);

    std::vector<std::vector<Pose>> perLayer(parts->layers.size());
    BodyXforms x;
    for (int f = 1; f <= total; ++f) {
        BodyPose p = anim.poseAt(f <= frames ? f : anim.loopFrom);
        solvePose(s, p, parts->hold, x);
        // A spin turns the body about its hips; facing left mirrors the whole figure.
        bool turned = p.turn >= 0.5f;
        // Two mirrorings cancel out, so a figure that faces left and is turned is drawn unflipped.
        // Its positions still need both reflections below.
        bool mirror = look.facingLeft != turned;
        float pivot = x[size_t(Bone::Hips)].x;
        for (size_t l = 0; l < parts->layers.size(); ++l) {
            const BoneXform& b = x[size_t(parts->layers[l].bone)];
            float k = s.scale * parts->layers[l].scale;
            Pose pose{b.x, b.y, k, k, b.rotation, 1};
            // The turn reflects about the hips and facing left reflects about x = 0, in that
            // order. With the hips at 10, a bone at 14 goes to 6 and then to -6.
            if (turned) pose.x = 2 * pivot - pose.x;
            if (look.facingLeft) pose.x = -pose.x;
            if (mirror) {
                // In a mirrored picture a rotation runs the other way, so the sign changes along
                // with scaleX; changing one without the other would bend the limbs wrongly.
                pose.rotation = -pose.rotation;
                pose.scaleX = -k;
            }
            perLayer[l].push_back(pose);
        }
    }

    ClipBuilder cb(std::move(className));
    cb.frames(total);
    for (size_t l = 0; l < parts->layers.size(); ++l) {
        PlacementBuilder pb = cb.place(parts->layers[l].name, parts->layers[l].def, 1, total);
        for (const Keyframe& k : reduce(perLayer[l])) pb.key(k.frame, k.pose, k.ease);
    }
    // A loop from frame 1 gets no action, and an animation that does not loop stops on its last
    // frame.
    if (jumpBack) cb.gotoAndPlayAt(total, anim.loopFrom);
    else if (!anim.loops()) cb.stopAt(total);
    return cb.build();
}

Rect nearMissRect(const Rect& body) {
    float cx = (body.x0 + body.x1) / 2, cy = (body.y0 + body.y1) / 2;
    // The full width and height serve as half extents, so the zone is twice the body's size, with
    // a minimum of 80 by 80. A body of 30 by 100 gives 80 by 200 around the same centre.
    float hw = std::max(body.width(), 40.0f), hh = std::max(body.height(), 40.0f);
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

ClipDefPtr targetClip(std::string className, const FigureLook& look, std::vector<TargetState> states,
                      int totalFrames) {
    // Stable, so of two states on the same frame the one given later wins; the label of the
    // earlier one is then not set.
    std::stable_sort(states.begin(), states.end(),
                     [](const TargetState& a, const TargetState& b) { return a.frame < b.frame; });
    totalFrames = std::max(totalFrames, 1);
    // Lengthens the clip when a state begins after the requested end.
    for (const TargetState& st : states) totalFrames = std::max(totalFrames, st.frame);
    ClipBuilder cb(className);
    cb.frames(totalFrames);
    // The loop below reads states[0], so an empty list ends here with a clip that has frames but
    // nothing on them.
    if (states.empty()) return cb.build();

    std::vector<ClipDefPtr> mains(states.size());
    std::vector<GraphicPtr> zones(states.size());
    for (size_t i = 0; i < states.size(); ++i) {
        const TargetState& st = states[i];
        ClipDefPtr m = st.main;
        // A ready-made clip is used as it is; otherwise one is built from the state's own look, or
        // the target's when it has none.
        if (!m) {
            Animation a = anim::atLeast(st.anim, st.atLeast);
            m = figureAnimation(st.look ? *st.look : look, a, className + "_main" + std::to_string(st.frame));
        }
        mains[i] = m;
        // Measured once on a fresh instance, so the zone does not follow the body as it moves.
        Rect r = nearMissRect(Clip::create(m)->localBounds());
        auto g = std::make_shared<Graphic>();
        g->shapes.push_back(flat(Path().roundRect(r.x0, r.y0, r.width(), r.height(),
                                                  std::min(r.width(), r.height()) * 0.3f),
                                 0xffffff));
        zones[i] = g;
    }
    size_t si = 0;
    for (int f = 1; f <= totalFrames; ++f) {
        while (si + 1 < states.size() && states[si + 1].frame <= f) ++si;
        // Frames before the first state show that state too, but the label is set on the state's
        // own frame. With states at 3 and 5, frames 1 to 4 show the first, and its label is at 3.
        if (states[si].frame == f && !states[si].label.empty()) cb.label(states[si].label, f);
        ClipDefPtr zone = ClipBuilder(className + "_nearMiss").graphic(zones[si]).build();
        // Alpha 0 keeps the zone invisible, so its white fill never shows.
        cb.place("nearMiss", zone, f, f).key(f, {.alpha = 0});
        cb.place("main", mains[si], f, f);
        // Stopping on every frame keeps a state showing until code moves the playhead.
        cb.stopAt(f);
    }
    return cb.build();
}

}  // namespace ls
