// Fixed scenes of shapes in stage coordinates (960 x 640), shared by the rasterizer tests and
// the rasterizer benchmark. Each is made from a seeded generator, so it is the same every run.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/geom/shape.h"

namespace ls::scenes {

// Builds test pictures as plain lists of filled and stroked shapes. Each scene builder seeds its
// own generator, draws positions, sizes and colours from it while appending shapes, and returns
// them in painting order, back to front. Since the draws come from one running state, adding,
// removing or reordering a draw changes what follows it in that scene. Other scenes stay as they
// are, except that the zoomed one reuses the game picture. The star, blob and fill helpers also
// serve the tests directly.
struct Scene {
    std::string name;
    std::vector<Shape> shapes;
    Matrix view;  // stage to scene view (zoom), before scaling to the frame
};

class Rng {
public:
    // A state of zero would stay zero through the shifts and give 0 on every draw. Adding 1 keeps
    // seed 0 away from it: its state starts at 1.
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    float next() {  // [0, 1)
        s_ ^= s_ << 13; s_ ^= s_ >> 7; s_ ^= s_ << 17;
        // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and
        // rounding cannot bring it to 1.
        return float(s_ >> 40) / float(1 << 24);
    }
    float range(float a, float b) { return a + (b - a) * next(); }
    Color color(uint8_t alpha = 255) {
        // Values in braces are evaluated left to right, so red, green and blue take three draws in
        // that order. The draw stays below 1, so the product stays below 256 and fits a byte.
        return {uint8_t(next() * 256), uint8_t(next() * 256), uint8_t(next() * 256), alpha};
    }

private:
    uint64_t s_;
};

inline Shape filled(Path p, Paint fill, FillRule rule = FillRule::NonZero) {
    Shape s;
    s.path = std::move(p);
    s.fill = std::move(fill);
    s.rule = rule;
    return s;
}

inline Shape stroked(Path p, Paint stroke, float width, LineJoin join, LineCap cap) {
    Shape s;
    s.path = std::move(p);
    s.stroke = std::move(stroke);
    s.strokeStyle.width = width;
    s.strokeStyle.join = join;
    s.strokeStyle.cap = cap;
    return s;
}

// Joins every step-th of the points spaced evenly round a circle, so the outline crosses itself.
// With 5 points and step 2 the order is 0, 2, 4, 1, 3, and the centre is wound twice. The two
// numbers must share no factor, or some points are left out and others repeat.
inline Path star(float cx, float cy, float r, int points, int step, float rotation = 0) {
    Path p;
    for (int i = 0; i < points; ++i) {
        float a = rotation + 2 * float(M_PI) * float(i * step % points) / points;
        float x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) p.moveTo(x, y); else p.lineTo(x, y);
    }
    return p.close();
}

// Makes a rounded, uneven outline from five cubic curves whose end points lie at 0.7 to 1.1 of r.
// It advances the caller's generator by five draws.
inline Path blob(Rng& g, float cx, float cy, float r) {
    Path p;
    int n = 5;
    float k = 0.55f;
    for (int i = 0; i <= n; ++i) {
        float a = 2 * float(M_PI) * i / n;
        // The last pass takes r itself without a draw. The start point has a random radius, so
        // close() joins the two with a straight piece along the angle-zero line.
        float rr = r * (i == n ? 1 : g.range(0.7f, 1.1f));
        if (i == n) rr = r;
        Vec2 pt{cx + rr * std::cos(a), cy + rr * std::sin(a)};
        if (i == 0) { p.moveTo(pt.x, pt.y); continue; }
        float a0 = 2 * float(M_PI) * (i - 1) / n;
        // The first control point starts from the circle of radius r at the previous angle and
        // runs forward along the tangent there.
        Vec2 c1{cx + r * std::cos(a0) - k * r * std::sin(a0), cy + r * std::sin(a0) + k * r * std::cos(a0)};
        // The second control point lies back along the tangent at the end point, its reach scaled
        // by that point's own radius.
        Vec2 c2{pt.x + k * rr * std::sin(a), pt.y - k * rr * std::cos(a)};
        p.cubicTo(c1.x, c1.y, c2.x, c2.y, pt.x, pt.y);
    }
    return p.close();
}

