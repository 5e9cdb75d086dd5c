/*
 * Draws the things figures carry as vector pictures and keeps the table of how each one is held.
 * Small builders turn outlines and gradients into a Graphic, with the long guns sharing one
 * builder that takes their measurements. The lookups at the end index by the Prop value, so the
 * table and the picture cache both follow the order of that enum. A picture is built on the first
 * request for its kind and handed out again from the cache after that.
 */
#include "assets/props.h"

#include <array>
#include <memory>

namespace ls {

namespace {

Shape filled(Path path, Paint fill) {
    Shape s;
    s.path = std::move(path);
    s.fill = std::move(fill);
    return s;
}

// Gun metal: a dark body with a lighter top edge, lit from above.
Paint metal(uint32_t top, uint32_t bottom, float y0, float y1) {
    // The colour reaches its dark end 35% of the way down and stays there: for the pistol, from y
    // -9 to 9, that is at about y -2.7.
    return Paint::linear({0, y0}, {0, y1},
                         {{0, Color::rgb(top)}, {0.35f, Color::rgb(bottom)}, {1, Color::rgb(bottom)}});
}

Path poly(std::initializer_list<Vec2> pts) {
    Path p;
    bool first = true;
    for (Vec2 v : pts) {
        if (first) p.moveTo(v.x, v.y);
        else p.lineTo(v.x, v.y);
        first = false;
    }
    // The comma discards what close() returns and hands back the path itself.
    return p.close(), p;
}

Graphic pistol() {
    Graphic g;
    Path body = poly({{-4, -9}, {17, -9}, {17, -4}, {3, -4}, {3, -2}, {1, 0}, {2, 9}, {-4, 8}, {-5, -3}});
    g.shapes.push_back(filled(body, metal(0x6a6e74, 0x24262a, -9, 9)));
    g.shapes.push_back(filled(Path().rect(-3, -9, 19, 1.6f), Paint::solid(Color::rgb(0x8d9197))));
    return g;
}

// A long gun from a table of its outline and furniture.
Graphic longGun(float butt, float receiverEnd, float guardEnd, float muzzle, bool magazine, bool scope) {
    Graphic g;
    // The outline runs along the top to the muzzle and back underneath, so the x arguments must
    // rise from butt to receiverEnd, guardEnd and muzzle or the edges cross.
    Path body;
    // Stock, receiver, hand guard and barrel in one outline.
    body.moveTo(butt, -9).lineTo(butt + 4, -8).lineTo(-12, -6).lineTo(-12, -9.5f)
        .lineTo(receiverEnd, -9.5f).lineTo(guardEnd, -8.5f).lineTo(guardEnd, -6.5f)
        .lineTo(muzzle, -6.5f).lineTo(muzzle, -4.5f).lineTo(guardEnd, -4.5f).lineTo(guardEnd, -3)
        .lineTo(receiverEnd, -2.5f).lineTo(3, -2.5f).lineTo(0, -2).lineTo(-1, 7).lineTo(-6, 6)
        .lineTo(-5, -1).lineTo(-12, -1).lineTo(butt + 4, 0).lineTo(butt, 2.5f).close();
    // A second contour in the same path, so it shares the body's gradient. It starts at y -3, just
    // inside the receiver's lower edge at -2.5, which leaves no gap.
    if (magazine) body.moveTo(4, -3).lineTo(10, -3).quadTo(11, 6, 14, 12).lineTo(8, 13).quadTo(5, 6, 4, -3).close();
    g.shapes.push_back(filled(body, metal(0x5d6166, 0x1d1f22, -10, 12)));
    if (scope) {
        Path s;
        s.moveTo(-8, -13).lineTo(-4, -15).lineTo(16, -15).lineTo(22, -17).lineTo(22, -10)
            .lineTo(16, -12).lineTo(-4, -12).lineTo(-8, -10).close();
        // Two mounts reach from the tube down to y -9, half a unit into the receiver's top at
        // -9.5, so the scope doesn't float.
        s.rect(2, -12, 3, 3).rect(12, -12, 3, 3);
        g.shapes.push_back(filled(s, metal(0x707780, 0x23262b, -17, -9)));
    } else {
        g.shapes.push_back(filled(Path().rect(-12, -10.5f, receiverEnd + 12, 1.5f),
                                  Paint::solid(Color::rgb(0x7b8086))));
    }
    return g;
}

Graphic phone() {
    Graphic g;
    g.shapes.push_back(filled(Path().roundRect(-3, -3.5f, 13, 4, 1), Paint::solid(Color::rgb(0x1b1d22))));
    g.shapes.push_back(filled(Path().rect(-2, -3, 11, 1.2f), Paint::solid(Color::rgb(0x6aa0d8))));
    return g;
}

// The body starts 4 units from the grip, and the handle reaches x 5 to overlap it. A length of 30
// ends at x 34, with the dark band at 14.5.
Graphic carried(uint32_t base, uint32_t dark, float length, float width, bool handle) {
    Graphic g;
    Path p;
    p.roundRect(4, -width / 2, length, width, 2.5f);
    if (handle) p.moveTo(0, -5).lineTo(5, -5).lineTo(5, -3).lineTo(2, -3).lineTo(2, 3).lineTo(5, 3)
                    .lineTo(5, 5).lineTo(0, 5).close();
    g.shapes.push_back(filled(p, Paint::linear({0, -width / 2}, {0, width / 2},
                                               {{0, Color::rgb(base)}, {0.6f, Color::rgb(base)},
                                                {1, Color::rgb(dark)}})));
    g.shapes.push_back(filled(Path().rect(4 + length * 0.35f, -width / 2, 1.6f, width),
                              Paint::solid(Color::rgb(dark))));
    return g;
}

// Rows are found by position, not by name, so a new Prop needs its row at the same place as in the
// enum.
struct PropEntry {
    const char* name;
    PropHold hold;
};

// weapon, longGun, twoHanded, support, butt, ground
const std::array<PropEntry, size_t(Prop::Count)> kProps = {{
    {"none", {}},
    {"pistol", {true, false, true, {-1, 3}, {-5, 0}, {26, 9}}},
    {"rifle", {true, true, true, {15, -4}, {-36, -3}, {24, 12}}},
    {"carbine", {true, true, true, {13, -4}, {-29, -3}, {22, 12}}},
    {"scopedRifle", {true, true, true, {17, -4}, {-40, -3}, {24, 3}}},
    {"phone", {}},
    {"briefcase", {false, false, false, {}, {}, {20, 20}}},
    {"bag", {false, false, false, {}, {}, {20, 14}}},
}};

}  // namespace

const char* propName(Prop p) { return kProps[size_t(p)].name; }

// The pointer leads into the constant table, so callers never free it.
const PropHold* propHold(Prop p) { return p == Prop::None ? nullptr : &kProps[size_t(p)].hold; }

bool isWeapon(Prop p) { return kProps[size_t(p)].hold.weapon; }

GraphicPtr propGraphic(Prop p) {
    static std::array<GraphicPtr, size_t(Prop::Count)> cache;
    // A reference, so that assigning to g below fills the cache slot.
    GraphicPtr& g = cache[size_t(p)];
    if (g || p == Prop::None) return g;
    switch (p) {
        case Prop::Pistol: g = std::make_shared<Graphic>(pistol()); break;
        // The first number is the butt's x and matches the butt in this prop's table row (-36
        // here); change both together, or the hold no longer meets the drawing.
        case Prop::Rifle: g = std::make_shared<Graphic>(longGun(-36, 14, 40, 60, true, false)); break;
        case Prop::Carbine: g = std::make_shared<Graphic>(longGun(-29, 10, 30, 45, true, false)); break;
        case Prop::ScopedRifle:
            g = std::make_shared<Graphic>(longGun(-40, 16, 30, 78, false, true));
            break;
        case Prop::Phone: g = std::make_shared<Graphic>(phone()); break;
        case Prop::Briefcase: g = std::make_shared<Graphic>(carried(0x5a3a22, 0x3a2414, 30, 38, true)); break;
        case Prop::Bag: g = std::make_shared<Graphic>(carried(0xc9b48a, 0x9c8660, 24, 26, true)); break;
        // A kind without a case leaves its slot empty, and the caller gets null.
        default: break;
    }
    return g;
}

}  // namespace ls
