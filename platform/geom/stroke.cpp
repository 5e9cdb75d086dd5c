#include "platform/geom/stroke.h"

#include <cmath>

namespace ls {

// Simple outline: one quad per segment with butt ends (no joins or caps yet).
void strokeToPolygons(const Polylines& line, const StrokeStyle& style, float tolerance,
                      Polylines& out) {
    float h = style.width / 2;
    for (const Polylines::Contour& c : line.contours) {
        uint32_t n = c.closed ? c.count : c.count - 1;
        for (uint32_t i = 0; i < n && c.count > 1; ++i) {
            Vec2 a = line.points[c.first + i], b = line.points[c.first + (i + 1) % c.count];
            Vec2 d = b - a;
            float len = std::hypot(d.x, d.y);
            if (len == 0) continue;
            Vec2 nrm{-d.y / len * h, d.x / len * h};
            out.beginContour();
            out.addPoint(a + nrm);
            out.addPoint(b + nrm);
            out.addPoint(b - nrm);
            out.addPoint(a - nrm);
            out.contours.back().closed = true;
        }
    }
}

}  // namespace ls
