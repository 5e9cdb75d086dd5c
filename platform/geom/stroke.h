// Turning a stroked outline into polygons that fill with the non-zero rule.
#pragma once
#include <cstdint>

#include "platform/geom/path.h"

namespace ls {

enum class LineCap : uint8_t { Butt, Round, Square };
enum class LineJoin : uint8_t { Miter, Round, Bevel };

struct StrokeStyle {
    float width = 1;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    float miterLimit = 4;
};

// Appends to `out` closed polygons covering every point within width/2 of the contours of
// `line` (open contours get caps, closed ones joins all round). `tolerance` bounds the error
// of round joins and caps. The result is filled with FillRule::NonZero.
void strokeToPolygons(const Polylines& line, const StrokeStyle& style, float tolerance,
                      Polylines& out);

}  // namespace ls
