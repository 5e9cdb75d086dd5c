// What fills a shape: a solid colour or a linear or radial gradient.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/geom/geom.h"

namespace ls {

// Non-premultiplied 8-bit colour.
struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    static Color rgb(uint32_t hex, uint8_t alpha = 255) {
        return {uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex), alpha};
    }
    bool operator==(const Color&) const = default;
};

struct GradientStop {
    float offset = 0;  // 0..1
    Color color;
};

struct Paint {
    enum class Kind : uint8_t { None, Solid, Linear, Radial };
    enum class Spread : uint8_t { Pad, Reflect, Repeat };

    Kind kind = Kind::None;
    Color color;                      // Solid
    std::vector<GradientStop> stops;  // Linear and Radial, sorted by offset
    Spread spread = Spread::Pad;
    // Gradient geometry in the gradient's own space, mapped into the shape's local space by
    // `gradientTransform`. Linear: from p0 (offset 0) to p1 (offset 1). Radial: centre `p0`,
    // radius `radius`, focal point `p1`.
    Vec2 p0, p1;
    float radius = 0;
    Matrix gradientTransform;

    static Paint none() { return {}; }
    static Paint solid(Color c) { Paint p; p.kind = Kind::Solid; p.color = c; return p; }
    static Paint linear(Vec2 from, Vec2 to, std::vector<GradientStop> stops) {
        Paint p; p.kind = Kind::Linear; p.p0 = from; p.p1 = to; p.stops = std::move(stops); return p;
    }
    static Paint radial(Vec2 centre, float radius, std::vector<GradientStop> stops) {
        Paint p; p.kind = Kind::Radial; p.p0 = centre; p.p1 = centre; p.radius = radius;
        p.stops = std::move(stops); return p;
    }
    bool visible() const { return kind != Kind::None; }
};

// Colour transform: each channel c becomes c * mul + off (offsets in 0..255 units).
struct ColorTransform {
    float rMul = 1, gMul = 1, bMul = 1, aMul = 1;
    float rOff = 0, gOff = 0, bOff = 0, aOff = 0;

    bool identity() const {
        return rMul == 1 && gMul == 1 && bMul == 1 && aMul == 1 && rOff == 0 && gOff == 0 &&
               bOff == 0 && aOff == 0;
    }
};

// parent * child: multipliers multiply; the child's offsets are scaled by the parent's
// multipliers and the parent's offsets are added.
inline ColorTransform operator*(const ColorTransform& p, const ColorTransform& c) {
    return {p.rMul * c.rMul, p.gMul * c.gMul, p.bMul * c.bMul, p.aMul * c.aMul,
            p.rMul * c.rOff + p.rOff, p.gMul * c.gOff + p.gOff,
            p.bMul * c.bOff + p.bOff, p.aMul * c.aOff + p.aOff};
}

}  // namespace ls
