// The HUD of every play screen, `hudClip`.
//
// Its origin is the stage centre, so its units are stage pixels from (-480, -320) to
// (480, 320). Frame 1 serves the tilt sniper screens, frame 2 the pistol and carbine screens,
// frame 3 the joystick sniper screens; the frame is held. Controls sit in the top band
// (stage y < 100) and the bottom band (stage y > 500), where a press never zooms; every
// control is at least 80 pixels across and every text at least 18 pixels high.
#include <algorithm>
#include <cmath>
#include <string>

#include "assets/clip_art.h"
#include "assets/families.h"

namespace ls {

namespace {

using namespace art;
using Align = TextField::Align;

// ---- layout (HUD units: stage pixels from the centre) ----
constexpr float kTop = -312;                     // top edge of the top-band panels
// The pad picture, the release area and the joystick's placement in makeHud take their centre from
// this pair, so a change here moves all three together. The stage position is the HUD position
// plus half the stage: -300 + 480 = 180 and 198 + 320 = 518.
constexpr float kPadX = -300, kPadY = 198;       // the joystick pad: stage (180, 518)
// With the radius of 88 used in fireButton, the disc reaches x 458 and y 308, which leaves 22 and
// 12 units before the stage edges at 480 and 320.
constexpr float kFireX = 370, kFireY = 220;      // fire: stage (850, 540)
// With a radius of 84 the disc spans x -454 to -286, and the zoom button starts at x -282, so
// moving either one right or left closes a gap of 4 units.
constexpr float kBreathX = -370, kBreathY = 220; // breath: stage (110, 540)

// The position is drawn into the picture itself in HUD units. Clips that use a panel are therefore
// placed in the HUD without an offset, and their text is laid out in the same absolute units.
GraphicPtr panel(float x, float y, float w, float h, float r = 12) {
    return Pic().fillStroke(round(x, y, w, h, r), Paint::solid(hud::panel), hud::panelEdge, 1.5f).done();
}

// The box is 1.35 times the text size high, so the default 18 gives 24.3 units, which leaves room
// for descenders.
ClipDefPtr label(const std::string& text, float x, float y, float w, float size = 18,
                 Align align = Align::Left, Color c = hud::dimText) {
    return textClip(text, x, y, w, size * 1.35f, {size, c, align, true});
}

// A named text field showing a number.
ClipDefPtr number(const std::string& text, float x, float y, float w, float size,
                  Align align = Align::Right, Color c = hud::text) {
    // Right alignment by default keeps the last digit in place while the number grows to the left,
    // so the value can change without disturbing a percent sign beside it.
    return textClip(text, x, y, w, size * 1.3f, {size, c, align, true});
}

// A round control with a picture and a label.
struct RoundButton {
    // The centre is in HUD units, not relative to the button, so an icon passed to roundButton has
    // to be drawn around this same point.
    float cx, cy, r;
    Color ring;
    std::vector<std::string> lines;
    float textSize;
    float textTop;  // top of the first line, from the centre
};

// Builds the disc, its two rings, the optional icon and the text lines as one touch target. A null
// icon is skipped, which leaves a button with text alone.
ClipDefPtr roundButton(const char* className, const RoundButton& spec, GraphicPtr icon = nullptr) {
    Pic pic;
    pic.fill(circle(spec.cx, spec.cy, spec.r), radial(spec.cx, spec.cy - spec.r * 0.3f, spec.r * 1.2f,
                                                      {{0, rgb(0x26313d, 0.85f)}, {1, rgb(0x0e141a, 0.85f)}}));
    // The ring is 5 wide and centred 3 inside the rim, so it covers r - 5.5 to r - 0.5 and never
    // spills over the disc. For the fire button that is 82.5 to 87.5 of 88.
    pic.stroke(circle(spec.cx, spec.cy, spec.r - 3), spec.ring, 5);
    pic.stroke(circle(spec.cx, spec.cy, spec.r - 10), rgb(0xffffff, 0.12f), 1.5f);
    ClipBuilder b(className);
    b.graphic(pic.done()).touchTarget();
    if (icon) b.place("icon", still("icon", std::move(icon)), 1, 1);
    // Lines step down by 1.25 times the text size. The breath button has size 20 and textTop -14,
    // so HOLD starts at y 220 - 14 = 206 and BREATH 25 lower, at 231.
    float lineH = spec.textSize * 1.25f;
    float y0 = spec.cy + spec.textTop;
    for (size_t i = 0; i < spec.lines.size(); ++i)
        b.place("label", textClip(spec.lines[i], spec.cx - spec.r, y0 + lineH * float(i), 2 * spec.r,
                                  lineH, centred(spec.textSize)), 1, 1);
    return b.build();
}

// ---- the weapon view ----

// The sniper rifle as the shooter sees it with the scope lowered: drawn side on (muzzle at
// x 0, butt at x 600, up is -y) and laid along a line from the middle of the view down past
// the bottom edge, the scope uppermost.
ClipDefPtr rifleVision() {
    // The rightmost factor applies first: the side view is shortened along the barrel and
    // thickened across it, then turned, then moved. The muzzle at (0, 0) lands at (-40, 24), and
    // the butt at (600, 0) becomes (360, 0), turns to about (75, 352) and ends near (35, 376),
    // below the stage edge at 320. Changing the order would also turn or scale the offset.
    const Matrix m = Matrix::translate(-40, 24) * Matrix::rotate(78) * Matrix::scale(0.6f, 1.7f);
    const Color dark = rgb(0x16191c), steel = rgb(0x2e3338), wood = rgb(0x6b4a33), woodDark = rgb(0x432e20);
    Pic pic;
    // Takes an outline in side-view units and lays it along the view through m. Parts are filled
    // in the order of the calls, so a later part covers an earlier one where they overlap.
    auto put = [&](Path side, Paint paint) {
        Path p;
        p.append(side, m);
        pic.fill(std::move(p), std::move(paint));
    };
    // Stock: fore-end, grip and butt, swelling toward the shooter.
    Path stock;
    stock.moveTo(210, -4).lineTo(430, -14).lineTo(470, -14).lineTo(500, -4).cubicTo(530, 4, 560, -20, 600, -24)
        .lineTo(612, 58).cubicTo(570, 56, 540, 44, 500, 40).cubicTo(480, 56, 462, 64, 450, 52)
        .cubicTo(452, 30, 440, 16, 420, 12).lineTo(210, 8).close();
    put(stock, Paint::linear({0, -20}, {0, 60}, {{0, wood}, {1, woodDark}}));
    put(poly({590, -26, 616, -26, 620, 60, 606, 60}), Paint::solid(rgb(0x1c1a18)));  // butt pad
    // Barrel out past the fore-end, and the action.
    put(poly({0, -4, 230, -7, 230, 3, 0, 1}), Paint::solid(steel));
    put(poly({0, -5, 8, -5, 8, 2, 0, 2}), Paint::solid(dark));
    put(poly({380, -22, 480, -22, 484, -6, 380, -6}), Paint::solid(steel));
    put(circle(486, 14, 9), radial(484, 11, 10, {{0, rgb(0x6b7278)}, {1, dark}}));
    put(poly({466, -12, 472, -14, 490, 10, 482, 14}), Paint::solid(steel));  // bolt handle
    put(poly({440, 12, 470, 12, 474, 30, 446, 34}), Paint::solid(dark));     // trigger guard
    // Scope: rings, tube, objective and eyepiece bells, turret.
    put(poly({368, -34, 380, -34, 380, -20, 368, -20}), Paint::solid(dark));
    put(poly({444, -34, 456, -34, 456, -20, 444, -20}), Paint::solid(dark));
    put(round(300, -46, 230, 14, 7), Paint::linear({0, -46}, {0, -32}, {{0, rgb(0x4b5258)}, {0.4f, steel}, {1, dark}}));
    // The two bells overlap the ends of the tube, which runs from x 300 to 530: this one covers
    // 276 to 330 and the next 494 to 534. Being drawn after the tube, they hide its rounded ends.
    put(poly({276, -56, 330, -46, 330, -32, 276, -22}), Paint::linear({0, -56}, {0, -22}, {{0, rgb(0x4b5258)}, {1, dark}}));
    put(poly({494, -46, 520, -52, 534, -52, 534, -26, 520, -26, 494, -32}), Paint::linear({0, -52}, {0, -26}, {{0, rgb(0x4b5258)}, {1, dark}}));
    put(round(404, -58, 20, 14, 3), Paint::solid(dark));
    put(round(270, -57, 8, 36, 3), Paint::solid(rgb(0x0d0f11)));
    // Light along the top of the tube and the barrel.
    Path glint;
    // The matrix is applied to the path before stroking, so the line keeps an even width of 2 HUD
    // units instead of being stretched by the uneven scale.
    glint.append(line(306, -44, 526, -44), m);
    pic.stroke(std::move(glint), rgb(0xffffff, 0.16f), 2);
    return still("rifleVision", pic.done());
}

// ---- breath vignette ----

ClipDefPtr tunnel() {
    constexpr int kFrames = 160;
    // The rectangle is far larger than the stage because the vignette shrinks: at scale 0.55 it is
    // still 1540 by 1100, enough to cover 960 by 640. The clear centre reaches 0.42 * 560, about
    // 235 units, at scale 1; at 0.55 it is about 129, with full black from 308 outward.
    GraphicPtr dark = Pic()
                          .fill(rect(-1400, -1000, 2800, 2000),
                                radial(0, 0, 560, {{0, rgb(0x000000, 0)},
                                                   {0.42f, rgb(0x000000, 0)},
                                                   {0.78f, rgb(0x000000, 0.82f)},
                                                   {1, rgb(0x000000)}}))
                          .done();
    ClipBuilder b("tunnel");
    b.frames(kFrames);
    // Frame 1 is clear; the dark closes in as the breath is held, fully by frame 150.
    b.place("vignette", still("vignette", dark), 1, kFrames)
        .key(1, {.scaleX = 1.4f, .scaleY = 1.4f, .alpha = 0}, Ease::Linear)
        .key(150, {.scaleX = 0.55f, .scaleY = 0.55f, .alpha = 1});
    // Holding each frame lets the frame number act as the amount of darkness. The keys are linear,
    // so frame 75 is about half way, with alpha 74 / 149, and frames 151 to 160 look the same as
    // 150.
    holdEveryFrame(b, kFrames);
    return b.build();
}

// ---- load preview ----

ClipDefPtr loadScreen(const char* className, const std::string& prompt) {
    // The card and title clear first, then the bars finish at frame 36 while the prompt is already
    // fading in from 34. The prompt is gone after frame 78, so the clip comes to rest on an empty
    // frame 80 and leaves nothing over the play screen.
    constexpr int kFrames = 80;
    ClipBuilder b(className);
    b.frames(kFrames);
    // The card reaches 40 units past each stage edge, so its border stays out of sight at ±480 and
    // ±320. The full-screen fills in the menu, the death clip and the end panels use the same
    // size.
    ClipDefPtr black = still("loadBlack", Pic().fill(rect(-520, -360, 1040, 720), rgb(0x000000)).done());
    b.place("card", black, 1, 16).key(1, {}, Ease::Hold).key(6, {}, Ease::In).key(16, {.alpha = 0});
    b.place("title", textClip("LOCK AND LOAD", -300, -40, 600, 56, centred(44, hud::text)), 1, 16)
        .key(1, {}, Ease::Hold)
        .key(6, {}, Ease::In)
        .key(14, {.y = -20, .alpha = 0});
    GraphicPtr bar = Pic().fill(rect(-520, 0, 1040, 90), rgb(0x000000)).done();
    ClipDefPtr barDef = still("loadBar", bar);
    b.place("barTop", barDef, 1, 36).key(1, {.y = -410}, Ease::InOut).key(36, {.y = -500});
    b.place("barBottom", barDef, 1, 36).key(1, {.y = 320}, Ease::InOut).key(36, {.y = 410});
    GraphicPtr strip = Pic().fill(round(-260, 96, 520, 48, 24), Paint::solid(hud::panel)).done();
    b.place("promptStrip", still("promptStrip", strip), 34, 78)
        .key(34, {.alpha = 0}, Ease::Out)
        .key(42, {}, Ease::Hold)
        .key(70, {}, Ease::In)
        .key(78, {.alpha = 0});
    // These keys repeat those of promptStrip so that the text and its backing fade as one; a
    // change of timing has to be made in both. The text box, y 104 to 136, sits 8 units inside the
    // strip, y 96 to 144.
    b.place("prompt", textClip(prompt, -260, 104, 520, 32, centred(24, hud::accent)), 34, 78)
        .key(34, {.alpha = 0}, Ease::Out)
        .key(42, {}, Ease::Hold)
        .key(70, {}, Ease::In)
        .key(78, {.alpha = 0});
    b.stopAt(kFrames);
    return b.build();
}

// ---- controls ----

GraphicPtr crosshairIcon(float cx, float cy, float r, Color c) {
    // The four ticks run from 6 units outside the ring to 0.4 of the radius inside it, which keeps
    // a gap around the centre dot. With r 17 they span 23 down to 6.8 from the centre.
    Pic pic;
    pic.stroke(circle(cx, cy, r), c, 3);
    pic.stroke(line(cx - r - 6, cy, cx - r * 0.4f, cy), c, 3);
    pic.stroke(line(cx + r * 0.4f, cy, cx + r + 6, cy), c, 3);
    pic.stroke(line(cx, cy - r - 6, cx, cy - r * 0.4f), c, 3);
    pic.stroke(line(cx, cy + r * 0.4f, cx, cy + r + 6), c, 3);
    pic.fill(circle(cx, cy, 3), c);
    return pic.done();
}

ClipDefPtr fireButton() {
    // The icon sits 28 above the button's centre and its lower tick ends at y 192 + 23 = 215, just
    // above the text, which starts at 220 + 2 = 222. A larger icon or a smaller textTop would make
    // them touch.
    return roundButton("buttonRight", {kFireX, kFireY, 88, hud::danger, {"FIRE"}, 26, 2},
                       crosshairIcon(kFireX, kFireY - 28, 17, rgb(0xffd2c9)));
}

ClipDefPtr breathButton() {
    // The lobes mirror each other about the button's centre line, at 5 to 26 units on either side,
    // with the windpipe between them. They end at y 198, and the first text line starts at 206.
    Pic lungs;
    const Color c = rgb(0xbfe3ff);
    lungs.fill(round(kBreathX - 26, kBreathY - 58, 21, 36, 10), c);
    lungs.fill(round(kBreathX + 5, kBreathY - 58, 21, 36, 10), c);
    lungs.stroke(line(kBreathX, kBreathY - 68, kBreathX, kBreathY - 42), c, 4);
    return roundButton("buttonLeft", {kBreathX, kBreathY, 84, rgb(0x6fb7e8), {"HOLD", "BREATH"}, 20, -14},
                       lungs.done());
}

ClipDefPtr zoomButtons() {
    const float x = -282, y = 208, w = 168, h = 88;
    Pic pic;
    pic.fillStroke(round(x, y, w, h, 22), Paint::solid(hud::panel), hud::panelEdge, 2);
    Pic icon;
    icon.stroke(circle(x + 36, y + 38, 17), hud::text, 4);
    icon.stroke(line(x + 48, y + 50, x + 60, y + 64), hud::text, 6);
    icon.stroke(line(x + 27, y + 38, x + 45, y + 38), hud::text, 4);
    // The touch target is this inner clip, so a press belongs to buttonZoomOut and not to the
    // zoomButtons clip that wraps it. The two labels are separate text clips because the words are
    // stacked, 30 units apart.
    ClipDefPtr button = ClipBuilder("buttonZoomOut")
                            .graphic(pic.done())
                            .touchTarget()
                            .place("icon", still("icon", icon.done()), 1, 1)
                            .done()
                            .place("label", textClip("ZOOM", x + 66, y + 14, 96, 28, {20, hud::text, Align::Center, true}), 1, 1)
                            .done()
                            .place("label", textClip("OUT", x + 66, y + 44, 96, 28, {20, hud::text, Align::Center, true}), 1, 1)
                            .done()
                            .build();
    return ClipBuilder("zoomButtons").place("buttonZoomOut", button, 1, 1).done().build();
}

// The joystick: the pad (a control), the wider release area round it, and the stick.
ClipDefPtr touchPadOver() {
    // The fill has alpha 0, so nothing is seen, but the circle still gives the clip its extent.
    // Its radius of 215 against the pad's 96 lets a finger stray 119 units past the rim before it
    // leaves the area.
    return still("touchPadOver", Pic().fill(circle(kPadX, kPadY, 215), rgb(0xffffff, 0)).done(), true);
}

ClipDefPtr touchPad() {
    Pic pic;
    pic.fill(circle(kPadX, kPadY, 96), radial(kPadX, kPadY, 96, {{0, rgb(0x0e141a, 0.35f)}, {1, rgb(0x0e141a, 0.7f)}}));
    pic.stroke(circle(kPadX, kPadY, 93), hud::panelEdge, 3);
    const Color c = rgb(0xf4f1e6, 0.7f);
    for (int i = 0; i < 4; ++i) {
        // One upward chevron is turned in steps of 90 degrees to mark the four directions. The
        // rotation has to apply before the translation, so that the chevron turns about the pad's
        // centre; the other way round would swing it about the HUD origin.
        Matrix m = Matrix::translate(kPadX, kPadY) * Matrix::rotate(90.0f * float(i));
        Path chevron;
        chevron.append(poly({-12, -70, 0, -82, 12, -70}), m);
        pic.fill(std::move(chevron), c);
    }
    return still("touchPad", pic.done(), true);
}

// Drawn around its own origin, unlike the pad, because makeHud positions it with at(kPadX, kPadY).
// Drawing it at the pad's coordinates as well would count the offset twice and put the knob at
// (-600, 396).
ClipDefPtr joyStick() {
    Pic knob;
    knob.fill(circle(0, 4, 44), rgb(0x000000, 0.35f));
    knob.fill(circle(0, 0, 42), radial(-10, -14, 52, {{0, rgb(0x6a737c)}, {1, rgb(0x1c2127)}}));
    knob.stroke(circle(0, 0, 41), rgb(0xffffff, 0.3f), 2);
    knob.fill(circle(0, 0, 22), radial(-4, -6, 26, {{0, rgb(0x4a525a)}, {1, rgb(0x22272c)}}));
    return ClipBuilder("joyStick").place("knob", still("knob", knob.done()), 1, 1).done().build();
}

// ---- magazine ----

void cartridge(Pic& pic, float x, float y, float w, float h, bool full) {
    // An empty slot keeps its outline, so the row holds its width and shows how many rounds are
    // missing.
    if (!full) {
        pic.stroke(round(x, y, w, h, w / 2), rgb(0xffffff, 0.22f), 1.5f);
        return;
    }
    // The case starts at 0.36 of the height and the tip reaches down to 0.38, so the two overlap
    // slightly and no gap shows between them. For a round 42 high that is 15.1 against 16.0.
    pic.fill(round(x, y + h * 0.36f, w, h * 0.64f, w * 0.2f),
             Paint::linear({x, 0}, {x + w, 0}, {{0, rgb(0x9a7222)}, {0.4f, rgb(0xf0c65a)}, {1, rgb(0x8a6420)}}));
    Path tip;
    tip.moveTo(x, y + h * 0.38f).cubicTo(x, y + h * 0.1f, x + w * 0.3f, y, x + w / 2, y)
        .cubicTo(x + w * 0.7f, y, x + w, y + h * 0.1f, x + w, y + h * 0.38f).close();
    pic.fill(std::move(tip), Paint::linear({x, 0}, {x + w, 0}, {{0, rgb(0x7b4a2a)}, {0.4f, rgb(0xcf8f5c)}, {1, rgb(0x6a3f22)}}));
}

// A row (or rows) of rounds: frame f shows f - 1 of them, held.
ClipDefPtr bullets(int capacity, int perRow, float x0, float y0, float w, float h, float gap) {
    ClipBuilder b("bullets");
    // There is one frame more than there are rounds because an empty magazine needs its own frame:
    // with a capacity of 5, frame 1 is empty and frame 6 is full. A caller has to go to frame
    // rounds + 1.
    b.frames(capacity + 1);
    for (int shown = 0; shown <= capacity; ++shown) {
        Pic pic;
        for (int i = 0; i < capacity; ++i) {
            // Slots fill left to right, then down, and as rounds are spent the last slot empties
            // first. In the carbine's magazine, index 17 with 15 per row gives row 1, column 2, so
            // x = 122 + 2 * 9.6 = 141.2 and y = 255 + 25.4 = 280.4.
            int row = i / perRow, col = i % perRow;
            cartridge(pic, x0 + float(col) * (w + gap), y0 + float(row) * (h + gap * 2), w, h, i < shown);
        }
        b.place("rounds", still("rounds", pic.done()), shown + 1, shown + 1);
    }
    holdEveryFrame(b, capacity + 1);
    return b.build();
}

// The panel spans x 112 to 272 and y 246 to 308, ending 10 units short of the fire button's left
// edge at 282. Both magazine clips use it, so the display keeps its place on each HUD frame.
constexpr float kMagX = 112, kMagY = 246, kMagW = 160, kMagH = 62;

ClipDefPtr sniperMag() {
    ClipBuilder b("magDisplay");
    b.graphic(panel(kMagX, kMagY, kMagW, kMagH));
    // Five rounds of 14 with four gaps of 12 take 118 units of the panel's 160. More rounds or
    // wider gaps would need the sizes worked out again, since nothing here checks the fit.
    b.place("bullets", bullets(5, 5, kMagX + 18, kMagY + 10, 14, 42, 12), 1, 1);
    return b.build();
}

// Frame 1 the pistol's twelve rounds, frame 2 the carbine's thirty.
ClipDefPtr weaponMag() {
    ClipBuilder b("magDisplay");
    b.frames(2).graphic(panel(kMagX, kMagY, kMagW, kMagH));
    // Twelve rounds take 12 * 9 + 11 * 3.6 = 147.6 units, ending 2.4 short of the panel's right
    // edge. Both rows of rounds are named bullets, so the same name serves either weapon, but the
    // frame ranges differ: 1 to 13 here and 1 to 31 for the carbine.
    b.place("bullets", bullets(12, 12, kMagX + 10, kMagY + 12, 9, 38, 3.6f), 1, 1);
    b.place("bullets", bullets(30, 15, kMagX + 10, kMagY + 9, 6.4f, 19, 3.2f), 2, 2);
    holdEveryFrame(b, 2);
    return b.build();
}

// ---- clocks and counters ----

// A clock "m:ss.ms": `mins`, then the leading-zero child, `secs`, and the hundredths.
struct ClockNames {
    // These are the instance names the number fields get, so they must match the names the fields
    // are looked up by. They are not uniform: timerClip calls its hundredths milisecs, while the
    // challenge clocks use mils.
    const char* mins;
    const char* zero;
    const char* secs;
    const char* mils;
};

// Lays the parts out in units of one digit width d: minutes take 2d, the colon 0.5d, seconds 2d,
// the dot 0.5d and the hundredths 2.4d, 7.4d in all. At size 40, d is 28 and the clock is about
// 207 units wide. The colon and dot keep fixed places whatever the numbers are.
void clock(ClipBuilder& b, const ClockNames& n, float x, float y, float size, Color c = hud::text) {
    float d = size * 0.7f;  // one bold digit
    float h = size * 1.3f;
    TextStyle right{size, c, Align::Right, true}, left{size, c, Align::Left, true};
    b.place(n.mins, textClip("0", x, y, d * 2, h, right), 1, 1);
    b.place("colon", textClip(":", x + d * 2, y, d * 0.5f, h, {size, c, Align::Center, true}), 1, 1);
    // This zero fills the tens place of the seconds, and secs is right-aligned over the same two
    // places. Seven seconds thus reads as 0 beside 7, but from ten seconds on the two overlap, so
    // the zero has to be hidden then.
    b.place(n.zero, textClip("0", x + d * 2.5f, y, d, h, left), 1, 1);
    b.place(n.secs, textClip("0", x + d * 2.5f, y, d * 2, h, right), 1, 1);
    b.place("dot", textClip(".", x + d * 4.5f, y, d * 0.5f, h, {size, c, Align::Center, true}), 1, 1);
    // The hundredths are three quarters of the main size but not below 18, the smallest text the
    // HUD allows. A size 40 clock gets 30, while a size 20 clock would get 15 and is raised to 18.
    float small = std::max(18.0f, size * 0.75f);
    float drop = (size - small) * 0.93f;  // share the baseline of the big digits
    b.place(n.mils, textClip("0", x + d * 5.0f, y + drop, d * 2.4f, small * 1.3f, {small, c, Align::Left, true}), 1, 1);
}

ClipDefPtr timerClip() {
    ClipBuilder b("timerClip");
    b.graphic(panel(-112, kTop, 224, 70));
    clock(b, {"mins", "zero", "secs", "milisecs"}, -92, kTop + 8, 40);
    return b.build();
}

ClipDefPtr hitDisplay() {
    const float x = 292, y = kTop;
    ClipBuilder b("hitDisplay");
    b.graphic(panel(x, y, 180, 84));
    b.place("hitsLabel", label("HITS", x + 14, y + 12, 80), 1, 1);
    b.place("hits", number("0", x + 70, y + 6, 94, 28), 1, 1);
    b.place("accLabel", label("ACC", x + 14, y + 50, 60), 1, 1);
    // The box ends at x 430 and the percent sign starts at 432, so this number stops further left
    // than the hits above it, which end at 456.
    b.place("accuracy", number("0", x + 64, y + 46, 74, 24), 1, 1);
    b.place("pct", label("%", x + 140, y + 48, 28, 20, Align::Left, hud::text), 1, 1);
    return b.build();
}

// Takes the same place at the top centre as timerClip, and makeHud puts both on frames 1 and 3, so
// showing both at once draws this one over the clock.
ClipDefPtr bonusDisplay() {
    ClipBuilder b("bonusDisplay");
    b.graphic(panel(-112, kTop, 224, 76));
    b.place("bonusLabel", label("BONUS", -112, kTop + 6, 224, 18, Align::Center), 1, 1);
    b.place("bonus", number("1000", -112, kTop + 28, 224, 36, Align::Center, hud::accent), 1, 1);
    return b.build();
}

ClipDefPtr chalScore() {
    const float x = 292, y = kTop;
    ClipBuilder b("chalScore");
    b.graphic(panel(x, y, 180, 84));
    b.place("hitsLabel", label("HITS", x + 14, y + 12, 80), 1, 1);
    b.place("hits", number("0", x + 70, y + 6, 96, 28), 1, 1);
    b.place("bestLabel", label("BEST", x + 14, y + 50, 80), 1, 1);
    b.place("best", number("0", x + 70, y + 46, 96, 24, Align::Right, hud::accent), 1, 1);
    return b.build();
}

ClipDefPtr chalTimer() {
    ClipBuilder b("chalTimer");
    b.graphic(panel(-130, kTop, 260, 96));
    clock(b, {"mins", "zero", "secs", "mils"}, -104, kTop + 6, 36);
    b.place("bestLabel", label("BEST", -112, kTop + 62, 60), 1, 1);
    // The best time needs its own set of names because both clocks live in one clip, and repeated
    // names would make the fields ambiguous.
    clock(b, {"minsBest", "zeroBest", "secsBest", "milsBest"}, -44, kTop + 60, 20, hud::accent);
    return b.build();
}

// The bar is a clip of 100 frames whose frame number is the percentage. There is no frame for
// zero: the lowest, frame 1, still shows 1 per cent, about 2 units of the 206.
ClipDefPtr humveeHealth() {
    const float x = -170, y = kTop, barX = -52, barY = kTop + 14, barW = 206, barH = 22;
    constexpr int kFrames = 100;
    // `healthBar` frame f shows f per cent of the bar, its colour turning as it drops.
    ClipBuilder bar("healthBar");
    bar.frames(kFrames);
    bar.graphic(Pic().fill(round(barX, barY, barW, barH, 5), rgb(0x000000, 0.5f)).done());
    struct Band {
        int from, to;
        uint32_t colour;
    };
    // The bands have to meet without gaps or overlaps, as a frame outside them would show an empty
    // bar. Each has its own fill, so the colour switches at once between frames 30 and 31 and
    // between 60 and 61.
    for (Band band : {Band{1, 30, 0xd9493a}, Band{31, 60, 0xf2a93b}, Band{61, kFrames, 0x7cc24e}}) {
        // The fill is drawn from its own origin and positioned by the keys, so scaling in x keeps
        // its left end fixed. Drawn at barX, it would slide sideways as it shrank.
        GraphicPtr fill = Pic().fill(round(0, 0, barW, barH, 5), vgrad(0, barH, rgb(band.colour), rgb(band.colour, 0.75f))).done();
        // Linear keys from from / 100 to to / 100 make the scale equal the frame number over 100
        // inside a band. Frame 45 gives 0.31 + 14 / 29 * 0.29 = 0.45, a fill about 93 units wide.
        bar.place("fill", still("fill", fill), band.from, band.to)
            .key(band.from, {.x = barX, .y = barY, .scaleX = float(band.from) / kFrames}, Ease::Linear)
            .key(band.to, {.x = barX, .y = barY, .scaleX = float(band.to) / kFrames});
    }
    bar.place("frame", still("frame", Pic().stroke(round(barX, barY, barW, barH, 5), hud::panelEdge, 1.5f).done()), 1, kFrames);
    holdEveryFrame(bar, kFrames);

    ClipBuilder b("humveeHealth");
    b.graphic(panel(x, y, 340, 84));
    b.place("vehicleLabel", label("VEHICLE", x + 12, y + 14, 96), 1, 1);
    b.place("healthBar", bar.build(), 1, 1);
    b.place("enemyLabel", label("ENEMIES", x + 12, y + 50, 110), 1, 1);
    b.place("enemyCount", number("0", x + 120, y + 44, 60, 26, Align::Left, hud::accent), 1, 1);
    return b.build();
}

// ---- the in-game menu ----

// Frame 1: the closed tab. 2-15: the panel slides in from the left and holds; 16-29: it
// slides back out; 30: back to frame 1.
ClipDefPtr menuClip() {
    constexpr int kFrames = 30;
    ClipBuilder b("menuClip");
    b.frames(kFrames);

    GraphicPtr dim = Pic().fill(rect(-520, -360, 1040, 720), rgb(0x000000, 0.5f)).done();
    // The dimming starts on frame 2, so the closed menu on frame 1 shows the tab alone and leaves
    // the scene clear.
    b.place("dim", still("dim", dim), 2, kFrames - 1)
        .key(2, {.alpha = 0}, Ease::Out)
        .key(15, {}, Ease::Hold)
        .key(16, {}, Ease::In)
        .key(kFrames - 1, {.alpha = 0});

    // The card and both buttons are separate children, so they share these keys to move as one
    // piece. At x -900 the card's right edge, 250, comes to -650, well off the left of the stage.
    auto slide = [&](PlacementBuilder pb) {
        pb.key(2, {.x = -900}, Ease::Out).key(15, {}, Ease::Hold).key(16, {}, Ease::In).key(kFrames - 1, {.x = -900});
    };
    const float px = -250, py = -150, pw = 500, ph = 290;
    Pic card;
    card.fillStroke(round(px, py, pw, ph, 18), Paint::solid(rgb(0x141c26, 0.94f)), hud::panelEdge, 2);
    card.fill(round(px, py, pw, 8, 4), hud::accent);
    ClipDefPtr cardDef = ClipBuilder("menuPanel")
                             .graphic(card.done())
                             .place("title", textClip("LEAVE THIS MISSION?", px, py + 34, pw, 40, centred(30)), 1, 1)
                             .done()
                             .place("note", textClip("The mission keeps running while this menu is open.", px + 20, py + 84, pw - 40, 26, {18, hud::dimText, Align::Center, false}), 1, 1)
                             .done()
                             .build();
    slide(b.place("menuPanel", cardDef, 2, kFrames - 1));

    // The buttons are children of menuClip rather than of the card, so each can be reached by name
    // beside the tab. RESUME spans x -220 to -20 and QUIT 20 to 220, which leaves 40 units between
    // them against a wrong press.
    auto menuButton = [&](const char* name, float x, const char* text, Color fill) {
        Pic pic;
        pic.fillStroke(round(x, py + 170, 200, 88, 20), Paint::solid(fill), rgb(0xffffff, 0.5f), 2);
        return ClipBuilder(name)
            .graphic(pic.done())
            .touchTarget()
            .place("label", textClip(text, x, py + 196, 200, 36, centred(26)), 1, 1)
            .done()
            .build();
    };
    slide(b.place("touchIn", menuButton("touchIn", px + 30, "RESUME", rgb(0x2d5a3a)), 2, kFrames - 1));
    slide(b.place("touchYes", menuButton("touchYes", px + pw - 230, "QUIT", rgb(0x8c2b22)), 2, kFrames - 1));

    // The tab that opens the menu, on every frame.
    Pic tab;
    const float tx = -470, ty = kTop, tw = 136, th = 84;
    tab.fillStroke(round(tx, ty, tw, th, 14), Paint::solid(hud::panel), hud::panelEdge, 1.5f);
    for (int i = 0; i < 3; ++i) tab.fill(round(tx + 16, ty + 26 + 13 * float(i), 28, 6, 3), hud::text);
    ClipDefPtr tabDef = ClipBuilder("touchOut")
                            .graphic(tab.done())
                            .touchTarget()
                            .place("label", textClip("MENU", tx + 50, ty + 28, 80, 28, {20, hud::text, Align::Left, true}), 1, 1)
                            .done()
                            .build();
    // Placed last, so the tab is drawn over the dimming and stays bright while the menu is open.
    b.placeAll("touchOut", tabDef);

    // Opening means playing on from frame 2 and closing means playing on from 16, with the stop at
    // 15 between them. Frame 30 holds nothing but the tab, just like frame 1, so the jump back
    // cannot be seen.
    holdFirst(b).stopAt(15).gotoAndStopAt(kFrames, 1);
    return b.build();
}

// ---- training captions ----

ClipDefPtr arrow(const char* name, float x, float y, float rotation) {
    Pic pic;
    // Points right in its own space.
    pic.fillStroke(poly({-26, -30, 6, -30, 36, 0, 6, 30, -26, 30, 4, 0}), Paint::solid(hud::accent), rgb(0x3a2606), 3);
    ClipDefPtr chevron = still("chevron", pic.done());
    constexpr int kFrames = 24;
    // Gives a step of 14 units in the direction the arrow points. With y growing downward, a
    // rotation of -90 gives dy = -14, so arrowUp moves from y -110 to -124 by frame 12.
    float dx = std::cos(rotation * float(M_PI) / 180) * 14, dy = std::sin(rotation * float(M_PI) / 180) * 14;
    ClipBuilder b(name);
    b.frames(kFrames);
    b.place("chevron", chevron, 1, kFrames)
        .key(1, {.x = x, .y = y, .rotation = rotation}, Ease::InOut)
        .key(12, {.x = x + dx, .y = y + dy, .rotation = rotation, .alpha = 0.7f}, Ease::InOut)
        .key(kFrames, {.x = x, .y = y, .rotation = rotation});
    // The last key repeats the first pose, so the nudge joins up without a jump when the timeline
    // wraps.
    return b.build();
}

ClipDefPtr trainDisplay() {
    static const char* const kSteps[] = {
        "Tap the scene to raise your scope",
        "Tilt the device to look left and right",
        "Now look the other way",
        "Tilt the device to look up and down",
        "Now look the other way",
        "Tap ZOOM OUT to lower your scope",
        "Find the bottle, hold your breath and fire",
        "Hold the pad to aim, then FIRE at the bottle",
    };
    // Must equal the number of captions, since the loop below reads kSteps[f - 1] for each frame
    // and a larger value would read past the end of the array.
    constexpr int kFrames = 8;
    const float x = -340, y = -226, w = 680, h = 76;
    ClipBuilder b("trainDisplay");
    b.frames(kFrames);
    b.graphic(Pic()
                  .fillStroke(round(x, y, w, h, 16), Paint::solid(rgb(0x141c26, 0.85f)), hud::accent, 2)
                  .done());
    b.placeAll("tag", textClip("TRAINING", x + 16, y + 8, 200, 24, {18, hud::accent, Align::Left, true}));
    for (int f = 1; f <= kFrames; ++f) {
        b.place("step", textClip(kSteps[f - 1], x + 10, y + 32, w - 20, 36, centred(26)), f, f);
        // The eighth caption is for aiming with the pad and stands outside the seven numbered
        // steps, so it gets no counter.
        if (f <= 7)
            b.place("stepNo", textClip(std::to_string(f) + " / 7", x + w - 96, y + 8, 80, 24, {18, hud::dimText, Align::Right, true}), f, f);
    }
    // The arrows are one instance each across all frames: the code shows and hides them.
    b.placeAll("arrowLeft", arrow("arrowLeft", -410, 0, 180));
    b.placeAll("arrowRight", arrow("arrowRight", 410, 0, 0));
    b.placeAll("arrowUp", arrow("arrowUp", 0, -110, -90));
    b.placeAll("arrowDown", arrow("arrowDown", 0, 150, 90));
    holdEveryFrame(b, kFrames);
    return b.build();
}

// ---- the player's death ----

ClipDefPtr deathClip() {
    // Frame 1 is empty, so the clip can wait over the play screen unseen until it is played. The
    // red flash fades by frame 20, the blackout is complete at 72, and the clip stops at 90 still
    // black, so what follows has to cover or remove it.
    constexpr int kFrames = 90;
    ClipBuilder b("deathClip");
    b.frames(kFrames);
    ClipDefPtr red = still("red", Pic().fill(rect(-520, -360, 1040, 720), rgb(0xb0140c)).done());
    ClipDefPtr black = still("black", Pic().fill(rect(-520, -360, 1040, 720), rgb(0x000000)).done());
    GraphicPtr edge = Pic()
                          .fill(rect(-520, -360, 1040, 720), radial(0, 0, 620, {{0, rgb(0x5a0000, 0)},
                                                                                {0.55f, rgb(0x5a0000, 0.2f)},
                                                                                {1, rgb(0x3a0000, 0.95f)}}))
                          .done();
    b.place("flash", red, 2, 20).key(2, {.alpha = 0.85f}, Ease::Out).key(20, {.alpha = 0});
    // A key that leaves out the scale means scale 1, so the edge closes in from 1.4 to 1 by frame
    // 14, eases out to 1.05 at 30 and closes again at 44, like a pulse.
    b.place("bleed", still("bleed", edge), 2, kFrames)
        .key(2, {.scaleX = 1.4f, .scaleY = 1.4f, .alpha = 0}, Ease::Out)
        .key(14, {.alpha = 1}, Ease::InOut)
        .key(30, {.scaleX = 1.05f, .scaleY = 1.05f, .alpha = 0.85f}, Ease::InOut)
        .key(44, {.alpha = 1});
    b.place("blackout", black, 10, kFrames).key(10, {.alpha = 0}, Ease::In).key(72, {.alpha = 1});
    // Placed after the blackout so that the text stays readable on the black.
    b.place("message", textClip("YOU WERE HIT", -300, -276, 600, 48, centred(36, rgb(0xff6b5a))), 36, kFrames)
        .key(36, {.alpha = 0}, Ease::Out)
        .key(50, {});
    holdFirst(b).stopAt(kFrames);
    return b.build();
}

// ---- end panels ----

// The dimmed stage (the panel takes a touch anywhere), a card, its header and a footer.
// Panels start hidden; the screens show the one they need.
ClipBuilder panelFrame(const char* className, const std::string& title, Color accent, float w, float h) {
    // Returns the unfinished builder so that each panel can add its own rows over the frame before
    // calling build. Callers have to keep their rows between the header, 74 units high, and the
    // footer, which starts 46 above the card's lower edge.
    ClipBuilder b(className);
    Pic pic;
    pic.fill(rect(-520, -360, 1040, 720), rgb(0x000000, 0.55f));
    pic.fillStroke(round(-w / 2, -h / 2, w, h, 22), Paint::solid(rgb(0x121922, 0.96f)), rgb(0xffffff, 0.35f), 2);
    pic.fill(round(-w / 2, -h / 2, w, 74, 22), accent);
    // Squares off the lower corners of the header. Their radius is 22, so the curve starts 52
    // units down, and this strip covers 50 to 74.
    pic.fill(rect(-w / 2, -h / 2 + 50, w, 24), accent);
    // Hidden until the screen shows it: a panel left up by mistake would take every touch.
    b.graphic(pic.done()).touchTarget().onCreate([](Clip& c) { c.setVisible(false); });
    b.place("title", textClip(title, -w / 2, -h / 2 + 16, w, 46, centred(34, rgb(0xffffff))), 1, 1);
    b.place("footer", textClip("TAP TO CONTINUE", -w / 2, h / 2 - 46, w, 30, {20, hud::dimText, Align::Center, true}), 1, 1);
    return b;
}

// A stat row: a label on the left, the number on the right over its own shadow copy.
void statRow(ClipBuilder& b, const char* title, const char* field, const char* shadow, float y,
             float w, bool percent) {
    // A percentage row ends its number 26 units further left to make room for the sign. On a card
    // 560 wide the right edge is 236 for a plain number and 210 for a percentage, with the sign
    // from 214.
    const float left = -w / 2 + 44, right = w / 2 - (percent ? 70 : 44);
    b.place("label", textClip(title, left, y + 10, 220, 32, {24, hud::dimText, Align::Left, true}), 1, 1);
    // The shadow is a text field of its own, placed first so that it lies 2 units behind the
    // number. Code that sets the number has to set this one too, or the old value shows through
    // underneath.
    b.place(shadow, textClip("0", right - 180 + 2, y + 2, 180, 48, {38, rgb(0x000000, 0.8f), Align::Right, true}), 1, 1);
    b.place(field, textClip("0", right - 180, y, 180, 48, {38, hud::text, Align::Right, true}), 1, 1);
    if (percent) b.place("pct", textClip("%", right + 4, y + 8, 30, 40, {28, hud::text, Align::Left, true}), 1, 1);
}

// The win and fail panels both come from here, so they have the same field names and one piece of
// code can fill either. The rows are 60 apart, the rule lies at y 96 and the footer starts at 144.
ClipDefPtr endPanel(const char* className, const std::string& title, Color accent) {
    const float w = 560, h = 380;
    ClipBuilder b = panelFrame(className, title, accent, w, h);
    statRow(b, "HITS", "hits", "hits2", -88, w, false);
    statRow(b, "SHOTS", "shots", "shots2", -28, w, false);
    statRow(b, "ACCURACY", "accuracy", "accuracy2", 32, w, true);
    b.place("rule", still("rule", Pic().fill(rect(-w / 2 + 40, 96, w - 80, 2), rgb(0xffffff, 0.18f)).done()), 1, 1);
    return b.build();
}

ClipDefPtr chalEndSniper() {
    const float w = 560, h = 420;
    ClipBuilder b = panelFrame("chalEnd", "CHALLENGE COMPLETE", rgb(0xb8871f), w, h);
    b.place("scoreLabel", textClip("SCORE", -w / 2, -124, w, 28, {22, hud::dimText, Align::Center, true}), 1, 1);
    b.place("score", textClip("0", -w / 2, -96, w, 70, centred(56, hud::accent)), 1, 1);
    // Here rx is the left edge of a number box 160 wide: 280 - 50 - 160 = 70, so plain numbers end
    // at 230. The accuracy box moves 24 to the left and ends at 206, with its sign at 210.
    const float lx = -w / 2 + 50, rx = w / 2 - 50 - 160;
    struct Row {
        const char* label;
        const char* field;
        float y;
        bool pct;
    };
    for (Row r : {Row{"BONUS", "bonus", -12, false}, Row{"ACCURACY", "accuracy", 36, true}, Row{"BEST", "highest", 84, false}}) {
        b.place("label", textClip(r.label, lx, r.y + 6, 220, 30, {22, hud::dimText, Align::Left, true}), 1, 1);
        b.place(r.field, textClip("0", rx - (r.pct ? 24 : 0), r.y, 160, 40, {30, hud::text, Align::Right, true}), 1, 1);
        if (r.pct) b.place("pct", textClip("%", rx + 140, r.y + 4, 30, 36, {24, hud::text, Align::Left, true}), 1, 1);
    }
    return b.build();
}

ClipDefPtr chalEndTimed() {
    const float w = 560, h = 360;
    ClipBuilder b = panelFrame("chalEnd", "ASSAULT OVER", rgb(0xb8871f), w, h);
    b.place("timeLabel", textClip("YOUR TIME", -w / 2, -98, w, 28, {22, hud::dimText, Align::Center, true}), 1, 1);
    // Both clocks use the same field names as chalTimer, so the final and best times can be filled
    // in the same way as the running ones.
    clock(b, {"mins", "zero", "secs", "mils"}, -130, -66, 52, hud::accent);
    b.place("bestLabel", textClip("BEST TIME", -w / 2, 22, w, 28, {22, hud::dimText, Align::Center, true}), 1, 1);
    clock(b, {"minsBest", "zeroBest", "secsBest", "milsBest"}, -84, 54, 32);
    return b.build();
}

// ---- the HUD ----

ClipDefPtr makeHud() {
    ClipBuilder b("hudClip");
    b.frames(3);
    // Clips that appear on more than one frame are built once here and placed again. Frames 1 and
    // 3 share most of them but are not neighbours, so these need two placements, one on each side
    // of frame 2.
    ClipDefPtr vision = rifleVision();
    ClipDefPtr sniperMagDef = sniperMag();
    ClipDefPtr timer = timerClip(), hits = hitDisplay(), bonus = bonusDisplay(), train = trainDisplay();
    ClipDefPtr chalSniper = chalEndSniper();
    ClipDefPtr padOver = touchPadOver(), pad = touchPad(), stick = joyStick();

    // Back to front.
    b.place("tunnel", tunnel(), 1, 1);
    b.place("rifleVision", vision, 1, 1);
    b.place("rifleVision", vision, 3, 3);
    b.place("touchPadOver", padOver, 2, 3);
    b.place("touchPad", pad, 2, 3);
    b.place("joyStick", stick, 2, 3).at(kPadX, kPadY);
    b.place("buttonLeft", breathButton(), 1, 1);
    // A single placement over all three frames, as the fire button is common to each way of
    // aiming. The breath and zoom buttons above and below are limited to frame 1.
    b.place("buttonRight", fireButton(), 1, 3);
    b.place("zoomButtons", zoomButtons(), 1, 1);
    b.place("magDisplay", sniperMagDef, 1, 1);
    b.place("magDisplay", weaponMag(), 2, 2);
    b.place("magDisplay", sniperMagDef, 3, 3);
    b.place("timerClip", timer, 1, 1);
    b.place("timerClip", timer, 3, 3);
    b.place("hitDisplay", hits, 1, 1);
    b.place("hitDisplay", hits, 3, 3);
    b.place("bonusDisplay", bonus, 1, 1);
    b.place("bonusDisplay", bonus, 3, 3);
    // This panel and chalTimer both sit at the top centre on frame 2 and overlap, so a screen
    // should show just the one it uses; chalScore is clear of them on the right.
    b.place("humveeHealth", humveeHealth(), 2, 2);
    b.place("chalScore", chalScore(), 2, 2);
    b.place("chalTimer", chalTimer(), 2, 2);
    b.place("trainDisplay", train, 1, 1);
    b.place("trainDisplay", train, 3, 3);
    b.place("menuClip", menuClip(), 1, 3);
    // Two load screens are built because the prompt differs between tilt and pad aiming. They come
    // after the controls and the menu, so the black card covers those while it fades. Frame 2 has
    // none.
    b.place("loadScreen", loadScreen("loadScreen", "TAP THE SCENE TO AIM"), 1, 1);
    b.place("loadScreen", loadScreen("loadScreen", "HOLD THE PAD TO AIM"), 3, 3);
    b.place("deathClip", deathClip(), 1, 3);
    b.place("endWin", endPanel("endWin", "MISSION COMPLETE", rgb(0x3f7d3a)), 1, 3);
    b.place("endFail", endPanel("endFail", "MISSION FAILED", rgb(0x9c2c22)), 1, 3);
    // The results panel is called chalEnd on each frame, but its fields depend on the frame:
    // score, bonus, accuracy and highest on 1 and 3, and the two clocks on 2.
    b.place("chalEnd", chalSniper, 1, 1);
    b.place("chalEnd", chalEndTimed(), 2, 2);
    b.place("chalEnd", chalSniper, 3, 3);
    holdEveryFrame(b, 3);
    return b.build();
}

}  // namespace

// Passes the function itself rather than a finished clip, so nothing is built by this line and the
// library decides when to call makeHud.
void registerHud(AssetLibrary& library) { library.addClip("hudClip", makeHud); }

}  // namespace ls
