// A picture: filled and stroked paths in a clip's local coordinates.
#pragma once
#include <memory>
#include <vector>

#include "platform/geom/paint.h"
#include "platform/geom/path.h"
#include "platform/geom/stroke.h"

namespace ls {

struct Shape {
    Path path;
    FillRule rule = FillRule::NonZero;
    Paint fill;
    Paint stroke;  // Kind::None when the shape has no outline
    StrokeStyle strokeStyle;
    float opacity = 1;  // multiplies both fill and stroke alpha

    // Whether a local point hits the filled area or the stroke. Opacity does not matter.
    bool contains(Vec2 local) const;
    // Bounds of fill and stroke in local coordinates.
    Rect bounds() const;

private:
    // Flattened once in local coordinates for hit tests.
    mutable std::shared_ptr<Polylines> hitFill_, hitStroke_;
    mutable Rect bounds_;
    mutable bool boundsKnown_ = false;
    void prepareHit() const;
};

struct Graphic {
    std::vector<Shape> shapes;

    bool contains(Vec2 local) const;
    Rect bounds() const;
};

using GraphicPtr = std::shared_ptr<const Graphic>;

}  // namespace ls
