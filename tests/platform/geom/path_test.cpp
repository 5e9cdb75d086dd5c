#include "platform/geom/path.h"

#include <gtest/gtest.h>

namespace ls {
namespace {

// Two nested squares drawn in the same direction, and a figure-eight star.
Polylines flatten(const Path& p) {
    Polylines out;
    p.flatten(Matrix{}, 0.1f, out);
    return out;
}

TEST(PolygonContains, FillRulesOnNestedSquares) {
    Path nested;
    nested.rect(0, 0, 100, 100).rect(25, 25, 50, 50);
    Polylines poly = flatten(nested);
    struct Case { Vec2 p; bool nonZero, evenOdd; };
    const Case cases[] = {
        {{10, 10}, true, true},    // between the squares
        {{50, 50}, true, false},   // inside both: winding 2
        {{150, 50}, false, false}, // outside
        {{-1, 50}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(polygonContains(poly, FillRule::NonZero, c.p), c.nonZero) << c.p.x << "," << c.p.y;
        EXPECT_EQ(polygonContains(poly, FillRule::EvenOdd, c.p), c.evenOdd) << c.p.x << "," << c.p.y;
    }
}

TEST(PathFlatten, CurvesStayWithinTolerance) {
    Path circle;
    circle.ellipse(0, 0, 100, 100);
    Polylines poly;
    circle.flatten(Matrix::scale(3, 3), 0.25f, poly);
    for (Vec2 p : poly.points) EXPECT_NEAR(std::hypot(p.x, p.y), 300, 0.6f);
    // A point just inside the true circle but outside a crude polygon still hits.
    EXPECT_TRUE(polygonContains(poly, FillRule::NonZero, {0, 299}));
    EXPECT_FALSE(polygonContains(poly, FillRule::NonZero, {213, 213}));
}

TEST(PathFlatten, QuadraticsStayWithinTolerance) {
    // A parabola y = x^2 / 100 from x = -100 to 100 as one quadratic curve.
    Path arc;
    arc.moveTo(-100, 100).quadTo(0, -100, 100, 100);
    Polylines poly;
    const float tol = 0.25f;
    arc.flatten(Matrix{}, tol, poly);
    for (size_t i = 0; i + 1 < poly.points.size(); ++i) {
        Vec2 a = poly.points[i], b = poly.points[i + 1];
        float mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        EXPECT_LE(std::abs(my - mx * mx / 100), tol * 1.01f) << "segment " << i;
    }
}

TEST(PathFlatten, UnclosedContourIsFilledAsClosed) {
    Path tri;
    tri.moveTo(0, 0).lineTo(10, 0).lineTo(0, 10);
    Polylines poly = flatten(tri);
    ASSERT_EQ(poly.contours.size(), 1u);
    EXPECT_FALSE(poly.contours[0].closed);
    EXPECT_TRUE(polygonContains(poly, FillRule::NonZero, {2, 2}));
}

TEST(MatrixTest, InverseUndoesTransform) {
    Matrix m = Matrix::trs(30, -40, -2, 0.5f, 33);
    Vec2 p{7, 11};
    Vec2 back = m.inverted().apply(m.apply(p));
    EXPECT_NEAR(back.x, 7, 1e-4);
    EXPECT_NEAR(back.y, 11, 1e-4);
}

}  // namespace
}  // namespace ls