// Two thousand small shapes: rectangles, circles, triangles, some translucent.
inline Scene smallShapes() {
    Scene s{"small", {}, {}};
    Rng g(1);
    for (int i = 0; i < 2000; ++i) {
        float x = g.range(0, 960), y = g.range(0, 640), r = g.range(3, 10);
        Path p;
        switch (i % 3) {
            case 0: p.rect(x - r, y - r * 0.7f, 2 * r, 1.4f * r); break;
            case 1: p.ellipse(x, y, r, r); break;
            default: p.moveTo(x, y - r).lineTo(x + r, y + r).lineTo(x - r, y + r * 0.8f).close(); break;
        }
        // The alpha cycle of 4 and the shape cycle of 3 share no factor, so all three kinds of
        // shape get translucent members, 500 shapes in all.
        s.shapes.push_back(filled(std::move(p), Paint::solid(g.color(i % 4 == 0 ? 160 : 255))));
    }
    return s;
}

// Twenty large shapes covering the frame about three times over.
inline Scene largeShapes() {
    Scene s{"large", {}, {}};
    Rng g(2);
    for (int i = 0; i < 20; ++i) {
        // Centres lie close enough to the borders for shapes to run off the frame: at cx = 150 the
        // four-sided shape starts at x = -150.
        float cx = g.range(150, 810), cy = g.range(100, 540);
        Path p;
        if (i % 2) p.ellipse(cx, cy, g.range(220, 300), g.range(140, 200));
        else p.moveTo(cx - 300, cy - 150).lineTo(cx + 280, cy - 190).lineTo(cx + 260, cy + 170)
                 .lineTo(cx - 240, cy + 150).close();
        s.shapes.push_back(filled(std::move(p), Paint::solid(g.color(i % 3 == 0 ? 200 : 255))));
    }
    return s;
}

// Linear and radial gradients with every spread, full-frame sky included.
inline Scene gradients() {
    Scene s{"gradients", {}, {}};
    Rng g(3);
    Path sky;
    sky.rect(0, 0, 960, 640);
    s.shapes.push_back(filled(sky, Paint::linear({0, 0}, {0, 640},
        {{0, Color::rgb(0x1d3b6e)}, {0.6f, Color::rgb(0x8fb7e0)}, {1, Color::rgb(0xf2d9a8)}})));
    for (int i = 0; i < 40; ++i) {
        float cx = g.range(60, 900), cy = g.range(60, 580), r = g.range(30, 120);
        Paint paint;
        std::vector<GradientStop> stops{{0, g.color()}, {0.5f, g.color(200)}, {1, g.color()}};
        if (i % 2) {
            paint = Paint::radial({cx, cy}, r * 0.6f, stops);
            // Moves p1 off the centre by about 0.28 r, which stays inside the gradient radius of
            // 0.6 r.
            paint.p1 = {cx + r * 0.2f, cy - r * 0.2f};
        } else {
            // The gradient's axis spans 0.6 r across a shape 2 r wide, so much of the shape lies
            // beyond both ends and shows the spread.
            paint = Paint::linear({cx - r * 0.3f, cy}, {cx + r * 0.3f, cy + r * 0.2f}, stops);
        }
        // The spread is picked by number, so this relies on 0, 1 and 2 being its values. Paint
        // kind and outline repeat every 4 shapes and the spread every 3, so 12 shapes show all the
        // combinations.
        paint.spread = Paint::Spread(i % 3);
        Path p;
        if (i % 4 < 2) p.ellipse(cx, cy, r, r * 0.8f); else p.roundRect(cx - r, cy - r * 0.6f, 2 * r, 1.2f * r, 12);
        s.shapes.push_back(filled(std::move(p), paint));
    }
    return s;
}

