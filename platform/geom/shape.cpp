/*
 * Answers hit tests and bounds for shapes, computing the geometry on first use and keeping it.
 * Nothing here resets those caches, so path, stroke and strokeStyle must be final before the first
 * query.
 */
#include "platform/geom/shape.h"

namespace ls {

namespace {
// Hit tests are done in local units; a quarter unit is finer than any touch.
constexpr float kHitTolerance = 0.25f;
}  // namespace

// hitFill_ doubles as the done marker and is set last; hitStroke_ stays null without a visible
// stroke.
void Shape::prepareHit() const {
    if (hitFill_) return;
    auto fill = std::make_shared<Polylines>();
    path.flatten(Matrix{}, kHitTolerance, *fill);
    if (stroke.visible() && strokeStyle.width > 0) {
        auto outline = std::make_shared<Polylines>();
        strokeToPolygons(*fill, strokeStyle, kHitTolerance, *outline);
        hitStroke_ = outline;
    }
    hitFill_ = fill;
}

bool Shape::contains(Vec2 local) const {
    prepareHit();
    if (fill.visible() && polygonContains(*hitFill_, rule, local)) return true;
    return hitStroke_ && polygonContains(*hitStroke_, FillRule::NonZero, local);
}

Rect Shape::bounds() const {
    if (!boundsKnown_) {
        bounds_ = path.bounds();
        if (stroke.visible()) {
            float extra = strokeStyle.width / 2;
            // A miter tip may reach miterLimit half-widths from its vertex: width 4 and limit 4
            // give 2 * 4 = 8.
            if (strokeStyle.join == LineJoin::Miter) extra *= std::max(1.0f, strokeStyle.miterLimit);
            bounds_ = bounds_.outset(extra);
        }
        boundsKnown_ = true;
    }
    return bounds_;
}

// The cached bounds go first, so shapes far from the point are never flattened.
bool Graphic::contains(Vec2 local) const {
    for (const Shape& s : shapes)
        if (s.bounds().contains(local) && s.contains(local)) return true;
    return false;
}

Rect Graphic::bounds() const {
    Rect r;
    for (const Shape& s : shapes) r.add(s.bounds());
    return r;
}

}  // namespace ls
