// The title screen and its panels: `splashClip` (the desert-at-dusk intro with the title
// letters, and every control of the title screen), `menu_newGame`, `menu_selectControl`,
// `menu_howToPlay` (six pages) and `menu_setUp`.
//
// Every class has its origin at the stage centre: units are stage pixels from (-480, -320)
// to (480, 320). Controls are at least 80 pixels across, every text at least 18 high.
#include <cmath>
#include <string>
#include <vector>

#include "assets/clip_art.h"
#include "assets/families.h"
#include "assets/svg.h"

namespace ls {

namespace {

using namespace art;
using Align = TextField::Align;

// ---- palette ----
const Color kCream = rgb(0xf6ecd4);
const Color kPlate = rgb(0x120f1c, 0.72f);
const Color kPlateEdge = rgb(0xf6ecd4, 0.45f);
const Color kCard = rgb(0x141220, 0.97f);
const Color kAmber = hud::accent;
const Color kRed = rgb(0xc0392b);
const Color kGreen = rgb(0x4f9a46);
const Color kDim = hud::dimText;

constexpr float kPi = 3.14159265f;

// The counterpart of `centred` for text that starts at the left edge of its box. The defaults fit
// labels; notes pass `kDim` and false for a dimmer, lighter line.
TextStyle left(float size, Color c = kCream, bool bold = true) { return {size, c, Align::Left, bold}; }

// An open arc (or a full circle) as a polyline, for stroking.
Path arc(float cx, float cy, float r, float fromDeg, float toDeg, int steps = 32) {
    // Puts `steps` + 1 points on the curve, both end angles included, and leaves the path open.
    // Since y grows downward, 0 degrees points right, 90 down and -90 up. A sweep of 360 degrees
    // ends on its starting point without a `close()`.
    Path p;
    for (int i = 0; i <= steps; ++i) {
        float a = (fromDeg + (toDeg - fromDeg) * float(i) / float(steps)) * kPi / 180;
        float x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) p.moveTo(x, y);
        else p.lineTo(x, y);
    }
    return p;
}

// A named picture child, placed on one frame of a one-frame parent.
ClipBuilder& addPic(ClipBuilder& b, const std::string& name, GraphicPtr g, int from = 1, int to = 1) {
    // The one name serves twice, as the class of the wrapped still and as the instance name in the
    // parent. To show another picture on later frames, call this again with the same name and a
    // frame range that does not overlap, as `musicDisplay` does for its icon.
    b.place(name, still(name, std::move(g)), from, to);
    return b;
}

// The dimmed stage behind a panel and its card: a touch anywhere lands on the panel, never
// on the title screen underneath.
Pic cardPic(float w, float h, Color band) {
    Pic pic;
    // The shade reaches 40 pixels past each stage edge (1040 x 720 around a 960 x 640 stage). The
    // shapes are painted in call order, so the shade comes first, then the card's shadow, the card
    // and its title band.
    pic.fill(rect(-520, -360, 1040, 720), rgb(0x05040a, 0.62f));
    pic.fill(round(-w / 2 + 6, -h / 2 + 10, w, h, 24), rgb(0x000000, 0.45f));
    pic.fillStroke(round(-w / 2, -h / 2, w, h, 24), Paint::solid(kCard), rgb(0xf6ecd4, 0.3f), 2);
    // The band needs rounded corners at the top but a straight lower edge. A 72-pixel rounded
    // rectangle gives the top, and the 24-pixel rectangle starting at 48 squares off its lower
    // corners. The two overlap there, so a translucent `band` colour would look stronger in that
    // strip; the callers pass plain colours.
    pic.fill(round(-w / 2, -h / 2, w, 72, 24), band);
    pic.fill(rect(-w / 2, -h / 2 + 48, w, 24), band);
    pic.fill(rect(-w / 2, -h / 2 + 72, w, 2), rgb(0x000000, 0.4f));
    return pic;
}

// A rectangular control: plate, optional accent stripe, centred label.
ClipDefPtr plateButton(const std::string& name, float x, float y, float w, float h, const std::string& text,
                       Paint fill, float size = 26, Color textColor = kCream) {
    // x and y are the top left corner in the panel's own coordinates. The shapes are drawn where
    // they should appear, so the panel places the clip without moving it. The label box is 1.4
    // times the text size high and starts 0.72 times the size above the middle: at size 26 in an
    // 88-pixel button it begins 25.28 below the top and is 36.4 high.
    Pic pic;
    pic.fill(round(x + 3, y + 5, w, h, 18), rgb(0x000000, 0.35f));
    pic.fillStroke(round(x, y, w, h, 18), std::move(fill), rgb(0xffffff, 0.4f), 2);
    pic.fill(round(x + 8, y + 6, w - 16, 10, 5), rgb(0xffffff, 0.08f));
    return ClipBuilder(name)
        .graphic(pic.done())
        .touchTarget()
        .place("label", textClip(text, x, y + h / 2 - size * 0.72f, w, size * 1.4f, centred(size, textColor)), 1, 1)
        .done()
        .build();
}

// The round close control at a card's top right corner.
ClipDefPtr closeButton(float cx, float cy) {
    // The centre is given in the panel's coordinates. The visible ring has a radius of only 30, so
    // the nearly clear circle beneath it is what makes the control as large as a finger needs.
    // Changing the ring leaves the touch area as it is.
    Pic pic;
    pic.fill(circle(cx, cy, 44), rgb(0x000000, 0.001f));  // the full 88-pixel touch area
    pic.fillStroke(circle(cx, cy, 30), Paint::solid(rgb(0x000000, 0.35f)), rgb(0xffffff, 0.75f), 3);
    pic.stroke(line(cx - 11, cy - 11, cx + 11, cy + 11), kCream, 5);
    pic.stroke(line(cx + 11, cy - 11, cx - 11, cy + 11), kCream, 5);
    return still("buttonClose", pic.done(), true);
}

// ---- icons (drawn around their centre) ----

GraphicPtr playIcon(float cx, float cy, Color c) {
    return Pic().stroke(circle(cx, cy, 22), c, 3).fill(poly({cx - 7, cy - 11, cx + 12, cy, cx - 7, cy + 11}), c).done();
}

GraphicPtr plusIcon(float cx, float cy, Color c) {
    // The icon functions share the signature (centre x, centre y, colour), which lets `MainButton`
    // and `barButton` take them as plain function pointers. Butt caps end each bar of the plus
    // exactly 10 pixels from the centre.
    Pic pic;
    pic.stroke(circle(cx, cy, 22), c, 3);
    pic.stroke(line(cx - 10, cy, cx + 10, cy), c, 5, LineCap::Butt);
    pic.stroke(line(cx, cy - 10, cx, cy + 10), c, 5, LineCap::Butt);
    return pic.done();
}

GraphicPtr bookIcon(float cx, float cy, Color c) {
    Pic pic;
    // The two pages mirror each other around `cx`, with a 4-pixel gap between them as the spine.
    pic.fillStroke(poly({cx - 22, cy - 14, cx - 2, cy - 10, cx - 2, cy + 16, cx - 22, cy + 12}), Paint::solid(rgb(0xffffff, 0.05f)), c, 3);
    pic.fillStroke(poly({cx + 22, cy - 14, cx + 2, cy - 10, cx + 2, cy + 16, cx + 22, cy + 12}), Paint::solid(rgb(0xffffff, 0.05f)), c, 3);
    pic.stroke(line(cx - 17, cy - 4, cx - 7, cy - 2), c, 2);
    pic.stroke(line(cx - 17, cy + 3, cx - 7, cy + 5), c, 2);
    pic.stroke(line(cx + 17, cy - 4, cx + 7, cy - 2), c, 2);
    return pic.done();
}

GraphicPtr gearIcon(float cx, float cy, Color c) {
    Path teeth;
    for (int i = 0; i < 16; ++i) {
        // Sixteen steps of 22.5 degrees alternate between radius 21 and radius 15, giving eight
        // teeth. Each step adds two points at one radius, so a tooth has a flat top and the change
        // of radius forms its side. The first tooth runs from -5.625 to 16.875 degrees.
        float a = float(i) * kPi / 8 - kPi / 32;
        float r = (i % 2 == 0) ? 21.f : 15.f;
        float a1 = a + kPi / 8;
        if (i == 0) teeth.moveTo(cx + r * std::cos(a), cy + r * std::sin(a));
        else teeth.lineTo(cx + r * std::cos(a), cy + r * std::sin(a));
        teeth.lineTo(cx + r * std::cos(a1), cy + r * std::sin(a1));
    }
    teeth.close();
    // The hub is part of the same path as the teeth, and the even-odd rule turns it into a hole
    // through which the plate shows. With a nonzero fill the hole could disappear, depending on
    // the direction in which the ellipse is traced.
    teeth.ellipse(cx, cy, 7, 7);
    return Pic().fill(std::move(teeth), c, FillRule::EvenOdd).done();
}

GraphicPtr noteIcon(float cx, float cy, Color c, bool off) {
    Pic pic;
    pic.fill(ellipse(cx - 9, cy + 11, 7, 5.5f), c);
    pic.fill(ellipse(cx + 9, cy + 7, 7, 5.5f), c);
    pic.stroke(line(cx - 3, cy + 11, cx - 3, cy - 13), c, 3, LineCap::Butt);
    pic.stroke(line(cx + 15, cy + 7, cx + 15, cy - 17), c, 3, LineCap::Butt);
    pic.fill(poly({cx - 4.5f, cy - 14, cx + 16.5f, cy - 19, cx + 16.5f, cy - 12, cx - 4.5f, cy - 7}), c);
    // Painted last so that the slash crosses the finished note. It is red whatever `c` is, while
    // the caller passes a greyer `c` for the note itself.
    if (off) pic.stroke(line(cx - 18, cy - 18, cx + 22, cy + 20), kRed, 5);
    return pic.done();
}

GraphicPtr starIcon(float cx, float cy, Color c) {
    Path p;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart alternate between the outer radius 18 and the inner 7.5.
        // Starting at -90 degrees puts the first outer corner straight up.
        float a = -kPi / 2 + float(i) * kPi / 5, r = i % 2 == 0 ? 18.f : 7.5f;
        if (i == 0) p.moveTo(cx + r * std::cos(a), cy + r * std::sin(a));
        else p.lineTo(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    p.close();
    return Pic().fill(std::move(p), c).done();
}

GraphicPtr globeIcon(float cx, float cy, Color c) {
    Pic pic;
    pic.stroke(circle(cx, cy, 17), c, 3);
    pic.stroke(ellipse(cx, cy, 7, 17), c, 2);
    pic.stroke(line(cx - 17, cy, cx + 17, cy), c, 2);
    // The two parallels are pieces of circles centred 22 above and below the globe, which makes
    // them bend toward the equator. At 40 degrees the upper one ends about 13 right of and 11
    // above the globe's centre, a distance of about 17, so it meets the outline instead of
    // crossing it.
    pic.stroke(arc(cx, cy - 22, 17, 40, 140, 12), c, 2);
    pic.stroke(arc(cx, cy + 22, 17, 220, 320, 12), c, 2);
    return pic.done();
}

GraphicPtr birdIcon(float cx, float cy, Color c) {
    Pic pic;
    Path body;
    // The body is one closed outline: belly, breast, beak, head, back and tail in turn. The wing
    // below it is a separate polygon in the same colour, so the two read as one silhouette.
    body.moveTo(cx - 17, cy - 6).cubicTo(cx - 12, cy + 10, cx + 2, cy + 14, cx + 12, cy + 4)
        .cubicTo(cx + 16, cy, cx + 17, cy - 6, cx + 17, cy - 9).lineTo(cx + 22, cy - 13).lineTo(cx + 16, cy - 13)
        .cubicTo(cx + 12, cy - 18, cx + 4, cy - 16, cx + 3, cy - 9)
        .cubicTo(cx - 6, cy - 9, cx - 12, cy - 12, cx - 17, cy - 17).cubicTo(cx - 19, cy - 12, cx - 18, cy - 9, cx - 15, cy - 6)
        .close();
    pic.fill(std::move(body), c);
    pic.fill(poly({cx - 22, cy + 6, cx - 6, cy + 6, cx - 4, cy + 10, cx - 18, cy + 12}), c);
    return pic.done();
}

GraphicPtr peopleIcon(float cx, float cy, Color c) {
    Pic pic;
    pic.fill(circle(cx - 8, cy - 8, 7), c);
    // The second figure keeps its translucent cream whatever `c` is, and only the first takes the
    // tint. Its shoulders overlap the first figure's by 4 pixels and are painted later, so it
    // appears in front.
    pic.fill(circle(cx + 10, cy - 6, 6), rgb(0xf6ecd4, 0.7f));
    Path a;
    a.moveTo(cx - 21, cy + 16).cubicTo(cx - 21, cy + 2, cx + 5, cy + 2, cx + 5, cy + 16).close();
    pic.fill(std::move(a), c);
    Path b;
    b.moveTo(cx + 1, cy + 16).cubicTo(cx + 1, cy + 4, cx + 21, cy + 4, cx + 21, cy + 16).close();
    pic.fill(std::move(b), rgb(0xf6ecd4, 0.7f));
    return pic.done();
}

GraphicPtr powerIcon(float cx, float cy, Color c) {
    // The arc covers 290 degrees from -55 to 235. The 70 degrees left open are centred on straight
    // up, where the upright bar passes through the ring.
    return Pic().stroke(arc(cx, cy + 2, 16, -55, 235, 28), c, 4).stroke(line(cx, cy - 19, cx, cy - 2), c, 4).done();
}

// A phone held in landscape, tipped by `tilt` degrees, with a scene and a scope on its screen.
GraphicPtr phoneIcon(float cx, float cy, float w, float tilt) {
    const float h = w * 0.54f;
    // The matrix turns a point around the phone's own centre and then moves it to (cx, cy), so
    // `put` takes outlines drawn around 0, 0. Only the outlines are transformed: stroke widths
    // stay as written at any `w`. For a width of 250 the body is 135 high, the screen 205 by 105.3
    // and the reticle's radius about 33.7.
    Matrix m = Matrix::translate(cx, cy) * Matrix::rotate(tilt);
    auto put = [&](Path p) { Path out; out.append(p, m); return out; };
    Pic pic;
    pic.fill(put(round(-w / 2, -h / 2, w, h, h * 0.16f)), rgb(0x0b0a10));
    pic.stroke(put(round(-w / 2, -h / 2, w, h, h * 0.16f)), rgb(0xb9b7ad), 3);
    const float sw = w * 0.82f, sh = h * 0.78f;
    // The gradient's points are in the parent's coordinates because `put` does not touch paints.
    // The sky therefore stays level, running straight down around `cy`, while the phone tips
    // around it. Both points have x = 0 as only the vertical distance matters.
    pic.fill(put(rect(-sw / 2, -sh / 2, sw, sh)), Paint::linear({0, cy - sh / 2}, {0, cy + sh / 2}, {{0, rgb(0x2c2450)}, {0.6f, rgb(0xe0774a)}, {1, rgb(0xf7c46c)}}));
    pic.fill(put(poly({-sw / 2, sh * 0.2f, -sw * 0.2f, sh * 0.05f, sw * 0.15f, sh * 0.18f, sw / 2, sh * 0.02f, sw / 2, sh / 2, -sw / 2, sh / 2})), rgb(0x23151f));
    pic.stroke(put(circle(0, 0, sh * 0.32f)), rgb(0x0b0f14), 3);
    pic.stroke(put(line(-sh * 0.32f, 0, sh * 0.32f, 0)), rgb(0x0b0f14), 1.5f);
    pic.stroke(put(line(0, -sh * 0.32f, 0, sh * 0.32f)), rgb(0x0b0f14), 1.5f);
    return pic.done();
}

// The joystick pad with its stick pushed toward (dx, dy).
GraphicPtr padIcon(float cx, float cy, float r, float dx, float dy) {
    Pic pic;
    // dx and dy are pixels, not a share of the radius, and nothing clamps them. For the stick to
    // stay on the pad, the push plus 0.45 r must not exceed r: on the help page a push of (34,
    // -26) is about 43 long and the stick's radius is 43.2, which fits in 96.
    pic.fill(circle(cx, cy, r), radial(cx, cy, r, {{0, rgb(0x0e141a, 0.5f)}, {1, rgb(0x0e141a, 0.9f)}}));
    pic.stroke(circle(cx, cy, r - 2), hud::panelEdge, 3);
    for (int i = 0; i < 4; ++i) {
        // One chevron is drawn at the top, pointing outward, and turned by 0, 90, 180 and 270
        // degrees before it is moved to the pad's centre.
        Matrix m = Matrix::translate(cx, cy) * Matrix::rotate(90.0f * float(i));
        Path chevron;
        chevron.append(poly({-r * 0.14f, -r * 0.7f, 0, -r * 0.84f, r * 0.14f, -r * 0.7f}), m);
        pic.fill(std::move(chevron), rgb(0xf4f1e6, 0.7f));
    }
    float kx = cx + dx, ky = cy + dy, kr = r * 0.45f;
    pic.fill(circle(kx, ky + 3, kr), rgb(0x000000, 0.35f));
    pic.fill(circle(kx, ky, kr), radial(kx - kr * 0.25f, ky - kr * 0.3f, kr * 1.2f, {{0, rgb(0x6a737c)}, {1, rgb(0x1c2127)}}));
    pic.stroke(circle(kx, ky, kr - 1), rgb(0xffffff, 0.3f), 2);
    return pic.done();
}

// A curved arrow along an arc, with its head at the end.
void arcArrow(Pic& pic, float cx, float cy, float r, float fromDeg, float toDeg, Color c) {
    pic.stroke(arc(cx, cy, r, fromDeg, toDeg, 20), c, 5);
    // `dir` is the sense of travel, so an arc given from a larger to a smaller angle gets its head
    // on the correct side. From -20 to 20, the tangent at the end is about (-0.34, 0.94), mostly
    // downward. The head's tip lies 14 pixels beyond the end of the arc and its base 2 behind it,
    // 10 to either side along the radius.
    float a = toDeg * kPi / 180, dir = toDeg > fromDeg ? 1.f : -1.f;
    float x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    float tx = -std::sin(a) * dir, ty = std::cos(a) * dir;  // along the arc
    float nx = std::cos(a), ny = std::sin(a);
    pic.fill(poly({x + tx * 14, y + ty * 14, x - tx * 2 + nx * 10, y - ty * 2 + ny * 10, x - tx * 2 - nx * 10, y - ty * 2 - ny * 10}), c);
}

// A straight arrow from (x0, y0) to (x1, y1).
void arrow(Pic& pic, float x0, float y0, float x1, float y1, Color c, float width = 5) {
    // The two ends must differ, because the direction is found by dividing by their distance. The
    // shaft stops 10 short of the tip so that its thick end stays under the head, which is 16 long
    // and 20 wide. From (0, 0) to (50, 0) the shaft ends at 40 and the head's base corners are
    // (34, 10) and (34, -10).
    float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    float ux = dx / len, uy = dy / len;
    pic.stroke(line(x0, y0, x1 - ux * 10, y1 - uy * 10), c, width);
    pic.fill(poly({x1, y1, x1 - ux * 16 - uy * 10, y1 - uy * 16 + ux * 10, x1 - ux * 16 + uy * 10, y1 - uy * 16 - ux * 10}), c);
}

// ---- the title letters ----

// Capitals cut from thick strokes on a 64 x 96 box (top left at 0, 0): chamfered corners,
// square ends. O is drawn by the reticle instead (reticleO).
Path letter(char c) {
    // These are centre lines for the 18-pixel stroke of `letterClip`, hence the inset of 9: 9 and
    // 55 put the stroke's edges at 0 and 64, 9 and 87 at 0 and 96. `ch` is the size of a cut
    // corner. Changing the stroke width without these values makes the letters outgrow their box.
    // The O case serves the second O of the title, and a character with no case gives an empty
    // path.
    constexpr float a = 9, b = 55, t = 9, m = 87, ch = 16;
    Path p;
    switch (c) {
        case 'L': p.moveTo(a, 0).lineTo(a, m).lineTo(64, m); break;
        case 'N': p.moveTo(a, 96).lineTo(a, t).lineTo(b, m).lineTo(b, 0); break;
        case 'G':
            p.moveTo(62, t).lineTo(a + ch, t).lineTo(a, t + ch).lineTo(a, m - ch).lineTo(a + ch, m)
                .lineTo(b, m).lineTo(b, 50).lineTo(32, 50);
            break;
        case 'S':
            p.moveTo(62, t).lineTo(a + ch, t).lineTo(a, t + ch).lineTo(a, 34).lineTo(a + 14, 48)
                .lineTo(b - 14, 48).lineTo(b, 62).lineTo(b, m - ch).lineTo(b - ch, m).lineTo(2, m);
            break;
        case 'H': p.moveTo(a, 0).lineTo(a, 96).moveTo(b, 0).lineTo(b, 96).moveTo(a, 48).lineTo(b, 48); break;
        case 'O':
            p.moveTo(a + ch, t).lineTo(b - ch, t).lineTo(b, t + ch).lineTo(b, m - ch).lineTo(b - ch, m)
                .lineTo(a + ch, m).lineTo(a, m - ch).lineTo(a, t + ch).close();
            break;
        case 'T': p.moveTo(0, t).lineTo(64, t).moveTo(32, t).lineTo(32, 96); break;
        default: break;
    }
    return p;
}

ClipDefPtr letterClip(char c) {
    // Square ends and mitred corners; the sharp joins of N bevel instead of spiking.
    auto stroke = [](Path p, Color colour) {
        Shape s;
        s.path = std::move(p);
        s.stroke = Paint::solid(colour);
        // The last value is the miter limit. A limit of 2 keeps points only on corners of 60
        // degrees or more: right angles and cut corners stay sharp, while the corners of N, at
        // about 30 degrees, would reach a ratio near 3.8 and are bevelled.
        s.strokeStyle = {18, LineCap::Butt, LineJoin::Miter, 2};
        return s;
    };
    Path shadow;
    // The shadow is the same outline moved 4 right and 5 down, the offset `reticleO` also uses, so
    // all the title's letters seem lit from one side.
    shadow.append(letter(c), Matrix::translate(4, 5));
    Graphic g;
    g.shapes.push_back(stroke(std::move(shadow), rgb(0x07050a, 0.6f)));
    g.shapes.push_back(stroke(letter(c), kCream));
    return still(std::string("letter") + c, std::make_shared<const Graphic>(std::move(g)));
}

// The reticle that becomes the first O of the title.
ClipDefPtr reticleO() {
    Pic pic;
    // Drawn around its own centre, unlike the letters, which start at their top left; `intro`
    // therefore places it at the middle of a letter box. The ring's outer radius is 39 + 8 = 47,
    // close to half the letters' height of 96. The ticks end at 29, 2 short of the ring's inner
    // edge at 31.
    pic.stroke(circle(4, 5, 39), rgb(0x07050a, 0.6f), 16);
    pic.stroke(circle(0, 0, 39), kCream, 16);
    for (int i = 0; i < 4; ++i) {
        float a = float(i) * kPi / 2;
        pic.stroke(line(std::cos(a) * 12, std::sin(a) * 12, std::cos(a) * 29, std::sin(a) * 29), kAmber, 5, LineCap::Butt);
    }
    pic.fill(circle(0, 0, 5), rgb(0xe5452f));
    return still("reticleO", pic.done());
}

// The scope sweeping over the desert: the reticle and the dark around it.
ClipDefPtr scopeShade() {
    // The rectangle must still cover the stage after the intro shrinks the clip to 0.3. It then
    // reaches 1800 to each side and 1200 up and down, so even from the first O at (-205, -244) it
    // passes the right edge at 480 and the bottom at 320. The even-odd hole has the radius 150 of
    // `scopeReticle`; change the two together.
    Path p = rect(-6000, -4000, 12000, 8000);
    p.ellipse(0, 0, 150, 150);
    Pic pic;
    pic.fill(std::move(p), rgb(0x040308, 0.8f), FillRule::EvenOdd);
    return still("scopeShade", pic.done());
}

ClipDefPtr scopeReticle() {
    Pic pic;
    const float r = 150;
    pic.fill(circle(0, 0, r), radial(0, 0, r, {{0, rgb(0x000000, 0)}, {0.75f, rgb(0x000000, 0.05f)}, {1, rgb(0x000000, 0.55f)}}));
    pic.stroke(circle(0, 0, r - 2), rgb(0x06050a), 8);
    pic.stroke(circle(0, 0, r - 9), rgb(0xffffff, 0.12f), 2);
    const Color ink = rgb(0x06050a);
    for (int i = 0; i < 4; ++i) {
        // One arm is drawn pointing up and turned into the other three. From the rim inward it has
        // a thick bar from 150 to 46, a thin line from 46 to 8, and then open space around the red
        // dot. The marks sit on the thin part at 14, 26 and 38 from the centre.
        Matrix m = Matrix::rotate(90.0f * float(i));
        Path thick, thin;
        thick.append(rect(-4, -r, 8, r - 46), m);
        thin.append(rect(-1, -46, 2, 38), m);
        pic.fill(std::move(thick), ink);
        pic.fill(std::move(thin), ink);
        for (int d = 1; d <= 3; ++d) {
            Path dot;
            dot.append(circle(0, -12.f * float(d) - 2, 2.2f), m);
            pic.fill(std::move(dot), ink);
        }
    }
    pic.fill(circle(0, 0, 3), rgb(0xe5452f));
    return still("scopeReticle", pic.done());
}

// A bird: wings up on frames 1-8, down on 9-16, looping.
ClipDefPtr bird() {
    ClipBuilder b("bird");
    b.frames(16);
    const Color c = rgb(0x1a1020);
    Path up;
    up.moveTo(-14, -8).cubicTo(-8, -8, -3, -3, 0, 1).cubicTo(3, -3, 8, -8, 14, -8).cubicTo(8, -5, 3, 1, 0, 4).cubicTo(-3, 1, -8, -5, -14, -8).close();
    Path down;
    down.moveTo(-14, 4).cubicTo(-8, 0, -3, 0, 0, 1).cubicTo(3, 0, 8, 0, 14, 4).cubicTo(8, 2, 3, 3, 0, 4).cubicTo(-3, 3, -8, 2, -14, 4).close();
    // Both stills use the instance name `wings` on frame ranges that meet without a gap, so one
    // replaces the other and no frame is without wings.
    b.place("wings", still("wingsUp", Pic().fill(std::move(up), c).done()), 1, 8);
    b.place("wings", still("wingsDown", Pic().fill(std::move(down), c).done()), 9, 16);
    return b.build();
}

ClipDefPtr flock() {
    // The three birds share one definition, so a change to `bird` alters the whole flock. `intro`
    // moves the group as a single child.
    ClipDefPtr one = bird();
    ClipBuilder b("birds");
    b.place("bird", one, 1, 1).at(0, 0);
    b.place("bird", one, 1, 1).at(-34, 14, 0.8f);
    b.place("bird", one, 1, 1).at(-60, -6, 0.7f);
    return b.build();
}

// The radio mast's red light, blinking.
ClipDefPtr beacon() {
    ClipBuilder b("beacon");
    b.frames(40);
    GraphicPtr lit = Pic().fill(circle(0, 0, 7), radial(0, 0, 7, {{0, rgb(0xff6a50, 0.9f)}, {1, rgb(0xff6a50, 0)}})).fill(circle(0, 0, 2.2f), rgb(0xffb0a0)).done();
    // The light exists only on frames 1 to 18 of 40. The dark part of the blink is simply the 22
    // frames on which nothing is placed.
    b.place("light", still("light", lit), 1, 18);
    return b.build();
}

// A named layer of the backdrop picture.
ClipDefPtr layer(const ClipDefPtr& backdrop, const std::string& name) {
    // Gives only the child's definition, not its placement, so a transform on the layer's element
    // in the SVG does not carry over and the keys in `intro` alone decide where it sits. Throwing
    // here reports a renamed layer by its name, instead of passing an empty definition on to the
    // builder.
    for (const Placement& p : backdrop->placements)
        if (p.name == name) return p.def;
    throw AssetError("title/backdrop.svg: no layer '" + name + "'");
}

// ---- the intro: 420 frames, resting on the last ----

constexpr int kIntroFrames = 420;
// Eight letters at a step of 82, each 64 wide, span 7 x 82 + 64 = 638 pixels, and starting at -319
// centres them on the stage. The amber rule below them has the same width written out as 638, so
// it has to follow any change to the step.
constexpr float kTitleLeft = -319, kTitleTop = -292, kLetterStep = 82;
const char kTitle[] = "LONGSHOT";

ClipDefPtr intro() {
    ClipDefPtr backdrop = loadSvg("title/backdrop.svg", "titleBackdrop");
    ClipBuilder b("intro");
    b.frames(kIntroFrames);
    const int last = kIntroFrames;

    // Placement order is depth here: the sky comes first, nearer things later, and the black
    // `fadeIn` last so that it covers them all. An ease given with a key shapes the way to the
    // next key, which is why the final key of a chain has none.
    b.place("sky", layer(backdrop, "sky"), 1, last);
    b.place("sun", layer(backdrop, "sun"), 1, last).key(1, {.x = 170, .y = -46}, Ease::Linear).key(last, {.x = 170, .y = 26});
    b.place("clouds", layer(backdrop, "clouds"), 1, last).key(1, {.x = -36}, Ease::Linear).key(last, {.x = 30});
    b.place("birds", flock(), 20, 330).key(20, {.x = -560, .y = -110, .scaleX = 0.9f, .scaleY = 0.9f}, Ease::Linear)
        .key(330, {.x = 600, .y = -176, .scaleX = 0.7f, .scaleY = 0.7f});
    // The ridges and the skyline all come to rest at frame 300 but start 24, 48 and 84 pixels to
    // the side. The nearer a layer is, the farther it travels in the same time, and this gives the
    // view its depth. An empty key means the layer's own drawn position.
    b.place("ridgeFar", layer(backdrop, "ridgeFar"), 1, last).key(1, {.x = 24}, Ease::Out).key(300, {});
    // The beacon is wrapped together with the skyline so that it slides with the mast. Placed
    // directly in the intro it would need a copy of the skyline's keys.
    ClipDefPtr outpost = ClipBuilder("skylineLayer")
                             .place("art", layer(backdrop, "skyline"), 1, 1).done()
                             .place("beacon", beacon(), 1, 1).at(-14, -38).done()
                             .build();
    b.place("skyline", outpost, 1, last).key(1, {.x = 48}, Ease::Out).key(300, {});
    b.place("ridgeNear", layer(backdrop, "ridgeNear"), 1, last).key(1, {.x = 84}, Ease::Out).key(300, {});

    // The scope sweeps the ridge, lingers on the cactus and the rocks, follows the birds for
    // a moment, then settles on the title and shrinks into its first O.
    const float ox = kTitleLeft + kLetterStep + 32, oy = kTitleTop + 48;
    // The same keys drive the shade and the reticle, so the hole and the crosshair never part. A
    // pause is two keys with equal values and `Hold` between them: the scope rests at x = -384
    // from frame 82 to 104. By 292 it is fully transparent, and both clips leave after 300.
    auto sweep = [&](PlacementBuilder pb) {
        pb.key(50, {.x = -600, .y = 60, .alpha = 0}, Ease::Out)
            .key(82, {.x = -384, .y = 62}, Ease::Hold)
            .key(104, {.x = -384, .y = 62}, Ease::InOut)
            .key(150, {.x = 400, .y = 84}, Ease::Hold)
            .key(172, {.x = 400, .y = 84}, Ease::InOut)
            .key(206, {.x = 150, .y = -150}, Ease::Linear)
            .key(226, {.x = 205, .y = -160}, Ease::InOut)
            .key(254, {.x = ox + 8, .y = oy + 6}, Ease::InOut)
            .key(264, {.x = ox, .y = oy}, Ease::Hold)
            .key(272, {.x = ox, .y = oy}, Ease::In)
            .key(292, {.x = ox, .y = oy, .scaleX = 0.3f, .scaleY = 0.3f, .alpha = 0});
    };
    sweep(b.place("scopeShade", scopeShade(), 50, 300));
    sweep(b.place("scopeReticle", scopeReticle(), 50, 300));
    // Appears at 282, ten frames before the scope has finished shrinking, so one fades into the
    // other. At 0.3 the scope's radius is 45, near the O's 47, which makes the exchange look like
    // one object. The small swell from 396 to 412 ends before the last frame.
    b.place("reticleO", reticleO(), 282, last)
        .key(282, {.x = ox, .y = oy, .scaleX = 1.5f, .scaleY = 1.5f, .alpha = 0}, Ease::Out)
        .key(296, {.x = ox, .y = oy}, Ease::Hold)
        .key(396, {.x = ox, .y = oy}, Ease::InOut)
        .key(404, {.x = ox, .y = oy, .scaleX = 1.12f, .scaleY = 1.12f}, Ease::InOut)
        .key(412, {.x = ox, .y = oy});

    // The letters slide in from the right, one after another.
    int order = 0;
    for (int i = 0; kTitle[i]; ++i) {
        if (i == 1) continue;  // the reticle's O
        // `order` counts only the letters placed here, while `i` still fixes the position, so
        // skipping the O leaves its space free but no pause in the rhythm. L starts at frame 288,
        // N at 295 and the final T at 330. T comes to rest at 350, at x = 255.
        const int start = 288 + 7 * order++;
        const float x = kTitleLeft + kLetterStep * float(i);
        b.place(std::string("letter") + kTitle[i], letterClip(kTitle[i]), start, last)
            .key(start, {.x = x + 130, .y = kTitleTop, .alpha = 0}, Ease::Out)
            .key(start + 20, {.x = x, .y = kTitleTop});
    }
    GraphicPtr rule = Pic().fill(rect(0, 0, 638, 4), kAmber).done();
    // The bar is drawn from x = 0 rightward, so scaling it from nothing makes it grow from its
    // left end. It starts while the last letters are still sliding in.
    b.place("rule", still("rule", rule), 340, last)
        .key(340, {.x = kTitleLeft, .y = kTitleTop + 110, .scaleX = 0}, Ease::Out)
        .key(366, {.x = kTitleLeft, .y = kTitleTop + 110});
    // The text box already lies at its final place, so the keys carry offsets only: from 10 pixels
    // lower and clear to no offset at all.
    b.place("tagline", textClip("ONE SHOT.   ONE CHANCE.", -320, kTitleTop + 122, 640, 30, centred(22, kAmber)), 352, last)
        .key(352, {.y = 10, .alpha = 0}, Ease::Out)
        .key(378, {});

    GraphicPtr black = Pic().fill(rect(-520, -360, 1040, 720), rgb(0x000000)).done();
    b.place("fadeIn", still("fadeIn", black), 1, 40).key(1, {}, Ease::In).key(40, {.alpha = 0});
    // Without this stop the timeline would run round again, as the bird's does, and the title
    // would be swept away by a new intro.
    b.stopAt(last);
    return b.build();
}

// ---- the title screen's controls ----

struct MainButton {
    // Becomes the clip's class name. `splashClip` writes the same text again as the instance name,
    // so a rename has to be made in both places.
    const char* name;
    float x, y, w, h;
    const char* title;
    const char* sub;
    Color accent;
    GraphicPtr (*icon)(float, float, Color);
};

// Two columns and two rows around the stage centre: the left column spans -352 to -12 and the
// right 12 to 352, while the rows span -124 to -30 and -14 to 80.
constexpr float kColW = 340, kRow1 = -124, kRow2 = -14, kRowH = 94;

const MainButton kContinue{"continueImage", -kColW - 12, kRow1, kColW, kRowH, "CONTINUE", "Back to your missions", rgb(0x4f9a46), playIcon};
const MainButton kNewGame{"newGame", 12, kRow1, kColW, kRowH, "NEW GAME", "Start a fresh campaign", rgb(0xd9793a), plusIcon};
const MainButton kHowTo{"howToPlay", -kColW - 12, kRow2, kColW, kRowH, "HOW TO PLAY", "Aiming, breath, firing", rgb(0x5a8fc4), bookIcon};
const MainButton kSetup{"buttonSetup", 12, kRow2, kColW, kRowH, "SETUP", "Inverting and aiming", rgb(0x9a7bd0), gearIcon};

Pic plate(float x, float y, float w, float h, Color accent) {
    Pic pic;
    pic.fill(round(x + 3, y + 6, w, h, 20), rgb(0x000000, 0.35f));
    pic.fillStroke(round(x, y, w, h, 20), Paint::linear({0, y}, {0, y + h}, {{0, rgb(0x1d1830, 0.86f)}, {1, rgb(0x0e0b16, 0.86f)}}), kPlateEdge, 2);
    pic.fill(round(x + 10, y + 16, 6, h - 32, 3), accent);
    return pic;
}

ClipDefPtr mainButton(const MainButton& m, bool control) {
    Pic pic = plate(m.x, m.y, m.w, m.h, m.accent);
    ClipBuilder b(m.name);
    // `control` is false for `continueImage` alone, because `continueGame` takes the touches for
    // that button. The texts start 92 in, leaving room for the icon, and their boxes end 8 before
    // the right edge.
    b.graphic(pic.done()).touchTarget(control);
    b.place("icon", still("icon", m.icon(m.x + 56, m.y + m.h / 2, kCream)), 1, 1);
    b.place("label", textClip(m.title, m.x + 92, m.y + 16, m.w - 100, 38, left(28)), 1, 1);
    b.place("note", textClip(m.sub, m.x + 92, m.y + 56, m.w - 100, 26, left(18, kDim, false)), 1, 1);
    return b.build();
}

// The Continue control: the touch area only; `continueImage` is what the player sees.
ClipDefPtr continueArea() {
    // Takes its rectangle from `kContinue`, as the picture does, so the touch area and what the
    // player sees stay aligned if the button moves.
    const MainButton& m = kContinue;
    return still("continueGame", Pic().fill(round(m.x, m.y, m.w, m.h, 20), rgb(0x000000, 0)).done(), true);
}

ClipDefPtr warnBadge() {
    const MainButton& m = kContinue;
    // The badge is meant to lie over the button's second line. That line occupies 56 to 82 below
    // the button's top, starting 92 in; the badge covers 54 to 84 and starts at 88. Its nearly
    // opaque fill hides the words beneath.
    const float w = 224, h = 30, x = m.x + 88, y = m.y + m.h - 40;
    return ClipBuilder("warn")
        .graphic(Pic().fillStroke(round(x, y, w, h, 15), Paint::solid(rgb(0x2a1410, 0.95f)), kAmber, 2).done())
        .place("label", textClip("NO SAVED GAME YET", x, y + 4, w, 24, centred(18, kAmber)), 1, 1)
        .done()
        .build();
}

// The bottom row: small square controls with an icon and a label.
constexpr float kBarY = 204, kBarW = 120, kBarH = 92;
// A slot takes 132 pixels, and an extra 18 goes in before slot 2 and before slot 5 to set the
// groups apart. The left edges come out as -408, -276, -126, 6, 138 and 288. The last button ends
// at 408, so the row is centred; adding a slot means choosing a new start.
float barX(int i) { return -408 + float(i) * (kBarW + 12) + (i >= 2 ? 18.f : 0.f) + (i >= 5 ? 18.f : 0.f); }

ClipDefPtr barButton(const char* name, int slot, const char* text, GraphicPtr (*icon)(float, float, Color), Color tint = kCream) {
    const float x = barX(slot);
    Pic pic;
    pic.fill(round(x + 3, kBarY + 5, kBarW, kBarH, 18), rgb(0x000000, 0.35f));
    pic.fillStroke(round(x, kBarY, kBarW, kBarH, 18), Paint::solid(kPlate), kPlateEdge, 2);
    ClipBuilder b(name);
    b.graphic(pic.done()).touchTarget();
    // The icon is optional because the MUSIC button leaves this space to `musicDisplay`, a
    // separate clip that changes its picture with the music state.
    if (icon) b.place("icon", still("icon", icon(x + kBarW / 2, kBarY + 34, tint)), 1, 1);
    b.place("label", textClip(text, x, kBarY + 60, kBarW, 24, centred(18)), 1, 1);
    return b.build();
}

// Frame 1: music on; frame 2: music off.
ClipDefPtr musicDisplay() {
    // The note sits 18 left of the button's middle to make room for the badge beside it. The badge
    // ends at `cx` + 76, which is 2 pixels inside the button's right edge.
    const float x = barX(0), cx = x + kBarW / 2 - 18, cy = kBarY + 34;
    ClipBuilder b("musicDisplay");
    b.frames(2);
    auto badge = [&](const char* text, Color fill) {
        Pic pic;
        pic.fill(round(cx + 30, cy - 13, 46, 26, 13), fill);
        ClipBuilder c("badge");
        c.graphic(pic.done());
        c.place("label", textClip(text, cx + 30, cy - 11, 46, 24, centred(18, rgb(0xffffff))), 1, 1);
        return c.build();
    };
    addPic(b, "icon", noteIcon(cx, cy, kCream, false), 1, 1);
    b.place("badge", badge("ON", kGreen), 1, 1);
    addPic(b, "icon", noteIcon(cx, cy, rgb(0xb9b7ad), true), 2, 2);
    b.place("badge", badge("OFF", rgb(0x5a5560)), 2, 2);
    // The frames stand for states, not for motion, so the clip has to stay on whichever one is
    // chosen. Without the stops it would alternate between ON and OFF.
    holdEveryFrame(b, 2);
    return b.build();
}

ClipDefPtr creditsMini() {
    // The card spans y from -186 to 114. It covers the four main buttons but stays above the
    // bottom row, which starts at 204. The last credit line is the only one in amber and bold.
    const float w = 500, h = 300, x = -w / 2, y = -186;
    Pic pic;
    pic.fill(round(x + 6, y + 10, w, h, 22), rgb(0x000000, 0.5f));
    pic.fillStroke(round(x, y, w, h, 22), Paint::solid(kCard), kAmber, 2);
    pic.fill(round(x + 24, y + 74, w - 48, 2, 1), rgb(0xf2a93b, 0.6f));
    ClipBuilder b("creditsMini");
    b.graphic(pic.done());
    b.place("title", textClip("LONGSHOT", x, y + 22, w, 44, centred(34)), 1, 1);
    const char* lines[] = {"A game by the Longshot team", "Pictures, sounds and music", "made for this game", "Thank you for playing!"};
    for (int i = 0; i < 4; ++i)
        b.place("line", textClip(lines[i], x, y + 92 + 34 * float(i), w, 28, centred(20, i == 3 ? kAmber : kCream, i == 3)), 1, 1);
    b.place("footer", textClip("TAP TO CLOSE", x, y + h - 40, w, 26, centred(18, kDim)), 1, 1);
    return b.build();
}

ClipDefPtr splashClip() {
    ClipBuilder b("splashClip");
    // The title screen has a single frame, and the intro runs on a timeline of its own inside it.
    // The controls are therefore placed from the start and do not wait for the 420 frames.
    b.place("intro", intro(), 1, 1);
    b.place("continueGame", continueArea(), 1, 1);
    b.place("continueImage", mainButton(kContinue, false), 1, 1);
    b.place("warn", warnBadge(), 1, 1);
    b.place("newGame", mainButton(kNewGame, true), 1, 1);
    b.place("howToPlay", mainButton(kHowTo, true), 1, 1);
    b.place("buttonSetup", mainButton(kSetup, true), 1, 1);
    // Placed before `musicDisplay`, whose note and badge have to show on top of this plate.
    b.place("buttonMusic", barButton("buttonMusic", 0, "MUSIC", nullptr), 1, 1);
    b.place("musicDisplay", musicDisplay(), 1, 1);
    b.place("buttonCredits", barButton("buttonCredits", 1, "CREDITS", starIcon, kAmber), 1, 1);
    b.place("buttonWeb", barButton("buttonWeb", 2, "WEB SITE", globeIcon), 1, 1);
    b.place("buttonTwitter", barButton("buttonTwitter", 3, "TWITTER", birdIcon, rgb(0x8cc8f0)), 1, 1);
    b.place("buttonFacebook", barButton("buttonFacebook", 4, "FACEBOOK", peopleIcon, rgb(0x9bb0e8)), 1, 1);
    b.place("buttonExit", barButton("buttonExit", 5, "EXIT", powerIcon, rgb(0xf08a7a)), 1, 1);
    // Goes last because it overlaps the main buttons and must lie over them.
    b.place("creditsMini", creditsMini(), 1, 1);
    return b.build();
}

// ---- New Game confirmation ----

ClipDefPtr menuNewGame() {
    const float w = 620, h = 400;
    ClipBuilder b("menu_newGame");
    b.graphic(cardPic(w, h, rgb(0x8c2b22)).done());
    b.place("title", textClip("START A NEW GAME?", -w / 2, -h / 2 + 16, w, 44, centred(32)), 1, 1);
    const char* lines[] = {"Your missions, unlocks, achievements and", "statistics start again from nothing.",
                           "Your settings and your sniper challenge", "best score are kept."};
    // The lines form two pairs: what is lost in cream, what is kept in dim text, with 12 extra
    // pixels between. Their tops are -104, -72, -28 and 4, so the text ends at 32 and leaves 48
    // pixels above the buttons at 80.
    for (int i = 0; i < 4; ++i)
        b.place("line", textClip(lines[i], -w / 2, -h / 2 + 96 + 32 * float(i) + (i >= 2 ? 12.f : 0.f), w, 28,
                                 centred(20, i >= 2 ? kDim : kCream, false)), 1, 1);
    // The two answers are 250 wide and leave 40 pixels between them, from -20 to 20, which makes
    // it harder to hit the destructive one by mistake.
    b.place("touchNo", plateButton("touchNo", -w / 2 + 40, h / 2 - 120, 250, 88, "KEEP MY GAME", Paint::solid(rgb(0x2d5a3a))), 1, 1);
    b.place("touchYes", plateButton("touchYes", w / 2 - 290, h / 2 - 120, 250, 88, "START OVER", Paint::solid(rgb(0x9c2c22))), 1, 1);
    return b.build();
}

// ---- the choice of aiming ----

ClipDefPtr menuSelectControl() {
    const float w = 780, h = 470, top = -h / 2;
    ClipBuilder b("menu_selectControl");
    b.graphic(cardPic(w, h, rgb(0x2f5d78)).done());
    b.place("title", textClip("HOW WILL YOU AIM?", -w / 2, top + 16, w, 44, centred(32)), 1, 1);

    // The left edges of two 320-pixel cards, covering -350 to -30 and 30 to 350. Adding 160 gives
    // a card's middle, which is what the art below is centred on. The art is drawn in panel
    // coordinates before its card exists, so a card and its art must use the same edge.
    const float cy = top + 90, tiltX = -350, joyX = 30;
    Pic arrows;
    arcArrow(arrows, tiltX + 160, cy + 72, 118, 200, 160, kAmber);
    arcArrow(arrows, tiltX + 160, cy + 72, 118, -20, 20, kAmber);
    ClipDefPtr tiltArt = ClipBuilder("tiltArt")
                             .place("phone", still("phone", phoneIcon(tiltX + 160, cy + 72, 170, -14)), 1, 1).done()
                             .place("arrows", still("arrows", arrows.done()), 1, 1).done()
                             .build();
    Pic push;
    arrow(push, joyX + 206, cy + 40, joyX + 256, cy + 14, kAmber);
    ClipDefPtr joyArt = ClipBuilder("joyArt")
                            .place("pad", still("pad", padIcon(joyX + 160, cy + 70, 58, 18, -12)), 1, 1).done()
                            .place("arrow", still("arrow", push.done()), 1, 1).done()
                            .build();

    // The whole card is one control, its picture and texts included. `cy` is shared with the art
    // through the capture, so moving the cards up or down moves both.
    auto card = [&](const char* name, float x, ClipDefPtr art, const char* title, const char* l1, const char* l2, Color accent) {
        const float cw = 320, ch = 262;
        Pic pic;
        pic.fill(round(x + 4, cy + 6, cw, ch, 22), rgb(0x000000, 0.4f));
        pic.fillStroke(round(x, cy, cw, ch, 22), Paint::linear({0, cy}, {0, cy + ch}, {{0, rgb(0x231d36)}, {1, rgb(0x120f1c)}}), accent, 3);
        return ClipBuilder(name)
            .graphic(pic.done())
            .touchTarget()
            .place("art", art, 1, 1).done()
            .place("label", textClip(title, x, cy + 150, cw, 44, centred(32)), 1, 1).done()
            .place("line", textClip(l1, x, cy + 196, cw, 26, centred(19, kDim, false)), 1, 1).done()
            .place("line", textClip(l2, x, cy + 224, cw, 26, centred(19, kDim, false)), 1, 1).done()
            .build();
    };
    b.place("buttonTilt", card("buttonTilt", tiltX, tiltArt, "TILT", "Tilt the device", "to look around", kAmber), 1, 1);
    b.place("buttonJoystick", card("buttonJoystick", joyX, joyArt, "JOYSTICK", "Drag the on-screen", "stick to aim", rgb(0x6fb7e8)), 1, 1);
    b.place("note", textClip("You can change this at any time in SETUP.", -w / 2, h / 2 - 48, w, 26, centred(18, kDim, false)), 1, 1);
    return b.build();
}

// ---- how to play: six pages ----

constexpr int kPages = 6;
constexpr float kHowW = 820, kHowH = 560, kHowTop = -kHowH / 2;

// A key cap with its legend.
void keyCap(ClipBuilder& b, float x, float y, float w, const std::string& legend) {
    // Adds to the caller's builder rather than returning a clip, so each cap leaves a `key` and a
    // `legend` child directly in the page. These names repeat from cap to cap and cannot single
    // one out.
    Pic pic;
    pic.fill(round(x, y + 4, w, 40, 8), rgb(0x000000, 0.6f));
    pic.fillStroke(round(x, y, w, 40, 8), Paint::linear({0, y}, {0, y + 40}, {{0, rgb(0x3a3548)}, {1, rgb(0x24202f)}}), rgb(0xffffff, 0.35f), 1.5f);
    addPic(b, "key", pic.done());
    b.place("legend", textClip(legend, x, y + 8, w, 26, centred(18)), 1, 1);
}

// The art of a page, drawn in the left half of the card (x -380..-40, y -180..150).
ClipDefPtr pageArt(int page) {
    // Handles pages 1 to 5. The last page takes the other branch in `pageClip` and never asks for
    // art; a page without a case here would get an empty clip.
    const float cx = -210, cy = -30;
    ClipBuilder b("pageArt");
    switch (page) {
        case 1: {  // tilt
            addPic(b, "phone", phoneIcon(cx, cy, 250, -12));
            Pic arrows;
            arcArrow(arrows, cx, cy, 160, 205, 160, kAmber);
            arcArrow(arrows, cx, cy, 160, -25, 20, kAmber);
            addPic(b, "arrows", arrows.done());
            b.place("caption", textClip("tilt to look", cx - 150, cy + 120, 300, 28, centred(20, kAmber)), 1, 1);
            break;
        }
        case 2: {  // the stick
            addPic(b, "pad", padIcon(cx - 30, cy + 10, 96, 34, -26));
            Pic arrows;
            arrow(arrows, cx + 40, cy - 40, cx + 120, cy - 92, kAmber, 6);
            arrow(arrows, cx - 100, cy + 10, cx - 150, cy + 10, rgb(0xf2a93b, 0.5f), 4);
            addPic(b, "arrows", arrows.done());
            b.place("caption", textClip("hold and drag", cx - 150, cy + 126, 300, 28, centred(20, kAmber)), 1, 1);
            break;
        }
        case 3: {  // breath: a swaying aim that settles
            Pic pic;
            pic.fill(circle(cx, cy, 120), radial(cx, cy, 120, {{0, rgb(0xe9c58a)}, {0.8f, rgb(0xb8875a)}, {1, rgb(0x3a2418)}}));
            pic.stroke(circle(cx, cy, 118), rgb(0x06050a), 8);
            pic.stroke(line(cx - 118, cy, cx + 118, cy), rgb(0x06050a), 2);
            pic.stroke(line(cx, cy - 118, cx, cy + 118), rgb(0x06050a), 2);
            Path sway;
            sway.moveTo(cx - 70, cy + 40);
            for (int i = 1; i <= 24; ++i) {
                // A spiral of two and a half turns whose radius shrinks from 60 to 0 while its
                // middle drifts from (-70, 40) to the crosshair. Half way, at i = 12, the radius
                // is 30 and the angle 2.5 pi, giving a point 35 left of and 35 below the centre.
                // At i = 24 both parts reach zero, so the line ends exactly on the red dot.
                float t = float(i) / 24, a = t * 5 * kPi, r = 60 * (1 - t);
                sway.lineTo(cx - 70 * (1 - t) + r * std::cos(a) * 0.4f, cy + 40 * (1 - t) + r * std::sin(a) * 0.5f);
            }
            pic.stroke(std::move(sway), rgb(0xc0392b, 0.8f), 3);
            pic.fill(circle(cx, cy, 6), rgb(0xe5452f));
            addPic(b, "scope", pic.done());
            b.place("caption", textClip("hold BREATH to steady", cx - 160, cy + 136, 320, 28, centred(20, kAmber)), 1, 1);
            break;
        }
        case 4: {  // fire and the magazine
            Pic pic;
            pic.fill(circle(cx - 60, cy - 10, 80), radial(cx - 60, cy - 34, 96, {{0, rgb(0x26313d)}, {1, rgb(0x0e141a)}}));
            pic.stroke(circle(cx - 60, cy - 10, 77), hud::danger, 5);
            pic.stroke(circle(cx - 60, cy - 30, 15), rgb(0xffd2c9), 3);
            addPic(b, "fire", pic.done());
            b.place("fireLabel", textClip("FIRE", cx - 140, cy + 4, 160, 34, centred(26)), 1, 1);
            Pic rounds;
            for (int i = 0; i < 5; ++i) {
                // Five slots of 24 pixels: the first three hold a cartridge and the last two only
                // an outline, which shows a magazine partly used.
                float x = cx + 50 + float(i) * 24, y = cy - 60;
                bool spent = i >= 3;
                if (spent) {
                    rounds.stroke(round(x, y, 14, 56, 7), rgb(0xffffff, 0.3f), 2);
                    continue;
                }
                // The gradient is measured in page coordinates, so it is built anew for each round
                // from its own left edge to its right edge. One shared gradient would spread a
                // single sheen over the whole row.
                rounds.fill(round(x, y + 18, 14, 38, 3), Paint::linear({x, 0}, {x + 14, 0}, {{0, rgb(0x9a7222)}, {0.4f, rgb(0xf0c65a)}, {1, rgb(0x8a6420)}}));
                rounds.fill(round(x, y, 14, 24, 7), rgb(0xcf8f5c));
            }
            addPic(b, "rounds", rounds.done());
            b.place("roundsLabel", textClip("5 rounds", cx + 40, cy + 8, 140, 28, centred(20, kAmber)), 1, 1);
            break;
        }
        case 5: {  // pistol and carbine, side on, muzzles to the right
            const Color steel = rgb(0x3a4047), dark = rgb(0x1b1e22), edge = rgb(0x8a9198), grip = rgb(0x4a3a2e);
            // `at` captures this by reference, so the assignment further down switches every later
            // call from the pistol's 1.4 to the carbine's 1. Points are scaled first and moved
            // afterwards, which leaves px, py, kx and ky in unscaled pixels, and stroke widths are
            // not scaled at all. The pistol's slide, from -60 to 70, lands at -124 to 58 from
            // `cx`.
            float scale = 1.4f;
            auto at = [&](float dx, float dy, Path p) {
                Path out;
                out.append(p, Matrix::translate(cx + dx, cy + dy) * Matrix::scale(scale, scale));
                return out;
            };
            Pic pic;
            // The pistol: slide with rear serrations, frame, trigger guard and grip.
            const float px = -40, py = -62;
            pic.fillStroke(at(px, py, poly({-58, 4, -48, 2, -48, -16, -56, -30, -34, -30, -30, -8, -22, -8, -22, 2})), Paint::solid(grip), edge, 2);
            pic.fillStroke(at(px, py, round(-60, -52, 130, 24, 4)), Paint::solid(steel), edge, 2);
            for (int i = 0; i < 4; ++i) pic.stroke(at(px, py, line(-54 + 6 * float(i), -48, -54 + 6 * float(i), -32)), dark, 2);
            pic.fillStroke(at(px, py, poly({-60, -28, 64, -28, 64, -20, -8, -20, -18, -12, -60, -12})), Paint::solid(dark), edge, 1.5f);
            pic.stroke(at(px, py, arc(-14, -14, 11, 0, 180, 12)), edge, 3);
            pic.fill(at(px, py, rect(66, -46, 6, 12)), dark);
            pic.fillStroke(at(px, py, poly({-58, -12, -26, -12, -30, 8, -48, 40, -70, 36, -58, 6})), Paint::solid(grip), edge, 2);
            // The carbine: stock, receiver with its rail, handguard, barrel, magazine and grip.
            scale = 1;
            const float kx = -10, ky = 62;
            // From stock to muzzle the carbine is 320 long, from -160 to 160. With `kx` it covers
            // -380 to -60 on the card, just inside the left half reserved for art. Magazine and
            // grip come after the receiver so that their outlines lie over its lower edge.
            pic.fillStroke(at(kx, ky, poly({-160, -8, -110, -14, -110, 18, -150, 26, -160, 26})), Paint::solid(dark), edge, 2);
            pic.fill(at(kx, ky, rect(-110, -8, 34, 12)), steel);
            pic.fillStroke(at(kx, ky, poly({-76, -18, 8, -18, 8, 6, -24, 6, -30, 0, -76, 0})), Paint::solid(steel), edge, 2);
            pic.fill(at(kx, ky, rect(-72, -26, 76, 8)), dark);
            for (int i = 0; i < 9; ++i) pic.fill(at(kx, ky, rect(-68 + 8 * float(i), -30, 4, 4)), dark);
            pic.fillStroke(at(kx, ky, round(8, -20, 84, 22, 6)), Paint::solid(dark), edge, 2);
            for (int i = 0; i < 5; ++i) pic.fill(at(kx, ky, round(18 + 14 * float(i), -14, 8, 10, 3)), steel);
            pic.fill(at(kx, ky, rect(92, -13, 62, 7)), steel);
            pic.fill(at(kx, ky, poly({82, -20, 88, -20, 88, -36, 84, -36})), dark);
            pic.fill(at(kx, ky, rect(150, -15, 10, 11)), dark);
            pic.fillStroke(at(kx, ky, poly({-28, 6, -8, 6, -2, 46, -20, 50})), Paint::solid(dark), edge, 2);
            pic.fillStroke(at(kx, ky, poly({-70, 0, -52, 0, -58, 34, -74, 32})), Paint::solid(grip), edge, 2);
            pic.stroke(at(kx, ky, arc(-42, 4, 9, 0, 180, 10)), edge, 2.5f);
            addPic(b, "guns", pic.done());
            b.place("pistolLabel", textClip("pistol: 12 rounds", cx - 160, cy - 168, 320, 28, centred(20, kAmber)), 1, 1);
            b.place("carbineLabel", textClip("carbine: 30 rounds", cx - 160, cy + 124, 320, 28, centred(20, kAmber)), 1, 1);
            break;
        }
        default: break;
    }
    return b.build();
}

struct Page {
    // Both the title and the entries of `lines` are shown as single rows. Text is broken by hand
    // to fit the 400-pixel column, so a longer sentence needs another entry.
    const char* title;
    std::vector<const char*> lines;
};

// Page n is entry n - 1. The order has to match the cases in `pageArt`, since the words and the
// picture are joined by number alone. The computer page has no lines because `desktopKeys` fills
// it.
const Page kHowPages[kPages] = {
    {"AIMING BY TILT", {"Tap the scene to raise the scope", "where you tapped.", "Tilt the device left, right, up and",
                        "down to look through it.", "Tap ZOOM OUT to lower it again."}},
    {"AIMING WITH THE STICK", {"Hold the pad at the bottom left", "to raise the scope, and drag to", "look around.",
                               "Let go to lower it again.", "Pick tilt or stick in SETUP."}},
    {"HOLD YOUR BREATH", {"Through a tilted scope your aim", "sways. Hold BREATH to steady it:", "the view moves a quarter as far.",
                          "After five seconds you breathe out", "and the aim shakes for a moment."}},
    {"FIRE AND RELOAD", {"Tap FIRE to shoot at the centre of", "the crosshair. The bolt is worked", "after every shot, and the fifth",
                         "empties the magazine: wait for the", "reload before the next shot."}},
    {"PISTOL AND CARBINE", {"Some missions hand you a pistol", "or a carbine. Hold the pad to raise", "it, drag to aim, and tap FIRE to",
                            "shoot where it points. The carbine", "fires fast and sees closer."}},
    {"ON A COMPUTER", {}},
};

// The desktop keys, page 6: key caps on the left of each row, what they do on the right.
void desktopKeys(ClipBuilder& b) {
    struct Row {
        std::vector<std::pair<std::string, float>> keys;  // legend, width
        const char* what;
    };
    const Row rows[] = {
        {{{"MOUSE", 96}}, "is your finger"},
        {{{"\u2190 \u2191 \u2192 \u2193", 120}, {"W A S D", 110}}, "tilt the device"},
        {{{"SPACE", 96}, {"ENTER", 96}}, "fire"},
        {{{"SHIFT", 96}}, "hold breath"},
        {{{"Z", 48}}, "zoom out"},
        {{{"J", 48}}, "hold the stick pad"},
        {{{"M", 48}}, "in-game menu"},
        {{{"ESC", 64}}, "leave the game"},
    };
    // Rows fill a column of four and then move to the next, 470 to the right. Eight entries use
    // both columns; a ninth would start a third at x = 570, outside the card. The hint sits below
    // the fourth row, at y = 104, and clears the buttons that start at 168.
    const float x0 = -370, y0 = kHowTop + 100, colW = 470;
    int i = 0;
    for (const Row& r : rows) {
        const int col = i / 4, row = i % 4;
        float x = x0 + float(col) * colW, y = y0 + float(row) * 70;
        for (const auto& [legend, w] : r.keys) {
            keyCap(b, x, y, w, legend);
            x += w + 8;
        }
        // The text begins after the row's last cap, and its width shrinks by what the caps used,
        // so the box ends 12 pixels before the next column. With the arrow and W A S D caps, 120
        // and 110 wide, it starts 254 in and is 204 wide.
        b.place("what", textClip(r.what, x + 8, y + 6, colW - 20 - (x - (x0 + float(col) * colW)), 28, left(20, kCream, false)), 1, 1);
        ++i;
    }
    b.place("hint", textClip("F11 switches full screen on and off; a gamepad works too.", -kHowW / 2, y0 + 4 * 70 + 4, kHowW, 26,
                             centred(18, kDim, false)), 1, 1);
}

ClipDefPtr pageClip(int page) {
    // `page` counts from 1, like the frames of the panel.
    const Page& p = kHowPages[page - 1];
    ClipBuilder b("howToPlayPage");
    b.place("title", textClip(p.title, -kHowW / 2 + 40, kHowTop + 18, kHowW - 160, 40, left(30)), 1, 1);
    if (page == kPages) {
        desktopKeys(b);
    } else {
        b.place("art", pageArt(page), 1, 1);
        for (size_t i = 0; i < p.lines.size(); ++i)
            b.place("line", textClip(p.lines[i], -20, kHowTop + 120 + 44 * float(i), 400, 30, left(21, kCream, false)), 1, 1);
    }
    // Where the reader is: six dots and the page number.
    Pic dots;
    // Six dots 24 apart span 120 pixels, so starting at -60 centres them. The start does not
    // follow `kPages`: another number of pages needs another value here.
    for (int i = 1; i <= kPages; ++i) {
        float x = -60 + float(i - 1) * 24, y = kHowH / 2 - 88;
        if (i == page) dots.fill(circle(x, y, 8), kAmber);
        else dots.stroke(circle(x, y, 6), rgb(0xffffff, 0.5f), 2);
    }
    addPic(b, "dots", dots.done());
    b.place("pageNo", textClip("PAGE " + std::to_string(page) + " OF " + std::to_string(kPages), -100, kHowH / 2 - 70, 200, 26, centred(18, kDim)), 1, 1);
    return b.build();
}

ClipDefPtr menuHowToPlay() {
    ClipBuilder b("menu_howToPlay");
    b.frames(kPages);
    b.graphic(cardPic(kHowW, kHowH, rgb(0x2f5d78)).done());
    const float by = kHowH / 2 - 112;
    // Each button is built in a bright and a dim form with the same name and position, so it can
    // be found as `buttonBack` or `buttonNext` on any page. The dim forms still come from
    // `plateButton` and remain controls: a touch on BACK at page 1 lands on the button, not on the
    // card.
    ClipDefPtr back = plateButton("buttonBack", -kHowW / 2 + 30, by, 200, 88, "\u25C0  BACK", Paint::solid(rgb(0x2b3a4c)));
    ClipDefPtr backDim = plateButton("buttonBack", -kHowW / 2 + 30, by, 200, 88, "\u25C0  BACK", Paint::solid(rgb(0x1b1a24)), 26, rgb(0x6b6a70));
    ClipDefPtr next = plateButton("buttonNext", kHowW / 2 - 230, by, 200, 88, "NEXT  \u25B6", Paint::solid(rgb(0x3f6d3a)));
    ClipDefPtr nextDim = plateButton("buttonNext", kHowW / 2 - 230, by, 200, 88, "NEXT  \u25B6", Paint::solid(rgb(0x1b1a24)), 26, rgb(0x6b6a70));
    for (int f = 1; f <= kPages; ++f) {
        // One frame is one page. The page clips exist on a single frame each, while the buttons
        // reuse the shared definitions and take the dim one only at the first and last page.
        b.place("page", pageClip(f), f, f);
        b.place("buttonBack", f == 1 ? backDim : back, f, f);
        b.place("buttonNext", f == kPages ? nextDim : next, f, f);
    }
    b.placeAll("buttonClose", closeButton(kHowW / 2 - 50, kHowTop + 36));
    holdEveryFrame(b, kPages);
    return b.build();
}

// ---- the setup page ----

constexpr float kSetW = 680, kSetH = 500, kSetTop = -kSetH / 2;
constexpr float kRowX = -kSetW / 2 + 36, kRowW = kSetW - 72, kSetRowH = 88;
// Row i starts 102 pixels below the one before it: the three rows begin at -150, -48 and 54, and
// the last ends at 142. The row, its picture and its switch are separate clips that all take their
// height from here.
float setRowY(int i) { return kSetTop + 100 + float(i) * (kSetRowH + 14); }

ClipDefPtr setupRow(const char* name, int i, const char* title, const char* note) {
    // The row alone is made a control; the switch and the picture drawn over it are not. The texts
    // start 92 in, and the space before them belongs to the icon, which the panel adds separately.
    const float y = setRowY(i);
    Pic pic;
    pic.fillStroke(round(kRowX, y, kRowW, kSetRowH, 16), Paint::solid(rgb(0xffffff, 0.05f)), rgb(0xffffff, 0.18f), 1.5f);
    return ClipBuilder(name)
        .graphic(pic.done())
        .touchTarget()
        .place("label", textClip(title, kRowX + 92, y + 12, 300, 34, left(24)), 1, 1).done()
        .place("note", textClip(note, kRowX + 92, y + 50, 320, 26, left(18, kDim, false)), 1, 1).done()
        .build();
}

// An on/off switch: frame 1 on, frame 2 off.
ClipDefPtr onOffToggle(const char* name, int i) {
    // The switch is set 20 in from the row's right edge and centred in its height, 17 pixels from
    // top and bottom.
    const float w = 140, h = 54, x = kRowX + kRowW - w - 20, y = setRowY(i) + (kSetRowH - h) / 2;
    ClipBuilder b(name);
    b.frames(2);
    Pic on;
    // A corner radius of half the height makes the ends fully round. The knob is at the right for
    // ON and at the left for OFF, and the word always takes the side the knob leaves free.
    on.fill(round(x, y, w, h, h / 2), kGreen);
    on.fill(circle(x + w - h / 2, y + h / 2, h / 2 - 5), rgb(0xffffff));
    Pic off;
    off.fill(round(x, y, w, h, h / 2), rgb(0x4a4652));
    off.fill(circle(x + h / 2, y + h / 2, h / 2 - 5), rgb(0xd8d4cc));
    addPic(b, "switch", on.done(), 1, 1);
    b.place("state", textClip("ON", x + 14, y + 13, 60, 28, left(22, rgb(0xffffff))), 1, 1);
    addPic(b, "switch", off.done(), 2, 2);
    b.place("state", textClip("OFF", x + w - 74, y + 13, 60, 28, {22, rgb(0xffffff), Align::Right, true}), 2, 2);
    holdEveryFrame(b, 2);
    return b.build();
}

// The aiming switch: frame 1 tilt, frame 2 joystick.
ClipDefPtr aimToggle(int i) {
    const float w = 220, h = 54, x = kRowX + kRowW - w - 20, y = setRowY(i) + (kSetRowH - h) / 2;
    ClipBuilder b("toggleTilt");
    b.frames(2);
    for (int f = 1; f <= 2; ++f) {
        Pic pic;
        pic.fill(round(x, y, w, h, h / 2), rgb(0x2a2634));
        // The amber half marks the current choice, and its label changes to the dark ink to stay
        // readable on it. The marker covers 4 to 110 on frame 1 and 110 to 216 on frame 2, leaving
        // the same 4-pixel rim at either end.
        pic.fill(round(f == 1 ? x + 4 : x + w / 2, y + 4, w / 2 - 4, h - 8, h / 2 - 4), kAmber);
        addPic(b, "switch", pic.done(), f, f);
        b.place("tilt", textClip("TILT", x, y + 14, w / 2, 28, centred(20, f == 1 ? hud::ink : kDim)), f, f);
        b.place("stick", textClip("STICK", x + w / 2, y + 14, w / 2, 28, centred(20, f == 2 ? hud::ink : kDim)), f, f);
    }
    holdEveryFrame(b, 2);
    return b.build();
}

// The aiming row's picture: frame 1 the device, frame 2 the pad.
ClipDefPtr aimBlock(int i) {
    // Centred in the 92-pixel space that `setupRow` leaves at its left. The frames follow the same
    // order as `aimToggle`, so the picture and the switch are to be sent to the same frame number.
    const float cx = kRowX + 46, cy = setRowY(i) + kSetRowH / 2;
    ClipBuilder b("block");
    b.frames(2);
    addPic(b, "art", phoneIcon(cx, cy, 70, -12), 1, 1);
    addPic(b, "art", padIcon(cx, cy, 30, 8, -6), 2, 2);
    holdEveryFrame(b, 2);
    return b.build();
}

GraphicPtr invertIcon(int i, bool vertical) {
    const float cx = kRowX + 46, cy = setRowY(i) + kSetRowH / 2;
    Pic pic;
    // Two arrows side by side point opposite ways, one cream and one amber, to suggest a swap.
    // Each is 34 long and the pair is balanced around the icon's centre.
    if (vertical) {
        arrow(pic, cx - 8, cy + 6, cx - 8, cy - 28, kCream, 4);
        arrow(pic, cx + 8, cy - 6, cx + 8, cy + 28, kAmber, 4);
    } else {
        arrow(pic, cx + 6, cy - 8, cx - 28, cy - 8, kCream, 4);
        arrow(pic, cx - 6, cy + 8, cx + 28, cy + 8, kAmber, 4);
    }
    return pic.done();
}

ClipDefPtr menuSetUp() {
    ClipBuilder b("menu_setUp");
    b.graphic(cardPic(kSetW, kSetH, rgb(0x5a4a86)).done());
    b.place("title", textClip("SETUP", -kSetW / 2 + 40, kSetTop + 18, 400, 40, left(30)), 1, 1);
    // A row is put together from three calls that must be given the same index, here 0 for
    // `buttonX`, `iconX` and `toggleX`. The row comes first because the icon and the switch are
    // drawn on its plate.
    b.place("buttonX", setupRow("buttonX", 0, "INVERT LEFT / RIGHT", "Swap the sideways direction"), 1, 1);
    addPic(b, "iconX", invertIcon(0, false));
    b.place("toggleX", onOffToggle("toggleX", 0), 1, 1);
    b.place("buttonY", setupRow("buttonY", 1, "INVERT UP / DOWN", "Swap the up and down direction"), 1, 1);
    addPic(b, "iconY", invertIcon(1, true));
    b.place("toggleY", onOffToggle("toggleY", 1), 1, 1);
    b.place("buttonTilt", setupRow("buttonTilt", 2, "AIMING", "Tilt, or drag a stick"), 1, 1);
    b.place("block", aimBlock(2), 1, 1);
    b.place("toggleTilt", aimToggle(2), 1, 1);
    b.place("note", textClip("Settings are kept from your next visit to the missions.", -kSetW / 2, kSetH / 2 - 56, kSetW, 26,
                             centred(18, kDim, false)), 1, 1);
    b.place("buttonClose", closeButton(kSetW / 2 - 50, kSetTop + 36), 1, 1);
    return b.build();
}

}  // namespace

// Hands over the building functions, not finished clips. An `AssetError` from a missing backdrop
// or layer therefore comes out wherever the library calls `splashClip`. The names given here
// repeat those inside the builders, and the rest of the code above is local to this source.
void registerTitle(AssetLibrary& library) {
    library.addClip("splashClip", splashClip);
    library.addClip("menu_newGame", menuNewGame);
    library.addClip("menu_selectControl", menuSelectControl);
    library.addClip("menu_howToPlay", menuHowToPlay);
    library.addClip("menu_setUp", menuSetUp);
}

}  // namespace ls