// A game-like picture: sky, hills, buildings with windows, trees, people, HUD outlines.
// About 300 paths and 3,000 flattened segments.
inline Scene gameFrame() {
    // The counts below add up to 284 shapes: sky, sun, 3 hills, 14 buildings of 9 shapes, 40 trees
    // of 2, 22 figures of 3, 6 rings and the scope.
    Scene s{"typical", {}, {}};
    Rng g(4);
    Path sky;
    sky.rect(-960, -640, 2880, 1920);
    s.shapes.push_back(filled(sky, Paint::linear({0, 0}, {0, 400},
        {{0, Color::rgb(0x2b4a7a)}, {1, Color::rgb(0xd8c49a)}})));
    // Both stops have the same colour and differ in alpha, so the glow fades without darkening. It
    // reaches zero at radius 90, right at the circle's edge.
    Paint sun = Paint::radial({760, 110}, 90, {{0, Color::rgb(0xfff4c0)}, {1, Color::rgb(0xfff4c0, 0)}});
    Path sunPath;
    sunPath.ellipse(760, 110, 90, 90);
    s.shapes.push_back(filled(sunPath, sun));
    for (int h = 0; h < 3; ++h) {
        Path hill;
        float base = 360 + h * 70;
        hill.moveTo(-100, 700).lineTo(-100, base);
        for (int i = 0; i < 6; ++i) {
            float x0 = -100 + i * 200;
            // Six curves of 200 units run from x = -100 to 1100, where the closing line goes down.
            // Y grows downward, so control points above the base raise the ridge.
            hill.cubicTo(x0 + 60, base - g.range(20, 90), x0 + 140, base - g.range(20, 90), x0 + 200, base);
        }
        hill.lineTo(1100, 700).close();
        uint8_t v = uint8_t(140 - h * 35);
        s.shapes.push_back(filled(std::move(hill), Paint::solid({uint8_t(v / 2), v, uint8_t(v / 3), 255})));
    }
    for (int b = 0; b < 14; ++b) {
        float x = 20 + b * 68, w = g.range(40, 60), top = g.range(180, 330);
        Path body;
        body.rect(x, top, w, 470 - top);
        s.shapes.push_back(filled(std::move(body), Paint::solid(g.color())));
        for (int k = 0; k < 8; ++k) {
            Path win;
            // k / 2 must stay an integer division: it gives the row, and k % 2 the column. Window
            // 5 is in column 1, row 2, at top + 64. The last row ends at top + 104, inside the
            // shortest building of 140.
            win.rect(x + 6 + (k % 2) * (w / 2 - 3), top + 12 + (k / 2) * 26, w / 2 - 12, 14);
            s.shapes.push_back(filled(std::move(win), Paint::solid(Color::rgb(0xf5e6a0, 220))));
        }
    }
    for (int t = 0; t < 40; ++t) {
        float x = g.range(0, 960), y = g.range(470, 600), r = g.range(14, 34);
        Path trunk;
        trunk.rect(x - 3, y, 6, r);
        s.shapes.push_back(filled(std::move(trunk), Paint::solid(Color::rgb(0x5a3b22))));
        s.shapes.push_back(filled(blob(g, x, y - r * 0.4f, r), Paint::solid(g.color())));
    }
    for (int f = 0; f < 22; ++f) {
        float x = g.range(40, 920), y = g.range(480, 600);
        Path head;
        head.ellipse(x, y - 34, 5, 6);
        s.shapes.push_back(filled(std::move(head), Paint::solid(Color::rgb(0xe0b08a))));
        Path body;
        body.moveTo(x - 6, y - 27).lineTo(x + 6, y - 27).lineTo(x + 5, y - 8).lineTo(x - 5, y - 8).close();
        s.shapes.push_back(filled(std::move(body), Paint::solid(g.color())));
        Path legs;
        // The second moveTo starts a separate open line, so each leg gets its own round caps and
        // no stroke joins the feet.
        legs.moveTo(x - 3, y - 8).lineTo(x - 6, y + 6).moveTo(x + 3, y - 8).lineTo(x + 5, y + 6);
        s.shapes.push_back(stroked(std::move(legs), Paint::solid(Color::rgb(0x222233)), 3,
                                   LineJoin::Round, LineCap::Round));
    }
    for (int c = 0; c < 6; ++c) {
        Path ring;
        ring.roundRect(30 + c * 110, 20, 90, 90, 18);
        s.shapes.push_back(stroked(std::move(ring), Paint::solid(Color::rgb(0xffffff, 200)), 4,
                                   LineJoin::Miter, LineCap::Butt));
    }
    Path scope;
    scope.ellipse(480, 320, 150, 150);
    scope.moveTo(330, 320).lineTo(630, 320).moveTo(480, 170).lineTo(480, 470);
    s.shapes.push_back(stroked(std::move(scope), Paint::solid(Color::rgb(0x000000, 220)), 2,
                               LineJoin::Miter, LineCap::Butt));
    return s;
}

