// The mission selection menu: the menu clip `mission_selecter` (one page per frame), the
// transition `magTransition` that plays when the mission list opens, the statistics bar
// `statBar`, and the achievements list screen `achievements_list`.
//
// Every clip's origin is the stage centre, so units are stage pixels from (-480, -320) to
// (480, 320). Pages of `mission_selecter`, each held on its frame:
//   1 mission list, 2..19 the briefings of slots 0..17 (labelled), 20 "starter" (home),
//   21 "practise", 22 "challenges", 23 "statistics", 24 "credits", 25 "achievements".
// Every control is a named child of the page, at least 84 pixels across; every text is at
// least 18 pixels high. Lock covers are pictures over their control, never controls
// themselves, so a touch on a locked entry still names the entry and the menu ignores it.
#include <array>
#include <string>
#include <vector>

#include "assets/clip_art.h"
#include "assets/families.h"
#include "assets/svg.h"

namespace ls {

namespace {

using namespace art;
using Align = TextField::Align;

// ---- palette: olive drab panels, warm off-white text, the HUD's amber accent ----
namespace menu {
const Color panel = rgb(0x1b2216, 0.9f);
const Color panelEdge = rgb(0xc9c29a, 0.45f);
const Color buttonTop = rgb(0x46532f);
const Color buttonBottom = rgb(0x2a3420);
const Color buttonEdge = rgb(0xd8cfa2, 0.7f);
const Color text = rgb(0xf4f1e6);
const Color dim = rgb(0xc4c0ac);
const Color khaki = rgb(0xd8cfa2);
const Color accent = rgb(0xf2a93b);
const Color deployTop = rgb(0xf4b04a);
const Color deployBottom = rgb(0xc77d1c);
const Color ink = rgb(0x14180f);
// Used for covers without a hint: at 0.82 the entry underneath still shows faintly, so a locked
// mission can be recognised.
const Color cover = rgb(0x0b0e09, 0.82f);
const Color lockGrey = rgb(0x9c9c8c);
const Color danger = rgb(0xd9493a);
}  // namespace menu

// ---- frames ----
constexpr int kList = 1;
constexpr int kFirstBriefing = 2;  // slot K on frame 2 + K
// Slots 0 to 17 fill frames 2 to 19, so the home page starts at 20; another mission would push
// this constant and the ones after it up by one.
constexpr int kStarter = 20;
constexpr int kPractise = 21;
constexpr int kChallenges = 22;
constexpr int kStatistics = 23;
constexpr int kCredits = 24;
constexpr int kAchievements = 25;
// Must equal the highest frame number above, since it sets the menu's length and how many frames
// are held.
constexpr int kPages = 25;

// ---- the eighteen missions as the menu shows them ----
enum class Weapon { Rifle, Pistol, Carbine };

// The setting of a recon photo: four 0xRRGGBB colours, the scene reconPhoto draws, and the
// weather. The mission table fills it by position, so field order matters: the barn's trailing
// true, false, true means night, no snow, rain.
struct Look {
    uint32_t skyTop, skyBottom, far, ground;
    enum Feature { Range, Car, Creek, Crowd, Room, Rooftop, Barn, Base, Cabin, Bridge, Harbour, Jungle, Vehicle, Valley, Apartment, Dig } feature;
    bool night = false, snow = false, rain = false;
};

// One row of the mission table. Row order is slot order and sets the frame (2 + slot), the printed
// number (slot + 1) and the list control's name. The pointers refer to string literals, so nothing
// here is owned.
struct Mission {
    const char* label;  // the briefing page's frame label
    // Carries its own numbering, which does not follow the slot: slot 2, the creek, uses
    // touch_mission5_deploy. Deriving it from the row index would name another mission's control.
    const char* deploy;  // its deploy control
    const char* line1;  // the name on the list button, two lines
    // Empty, never null, for a one-line name: missionList tests its first character and leaves the
    // second label out.
    const char* line2;
    const char* title;
    const char* briefing;
    Weapon weapon;
    Look look;
};

// The loops over this table count to 18 by hand, so the array size and those loops must change
// together. A missing row would compile and hold null pointers, which the std::string parameters
// of label() and paragraph() cannot accept.
const std::array<Mission, 18> kMissions = {{
    {"training", "touch_mission0_deploy", "RANGE", "TRAINING", "RANGE TRAINING",
     "A desert firing range and nine pop-up steel targets. The clock gives you 45 seconds from your first look "
     "through the scope. Hit more than four targets before time runs out to pass; the best shooters manage "
     "fourteen. Press on the scene to raise the scope, hold your breath to steady it, then fire.",
     Weapon::Rifle, {0xe9b66f, 0xf6dcae, 0xc99a62, 0xd6ae74, Look::Range}},
    {"blackcar", "touch_mission1_deploy", "BLACK", "CAR", "THE BLACK CAR",
     "Two men wait beside a black car in a quiet street. Both are your targets. The moment the second man is "
     "disturbed, hit or narrowly missed, the first one runs for it. Plan your shots so that neither of them "
     "gets away.",
     Weapon::Rifle, {0x8fa6b8, 0xd2dbe0, 0x7d8791, 0x5b6066, Look::Car}},
    {"creekjog", "touch_mission5_deploy", "CREEK", "JOG", "CREEK JOG",
     "Your mark takes his daily run along the path by the creek. He sets off without warning and he does not "
     "come back. Find him through the trees and shoot him before he leaves the scene.",
     Weapon::Rifle, {0x9cc3d6, 0xe3efe9, 0x6f8f5a, 0x55733f, Look::Creek}},
    {"briefcase", "touch_mission2_deploy", "THE", "BRIEFCASE", "THE BRIEFCASE",
     "A crowd crosses the street, and one man among them carries the briefcase. He is your mark. Pick him out "
     "and take the shot. Once the crowd is disturbed you have two seconds before he is lost in it.",
     Weapon::Rifle, {0xa9b7c2, 0xe6e2d6, 0x8a8f93, 0x6d6e6c, Look::Crowd}},
    {"hostage", "touch_mission13_deploy", "HOSTAGE", "", "HOSTAGE",
     "Close quarters, pistol only. A captor holds a hostage in front of him. Draw with the stick, steady your "
     "aim past the hostage and drop the captor. Every round that hits the hostage is a round you will regret.",
     Weapon::Pistol, {0x3b4a5c, 0x8795a3, 0x4d5561, 0x3a3f46, Look::Room}},
    {"hospital", "touch_mission3_deploy", "HOSPITAL", "", "HOSPITAL",
     "Three targets share a hospital room, and each one reacts to what happens to the others. Watch them, "
     "choose your order carefully and take all three before the room empties.",
     Weapon::Rifle, {0xbfd3d6, 0xeef3f1, 0x9fb3b5, 0x8a9c9e, Look::Room}},
    {"suicidal", "touch_mission7_deploy", "ROOFTOP", "GUNMAN", "ROOFTOP GUNMAN",
     "A desperate man stands on a rooftop with a gun. He is not your target. Shoot the gun out of his hand and "
     "end this without a death.",
     Weapon::Rifle, {0xd98f62, 0xf3cf9d, 0x8b6a5a, 0x5d4b45, Look::Rooftop}},
    {"thebarn", "touch_mission4_deploy", "THE", "BARN", "THE BARN",
     "Night, rain and fog over an old barn. A captive is held there by a guard, and two more guards patrol "
     "outside. A guard who stays alarmed for too long kills the captive. Take the guards out and get the "
     "captive home alive.",
     Weapon::Rifle, {0x141d2b, 0x2f3d4d, 0x243040, 0x1c2620, Look::Barn, true, false, true}},
    {"allin", "touch_mission14_deploy", "ALL", "IN", "ALL IN",
     "Pistol. A room full of five men, and four of them will shoot you as soon as they are startled. Be quick, "
     "be accurate, and make every round count.",
     Weapon::Pistol, {0x4a3c30, 0x8d7358, 0x5a4a3c, 0x3d3128, Look::Room}},
    {"alaskanbase", "touch_mission10_deploy", "ALASKAN", "BASE", "ALASKAN BASE",
     "A snowbound base in thick fog: one guard on patrol and two at their posts. Any alarm and the mission is "
     "over. Take all three of them without being noticed.",
     Weapon::Rifle, {0xaebccb, 0xe9eef2, 0xc9d3dc, 0xeef2f5, Look::Base, false, true}},
    {"wintercabin", "touch_mission6_deploy", "WINTER", "CABIN", "WINTER CABIN",
     "A patrol walks the grounds of a winter cabin and raises the alarm when it comes upon a body. Another "
     "target walks off once a third one is disturbed. Think about who falls first, and where they fall.",
     Weapon::Rifle, {0x7f93ad, 0xdce4ec, 0x9aa9b8, 0xe6ecf1, Look::Cabin, false, true}},
    {"thebridge", "touch_mission17_deploy", "THE", "BRIDGE", "THE BRIDGE",
     "Carbine. Eleven figures stand still on the bridge until you fire on the trigger man; then the two sides "
     "open fire on each other. Our man has his own part to play: protect him and cut down everyone who turns "
     "on him.",
     Weapon::Carbine, {0x8aa0b4, 0xd9dfe2, 0x6f7c86, 0x4f5960, Look::Bridge}},
    {"captainrescue", "touch_mission8_deploy", "CAPTAIN", "RESCUE", "CAPTAIN RESCUE",
     "Our captain is held at the harbour by three men who keep on the move. If one of them panics for too "
     "long, you have three seconds before it is over. Stay calm, track them and free the captain.",
     Weapon::Rifle, {0x5e7f9a, 0xc3d3dc, 0x4f6878, 0x3b4c57, Look::Harbour}},
    {"cameroonoutpost", "touch_mission11_deploy", "JUNGLE", "OUTPOST", "JUNGLE OUTPOST",
     "A jungle outpost of eight targets, a patrol among them. Clear the whole outpost. The faster you work "
     "from your first kill to your last, the better.",
     Weapon::Rifle, {0x8fb79a, 0xdcebd2, 0x3f6b3a, 0x34502c, Look::Jungle}},
    {"defensive", "touch_mission16_deploy", "DEFENSIVE", "", "DEFENSIVE",
     "Carbine. Our vehicle has been ambushed. Enemies pop up from fourteen positions and fire on it until they "
     "are shot. Drop nine of them before the vehicle is destroyed, and keep its armour as whole as you can.",
     Weapon::Carbine, {0xe2b27a, 0xf5dfb8, 0xb58a5e, 0xc8a06e, Look::Vehicle}},
    {"countersniper", "touch_mission15_deploy", "COUNTER", "SNIPER", "COUNTER SNIPER",
     "An enemy sniper hides somewhere across a wide valley. He will fire one warning shot, and after that he "
     "will not miss. Sweep the valley, find him and kill him first.",
     Weapon::Rifle, {0xa4bfd0, 0xe8eee5, 0x7f9a6a, 0x667f4f, Look::Valley}},
    {"theapartment", "touch_mission9_deploy", "THE", "APARTMENT", "THE APARTMENT",
     "Four targets in an apartment building at dusk. Killing the wrong one first alarms the others, and an "
     "alarmed target who is left too long fails the mission. Find the order that keeps them quiet.",
     Weapon::Rifle, {0x3d3a5c, 0xd08a6a, 0x4a4458, 0x2f2c3a, Look::Apartment}},
    {"lightningdig", "touch_mission12_deploy", "LIGHTNING", "DIG", "LIGHTNING DIG",
     "A dig site in a thunderstorm. Three figures work the dig, and only one of them must die. If any of them "
     "is alarmed, the mission fails. Identify your mark and make one clean shot. This is the last one.",
     Weapon::Rifle, {0x1e1a2c, 0x4b4560, 0x2c2838, 0x3a3024, Look::Dig, true, false, true}},
}};

// The switch covers the three weapons and has no default, so a compiler with switch warnings can
// point out a new enumerator left out here. The last return is for a value outside the enum.
const char* weaponName(Weapon w) {
    switch (w) {
        case Weapon::Rifle: return "SNIPER RIFLE";
        case Weapon::Pistol: return "PISTOL";
        case Weapon::Carbine: return "CARBINE";
    }
    return "";
}

// ---- building blocks ----

// A text field with its box's top left at (x, y).
ClipDefPtr label(const std::string& s, float x, float y, float w, float size, Align align = Align::Left,
                 Color c = menu::text, bool bold = true) {
    // The box is 1.35 times the letter size, so 20-pixel text gets a 27-pixel box. Code that
    // centres a label vertically uses the same 1.35; changing it here alone would shift those
    // texts.
    return textClip(s, x, y, w, size * 1.35f, {size, c, align, bold});
}

// A wrapped paragraph.
ClipDefPtr paragraph(const std::string& s, float x, float y, float w, float h, float size, Color c) {
    // Filled in by hand because it needs wrapping and a box height chosen by the caller, where
    // label() derives the height for a single line.
    TextField f;
    f.text = s;
    f.box = Rect::of(x, y, w, h);
    f.size = size;
    f.color = c;
    f.align = Align::Left;
    f.bold = false;
    f.wrap = true;
    return ClipBuilder("TextField").text(std::move(f)).build();
}

GraphicPtr panelPic(float x, float y, float w, float h, float r = 14) {
    return Pic().fillStroke(round(x, y, w, h, r), Paint::solid(menu::panel), menu::panelEdge, 1.5f).done();
}

// A padlock centred on (cx, cy), `s` pixels tall.
void padlock(Pic& pic, float cx, float cy, float s, Color c) {
    // All proportions hang on s. For s = 46 the body is 36.8 wide and 26.7 tall, from 5.3 above cy
    // to 21.3 below it, and the shackle rises to about 25 above cy.
    float w = s * 0.8f, bodyH = s * 0.58f;
    Path shackle;
    shackle.moveTo(cx - w * 0.3f, cy - bodyH * 0.1f)
        .lineTo(cx - w * 0.3f, cy - s * 0.3f)
        .cubicTo(cx - w * 0.3f, cy - s * 0.62f, cx + w * 0.3f, cy - s * 0.62f, cx + w * 0.3f, cy - s * 0.3f)
        .lineTo(cx + w * 0.3f, cy - bodyH * 0.1f);
    // The shackle's legs end 0.1 of the body height above cy while the body starts 0.2 above it,
    // so filling the body afterwards hides the line ends.
    pic.stroke(std::move(shackle), c, s * 0.1f);
    pic.fill(round(cx - w / 2, cy - bodyH * 0.2f, w, bodyH, s * 0.08f), c);
    pic.fill(circle(cx, cy + bodyH * 0.22f, s * 0.07f), menu::ink);
    pic.fill(rect(cx - s * 0.03f, cy + bodyH * 0.22f, s * 0.06f, bodyH * 0.32f), menu::ink);
}

// A left-pointing chevron for the back controls.
void chevronLeft(Pic& pic, float cx, float cy, float s, Color c) {
    Path p;
    p.moveTo(cx + s * 0.3f, cy - s * 0.5f).lineTo(cx - s * 0.3f, cy).lineTo(cx + s * 0.3f, cy + s * 0.5f);
    pic.stroke(std::move(p), c, s * 0.22f);
}

// A raised olive control with a label (one or two lines) and an optional icon drawn left.
ClipDefPtr button(const std::string& cls, float x, float y, float w, float h, const std::string& line1,
                  const std::string& line2 = "", float size = 26, GraphicPtr icon = nullptr, float textLeft = 0) {
    // Draws the control at its page position and makes the whole clip a touch target. Callers use
    // cls as the child's name as well. The shadow is painted first, 3 right and 5 down, so it
    // shows just along those two sides.
    Pic pic;
    pic.fill(round(x + 3, y + 5, w, h, 14), rgb(0x000000, 0.35f));
    pic.fillStroke(round(x, y, w, h, 14), vgrad(y, y + h, menu::buttonTop, menu::buttonBottom), menu::buttonEdge, 2);
    pic.stroke(line(x + 14, y + 3, x + w - 14, y + 3), rgb(0xffffff, 0.14f), 2);
    ClipBuilder b(cls);
    b.graphic(pic.done()).touchTarget();
    if (icon) b.place("icon", still("icon", std::move(icon)), 1, 1);
    // A positive textLeft reserves a column for the icon: the text starts there, is left aligned
    // and stops 12 pixels short of the edge. BACK on a 190-wide control with 64 gets a box 114
    // wide. At 0 the text is centred across the whole width.
    float tx = x + (textLeft > 0 ? textLeft : 0), tw = w - (textLeft > 0 ? textLeft + 12 : 0);
    Align align = textLeft > 0 ? Align::Left : Align::Center;
    if (line2.empty()) {
        b.place("label", label(line1, tx, y + (h - size * 1.35f) / 2, tw, size, align), 1, 1);
    } else {
        // Two lines meet around the middle. With h = 84 and size 28 the first box runs from 5 to
        // about 43, and the second, at 72 per cent of the size, from 44 to about 71.
        b.place("label", label(line1, tx, y + h / 2 - size * 1.32f, tw, size, align), 1, 1);
        b.place("label2", label(line2, tx, y + h / 2 + 2, tw, size * 0.72f, align, menu::dim, false), 1, 1);
    }
    return b.build();
}

// The amber deploy control.
ClipDefPtr deployButton(const std::string& cls, float x, float y, float w, float h, const std::string& text) {
    Pic pic;
    pic.fill(round(x + 3, y + 6, w, h, 16), rgb(0x000000, 0.4f));
    pic.fillStroke(round(x, y, w, h, 16), vgrad(y, y + h, menu::deployTop, menu::deployBottom), rgb(0xffe2a8), 2);
    // a crosshair mark
    float cx = x + 46, cy = y + h / 2;
    pic.stroke(circle(cx, cy, 17), menu::ink, 4);
    pic.stroke(line(cx - 26, cy, cx - 8, cy), menu::ink, 4);
    pic.stroke(line(cx + 8, cy, cx + 26, cy), menu::ink, 4);
    pic.stroke(line(cx, cy - 26, cx, cy - 8), menu::ink, 4);
    pic.stroke(line(cx, cy + 8, cx, cy + 26), menu::ink, 4);
    return ClipBuilder(cls)
        .graphic(pic.done())
        .touchTarget()
        .place("label", label(text, x + 80, y + (h - 34 * 1.35f) / 2, w - 92, 34, Align::Center, menu::ink), 1, 1)
        .done()
        .build();
}

// The back control of a page, bottom left.
ClipDefPtr backButton(const std::string& cls, const std::string& text = "BACK") {
    // Fixed here so the control sits in the same place on the pages that use it. Its bottom edge
    // is 218 + 86 = 304, 16 pixels above the stage's lower edge at 320.
    const float x = -456, y = 218, w = 190, h = 86;
    Pic icon;
    chevronLeft(icon, x + 38, y + h / 2, 30, menu::khaki);
    return button(cls, x, y, w, h, text, "", 28, icon.done(), 64);
}

// The title band of a page.
void header(ClipBuilder& b, int frame, const std::string& title, const std::string& sub) {
    // The placements span one frame, so the same child names can be used again on other pages. The
    // title's box ends at -252 and the subtitle's at -237, just above the rule at -234; page
    // content starts below that.
    b.place("pageTitle", label(title, -456, -306, 640, 40, Align::Left, menu::text), frame, frame);
    if (!sub.empty()) b.place("pageSub", label(sub, -456, -264, 900, 20, Align::Left, menu::accent, false), frame, frame);
    b.place("pageRule", still("pageRule", Pic().fill(rect(-456, -234, 912, 2), rgb(0xf2a93b, 0.55f)).done()), frame, frame);
}

// A cover over a locked entry: a dark pane, a padlock and what unlocks it.
ClipDefPtr lockCover(const std::string& cls, float x, float y, float w, float h, const std::string& hint = "",
                     float lockSize = 46, float lockDx = 0, float lockDy = 0, const std::string& title = "") {
    // Works in two ways. Without a hint it is a see-through pane with the lock at the middle plus
    // an offset; with one it is an opaque pane laid out to match a card. It gets no touchTarget(),
    // because touches are meant for the entry underneath.
    Pic pic;
    // A cover with a hint hides the entry's own text so the hint reads cleanly.
    pic.fill(round(x, y, w, h, 14), hint.empty() ? Paint::solid(menu::cover) : vgrad(y, y + h, rgb(0x161b11), rgb(0x0b0e09)));
    pic.stroke(round(x + 1, y + 1, w - 2, h - 2, 13), rgb(0x9c9c8c, 0.35f), 1.5f);
    // On a card the lock takes the picture's place and the hint the text's.
    float ly = hint.empty() ? y + h / 2 : y + 112;
    padlock(pic, x + w / 2 + lockDx, ly + lockDy, lockSize, menu::lockGrey);
    ClipBuilder b(cls);
    b.graphic(pic.done());
    if (!hint.empty())
        b.place("hint", paragraph(hint, x + 18, y + 172, w - 36, 100, 20, menu::khaki), 1, 1);
    // Same box and size as the card's own title, which the opaque pane covers, so the name stays
    // in place in grey.
    if (!title.empty()) b.place("title", label(title, x + 10, y + 16, w - 20, 26, Align::Center, menu::lockGrey), 1, 1);
    return b.build();
}

// ---- weapon icons ----

GraphicPtr rifleIcon(float x, float y, float len, Color c) {
    // Drawn on a grid 200 units wide, with s scaling it to len; at len 116 a unit is 0.58 pixels.
    // The scope reaches 10 units above y and the stock 26 below, so y is not the icon's top.
    const float s = len / 200;
    Pic pic;
    pic.fill(poly({x, y + 8 * s, x + 120 * s, y + 6 * s, x + 120 * s, y + 12 * s, x, y + 12 * s}), c);
    pic.fill(poly({x + 110 * s, y + 4 * s, x + 150 * s, y + 2 * s, x + 200 * s, y + 4 * s, x + 200 * s, y + 26 * s,
                   x + 176 * s, y + 24 * s, x + 160 * s, y + 14 * s, x + 110 * s, y + 16 * s}), c);
    pic.fill(round(x + 118 * s, y - 10 * s, 56 * s, 10 * s, 4 * s), c);
    pic.fill(rect(x + 134 * s, y - 2 * s, 6 * s, 6 * s), c);
    pic.fill(rect(x + 156 * s, y - 2 * s, 6 * s, 6 * s), c);
    return pic.done();
}

GraphicPtr pistolIcon(float x, float y, float len, Color c) {
    // The grid is 100 units wide here, not 200, and 66 deep, with y as its top.
    const float s = len / 100;
    Pic pic;
    pic.fill(round(x, y, 100 * s, 22 * s, 3 * s), c);
    pic.fill(poly({x + 58 * s, y + 18 * s, x + 92 * s, y + 18 * s, x + 98 * s, y + 66 * s, x + 72 * s, y + 66 * s}), c);
    pic.stroke(round(x + 42 * s, y + 20 * s, 22 * s, 20 * s, 8 * s), c, 4 * s);
    return pic.done();
}

GraphicPtr carbineIcon(float x, float y, float len, Color c) {
    const float s = len / 200;
    Pic pic;
    pic.fill(rect(x, y + 8 * s, 70 * s, 6 * s), c);
    pic.fill(round(x + 60 * s, y, 90 * s, 20 * s, 3 * s), c);
    pic.fill(poly({x + 150 * s, y + 2 * s, x + 200 * s, y + 4 * s, x + 200 * s, y + 30 * s, x + 186 * s, y + 30 * s,
                   x + 170 * s, y + 18 * s, x + 150 * s, y + 18 * s}), c);
    pic.fill(poly({x + 96 * s, y + 18 * s, x + 116 * s, y + 18 * s, x + 112 * s, y + 52 * s, x + 96 * s, y + 50 * s}), c);
    pic.fill(poly({x + 126 * s, y + 18 * s, x + 140 * s, y + 18 * s, x + 144 * s, y + 40 * s, x + 130 * s, y + 40 * s}), c);
    pic.fill(round(x + 80 * s, y - 10 * s, 40 * s, 8 * s, 3 * s), c);
    return pic.done();
}

GraphicPtr weaponIcon(Weapon w, float x, float y, float len, Color c) {
    switch (w) {
        case Weapon::Rifle: return rifleIcon(x, y, len, c);
        // The pistol gets 45 per cent of the length, so it looks small beside the long guns: 200
        // gives 90 pixels, 116 about 52. It starts at the same left edge as they do.
        case Weapon::Pistol: return pistolIcon(x, y, len * 0.45f, c);
        case Weapon::Carbine: return carbineIcon(x, y, len, c);
    }
    return nullptr;
}

// ---- the recon photo of a briefing: the mission's setting in a few shapes ----

void figure(Pic& pic, float x, float ground, float h, Color c) {
    // ground is the foot line, h the height and x the middle. The head tops out at 0.98 of h, the
    // torso spans 0.76 to 0.34, and the legs start at 0.36, so they overlap the torso slightly and
    // leave no gap.
    pic.fill(circle(x, ground - h * 0.88f, h * 0.1f), c);
    pic.fill(round(x - h * 0.11f, ground - h * 0.76f, h * 0.22f, h * 0.42f, h * 0.06f), c);
    pic.fill(rect(x - h * 0.1f, ground - h * 0.36f, h * 0.08f, h * 0.36f), c);
    pic.fill(rect(x + h * 0.02f, ground - h * 0.36f, h * 0.08f, h * 0.36f), c);
}

GraphicPtr reconPhoto(const Look& k, float x, float y, float w, float h) {
    Pic pic;
    // The briefing page asks for 400 by 300 at (-446, -200). That puts the horizon at -26 and the
    // foot line g, 16 per cent of the height lower, at 22. Later shapes are painted over earlier
    // ones, so the order of the calls is the order of depth.
    const float horizon = y + h * 0.58f, right = x + w, bottom = y + h;
    // A dark mount 6 pixels wider on each side, which also catches weather marks that cross the
    // photo's edge.
    pic.fill(round(x - 6, y - 6, w + 12, h + 12, 10), rgb(0x0b0e09));
    pic.fill(rect(x, y, w, h), vgrad(y, horizon, rgb(k.skyTop), rgb(k.skyBottom)));
    const Color far = rgb(k.far), ground = rgb(k.ground);
    const Color shade = rgb(k.night ? 0x0c1016 : 0x262a22, 0.85f);
    // distant land
    pic.fill(poly({x, horizon, x, horizon - h * 0.08f, x + w * 0.2f, horizon - h * 0.16f, x + w * 0.42f, horizon - h * 0.06f,
                   x + w * 0.66f, horizon - h * 0.18f, x + w * 0.86f, horizon - h * 0.07f, right, horizon - h * 0.12f, right, horizon}),
             far);
    pic.fill(rect(x, horizon, w, bottom - horizon), vgrad(horizon, bottom, ground, rgb(k.ground, 1)));
    const float g = horizon + h * 0.16f;  // where the figures stand
    // Scenes mix shares of w and h with fixed pixel sizes, so they are balanced for the 400 by 300
    // photo and would not scale evenly. A new Feature needs its own case; without one the photo
    // shows just sky and land.
    switch (k.feature) {
        case Look::Range:
            for (int i = 0; i < 5; ++i) {
                float px = x + w * (0.16f + 0.17f * float(i));
                pic.fill(rect(px - 2, g - 30, 4, 30), shade);
                pic.fill(circle(px, g - 38, 12), rgb(0x6d6a60));
                pic.stroke(circle(px, g - 38, 6), rgb(0xd9493a), 3);
            }
            break;
        case Look::Car:
            pic.fill(rect(x, horizon - h * 0.32f, w * 0.3f, h * 0.32f), rgb(0x6c737a));
            pic.fill(rect(right - w * 0.28f, horizon - h * 0.4f, w * 0.28f, h * 0.4f), rgb(0x767c82));
            pic.fill(round(x + w * 0.34f, g - 40, 150, 34, 10), rgb(0x111316));
            pic.fill(round(x + w * 0.4f, g - 64, 86, 30, 10), rgb(0x1a1d21));
            pic.fill(circle(x + w * 0.34f + 30, g - 6, 11), rgb(0x050505));
            pic.fill(circle(x + w * 0.34f + 120, g - 6, 11), rgb(0x050505));
            figure(pic, x + w * 0.26f, g, 62, shade);
            figure(pic, x + w * 0.8f, g, 62, shade);
            break;
        case Look::Creek:
            pic.fill(rect(x, g + 4, w, 22), rgb(0x6fa3bd));
            for (int i = 0; i < 5; ++i) {
                float tx = x + w * (0.1f + 0.2f * float(i));
                pic.fill(rect(tx - 4, horizon - 40, 8, 40), rgb(0x4a3a28));
                pic.fill(circle(tx, horizon - 52, 26), rgb(0x3f6b3a));
            }
            figure(pic, x + w * 0.55f, g, 58, shade);
            break;
        case Look::Crowd:
            pic.fill(rect(x, y + h * 0.1f, w * 0.22f, horizon - y - h * 0.1f), rgb(0x7b7f82));
            pic.fill(rect(right - w * 0.3f, y + h * 0.18f, w * 0.3f, horizon - y - h * 0.18f), rgb(0x868a8d));
            // Odd figures stand 6 pixels lower, which breaks the row into two ranks. The fifth, i
            // = 4, is at 0.08 + 0.46 = 0.54 of the width, exactly where the case below starts;
            // changing the spacing would separate the two.
            for (int i = 0; i < 8; ++i) figure(pic, x + w * (0.08f + 0.115f * float(i)), g + float(i % 2) * 6, 54, shade);
            pic.fill(rect(x + w * 0.54f, g - 22, 16, 12), rgb(0x6b4a33));
            break;
        case Look::Room:
            // An interior: the wall in the far colour is painted over the sky and hills already
            // drawn, then the floor. The sky gradient is drawn again inside the window frame.
            pic.fill(rect(x, y, w, h), rgb(k.far, 0.9f));
            pic.fill(rect(x, horizon + h * 0.1f, w, bottom - horizon - h * 0.1f), ground);
            pic.fillStroke(rect(x + w * 0.3f, y + h * 0.14f, w * 0.4f, h * 0.36f), vgrad(y, horizon, rgb(k.skyTop), rgb(k.skyBottom)),
                           rgb(0x2a2a2a), 6);
            figure(pic, x + w * 0.38f, g + 10, 70, shade);
            figure(pic, x + w * 0.52f, g + 10, 66, shade);
            figure(pic, x + w * 0.72f, g + 10, 70, shade);
            break;
        case Look::Rooftop:
            // The height adds back the 0.26 by which the block rises above the horizon, so it
            // reaches the photo's bottom edge. The man stands on top of the ledge, at 0.28, and
            // the small bar beside him is placed from the same foot line.
            pic.fill(rect(x + w * 0.1f, horizon - h * 0.26f, w * 0.5f, bottom - horizon + h * 0.26f), rgb(0x4d3f3a));
            pic.fill(rect(x + w * 0.1f, horizon - h * 0.28f, w * 0.5f, 8), rgb(0x2f2724));
            figure(pic, x + w * 0.36f, horizon - h * 0.28f, 60, rgb(0x1b1614));
            pic.fill(rect(x + w * 0.36f + 8, horizon - h * 0.28f - 46, 18, 5), rgb(0x1b1614));
            break;
        case Look::Barn:
            pic.fill(poly({x + w * 0.3f, g, x + w * 0.3f, g - 70, x + w * 0.5f, g - 110, x + w * 0.7f, g - 70, x + w * 0.7f, g}),
                     rgb(0x3a1e1a));
            pic.fill(rect(x + w * 0.46f, g - 46, w * 0.08f, 46), rgb(0xd9a441, 0.6f));
            figure(pic, x + w * 0.18f, g + 8, 56, rgb(0x05070a));
            figure(pic, x + w * 0.84f, g + 8, 56, rgb(0x05070a));
            break;
        case Look::Base:
            pic.fill(rect(x + w * 0.2f, g - 50, w * 0.34f, 50), rgb(0x8994a0));
            pic.fill(rect(x + w * 0.62f, g - 80, 16, 80), rgb(0x6d7784));
            pic.fill(rect(x + w * 0.6f, g - 96, 40, 18), rgb(0x6d7784));
            figure(pic, x + w * 0.12f, g + 10, 54, shade);
            figure(pic, x + w * 0.8f, g + 10, 54, shade);
            break;
        case Look::Cabin:
            pic.fill(rect(x + w * 0.35f, g - 56, w * 0.3f, 56), rgb(0x5a3d28));
            pic.fill(poly({x + w * 0.32f, g - 56, x + w * 0.5f, g - 96, x + w * 0.68f, g - 56}), rgb(0xf2f5f7));
            pic.fill(rect(x + w * 0.44f, g - 40, 22, 22), rgb(0xf2c46a, 0.8f));
            for (float tx : {0.1f, 0.22f, 0.9f})
                pic.fill(poly({x + w * (tx - 0.06f), g, x + w * tx, g - 90, x + w * (tx + 0.06f), g}), rgb(0x2f4a3a));
            figure(pic, x + w * 0.78f, g + 12, 52, shade);
            break;
        case Look::Bridge:
            // The deck is 14 deep and starts 6 above g, so its underside meets the water at g + 8.
            // The figures use g - 6 as their foot line and so stand on the deck.
            pic.fill(rect(x, g - 6, w, 14), rgb(0x3a4046));
            for (int i = 0; i < 6; ++i) pic.fill(rect(x + w * (0.05f + 0.18f * float(i)), g - 60, 6, 56), rgb(0x3a4046));
            pic.stroke(line(x, g - 60, right, g - 60), rgb(0x3a4046), 4);
            pic.fill(rect(x, g + 8, w, bottom - g - 8), rgb(0x4d6b80));
            for (int i = 0; i < 7; ++i) figure(pic, x + w * (0.1f + 0.13f * float(i)), g - 6, 46, shade);
            break;
        case Look::Harbour:
            pic.fill(rect(x, g, w, bottom - g), rgb(0x35566b));
            pic.fill(rect(x + w * 0.06f, g - 24, w * 0.5f, 26), rgb(0x5d554b));
            pic.fill(rect(x + w * 0.7f, g - 120, 10, 120), rgb(0xb5652b));
            // The jib is a fixed 110 pixels: from 280 it ends at 390, inside a 400-wide photo. In
            // a much narrower one it would stick out.
            pic.fill(rect(x + w * 0.7f, g - 120, 110, 10), rgb(0xb5652b));
            figure(pic, x + w * 0.2f, g - 24, 50, shade);
            figure(pic, x + w * 0.34f, g - 24, 50, shade);
            figure(pic, x + w * 0.48f, g - 24, 50, shade);
            break;
        case Look::Jungle:
            for (int i = 0; i < 6; ++i) {
                float tx = x + w * (0.1f + 0.16f * float(i));
                pic.fill(rect(tx - 4, horizon - 70, 8, 90), rgb(0x4a3a28));
                pic.fill(ellipse(tx, horizon - 76, 32, 14), rgb(0x2c5a2c));
            }
            pic.fill(rect(x + w * 0.4f, g - 44, w * 0.24f, 44), rgb(0x6b5a3a));
            pic.fill(poly({x + w * 0.37f, g - 44, x + w * 0.52f, g - 70, x + w * 0.67f, g - 44}), rgb(0x8a7a4a));
            figure(pic, x + w * 0.3f, g + 8, 50, shade);
            figure(pic, x + w * 0.74f, g + 8, 50, shade);
            break;
        case Look::Vehicle:
            pic.fill(round(x + w * 0.3f, g - 44, 180, 40, 6), rgb(0x6b6b4a));
            pic.fill(round(x + w * 0.36f, g - 70, 90, 28, 6), rgb(0x5d5d40));
            pic.fill(circle(x + w * 0.3f + 36, g - 4, 14), rgb(0x1a1a14));
            pic.fill(circle(x + w * 0.3f + 144, g - 4, 14), rgb(0x1a1a14));
            // i % 2 picks the place within a pair and the integer division i / 2 picks the pair,
            // giving 0.08, 0.38, 0.63 and 0.93 of the width. At 34 pixels, with feet by the
            // horizon, the figures look far off.
            for (int i = 0; i < 4; ++i) figure(pic, x + w * (0.08f + 0.3f * float(i % 2) + 0.55f * float(i / 2)), horizon + 2, 34, shade);
            break;
        case Look::Valley:
            pic.fill(poly({x, horizon, x + w * 0.3f, horizon - h * 0.3f, x + w * 0.55f, horizon}), rgb(0x5d7350));
            pic.fill(poly({x + w * 0.45f, horizon, x + w * 0.75f, horizon - h * 0.36f, right, horizon - h * 0.1f, right, horizon}),
                     rgb(0x52693f));
            // No figure is drawn in the valley, just this pale dot of radius 3. At 0.72 of the
            // width the right-hand hill is about 0.32 of h high, so a dot at 0.2 lies on its
            // slope.
            pic.fill(circle(x + w * 0.72f, horizon - h * 0.2f, 3), rgb(0xfff3c0));
            break;
        case Look::Apartment:
            pic.fill(rect(x + w * 0.12f, y + h * 0.12f, w * 0.76f, g - y - h * 0.12f), rgb(0x3a3440));
            // Three storeys of five windows. Those where row plus column divides by 3 are lit:
            // (0,0), (0,3), (1,2), (2,1) and (2,4), five of fifteen.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 5; ++c)
                    pic.fill(rect(x + w * (0.17f + 0.14f * float(c)), y + h * (0.2f + 0.16f * float(r)), w * 0.08f, h * 0.1f),
                             rgb((r + c) % 3 == 0 ? 0xf2c46a : 0x5a5268));
            break;
        case Look::Dig:
            pic.fill(ellipse(x + w * 0.5f, g + 6, w * 0.3f, 16), rgb(0x241c14));
            pic.stroke(Path().moveTo(x + w * 0.7f, y).lineTo(x + w * 0.64f, y + h * 0.2f).lineTo(x + w * 0.7f, y + h * 0.22f)
                           .lineTo(x + w * 0.6f, horizon - 20),
                       rgb(0xf2efff), 4);
            figure(pic, x + w * 0.36f, g, 52, rgb(0x0c0a10));
            figure(pic, x + w * 0.5f, g + 4, 52, rgb(0x0c0a10));
            figure(pic, x + w * 0.62f, g, 52, rgb(0x0c0a10));
            break;
    }
    // Multiplying and taking the remainder scatters the flakes without a random generator, so the
    // picture is the same each time: at w = 400, i = 5 gives 485 % 400 = 85. w and h must be at
    // least 1, or the remainder divides by zero.
    if (k.snow)
        for (int i = 0; i < 40; ++i)
            pic.fill(circle(x + float((i * 97) % int(w)), y + float((i * 53) % int(h)), 2.5f), rgb(0xffffff, 0.8f));
    if (k.rain)
        for (int i = 0; i < 36; ++i) {
            // The range stops 20 short of the height because a streak is 18 long, so its lower end
            // stays inside. It leans 5 pixels left, which at rx = x crosses onto the mount. The
            // photo must be at least 21 high here.
            float rx = x + float((i * 83) % int(w)), ry = y + float((i * 47) % int(h - 20));
            pic.stroke(line(rx, ry, rx - 5, ry + 18), rgb(0xc9d6e6, 0.45f), 1.5f);
        }
    // A dark blue veil over the finished scene, weather included. It comes before the reticle so
    // those lines keep their own strength.
    if (k.night) pic.fill(rect(x, y, w, h), rgb(0x050814, 0.25f));
    // the scope's view: reticle and a darkened edge
    const float cx = x + w / 2, cy = y + h / 2;
    pic.stroke(line(x + 10, cy, cx - 14, cy), rgb(0x000000, 0.7f), 2);
    pic.stroke(line(cx + 14, cy, right - 10, cy), rgb(0x000000, 0.7f), 2);
    pic.stroke(line(cx, y + 10, cx, cy - 14), rgb(0x000000, 0.7f), 2);
    pic.stroke(line(cx, cy + 14, cx, bottom - 10), rgb(0x000000, 0.7f), 2);
    // Clear out to 0.6 of a radius of 0.62 w, then darkening to 55 per cent. For a 400-wide photo
    // that is 149 and 248 pixels; the corners lie 250 from the centre, so they get the full
    // darkness.
    pic.fill(rect(x, y, w, h), radial(cx, cy, w * 0.62f, {{0.6f, rgb(0x000000, 0)}, {1, rgb(0x000000, 0.55f)}}));
    pic.stroke(rect(x, y, w, h), rgb(0xd8cfa2, 0.6f), 2);
    return pic.done();
}

// ---- pages ----

void homePage(ClipBuilder& b) {
    const int f = kStarter;
    b.place("emblem", "menuEmblem", f, f).at(-250, -70, 0.95f);
    b.place("gameTitle", label("LONGSHOT", -456, 78, 412, 64, Align::Center, menu::text), f, f);
    b.place("gameSub", label("SNIPER OPERATIONS", -456, 164, 412, 22, Align::Center, menu::accent), f, f);

    // Five rows of one size fill the right half. Their tops go from -252 in steps of 96, so the
    // last ends at -252 + 384 + 84 = 216.
    const float x = 24, w = 432, h = 84, gap = 12, y0 = -252;
    struct Entry {
        const char* name;
        const char* title;
        const char* sub;
        // Selects the drawing in the switch below. It equals the row's index now but is kept apart
        // from it, so rows can be reordered without changing their pictures.
        int icon;
    };
    const Entry entries[] = {
        {"selectMission", "CAMPAIGN", "Eighteen missions", 0},
        {"practiseRange", "PRACTISE RANGE", "Shoot freely, nothing counts", 1},
        {"challenges", "CHALLENGES", "Chase your best scores", 2},
        {"statistics", "STATISTICS", "Your record in numbers", 3},
        {"achievements", "ACHIEVEMENTS", "Eighteen to earn", 4},
    };
    for (int i = 0; i < 5; ++i) {
        // The icon's centre is 44 in, the middle of the 88-pixel column that the button call
        // leaves free of text. It is drawn in page coordinates, as the button is.
        const float y = y0 + float(i) * (h + gap), cx = x + 44, cy = y + h / 2;
        Pic icon;
        switch (entries[i].icon) {
            case 0:  // crosshair
                icon.stroke(circle(cx, cy, 20), menu::accent, 4);
                icon.stroke(line(cx - 28, cy, cx + 28, cy), menu::accent, 3);
                icon.stroke(line(cx, cy - 28, cx, cy + 28), menu::accent, 3);
                break;
            case 1:  // bullseye
                icon.stroke(circle(cx, cy, 22), menu::accent, 4);
                icon.stroke(circle(cx, cy, 12), menu::accent, 4);
                icon.fill(circle(cx, cy, 4), menu::accent);
                break;
            case 2:  // a star
                icon.fill(poly({cx, cy - 24, cx + 7, cy - 8, cx + 24, cy - 7, cx + 11, cy + 5, cx + 15, cy + 22, cx, cy + 13,
                                cx - 15, cy + 22, cx - 11, cy + 5, cx - 24, cy - 7, cx - 7, cy - 8}),
                          menu::accent);
                break;
            case 3:  // bars
                icon.fill(rect(cx - 22, cy + 2, 10, 20), menu::accent);
                icon.fill(rect(cx - 6, cy - 10, 10, 32), menu::accent);
                icon.fill(rect(cx + 10, cy - 22, 10, 44), menu::accent);
                break;
            case 4:  // a medal
                icon.fill(poly({cx - 14, cy - 26, cx - 2, cy - 26, cx + 6, cy - 6, cx - 6, cy - 6}), menu::danger);
                icon.fill(poly({cx + 2, cy - 26, cx + 14, cy - 26, cx + 6, cy - 6, cx - 6, cy - 6}), rgb(0xa8322a));
                icon.fill(circle(cx, cy + 8, 16), menu::accent);
                icon.stroke(circle(cx, cy + 8, 10), rgb(0x8a5a12), 2.5f);
                break;
        }
        b.place(entries[i].name, button(entries[i].name, x, y, w, h, entries[i].title, entries[i].sub, 28, icon.done(), 88), f, f);
    }
    // the new-achievement badge on the achievements control
    {
        // The 4 is the index of the achievements row, so it has to follow if rows are added or
        // moved. Here by = -252 + 4 * 96 + 42 = 174, the row's middle, and bx = 394, 62 in from
        // its right edge.
        const float by = y0 + 4 * (h + gap) + h / 2, bx = x + w - 62;
        Pic badge;
        badge.fill(circle(bx, by, 30), rgb(0x000000, 0.35f));
        badge.fillStroke(circle(bx, by - 2, 28), Paint::solid(menu::danger), rgb(0xffe2a8), 3);
        // The label's y subtracts 0.675 of its size, half the 1.35 box height, to centre NEW on
        // the disc. The badge is a child of the page, not of the button, and comes after the
        // button so that it is painted over it.
        b.place("achNewImg", ClipBuilder("achNewImg")
                                 .graphic(badge.done())
                                 .place("label", label("NEW", bx - 28, by - 2 - 18 * 0.675f, 56, 18, Align::Center, menu::text), 1, 1)
                                 .done()
                                 .build(),
                f, f);
    }
    b.place("back", backButton("back", "TITLE"), f, f);
}

void missionList(ClipBuilder& b) {
    const int f = kList;
    header(b, f, "CAMPAIGN", "Choose a mission. Each win opens the next one.");
    // Six columns in steps of 152 and three rows in steps of 140. Slot 7 is column 1, row 1, at
    // (-298, -76). The grid spans -450 to 450 across and ends at 192, above the back control at
    // 218.
    const float w = 140, h = 128, gap = 12, x0 = -450, y0 = -216;
    for (int k = 0; k < 18; ++k) {
        const Mission& m = kMissions[size_t(k)];
        const float x = x0 + float(k % 6) * (w + gap), y = y0 + float(k / 6) * (h + gap);
        Pic pic;
        pic.fill(round(x + 3, y + 5, w, h, 14), rgb(0x000000, 0.35f));
        pic.fillStroke(round(x, y, w, h, 14), vgrad(y, y + h, menu::buttonTop, menu::buttonBottom), menu::buttonEdge, 2);
        pic.fill(rect(x + 12, y + 50, w - 24, 2), rgb(0xd8cfa2, 0.35f));
        if (m.weapon != Weapon::Rifle) pic.fill(circle(x + w - 18, y + h - 16, 6), menu::accent);
        // Room for two digits and the terminating zero with one spare; snprintf would cut a longer
        // number off rather than run past the end.
        char number[4];
        std::snprintf(number, sizeof number, "%02d", k + 1);
        // Built from the slot, unlike the deploy names in the table: slot 2 is touch_mission2 here
        // but deploys through touch_mission5_deploy. Code that reads a number from either name
        // must know which kind it has.
        std::string name = "touch_mission" + std::to_string(k);
        ClipBuilder btn(name);
        btn.graphic(pic.done()).touchTarget();
        btn.place("number", label(number, x + 10, y + 4, w - 20, 34, Align::Left, menu::accent), 1, 1);
        btn.place("name1", label(m.line1, x + 4, y + 58, w - 8, 18, Align::Center, menu::text), 1, 1);
        if (*m.line2) btn.place("name2", label(m.line2, x + 4, y + 84, w - 8, 18, Align::Center, menu::text), 1, 1);
        b.place(name, btn.build(), f, f);
        // Slot 0 gets no cover, so there is no mission0 child. The offsets move the lock from the
        // middle to the top right corner: 70 + 42 = 112 across and 64 - 38 = 26 down, opposite the
        // mission number.
        if (k > 0) b.place("mission" + std::to_string(k), lockCover("lockCover", x, y, w, h, "", 34, w / 2 - 28, 26 - h / 2), f, f);
    }
    b.place("legendDot", still("legendDot", Pic().fill(circle(184, 262, 6), menu::accent).done()), f, f);
    b.place("legend", label("pistol or carbine mission", 200, 249, 256, 19, Align::Left, menu::dim, false), f, f);
    b.place("back_starter", backButton("back_starter"), f, f);
}

void briefing(ClipBuilder& b, int slot) {
    // slot must be 0 to 17, as operator[] makes no check. It picks both the table row and the
    // frame, so slot 4 is HOSTAGE on frame 6.
    const Mission& m = kMissions[size_t(slot)];
    const int f = kFirstBriefing + slot;
    char number[24];
    std::snprintf(number, sizeof number, "MISSION %02d", slot + 1);
    b.place("pageSub", label(number, -456, -306, 300, 22, Align::Left, menu::accent), f, f);
    b.place("pageTitle", label(m.title, -456, -278, 900, 40, Align::Left, menu::text), f, f);
    b.place("photo", still("reconPhoto", reconPhoto(m.look, -446, -200, 400, 300)), f, f);
    b.place("photoTag", label("RECON", -440, 104, 200, 18, Align::Left, menu::dim), f, f);
    // the briefing text on a panel
    b.place("textPanel", still("briefPanel", panelPic(-16, -212, 472, 330)), f, f);
    b.place("briefing", paragraph(m.briefing, 4, -198, 436, 300, 22, menu::text), f, f);
    // weapon
    b.place("weaponPanel", still("weaponPanel", panelPic(-16, 130, 472, 70)), f, f);
    b.place("weaponTag", label("WEAPON", 2, 152, 120, 20, Align::Left, menu::dim), f, f);
    b.place("weaponName", label(weaponName(m.weapon), 116, 150, 200, 22, Align::Left, menu::accent), f, f);
    b.place("weaponIcon", still("weaponIcon", weaponIcon(m.weapon, 320, 152, 116, menu::khaki)), f, f);
    // The name comes from the table, so the control is named differently on each briefing. Its
    // right edge, 186 + 270 = 456, lines up with both panels.
    b.place(m.deploy, deployButton(m.deploy, 186, 218, 270, 88, "DEPLOY"), f, f);
    b.place("back_briefing", backButton("back_briefing"), f, f);
}

struct Card {
    const char* control;
    const char* title;
    const char* text;
    Weapon weapon;
};

// Shared with the lock covers so that a cover matches its card exactly. Cards start at -450, -142
// and 166, a step of 308, and the last ends at 450.
constexpr float kCardW = 284, kCardH = 380, kCardY = -222;
float cardX(int i) { return -450 + float(i) * (kCardW + 24); }

ClipDefPtr card(const Card& c, float x, const std::string& action) {
    // The amber strip is just painted: the whole card is the touch target, and action is a label
    // on the strip. lockCover relies on the title, picture pane and text heights used here, so
    // move them together.
    const float y = kCardY, w = kCardW, h = kCardH;
    Pic pic;
    pic.fill(round(x + 3, y + 6, w, h, 16), rgb(0x000000, 0.35f));
    pic.fillStroke(round(x, y, w, h, 16), vgrad(y, y + h, rgb(0x3a4629), rgb(0x222a19)), menu::buttonEdge, 2);
    pic.fill(round(x + 14, y + 66, w - 28, 92, 10), rgb(0x12160e, 0.8f));
    // the action strip along the bottom
    pic.fill(round(x + 14, y + h - 70, w - 28, 56, 12), vgrad(y + h - 70, y + h - 14, menu::deployTop, menu::deployBottom));
    ClipBuilder b(c.control);
    b.graphic(pic.done()).touchTarget();
    b.place("title", label(c.title, x + 10, y + 16, w - 20, 26, Align::Center, menu::text), 1, 1);
    b.place("icon", still("icon", weaponIcon(c.weapon, x + 42, y + 98, 200, menu::khaki)), 1, 1);
    b.place("text", paragraph(c.text, x + 18, y + 170, w - 36, 100, 19, menu::dim), 1, 1);
    b.place("action", label(action, x + 14, y + h - 70 + (56 - 26 * 1.35f) / 2, w - 28, 26, Align::Center, menu::ink), 1, 1);
    return b.build();
}

void practisePage(ClipBuilder& b) {
    const int f = kPractise;
    header(b, f, "PRACTISE RANGE", "Shots fired on the ranges never count in your statistics.");
    const Card cards[] = {
        {"practise0_deploy", "SNIPER RANGE", "Steel poppers at every distance. Work on your breathing and your trigger.", Weapon::Rifle},
        {"practise2_deploy", "PISTOL RANGE", "Targets that pop up and come back. Draw, aim, fire, reload.", Weapon::Pistol},
        {"practise3_deploy", "CARBINE RANGE", "A field full of targets to clear at speed.", Weapon::Carbine},
    };
    for (int i = 0; i < 3; ++i) b.place(cards[i].control, card(cards[i], cardX(i), "START"), f, f);
    // Placed after the cards, so the covers hide them. The page places them unconditionally and
    // holds no unlocking rule, just the text. The mission's name is written out here and has to
    // follow a change of title in the mission table.
    b.place("pracPistol", lockCover("lockCover", cardX(1), kCardY, kCardW, kCardH, "Win THE BRIEFCASE to open the pistol range.", 70, 0, 0, "PISTOL RANGE"), f, f);
    b.place("pracM4", lockCover("lockCover", cardX(2), kCardY, kCardW, kCardH, "Win WINTER CABIN to open the carbine range.", 70, 0, 0, "CARBINE RANGE"), f, f);
    b.place("back_starter", backButton("back_starter"), f, f);
}

// Width of one digit of the bold face (all digits share it), as a share of the size.
constexpr float kDigit = 0.696f;

void challengesPage(ClipBuilder& b) {
    const int f = kChallenges;
    header(b, f, "CHALLENGES", "Set a best score. The best stays until you beat it.");
    const Card cards[] = {
        {"sniperChal_deploy", "SNIPER TOWERS", "Fifteen targets and a bonus that falls every moment.", Weapon::Rifle},
        {"kickUps_deploy", "PISTOL KICK-UPS", "Keep the ball in the air by shooting it.", Weapon::Pistol},
        {"timedAssault_deploy", "TIMED ASSAULT", "Three waves against the clock.", Weapon::Carbine},
    };
    for (int i = 0; i < 3; ++i) b.place(cards[i].control, card(cards[i], cardX(i), "PLAY"), f, f);
    // best scores, drawn over the cards' text area
    const float by = kCardY + 262, size = 34;
    for (int i = 0; i < 3; ++i) b.place("bestTag", label("BEST", cardX(i) + 18, by + 4, 80, 20, Align::Left, menu::accent), f, f);
    b.place("score_towers", label("0", cardX(0) + 90, by - 6, 176, size, Align::Right, menu::text), f, f);
    b.place("score_kickUps2", label("0", cardX(1) + 90, by - 6, 176, size, Align::Right, menu::text), f, f);
    // the best time as M:SS.T; the seconds are right-aligned so `zero` fills their tens place
    const float right = cardX(2) + kCardW - 18, d = kDigit * size, g = 2;
    // In numbers: the tenths box starts at 404.3, the dot at 390.7, the seconds box spans 339.4 to
    // 390.7, and the colon starts at 325.1, where the minutes end.
    const float milsL = right - d - 2 * g, dotL = milsL - 0.4f * size, secsR = dotL, colonL = secsR - 2 * d - 2 * g - 0.42f * size;
    b.place("score_timedMils", label("0", milsL, by - 6, d + 2 * g, size, Align::Right, menu::text), f, f);
    b.place("timeDot", label(".", dotL, by - 6, 0.4f * size, size, Align::Center, menu::text), f, f);
    b.place("score_timedSecs", label("0", secsR - 2 * d - 2 * g, by - 6, 2 * d + 2 * g, size, Align::Right, menu::text), f, f);
    // Starts where the seconds box starts but is one digit wide, ending at 367.1. A single
    // right-aligned seconds digit begins there too, so 5 reads as 05. From 10 seconds on the zero
    // would fall on the tens digit, so it suits one-digit seconds.
    b.place("zero", label("0", secsR - 2 * d - 2 * g, by - 6, d + 2 * g, size, Align::Right, menu::text), f, f);
    b.place("timeColon", label(":", colonL, by - 6, 0.42f * size, size, Align::Center, menu::text), f, f);
    b.place("score_timedMins", label("0", colonL - 90, by - 6, 90, size, Align::Right, menu::text), f, f);
    // These covers go after the scores as well, so a locked card shows neither its text nor its
    // best score.
    b.place("chalPistol", lockCover("lockCover", cardX(1), kCardY, kCardW, kCardH, "Win HOSTAGE to open kick-ups.", 70, 0, 0, "PISTOL KICK-UPS"), f, f);
    b.place("chalM4", lockCover("lockCover", cardX(2), kCardY, kCardW, kCardH, "Win THE BRIDGE to open the timed assault.", 70, 0, 0, "TIMED ASSAULT"), f, f);
    b.place("back_starter", backButton("back_starter"), f, f);
}

void statisticsPage(ClipBuilder& b) {
    const int f = kStatistics;
    header(b, f, "STATISTICS", "Campaign, training and every weapon since your first shot.");
    // campaign figures
    b.place("campaignPanel", still("statPanel", panelPic(-456, -216, 300, 420)), f, f);
    b.place("campaignTag", label("CAMPAIGN", -440, -204, 260, 22, Align::Left, menu::accent), f, f);
    struct Row {
        const char* field;
        const char* text;
        const char* start;
    };
    const Row rows[] = {{"wins", "WINS", "0"},           {"fails", "FAILS", "0"},   {"winPerc", "WIN RATE %", "--"},
                        {"perfectWin", "PERFECT WINS", "0"}, {"kills", "KILLS", "0"}};
    for (int i = 0; i < 5; ++i) {
        // Rows are 70 apart, from -156 to 124; the last value's box ends at 164.5, inside the
        // panel, which ends at 204. The last row gets no rule under it.
        const float y = -156 + float(i) * 70;
        b.place("rowLabel", label(rows[i].text, -440, y + 6, 170, 20, Align::Left, menu::dim), f, f);
        b.place(rows[i].field, label(rows[i].start, -290, y, 118, 30, Align::Right, menu::text), f, f);
        if (i < 4) b.place("rowRule", still("rule", Pic().fill(rect(-440, y + 52, 268, 1.5f), rgb(0xd8cfa2, 0.2f)).done()), f, f);
    }
    // shooting table
    b.place("shootPanel", still("statPanel", panelPic(-136, -216, 592, 420)), f, f);
    // cShots, cHits and cPerc are right edges, since the numbers are right aligned; cName and cBar
    // are left edges. The hits box, for instance, runs from 200 - 88 = 112 to 200, and its heading
    // uses the same box width.
    const float cName = -120, cShots = 110, cHits = 200, cPerc = 280, cBar = 294;
    b.place("colShots", label("SHOTS", cShots - 96, -204, 96, 20, Align::Right, menu::accent), f, f);
    b.place("colHits", label("HITS", cHits - 88, -204, 88, 20, Align::Right, menu::accent), f, f);
    b.place("colPerc", label("ACC %", cPerc - 76, -204, 76, 20, Align::Right, menu::accent), f, f);
    b.place("colBar", label("ACCURACY", cBar, -204, 150, 20, Align::Left, menu::accent), f, f);
    struct Weapons {
        const char* name;
        const char* shots;
        const char* hits;
        const char* perc;
        const char* bar;
    };
    const Weapons ws[] = {{"SNIPER", "sniperShots", "sniperHits", "sniperPerc", "sniperBar"},
                          {"PISTOL", "pistolShots", "pistolHits", "pistolPerc", "pistolBar"},
                          {"CARBINE", "arShots", "arHits", "arPerc", "arBar"},
                          {"OVERALL", "shots", "hits", "accuracy", "accBar"}};
    for (int i = 0; i < 4; ++i) {
        // The three weapons sit at -150, -66 and 18; the overall row gets 24 extra and lands at
        // 126, leaving space for the rule drawn at 88.
        const float y = -150 + float(i) * 84 + (i == 3 ? 24 : 0);
        const Color nameColor = i == 3 ? menu::accent : menu::text;
        b.place("weaponLabel", label(ws[i].name, cName, y + 1, 126, 22, Align::Left, nameColor), f, f);
        b.place(ws[i].shots, label("0", cShots - 96, y - 2, 96, 26, Align::Right, menu::text), f, f);
        b.place(ws[i].hits, label("0", cHits - 88, y - 2, 88, 26, Align::Right, menu::text), f, f);
        b.place(ws[i].perc, label("0", cPerc - 76, y - 2, 76, 26, Align::Right, menu::text), f, f);
        // Given by class name, not as a definition, so the four bars share the class registered as
        // statBar. Its drawing starts at (0, 0), which is why it needs at() when the labels here
        // do not.
        b.place(ws[i].bar, "statBar", f, f).at(cBar, y + 4);
    }
    b.place("totalRule", still("rule", Pic().fill(rect(-120, 88, 560, 2), rgb(0xf2a93b, 0.5f)).done()), f, f);
    b.place("back_starter", backButton("back_starter"), f, f);
}

void creditsPage(ClipBuilder& b) {
    const int f = kCredits;
    b.place("emblem", "menuEmblem", f, f).at(0, -196, 0.6f);
    b.place("doneTitle", label("CAMPAIGN COMPLETE", -400, -96, 800, 44, Align::Center, menu::accent), f, f);
    b.place("thanks", label("Thank you for playing LONGSHOT.", -400, -30, 800, 26, Align::Center, menu::text, false), f, f);
    const char* lines[][2] = {
        {"DESIGN AND CODE", "The Longshot team"},
        {"ART AND ANIMATION", "The Longshot team"},
        {"SOUND AND MUSIC", "Made from our own recipes"},
        {"VOICES", "Synthesised speech"},
    };
    for (int i = 0; i < 4; ++i) {
        // Roles end at -10 and names begin at 16, a 26-pixel gutter. Names are 2 pixels larger and
        // start 2 higher to keep each pair level.
        const float y = 30 + float(i) * 42;
        b.place("creditRole", label(lines[i][0], -400, y, 390, 20, Align::Right, menu::dim), f, f);
        b.place("creditName", label(lines[i][1], 16, y - 2, 400, 22, Align::Left, menu::text, false), f, f);
    }
    b.place("back_starter", backButton("back_starter", "MENU"), f, f);
}

ClipDefPtr makeMenu() {
    ClipBuilder b("mission_selecter");
    b.frames(kPages);
    // The same index drives the label and the page, so training is on frame 2 and lightningdig on
    // frame 19.
    for (int k = 0; k < 18; ++k) b.label(kMissions[size_t(k)].label, kFirstBriefing + k);
    b.label("starter", kStarter).label("practise", kPractise).label("challenges", kChallenges);
    // Frame 25 gets a label but no page function: it shows the backdrop alone, as the list is the
    // separate clip achievements_list.
    b.label("statistics", kStatistics).label("credits", kCredits).label("achievements", kAchievements);
    // Goes in first so that the pages are painted over it, and spans all 25 frames.
    b.placeAll("backdrop", loadSvg("menu/backdrop.svg", "menuBackdrop"));
    missionList(b);
    for (int k = 0; k < 18; ++k) briefing(b, k);
    homePage(b);
    practisePage(b);
    challengesPage(b);
    statisticsPage(b);
    creditsPage(b);
    // Without this the playhead would run on from one page to the next.
    holdEveryFrame(b, kPages);
    return b.build();
}

// ---- the statistics bar: frame p shows p per cent (frame 1 empty, frame 100 full) ----

constexpr float kBarW = 150, kBarH = 24;

ClipDefPtr makeStatBar() {
    constexpr int kFrames = 100;
    ClipBuilder b("statBar");
    b.frames(kFrames);
    b.graphic(Pic()
                  .fill(round(0, 0, kBarW, kBarH, 6), rgb(0x0b0e09, 0.85f))
                  .stroke(round(0, 0, kBarW, kBarH, 6), rgb(0xd8cfa2, 0.4f), 1.5f)
                  .done());
    // Drawn from x = 0 so that scaling widens it to the right from its left edge. At full scale it
    // is 144 wide and, moved by 3, leaves 3 pixels free at both ends of the 150-pixel trough.
    GraphicPtr fill = Pic().fill(rect(0, 3, kBarW - 6, kBarH - 6), vgrad(3, kBarH - 3, rgb(0xf6c46a), rgb(0xc77d1c))).done();
    // Both keys repeat x = 3, so just the width changes. Linear steps give (p - 1) / 99 of the
    // width on frame p: frame 1 is empty, frame 50 about 49.5 per cent and frame 100 full.
    b.placeAll("fill", still("barFill", fill)).key(1, {.x = 3, .scaleX = 0}, Ease::Linear).key(kFrames, {.x = 3, .scaleX = 1});
    Pic ticks;
    // Marks at a quarter, half and three quarters: 37.5, 75 and 112.5, less 1 to centre a 2-pixel
    // line. They are placed after the fill so they stay visible across it.
    for (int i = 1; i < 4; ++i) ticks.fill(rect(kBarW * float(i) / 4 - 1, 4, 2, kBarH - 8), rgb(0x0b0e09, 0.55f));
    b.placeAll("ticks", still("barTicks", ticks.done()));
    holdEveryFrame(b, kFrames);
    return b.build();
}

// ---- the transition into the mission list: the scope's dark ring opens out ----

ClipDefPtr makeMagTransition() {
    constexpr int kFrames = 16;
    ClipBuilder b("magTransition");
    b.frames(kFrames);
    // The disc of radius 1200 covers the stage, whose corners are 577 from the centre. The small
    // ellipse added inside it becomes a hole under the even-odd rule, which counts a point inside
    // both outlines as outside.
    Path ringPath = circle(0, 0, 1200);
    ringPath.ellipse(0, 0, 20, 20);
    GraphicPtr ringPic = Pic().fill(std::move(ringPath), rgb(0x050604), FillRule::EvenOdd).done();
    // At scale 36 the hole's radius is 20 * 36 = 720, past the corners, so by frame 15 nothing of
    // the ring is left on the stage. An end scale below about 29 would leave dark corners that
    // vanish abruptly.
    b.place("ring", still("scopeRing", ringPic), 1, kFrames - 1).key(1, {.scaleX = 1, .scaleY = 1}, Ease::In).key(kFrames - 1, {.scaleX = 36, .scaleY = 36});
    Pic reticle;
    reticle.stroke(line(-440, 0, -40, 0), rgb(0x000000, 0.8f), 3);
    reticle.stroke(line(40, 0, 440, 0), rgb(0x000000, 0.8f), 3);
    reticle.stroke(line(0, -300, 0, -40), rgb(0x000000, 0.8f), 3);
    reticle.stroke(line(0, 40, 0, 300), rgb(0x000000, 0.8f), 3);
    reticle.stroke(circle(0, 0, 140), rgb(0x000000, 0.5f), 2);
    // Ends on frame 15 like the ring, faded out by then, which leaves frame 16 empty.
    b.place("reticle", still("scopeReticle", reticle.done()), 1, kFrames - 1)
        .key(1, {.scaleX = 0.4f, .scaleY = 0.4f}, Ease::Out)
        .key(kFrames - 1, {.scaleX = 1.6f, .scaleY = 1.6f, .alpha = 0});
    b.stopAt(kFrames);
    // Made at rest on its last, empty frame; the menu plays it from frame 1.
    b.onCreate([](Clip& c) { c.gotoAndStop(kFrames); });
    return b.build();
}

// ---- the achievements list screen ----
//
// Left column: title, the count `achGot`, a hint and `back_starter`. Right: `list`, the
// eighteen entries, 70 pixels apart; it rests at y 305 with its first entry at the top of the
// stage and scrolls up to y -350, where its last entry ends at the bottom. Each entry has text
// fields `name_<key>` and `how_<key>` that the screen fills, and the cover `<key>` over it.

constexpr float kEntryX = -188, kEntryW = 640, kEntryH = 62, kEntryStep = 70, kListTop = -609;

// The order here is the order on screen, top first. A key added here lengthens the list, but the
// texts "/ 18" and "Eighteen to earn" and the scroll range described above are separate numbers
// that must follow.
const std::array<const char*, 18> kAchievementKeys = {
    "highlytrained", "firstkill", "extraaccurate", "nochance", "loudsurprise", "dietired",
    "savior", "speedhunter", "outoforder", "guardian", "m4mastery", "pistolmastery",
    "headhunter", "bloodthirsty", "sharpshooter", "marksman", "veskar", "orlinveskar"};

// The ribbons reach down to cy - 6 and the disc's top is at cy - 11, so painting the disc after
// them hides where they meet. The colours are arguments because the cover draws the same medal in
// grey.
void medal(Pic& pic, float cx, float cy, Color ribbon, Color disc, Color rim) {
    pic.fill(poly({cx - 14, cy - 26, cx - 2, cy - 26, cx + 6, cy - 6, cx - 6, cy - 6}), ribbon);
    pic.fill(poly({cx + 2, cy - 26, cx + 14, cy - 26, cx + 6, cy - 6, cx - 6, cy - 6}), ribbon);
    pic.fill(circle(cx, cy + 6, 17), disc);
    pic.stroke(circle(cx, cy + 6, 11), rim, 2.5f);
}

ClipDefPtr makeAchievementList() {
    ClipBuilder list("achievementEntries");
    // A clear backing under the whole list: a finger between two entries is still on the list.
    const float listBottom = kListTop + float(kAchievementKeys.size() - 1) * kEntryStep + kEntryH;
    list.graphic(Pic().fill(rect(kEntryX, kListTop - 4, kEntryW, listBottom - kListTop + 8), rgb(0x000000, 0)).done());
    for (size_t i = 0; i < kAchievementKeys.size(); ++i) {
        const std::string key = kAchievementKeys[i];
        const float y = kListTop + float(i) * kEntryStep, x = kEntryX;
        Pic pic;
        pic.fillStroke(round(x, y, kEntryW, kEntryH, 12), vgrad(y, y + kEntryH, rgb(0x3a4629), rgb(0x283120)), menu::buttonEdge, 1.5f);
        medal(pic, x + 38, y + 30, menu::danger, menu::accent, rgb(0x8a5a12));
        list.place("entry", still("achievementEntry", pic.done()), 1, 1);
        list.place("name_" + key, label(key, x + 76, y + 4, kEntryW - 90, 24, Align::Left, menu::text), 1, 1);
        list.place("how_" + key, label("", x + 76, y + 34, kEntryW - 90, 18, Align::Left, menu::dim, false), 1, 1);
        Pic cover;
        // Just 0.55 opaque, so the name and the way to earn it stay readable on a locked entry.
        // The grey medal is drawn at the same centre as the coloured one and hides it.
        cover.fill(round(x, y, kEntryW, kEntryH, 12), rgb(0x0b0e09, 0.55f));
        medal(cover, x + 38, y + 30, rgb(0x4a4a44), rgb(0x6a6a62), rgb(0x3a3a34));
        padlock(cover, x + kEntryW - 34, y + kEntryH / 2, 34, menu::lockGrey);
        // Placed last of the entry's four children so that it lies over the others.
        list.place(key, still("achievementCover", cover.done()), 1, 1);
    }
    ClipDefPtr listDef = list.build();

    ClipBuilder b("achievements_list");
    b.graphic(Pic().fill(rect(-480, -320, 272, 640), rgb(0x10140d, 0.6f)).done());
    b.place("list", listDef, 1, 1).at(0, 305);
    // the left column, drawn over anything the list brings close
    Pic column;
    column.fill(rect(-480, -320, 276, 640), vgrad(-320, 320, rgb(0x242c1c), rgb(0x10140d)));
    column.fill(rect(-206, -320, 2, 640), rgb(0xf2a93b, 0.45f));
    b.place("column", still("achievementColumn", column.done()), 1, 1);
    b.place("title", label("ACHIEVE-", -456, -300, 240, 36, Align::Left, menu::text), 1, 1);
    b.place("title2", label("MENTS", -456, -256, 240, 36, Align::Left, menu::text), 1, 1);
    // The count's box ends at -344 and the total's starts at -338; right aligning the count keeps
    // one- and two-digit numbers next to the slash.
    b.place("achGot", label("0", -456, -170, 112, 64, Align::Right, menu::accent), 1, 1);
    b.place("ofTotal", label("/ 18", -338, -148, 110, 32, Align::Left, menu::dim), 1, 1);
    b.place("earned", label("EARNED", -456, -80, 240, 22, Align::Left, menu::dim), 1, 1);
    b.place("hint", paragraph("Drag the list up and down to see them all.", -456, -20, 230, 120, 20, menu::dim), 1, 1);
    // Repeats backButton's layout with a width of 226 in place of 190, ending at -230 within the
    // column; a change to the shared control has to be copied here.
    const float x = -456, y = 218, w = 226, h = 86;
    Pic icon;
    chevronLeft(icon, x + 38, y + h / 2, 30, menu::khaki);
    b.place("back_starter", button("back_starter", x, y, w, h, "BACK", "", 28, icon.done(), 64), 1, 1);
    return b.build();
}

}  // namespace

void registerMenuArt(AssetLibrary& library) {
    // Just the factories are stored; the pictures are made when a class is first asked for. The
    // names matter inside this file too: the menu places statBar and menuEmblem by class name.
    library.addClip("mission_selecter", makeMenu);
    library.addClip("magTransition", makeMagTransition);
    library.addClip("statBar", makeStatBar);
    library.addClip("achievements_list", makeAchievementList);
    library.addClip("menuEmblem", [] { return loadSvg("menu/emblem.svg", "menuEmblem"); });
}

}  // namespace ls
