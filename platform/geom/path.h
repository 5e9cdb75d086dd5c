// Vector paths (lines, quadratic and cubic curves), their flattening into polygons and
// point-in-shape tests under both fill rules.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/geom/geom.h"

namespace ls {

enum class FillRule : uint8_t { NonZero, EvenOdd };

// Flattened contours: points of every contour one after another.
struct Polylines {
    struct Contour {
        uint32_t first = 0, count = 0;
        bool closed = false;
    };
    std::vector<Vec2> points;
    std::vector<Contour> contours;
    Rect bounds;

    void clear() { points.clear(); contours.clear(); bounds = Rect{}; }
    void beginContour() { contours.push_back({uint32_t(points.size()), 0, false}); }
    void addPoint(Vec2 p) { points.push_back(p); contours.back().count++; bounds.add(p); }
    size_t segmentCount() const;
};

class Path {
public:
    enum class Verb : uint8_t { Move, Line, Quad, Cubic, Close };

    Path& moveTo(float x, float y);
    Path& lineTo(float x, float y);
    Path& quadTo(float cx, float cy, float x, float y);
    Path& cubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    Path& close();
    Path& rect(float x, float y, float w, float h);
    Path& ellipse(float cx, float cy, float rx, float ry);
    Path& roundRect(float x, float y, float w, float h, float r);
    // Appends another path's contours mapped through m.
    Path& append(const Path& other, const Matrix& m = Matrix{});

    bool empty() const { return verbs_.empty(); }
    const std::vector<Verb>& verbs() const { return verbs_; }
    const std::vector<Vec2>& points() const { return points_; }
    // Bounds of the control points (contain the curve).
    Rect bounds() const;

    // Curves become line segments no further than `tolerance` from the true curve, measured
    // after mapping through m. Every contour of a fill is implicitly closed.
    void flatten(const Matrix& m, float tolerance, Polylines& out) const;

private:
    std::vector<Verb> verbs_;
    std::vector<Vec2> points_;
};

// Whether p lies inside the filled polygons (contours are closed for the test).
bool polygonContains(const Polylines& poly, FillRule rule, Vec2 p);

}  // namespace ls