// The game picture seen through a scope 12 times closer: most of it lies off the frame.
inline Scene zoomed() {
    Scene s = gameFrame();
    s.name = "zoomed";
    const float z = 12;
    // Read from right to left: stage point (300, 420) goes to the origin, is enlarged, then lands
    // at the centre (480, 320). About 80 x 53 stage units remain in view.
    s.view = Matrix::translate(480, 320) * Matrix::scale(z, z) * Matrix::translate(-300, -420);
    return s;
}

// Self-intersecting stars under both rules, slivers and coincident edges.
inline Scene stress() {
    Scene s{"stress", {}, {}};
    Rng g(6);
    for (int i = 0; i < 30; ++i) {
        float cx = g.range(60, 900), cy = g.range(60, 580), r = g.range(30, 120);
        // Gives 5, 7, 9 or 11 points with steps 2, 3, 4 or 5, pairs without a common factor.
        // Even-odd falls on 7 and 11, whose centres are wound 3 and 5 times and so stay filled.
        int pts = 5 + (i % 4) * 2;
        s.shapes.push_back(filled(star(cx, cy, r, pts, pts / 2, g.range(0, 6)), Paint::solid(g.color(220)),
                                  i % 2 ? FillRule::EvenOdd : FillRule::NonZero));
    }
    for (int i = 0; i < 60; ++i) {
        float x = g.range(0, 960), y = g.range(0, 640), a = g.range(0, 6.28f), l = g.range(100, 500);
        Path p;
        // The third point is half a unit from the second, so the triangle is thinner than a pixel
        // along its whole length at scale 1.
        p.moveTo(x, y).lineTo(x + l * std::cos(a), y + l * std::sin(a))
            .lineTo(x + l * std::cos(a) + 0.4f, y + l * std::sin(a) + 0.3f).close();
        s.shapes.push_back(filled(std::move(p), Paint::solid(g.color())));
    }
    for (int i = 0; i < 40; ++i) {
        float x = g.range(0, 900), y = g.range(0, 600);
        Path a, b;
        a.rect(x, y, 30, 40);
        b.rect(x + 30, y, 30, 40);  // shares an edge with a
        Color c = g.color();
        s.shapes.push_back(filled(std::move(a), Paint::solid(c)));
        s.shapes.push_back(filled(std::move(b), Paint::solid(c)));
        Path twice;
        // Each point inside is wound twice, so under even-odd the pair cancels and should leave no
        // ink.
        twice.rect(x, y + 45, 25, 25).rect(x, y + 45, 25, 25);  // the same edges twice
        s.shapes.push_back(filled(std::move(twice), Paint::solid(g.color(180)), FillRule::EvenOdd));
    }
    return s;
}

inline std::vector<Scene> all() {
    // Builds the scenes anew at each call, the game picture twice, so keep the result rather than
    // calling this in a loop.
    return {smallShapes(), largeShapes(), gradients(), zoomed(), gameFrame(), stress()};
}

}  // namespace ls::scenes
