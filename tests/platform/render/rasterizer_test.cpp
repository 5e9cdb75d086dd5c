// The rasterizer against Cairo, fill rules, clipping and colour handling; batched drawing
// against drawing each fill as it comes.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "platform/render/canvas.h"
#include "tests/platform/render/cairo_reference.h"
#include "tests/platform/render/render_scenes.h"

namespace ls {
namespace {

using scenes::filled;
using scenes::stroked;

// Paths of every kind the game draws: both fill rules, curves, gradients, strokes, alpha.
scenes::Scene fixedScene() {
    // Laid out in 960 x 640 coordinates, which drawOurs and drawCairo scale to the frame.
    scenes::Scene s{"fixed", {}, {}};
    // The same star is drawn under both rules: where its outline winds twice round a point,
    // NonZero fills and EvenOdd leaves a gap.
    s.shapes.push_back(filled(scenes::star(160, 160, 120, 5, 2), Paint::solid(Color::rgb(0x3366cc)),
                              FillRule::NonZero));
    s.shapes.push_back(filled(scenes::star(420, 160, 120, 5, 2), Paint::solid(Color::rgb(0xcc3333)),
                              FillRule::EvenOdd));
    Path curves;
    curves.moveTo(560, 40).quadTo(760, 0, 700, 200).cubicTo(650, 320, 520, 300, 600, 120).close();
    s.shapes.push_back(filled(curves, Paint::solid(Color::rgb(0x22aa55, 180))));
    Path ring;
    // Under EvenOdd the inner ellipse is a hole, whichever way the two outlines run.
    ring.ellipse(830, 150, 100, 80).ellipse(830, 150, 50, 40);
    s.shapes.push_back(filled(ring, Paint::solid(Color::rgb(0x884400)), FillRule::EvenOdd));
    Path box;
    box.rect(40, 330, 280, 140);
    s.shapes.push_back(filled(box, Paint::linear({40, 0}, {320, 0},
        {{0, Color::rgb(0xff0000)}, {0.5f, Color::rgb(0x00ff00, 128)}, {1, Color::rgb(0x0000ff)}})));
    // The axis is far shorter than the box it colours. At the box's corners the gradient position
    // runs from about 1.9 at the top left to 5.5 at the bottom right, so the ramp turns back
    // several times inside it.
    Paint reflect = Paint::linear({360, 0}, {420, 30}, {{0, Color::rgb(0xffffff)}, {1, Color::rgb(0x202020)}});
    reflect.spread = Paint::Spread::Reflect;
    Path box2;
    box2.rect(340, 330, 200, 140);
    s.shapes.push_back(filled(box2, reflect));
    Paint radial = Paint::radial({680, 400}, 90, {{0, Color::rgb(0xffee88)}, {1, Color::rgb(0x553311)}});
    // Moves the focus off the centre by (-30, -30), about 42 units, well inside the radius of 90.
    radial.p1 = {650, 370};
    radial.spread = Paint::Spread::Repeat;
    // Squashes the gradient about its own centre, which stays at (680, 400). Its radius becomes 54
    // vertically and stays 90 horizontally, so the 120 by 90 disc reaches past it both ways and
    // shows the repeat.
    radial.gradientTransform = Matrix::translate(680, 400) * Matrix::scale(1, 0.6f) * Matrix::translate(-680, -400);
    Path disc;
    disc.ellipse(680, 400, 120, 90);
    s.shapes.push_back(filled(disc, radial));
    Path zig;
    // This zigzag comes three times, 260 units apart, with a different join and cap each time. It
    // is left open so that the caps show.
    zig.moveTo(40, 520).lineTo(120, 600).lineTo(200, 510).lineTo(260, 610);
    s.shapes.push_back(stroked(zig, Paint::solid(Color::rgb(0x000000)), 14, LineJoin::Miter, LineCap::Butt));
    Path zig2;
    zig2.moveTo(300, 520).lineTo(380, 600).lineTo(460, 510).lineTo(520, 610);
    s.shapes.push_back(stroked(zig2, Paint::solid(Color::rgb(0x0044aa, 200)), 14, LineJoin::Round, LineCap::Round));
    Path zig3;
    zig3.moveTo(560, 520).lineTo(640, 600).lineTo(720, 510).lineTo(780, 610);
    s.shapes.push_back(stroked(zig3, Paint::solid(Color::rgb(0xaa0044)), 14, LineJoin::Bevel, LineCap::Square));
    Path closed;
    closed.roundRect(820, 500, 110, 100, 20);
    // Fill and stroke on one shape. Half of the 6-unit stroke lies over the fill, and at opacity
    // 0.8 the fill shows through that half, so the order of the two matters.
    Shape both = filled(closed, Paint::solid(Color::rgb(0xeeeeee)));
    both.stroke = Paint::solid(Color::rgb(0x333333));
    both.strokeStyle.width = 6;
    both.opacity = 0.8f;
    s.shapes.push_back(both);
    return s;
}

// Draws without a batch. The matrix first applies the scene's view and then scales 960 x 640 to
// the frame, by 2 for 1920 x 1280. The result serves both the comparison with Cairo and the one
// between compositing paths.
Framebuffer drawOurs(const scenes::Scene& s, int w, int h, const ColorTransform& ct = {}) {
    Framebuffer fb(w, h);
    fb.clear(Color::rgb(0xffffff));
    Canvas canvas(fb);
    Matrix m = Matrix::scale(w / 960.0f, h / 640.0f) * s.view;
    for (const Shape& shape : s.shapes) canvas.drawShape(shape, m, ct);
    return fb;
}

// Uses the same background, matrix and shape order as drawOurs, so that what differs comes from
// the drawing and not from the set-up.
Framebuffer drawCairo(const scenes::Scene& s, int w, int h, const ColorTransform& ct = {}) {
    cairoref::Surface surface(w, h);
    surface.clear(Color::rgb(0xffffff));
    Matrix m = Matrix::scale(w / 960.0f, h / 640.0f) * s.view;
    for (const Shape& shape : s.shapes) cairoref::drawShape(surface.cr, shape, m, ct);
    return surface.toFramebuffer();
}

// Cairo flattens nearly exactly here, so the comparison measures our own flattening too.
TEST(Rasterizer, MatchesCairoOnEveryScene) {
    std::vector<scenes::Scene> all = scenes::all();
    all.insert(all.begin(), fixedScene());
    struct Size { int w, h; };
    for (Size size : {Size{960, 640}, Size{1920, 1280}}) {
        for (const scenes::Scene& s : all) {
            Framebuffer ours = drawOurs(s, size.w, size.h), ref = drawCairo(s, size.w, size.h);
            cairoref::Difference d = cairoref::compare(ours, ref);
            SCOPED_TRACE(s.name + " at " + std::to_string(size.w));
            std::printf("%-10s %5d  mean %.3f  edge %.3f  largest %d\n", s.name.c_str(), size.w,
                        d.mean, d.edgeMean, d.largest);
            // The mean alone would miss a local error: one pixel wrong by 255 in all four channels
            // adds only 1020 / 2457600, about 0.0004, at 960 x 640. The limit on the largest
            // difference catches that. The edge mean is printed but has no limit.
            EXPECT_LE(d.mean, 1.0);
            EXPECT_LE(d.largest, 32) << "at " << d.largestX << "," << d.largestY << ": ours " << std::hex
                                     << ours.row(d.largestY)[d.largestX] << ", Cairo's "
                                     << ref.row(d.largestY)[d.largestX];
        }
    }
}

// ---- batches ----

// A picture to draw over that is not one colour, a quarter of it translucent, so that a fill
// drawn where it should not be, or left out where it should show, changes pixels.
Framebuffer background(int w, int h, uint64_t seed) {
    // The picture has to depend on nothing but the size and seed: expectBatchedAsDirect makes it
    // anew for each run, and once more to check the unflushed frame.
    Framebuffer fb(w, h);
    scenes::Rng g(seed);
    for (uint32_t& p : fb.pixels())
        p = packPremultiplied(g.color(g.next() < 0.75f ? 255 : uint8_t(g.next() * 256)));
    return fb;
}

// Where two pictures first differ; empty when they are the same.
std::string firstDifference(const Framebuffer& a, const Framebuffer& b) {
    // Checked first, because the loops below use the size of `a` to read rows of both.
    if (a.width() != b.width() || a.height() != b.height()) return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.row(y)[x] != b.row(y)[x]) {
                // Room enough for the longest text: two coordinates of up to 11 characters and two
                // 8-digit pixels come to about 60.
                char text[80];
                std::snprintf(text, sizeof text, "first at %d,%d: %08x against %08x", x, y, a.row(y)[x], b.row(y)[x]);
                return text;
            }
    return {};
}

// What a drawing may use besides the canvas: a second frame to switch to, and the rows of a
// window that must outlive the drawing.
struct Targets {
    // `main` is the frame the canvas starts on and the batch is opened for; a drawing may switch
    // to `other`, which is compared as well.
    Framebuffer main, other;
    // Kept here and not in the drawing, because the last flush comes after the drawing has
    // returned, when its locals are gone.
    std::vector<RowSpan> window;
};
// Draws in stage coordinates (960 x 640) mapped to the frame by `stage`.
using Drawing = std::function<void(Canvas&, Targets&, const Matrix& stage)>;

// Runs the drawing directly and again in one batch flushed at its end; every pixel of both
// frames must be the same. Unless the drawing does something that flushes the batch on the
// way, the batch must also have left the frame untouched until the flush.
void expectBatchedAsDirect(const Drawing& drawing, int w, int h, bool flushesOnTheWay) {
    const Matrix stage = Matrix::scale(float(w) / 960, float(h) / 640);
    // Set by the batched run alone: its main frame as it stood just before the last flush.
    Framebuffer unflushed;
    auto run = [&](bool batched) {
        // Fresh frames from fixed seeds, so both runs start from the same pixels. `t` is declared
        // before the canvas, and so outlives it.
        Targets t{background(w, h, 1), background(w, h, 2), {}};
        Canvas canvas(t.main);
        if (batched) canvas.beginBatch();
        drawing(canvas, t, stage);
        if (batched) {
            // Has to be copied before the flush, which is what changes the frame.
            unflushed = t.main;
            canvas.flush();
        }
        return t;
    };
    const Targets direct = run(false), batched = run(true);
    EXPECT_EQ(firstDifference(batched.main, direct.main), "") << "batched against direct";
    EXPECT_EQ(firstDifference(batched.other, direct.other), "") << "batched against direct, second frame";
    // The same seed as the main frame in `run`, so any difference means that a fill reached the
    // frame early.
    if (!flushesOnTheWay) {
        EXPECT_EQ(firstDifference(unflushed, background(w, h, 1)), "") << "drawn before the flush";
    }
}

// A window leaving every pixel showing sends each run through a mask, where a plain colour's
// edge pixels are otherwise composited straight from their sums, one by one or four at a
// time, and rectangles straight from their sides. The pixels are the same either way.
TEST(Rasterizer, EveryCompositingPathGivesTheSamePixels) {
    std::vector<scenes::Scene> all = scenes::all();
    all.insert(all.begin(), fixedScene());
    // At 960 the scale is 1. At 777 it is about 0.81, which moves whole-number edges to fractions
    // of a pixel, 100 to 80.94 for example, and so gives partly covered pixels.
    for (int w : {960, 777}) {
        const int h = w * 2 / 3;
        // One span for each row, covering it from side to side. It hides nothing, yet a window is
        // set, and that is what selects the other path. It outlives the canvases that are handed
        // its data.
        const std::vector<RowSpan> whole(size_t(h), RowSpan{0, w});
        for (const scenes::Scene& s : all) {
            SCOPED_TRACE(s.name + " at " + std::to_string(w) + " wide");
            Framebuffer windowed(w, h);
            // Must be the colour drawOurs clears to, or the pictures would differ before any shape
            // is drawn.
            windowed.clear(Color::rgb(0xffffff));
            Canvas canvas(windowed);
            canvas.setWindow(whole.data(), h);
            const Matrix m = Matrix::scale(w / 960.0f, h / 640.0f) * s.view;
            for (const Shape& shape : s.shapes) canvas.drawShape(shape, m);
            EXPECT_EQ(firstDifference(windowed, drawOurs(s, w, h)), "");
        }
    }
}

// Ordinary scenes, with no window, clear or change of frame between the fills, so the batch is
// also expected to leave the frame untouched until its end.
TEST(RasterizerBatch, EverySceneAsDrawnDirectly) {
    std::vector<scenes::Scene> all = scenes::all();
    all.insert(all.begin(), fixedScene());
    struct Size { int w, h; };
    for (Size size : {Size{960, 640}, Size{1920, 1280}, Size{777, 518}}) {
        for (const scenes::Scene& s : all) {
            SCOPED_TRACE(s.name + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
            expectBatchedAsDirect([&s](Canvas& c, Targets&, const Matrix& stage) {
                for (const Shape& shape : s.shapes) c.drawShape(shape, stage * s.view);
            }, size.w, size.h, false);
        }
    }
}

Paint opaque(uint32_t hex) { return Paint::solid(Color::rgb(hex)); }
Paint seeThrough(uint32_t hex, uint8_t alpha) { return Paint::solid(Color::rgb(hex, alpha)); }

Shape box(float x, float y, float w, float h, Paint paint) {
    Path p;
    p.rect(x, y, w, h);
    return filled(std::move(p), std::move(paint));
}

Shape oval(float cx, float cy, float rx, float ry, Paint paint) {
    Path p;
    p.ellipse(cx, cy, rx, ry);
    return filled(std::move(p), std::move(paint));
}

// A quadrilateral `width` wide from a to b: a sliver when thin.
Shape sliver(Vec2 a, Vec2 b, float width, Paint paint) {
    Path p;
    // `width` runs along x, not across the shape, so a nearly level sliver is far thinner than its
    // number. From (0, 15.5) to (960, 16.5) with width 0.5 it is only about 0.0005 thick, yet it
    // crosses the whole stage.
    p.moveTo(a.x, a.y).lineTo(b.x, b.y).lineTo(b.x + width, b.y).lineTo(a.x + width, a.y).close();
    return filled(std::move(p), std::move(paint));
}

// Solid shapes for covers to hide or to leave showing: translucent and opaque colours, stars
// under both rules, a stroke and many small shapes.
const std::vector<Shape>& underlayShapes() {
    // Built once and handed out by reference, so direct and batched runs draw the very same
    // objects, as do the repeated frames of the coverage case.
    static const std::vector<Shape> shapes = [] {
        std::vector<Shape> v;
        v.push_back(box(60, 40, 300, 200, seeThrough(0x3366cc, 150)));
        v.push_back(oval(600, 200, 220, 150, opaque(0xff8800)));
        Path rounded;
        rounded.roundRect(300, 300, 400, 250, 30);
        v.push_back(filled(std::move(rounded), seeThrough(0x113355, 200)));
        v.push_back(filled(scenes::star(480, 320, 250, 7, 3), opaque(0xcc3333), FillRule::EvenOdd));
        v.push_back(filled(scenes::star(200, 480, 140, 5, 2), seeThrough(0x22aa55, 170)));
        Path zig;
        zig.moveTo(40, 600).lineTo(300, 330).lineTo(560, 610).lineTo(920, 20);
        // Translucent and 9 wide, running almost from one side of the stage to the other, so a
        // cover nearly anywhere hides part of this one fill and leaves the rest showing.
        v.push_back(stroked(std::move(zig), seeThrough(0x202020, 200), 9, LineJoin::Round, LineCap::Round));
        scenes::Rng g(11);
        for (int i = 0; i < 60; ++i) {
            float x = g.range(0, 960), y = g.range(0, 640), r = g.range(2, 12);
            // One in three is translucent: i = 0, 3, 6 and so on get alpha 120, the others 255.
            Paint paint = Paint::solid(g.color(i % 3 ? 255 : 120));
            // Odd ones are ovals, even ones boxes. With r below about 12 they stay within 24 by 18
            // units, small beside the covers drawn over them.
            v.push_back(i % 2 ? oval(x, y, r, r * 0.8f, paint) : box(x - r, y - r, 2 * r, 1.5f * r, paint));
        }
        return v;
    }();
    return shapes;
}

// Gradients of both kinds, opaque and translucent, over much of the stage.
const std::vector<Shape>& gradientShapes() {
    static const std::vector<Shape> shapes = [] {
        std::vector<Shape> v;
        // This oval and the rounded rectangle below have the same outlines as two of the
        // underlayShapes. underlay draws these second, so the same edge pixels are blended twice
        // and a fill lost or drawn out of order shows there.
        v.push_back(oval(600, 200, 220, 150, Paint::linear({400, 0}, {800, 100},
            {{0, Color::rgb(0xff8800)}, {1, Color::rgb(0x0088ff)}})));
        Paint radial = Paint::radial({500, 420}, 120, {{0, Color::rgb(0xffffff, 90)}, {1, Color::rgb(0x113355)}});
        radial.spread = Paint::Spread::Reflect;
        Path rounded;
        rounded.roundRect(300, 300, 400, 250, 30);
        v.push_back(filled(std::move(rounded), radial));
        // The axis is about 44 units long, so the pattern repeats many times across the 500-unit
        // box. Each repeat jumps from an opaque colour back to one of alpha 200.
        Paint stripes = Paint::linear({0, 0}, {37, 23}, {{0, Color::rgb(0x00ff88, 200)}, {1, Color::rgb(0x8800ff)}});
        stripes.spread = Paint::Spread::Repeat;
        v.push_back(box(50, 350, 500, 250, stripes));
        return v;
    }();
    return shapes;
}

void draw(Canvas& c, const Matrix& m, const std::vector<Shape>& shapes) {
    for (const Shape& s : shapes) c.drawShape(s, m);
}
// Solid shapes first, gradients over them. The order is part of the result, since both lists hold
// translucent fills.
void underlay(Canvas& c, const Matrix& m) {
    draw(c, m, underlayShapes());
    draw(c, m, gradientShapes());
}

// A heap of shapes of every size, many of them large and opaque, in a seeded order.
std::vector<Shape> heap(uint64_t seed, int count) {
    scenes::Rng g(seed);
    std::vector<Shape> v;
    for (int i = 0; i < count; ++i) {
        // Centres may lie up to 100 units beyond the sides and 80 beyond the top and bottom, with
        // half sizes of up to 500 by 350, so many shapes are cut by the frame. Separate
        // initializers draw from `g` in a fixed order, which keeps the heap the same for a given
        // seed.
        float cx = g.range(-100, 1060), cy = g.range(-80, 720), rx = g.range(5, 500), ry = g.range(5, 350);
        // About six in ten are opaque and can act as covers; the others get an alpha drawn from 1
        // to 255.
        Paint paint = Paint::solid(g.color(g.next() < 0.6f ? 255 : uint8_t(g.range(1, 255))));
        // One shape in seven gets a gradient across its own width instead. Its far stop is opaque
        // for odd i and has alpha 140 for even i.
        if (i % 7 == 3)
            paint = Paint::linear({cx - rx, cy}, {cx + rx, cy}, {{0, g.color()}, {1, g.color(i % 2 ? 255 : 140)}});
        // The four kinds take turns, so large covers, curved edges, self-crossing outlines and
        // slivers are mixed all through the order.
        switch (i % 4) {
            case 0: v.push_back(box(cx - rx, cy - ry, 2 * rx, 2 * ry, paint)); break;
            case 1: v.push_back(oval(cx, cy, rx, ry, paint)); break;
            // Here i is 2, 6, 10 and so on, so i % 8 is 2 or 6 and the fill rule alternates from
            // star to star.
            case 2: v.push_back(filled(scenes::star(cx, cy, rx, 5 + i % 3 * 2, 2 + i % 2, g.range(0, 6)), paint,
                                       i % 8 < 4 ? FillRule::EvenOdd : FillRule::NonZero)); break;
            default: v.push_back(sliver({cx - rx, cy - ry}, {cx + rx, cy + ry}, g.range(0.2f, 3), paint)); break;
        }
    }
    return v;
}

// One named drawing. It is run directly and batched at each size, so it must draw the same thing
// every time it is called.
struct BatchCase {
    const char* name;
    bool flushesOnTheWay;  // something in it flushes the batch before the end
    Drawing drawing;
};

// Covers (large opaque fills) hide only what was drawn before them, and only where they cover
// fully; each drawing must come out as drawn directly.
const std::vector<BatchCase>& occlusionCases() {
    // None of these is marked as flushing, so each is also checked for leaving the frame untouched
    // until the end.
    static const std::vector<BatchCase> cases = {
        {"an opaque frame hides everything before it", false, [](Canvas& c, Targets&, const Matrix& m) {
            underlay(c, m);
            draw(c, m, gradientShapes());
            c.drawShape(box(0, 0, 960, 640, opaque(0x2a6f3c)), m);
        }},
        {"an opaque cover on fractional edges", false, [](Canvas& c, Targets&, const Matrix& m) {
            underlay(c, m);
            // At 960 x 640 the left edge covers 0.7 of column 100 and the right edge half of
            // column 800. What lies beneath must still be blended into such pixels, though it is
            // hidden further in.
            c.drawShape(box(100.3f, 50.7f, 700.2f, 500.6f, opaque(0x2a6f3c)), m);
        }},
        {"translucent large fills hide nothing", false, [](Canvas& c, Targets&, const Matrix& m) {
            c.drawShape(box(0, 0, 960, 640, opaque(0x804020)), m);
            underlay(c, m);
            c.drawShape(box(0, 0, 960, 640, seeThrough(0x2040ff, 128)), m);
            underlay(c, m * Matrix::translate(17, 9));
            // Alpha 254 still lets a trace of the picture through, so taking it for opaque would
            // change pixels.
            c.drawShape(box(-10, -10, 980, 660, seeThrough(0xffffff, 254)), m);
            // One stop is opaque and the other has alpha 250: a single translucent stop is enough
            // to keep a gradient from hiding what is beneath.
            c.drawShape(oval(480, 320, 470, 310, Paint::linear({0, 0}, {960, 0},
                {{0, Color::rgb(0x00ff00)}, {1, Color::rgb(0xff00ff, 250)}})), m);
        }},
        {"what follows a cover still shows", false, [](Canvas& c, Targets&, const Matrix& m) {
            c.drawShape(box(0, 0, 960, 640, opaque(0x102030)), m);
            underlay(c, m);
            // This cover lies between two underlays: it may hide the one before it, while the one
            // after it must show on top.
            c.drawShape(oval(480, 320, 400, 260, opaque(0x406080)), m);
            underlay(c, m * Matrix::translate(-23, 11));
        }},
        {"covers meeting at a column", false, [](Canvas& c, Targets&, const Matrix& m) {
            underlay(c, m);
            // The two covers share column 480 at 960 wide, and each covers half of it. Together
            // they still leave 0.5 * 0.5, a quarter, of what is beneath, so neither may hide it
            // there, nor may the two taken as a pair.
            c.drawShape(box(0, 0, 480.5f, 640, opaque(0x335577)), m);
            c.drawShape(box(480.5f, 0, 479.5f, 640, opaque(0x775533)), m);
            c.drawShape(box(0, 0, 300, 640, opaque(0x113311)), m);
            c.drawShape(box(300, 0, 200, 640, opaque(0x331111)), m);
        }},
        {"covers meeting at a row inside a band", false, [](Canvas& c, Targets&, const Matrix& m) {
            underlay(c, m);
            // At 640 high, row 320 is covered a quarter by this box and three quarters by the
            // next, so 0.75 * 0.25, about 0.19, of the underlay remains. The pair after that meets
            // on a whole row, 16, and ends halfway through row 24.
            c.drawShape(box(0, 0, 960, 320.25f, opaque(0x335577)), m);
            c.drawShape(box(0, 320.25f, 960, 319.75f, opaque(0x775533)), m);
            c.drawShape(box(0, 0, 960, 16, opaque(0x225522)), m);
            c.drawShape(box(0, 16, 960, 8.5f, opaque(0x552222)), m);
        }},
        {"overlapping covers with shapes between", false, [](Canvas& c, Targets&, const Matrix& m) {
            underlay(c, m);
            c.drawShape(box(100, 100, 500, 400, opaque(0x335577)), m);
            // These lie over the first cover and under the later ones, so one shape may be hidden
            // by what follows but not by what came before.
            draw(c, m, heap(5, 30));
            c.drawShape(box(300, 200, 560, 400, opaque(0x775533)), m);
            c.drawShape(oval(400, 300, 300, 200, opaque(0x557733)), m);
            draw(c, m, heap(6, 30));
            c.drawShape(box(250, 150, 400, 300, opaque(0x222222)), m);
        }},
        {"slivers across bands, under and over covers", false, [](Canvas& c, Targets&, const Matrix& m) {
            std::vector<Shape> slivers = {
                sliver({10, 0}, {950, 640}, 0.4f, opaque(0x000000)),
                sliver({500, -5}, {503, 645}, 0.3f, seeThrough(0xffff00, 200)),
                sliver({0, 15.5f}, {960, 16.5f}, 0.5f, opaque(0xff00ff)),
                sliver({900, 0}, {40, 630}, 2.5f, opaque(0x00ffff)),
            };
            // The same slivers go under the covers here and over them at the end, so hiding must
            // depend on the place in the order, not on the shape.
            draw(c, m, slivers);
            c.drawShape(box(200, 100, 560, 440, opaque(0x808080)), m);
            Path wedge;  // a cover with sloped edges crossing every band
            wedge.moveTo(480, -20).lineTo(940, 660).lineTo(20, 600).close();
            c.drawShape(filled(std::move(wedge), opaque(0x446688)), m);
            draw(c, m, slivers);
        }},
        {"even-odd stars and a ring cover only their inside", false, [](Canvas& c, Targets&, const Matrix& m) {
            underlay(c, m);
            // Where the star winds an even number of times it paints nothing, and the underlay
            // must show there, though the gap is enclosed by the cover's outline.
            c.drawShape(filled(scenes::star(480, 320, 330, 5, 2), opaque(0xdd8800), FillRule::EvenOdd), m);
            draw(c, m, heap(7, 20));
            Path ring;
            ring.ellipse(480, 320, 460, 300).ellipse(480, 320, 200, 120);
            // The hole, 200 by 120 in half sizes, must keep showing the stars and heap drawn
            // before.
            c.drawShape(filled(std::move(ring), opaque(0x224466), FillRule::EvenOdd), m);
            c.drawShape(filled(scenes::star(480, 320, 300, 9, 4, 0.3f), seeThrough(0xffffff, 100), FillRule::EvenOdd), m);
            c.drawShape(filled(scenes::star(480, 320, 260, 7, 3, 0.1f), opaque(0x663300)), m);
        }},
        {"opaque gradients cover", false, [](Canvas& c, Targets&, const Matrix& m) {
            underlay(c, m);
            // Every stop is opaque, so this gradient can hide the first underlay just as a plain
            // colour would.
            c.drawShape(box(0, 0, 960, 640, Paint::linear({0, 0}, {0, 640},
                {{0, Color::rgb(0x1d3b6e)}, {1, Color::rgb(0xf2d9a8)}})), m);
            underlay(c, m * Matrix::translate(30, -20));
            Paint disc = Paint::radial({480, 320}, 200, {{0, Color::rgb(0xffee88)}, {1, Color::rgb(0x553311)}});
            disc.spread = Paint::Spread::Repeat;
            c.drawShape(oval(480, 320, 420, 280, disc), m);
        }},
        {"one gradient paint at several alphas", false, [](Canvas& c, Targets&, const Matrix& m) {
            // The canvas keeps one colour table per paint, remade when the alpha changes: a batch
            // must draw each fill with the table it had.
            static const Paint sky = Paint::linear({0, 0}, {960, 640}, {{0, Color::rgb(0x3355ff)}, {1, Color::rgb(0xff5533)}});
            static const Shape big = box(20, 20, 920, 600, sky), small = box(300, 200, 200, 150, sky);
            underlay(c, m);
            c.drawShape(big, m, {}, 0.5f);
            c.drawShape(small, m);
            c.drawShape(big, m, {}, 1);
            // Scales green as well as alpha, so the colours needed here differ from the other
            // fills' by more than their opacity.
            ColorTransform red;
            red.gMul = 0.2f;
            red.aMul = 0.7f;
            c.drawShape(small, m * Matrix::translate(150, 100), red);
            c.drawShape(big, m, {}, 0.25f);
        }},
        {"covers about the size that makes them occlude", false, [](Canvas& c, Targets&, const Matrix& m) {
            // 1/32 of the stage is 160 x 120.
            underlay(c, m);
            // Areas close to the 19200 of 160 x 120, on both sides of it: 159 x 120 is 19080, 161
            // x 121 is 19481, and 160.5 x 119.5 is 19179.75. The pixels must be the same whether
            // or not a box counts as a cover.
            const float sides[][2] = {{160, 120}, {159, 120}, {161, 121}, {150, 120}, {170, 125}, {160.5f, 119.5f}};
            float x = 10;
            for (const auto& s : sides) {
                c.drawShape(box(x, 30 + x / 3, s[0], s[1], opaque(0x664422)), m);
                // Starts the next box 30 units before the right edge of this one, so neighbouring
                // boxes overlap.
                x += s[0] - 30;
            }
            underlay(c, m * Matrix::translate(5, 200));
        }},
        {"fills reaching beyond the frame", false, [](Canvas& c, Targets&, const Matrix& m) {
            underlay(c, m * Matrix::translate(-400, -250));
            // Reaches from far outside to (500, 300), so the part on the stage is its bottom right
            // corner.
            c.drawShape(box(-2000, -1500, 2500, 1800, opaque(0x445544)), m);
            underlay(c, m * Matrix::translate(500, 300));
            // Centred on the stage's bottom right corner, so just a quarter of it shows.
            c.drawShape(oval(960, 640, 300, 200, opaque(0x554444)), m);
            c.drawShape(box(1000, 700, 500, 500, opaque(0x000000)), m);  // wholly off the frame
        }},
        {"a clip narrowing covers", false, [](Canvas& c, Targets&, const Matrix& m) {
            const IRect frame = c.target().rect();
            underlay(c, m);
            // Taken from the frame's own size, since the clip is in pixels and `m` does not apply
            // to it. The full-stage cover drawn under it may hide nothing outside it, even though
            // the clip is lifted again before the batch is flushed.
            c.setClip({frame.width() / 5, frame.height() / 7, frame.width() * 4 / 5, frame.height() * 5 / 7});
            c.drawShape(box(0, 0, 960, 640, opaque(0x203040)), m);
            underlay(c, m * Matrix::translate(11, 13));
            c.setClip(frame);
            c.drawShape(oval(480, 320, 100, 300, opaque(0x405060)), m);
        }},
        {"an opaque clear hides what came before it, whatever the clip", false,
         [](Canvas& c, Targets&, const Matrix& m) {
            underlay(c, m);
            draw(c, m, gradientShapes());
            c.setClip({10, 10, 200, 100});
            c.clear(Color::rgb(0x336699));
            // The clip is still set, so these fills stay inside it while the clear before them
            // reached the whole frame.
            underlay(c, m * Matrix::translate(13, -7));
        }},
        {"a heap of large and small fills", false, [](Canvas& c, Targets&, const Matrix& m) {
            draw(c, m, heap(8, 120));
        }},
        {"wide fills over plain ones hide them in the bands their edges miss", false,
         [](Canvas& c, Targets&, const Matrix& m) {
            // Only opaque plain fills beneath at first: the hills hide only where whole rows are
            // theirs. Once something translucent lies beneath, they hide wherever they cover.
            auto hill = [](float base, float wave, uint32_t hex) {
                Path p;
                // The sides, at -100 and 1100, and the bottom, at 700, lie off the stage, so the
                // wavy top is the one edge that crosses it.
                p.moveTo(-100, 700).lineTo(-100, base);
                for (int i = 0; i < 6; ++i) {
                    const float x0 = -100 + i * 200;
                    // Six curves of 200 units each span -100 to 1100. A curve stays within the
                    // heights of its control points: with base 250.5 and wave 70, between 180.5
                    // and 285.5, so below that whole rows belong to the hill.
                    p.cubicTo(x0 + 60, base - wave, x0 + 140, base + wave / 2, x0 + 200, base);
                }
                return filled(std::move(p.lineTo(1100, 700).close()), opaque(hex));
            };
            c.drawShape(box(0, 0, 960, 640, Paint::linear({0, 0}, {0, 400},
                {{0, Color::rgb(0x2b4a7a)}, {1, Color::rgb(0xd8c49a)}})), m);
            c.drawShape(oval(300, 420, 200, 90, opaque(0x806040)), m);
            c.drawShape(hill(250.5f, 70, 0x406020), m);
            c.drawShape(oval(650, 500, 250, 120, opaque(0x604080)), m);
            c.drawShape(hill(380.25f, 40, 0x305018), m);
            // The translucent fill that makes the difference for the two hills after it.
            c.drawShape(oval(480, 560, 300, 60, seeThrough(0xffffff, 120)), m);
            c.drawShape(hill(470, 30, 0x203810), m);
            c.drawShape(hill(590.75f, 20, 0x102808), m);
        }},
        {"fills whose edges all lie beyond the frame's sides", false, [](Canvas& c, Targets&, const Matrix& m) {
            // Such fills cover whole rows, or part of each pixel of a row where an edge out
            // to the left starts or ends, or nothing (a ring's hole wider than the frame).
            c.drawShape(oval(300, 300, 250, 200, opaque(0x806040)), m);
            c.drawShape(oval(700, 350, 200, 250, opaque(0x604080)), m);
            Path band;
            // Both sloping sides stay left or right of the frame. At 640 high, the top edge covers
            // half of row 100 and the bottom edge a quarter of row 300, with whole rows between.
            band.moveTo(-100, 100.5f).lineTo(1100, 100.5f).lineTo(1100, 300.25f).lineTo(-90, 300.25f).close();
            c.drawShape(filled(std::move(band), opaque(0x203040)), m);
            Path ring;
            ring.moveTo(-200, 250.7f).lineTo(1200, 250.7f).lineTo(1200, 600.6f).lineTo(-210, 600.6f).close();
            // Runs the opposite way to the outer outline, so the windings cancel and the inside is
            // a hole under either fill rule. It is wider than the frame, so the rows wholly within
            // it get nothing.
            ring.moveTo(-150, 380.4f).lineTo(-140, 470.2f).lineTo(1150, 470.2f).lineTo(1150, 380.4f).close();
            c.drawShape(filled(std::move(ring), opaque(0x402030)), m);
            draw(c, m, heap(9, 20));
        }},
    };
    return cases;
}

// Drawings with things between the fills that flush the batch or must not be batched.
const std::vector<BatchCase>& interruptionCases() {
    static const std::vector<BatchCase> cases = {
        {"a window set for some fills", true, [](Canvas& c, Targets& t, const Matrix& m) {
            const int w = t.main.width(), h = t.main.height();
            t.window.resize(size_t(h));
            // Six rows in every fifty are empty, and the others have ragged ends. At 960 wide, row
            // 60 shows 120 to 910. The left end stays below 300 and the right end above 500 at
            // both widths used, so those spans are not empty.
            for (int y = 0; y < h; ++y)
                t.window[size_t(y)] = y % 50 < 6 ? RowSpan{} : RowSpan{(y * 7) % 300, w - (y * 5) % 250};
            underlay(c, m);
            c.setWindow(t.window.data(), h);
            c.drawShape(box(0, 0, 960, 640, opaque(0x336699)), m);
            underlay(c, m * Matrix::translate(20, 10));
            // Lifts the window, so the fills from here on reach the whole frame again while those
            // before stay within their rows.
            c.setWindow(nullptr, 0);
            c.drawShape(box(0, 0, 600, 640, opaque(0x993366)), m);
            underlay(c, m * Matrix::translate(-15, 5));
        }},
        {"a window set after the last fill", false, [](Canvas& c, Targets& t, const Matrix& m) {
            const int w = t.main.width(), h = t.main.height();
            t.window.assign(size_t(h), RowSpan{w / 4, w / 2});
            underlay(c, m);
            c.drawShape(box(0, 0, 960, 400, opaque(0x336699)), m);
            // No fill follows. The ones already waiting were drawn without a window, so they must
            // come out whole at the flush even though this window is set by then.
            c.setWindow(t.window.data(), h);
        }},
        {"a window narrowed by an opaque fill", true, [](Canvas& c, Targets& t, const Matrix& m) {
            const int w = t.main.width(), h = t.main.height();
            const Shape front = filled(scenes::star(480, 320, 400, 5, 2), opaque(0x556677), FillRule::EvenOdd);
            underlay(c, m);
            // Starts as whole rows, because narrowByOpaqueFill works on the spans it is given.
            t.window.assign(size_t(h), RowSpan{0, w});
            ASSERT_TRUE(c.narrowByOpaqueFill(front, m, {}, 1, t.window.data(), h));
            c.setWindow(t.window.data(), h);
            underlay(c, m * Matrix::translate(9, 9));
            c.setWindow(nullptr, 0);
            // Drawn after the window is lifted, over the fills that were held to the narrowed
            // window. Leaving out pixels beneath it is right only because it does get drawn.
            c.drawShape(front, m);
            draw(c, m, heap(9, 30));
        }},
        {"a translucent clear between fills", true, [](Canvas& c, Targets&, const Matrix& m) {
            underlay(c, m);
            c.clear(Color::rgb(0x336699, 100));  // replaces the pixels: what came before must be there first
            underlay(c, m * Matrix::translate(13, -7));
            // Makes every pixel fully transparent, so the opaque box that follows starts from an
            // empty frame.
            c.clear(Color::rgb(0xffffff, 0));
            c.drawShape(box(0, 0, 960, 640, opaque(0x203040)), m);
            underlay(c, m * Matrix::translate(-5, 3));
        }},
        {"a clear under a window", true, [](Canvas& c, Targets& t, const Matrix& m) {
            const int w = t.main.width(), h = t.main.height();
            t.window.assign(size_t(h), RowSpan{w / 3, w / 2});
            underlay(c, m);
            c.setWindow(t.window.data(), h);
            // Opaque, like the clear under a clip in occlusionCases, but with a window set; this
            // case is marked as flushing on the way and that one is not.
            c.clear(Color::rgb(0x663399));
            c.setWindow(nullptr, 0);
            underlay(c, m * Matrix::translate(13, -7));
        }},
        {"switching to another frame and back", true, [](Canvas& c, Targets& t, const Matrix& m) {
            underlay(c, m);
            c.drawShape(oval(480, 320, 350, 250, opaque(0x224422)), m);
            // From here the fills belong to the second frame, which expectBatchedAsDirect compares
            // too. Fills waiting for the first must not end up in it, nor the other way round.
            c.setTarget(t.other);
            underlay(c, m * Matrix::translate(40, 0));
            c.drawShape(box(0, 0, 960, 640, seeThrough(0x000000, 100)), m);
            c.setTarget(t.main);
            draw(c, m, heap(10, 40));
        }},
        {"kept coverage between batched fills", true, [](Canvas& c, Targets&, const Matrix& m) {
            // The underlay is the same every frame: kept in the second, composited from what was
            // kept in the third. The moving shapes are new every frame and go into the batch.
            static const std::vector<Shape> moving = heap(12, 25);
            c.setCoverageCache(true);
            for (int frame = 0; frame < 3; ++frame) {
                c.beginFrame();
                // Translucent and moved by one unit a frame, so the three frames build up on one
                // another and a mistake in an early frame stays visible at the end.
                c.drawShape(box(0, 0, 960, 640, seeThrough(0x808080, 60)), m * Matrix::translate(float(frame), 0));
                underlay(c, m);
                draw(c, m, moving);
                // In the first frame this falls exactly on the shapes just drawn; in the next two
                // it is shifted by (31, 7) and (62, 14).
                draw(c, m * Matrix::translate(frame * 31.0f, frame * 7.0f), moving);
            }
        }},
    };
    return cases;
}

// A gradient partly under a cover: what shows of it must be coloured as when drawn whole.
TEST(RasterizerBatch, GradientsUnderPartCoversAsDrawnDirectly) {
    Paint repeat = Paint::linear({100, 0}, {130, 50}, {{0, Color::rgb(0xff8800)}, {1, Color::rgb(0x0088ff)}});
    repeat.spread = Paint::Spread::Repeat;
    Paint reflect = Paint::radial({500, 420}, 120, {{0, Color::rgb(0xffffff, 90)}, {1, Color::rgb(0x113355)}});
    reflect.spread = Paint::Spread::Reflect;
    const std::pair<const char*, Paint> paints[] = {
        {"linear", Paint::linear({100, 0}, {700, 50}, {{0, Color::rgb(0xff8800)}, {1, Color::rgb(0x0088ff)}})},
        {"linear, repeated", repeat},
        {"radial", Paint::radial({400, 300}, 200, {{0, Color::rgb(0xff8800)}, {1, Color::rgb(0x0088ff)}})},
        {"radial, reflected, translucent", reflect},
    };
    for (auto [w, h] : {std::pair{960, 640}, std::pair{777, 518}})
        for (const auto& [name, paint] : paints) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(w) + "x" + std::to_string(h));
            expectBatchedAsDirect([&paint](Canvas& c, Targets&, const Matrix& m) {
                c.drawShape(box(100, 100, 600, 400, paint), m);
                // Hides the left of the gradient up to the middle of column 300 at 960 wide. What
                // remains begins partway along: for the first paint, the position at (300.5, 100)
                // is about 0.35, and starting the colours from 0 there would show.
                c.drawShape(box(0, 0, 300.5f, 640, opaque(0x222222)), m);
            }, w, h, false);
        }
}

TEST(RasterizerBatch, OcclusionAsDrawnDirectly) {
    // The second size puts the cases' whole-number edges on fractions of a pixel, so covers that
    // fill their border pixels at 960 x 640 cover them only partly at 777 x 518.
    for (auto [w, h] : {std::pair{960, 640}, std::pair{777, 518}})
        for (const BatchCase& c : occlusionCases()) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(w) + "x" + std::to_string(h));
            expectBatchedAsDirect(c.drawing, w, h, c.flushesOnTheWay);
        }
}

// The same check for drawings that break up the batch. Most are marked as flushing on the way, and
// for those only the final frames are compared.
TEST(RasterizerBatch, InterruptedBatchAsDrawnDirectly) {
    for (auto [w, h] : {std::pair{960, 640}, std::pair{777, 518}})
        for (const BatchCase& c : interruptionCases()) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(w) + "x" + std::to_string(h));
            expectBatchedAsDirect(c.drawing, w, h, c.flushesOnTheWay);
        }
}

// A fill into another frame than the batch's is drawn at once, and the batch's own fills stay
// in their frame.
TEST(RasterizerBatch, FillIntoAnotherFrameIsNotKept) {
    // This test drives the Rasterizer without a Canvas, so it prepares the paint itself: a
    // premultiplied colour, and the opaque flag for alpha 255 alone.
    auto solid = [](Color c) {
        PaintSource p;
        p.color = packPremultiplied(c);
        p.opaque = c.a == 255;
        return p;
    };
    auto run = [&](bool batched) {
        std::pair<Framebuffer, Framebuffer> fbs{background(320, 240, 3), background(320, 240, 4)};
        auto& [a, b] = fbs;
        Rasterizer r;
        // The batch belongs to `a`; fills into `b` go through the same rasterizer while it is
        // open.
        if (batched) r.beginBatch(a);
        auto fill = [&](Framebuffer& fb, const Path& p, Color c) {
            // Each fill begins anew with the clip of its own frame, adds its path and then fills,
            // so fills for the two frames can alternate.
            r.begin(fb.rect());
            r.addPath(p, Matrix{}, 0.15f);
            r.fill(fb, FillRule::NonZero, solid(c));
        };
        Path big, small;
        // Reaches past the 320 x 240 frame on every side, so it covers all of its pixels.
        big.rect(-5, -5, 330, 250);
        small.ellipse(160, 120, 50, 40);
        fill(a, small, Color::rgb(0x00ff00, 180));
        // Opaque and covering all of `b`, while the ellipse for `a` may still be waiting. It must
        // hide nothing in `a`, whose last fill is translucent and lets that ellipse show.
        fill(b, big, Color::rgb(0xff0000));
        fill(b, small, Color::rgb(0x0000ff, 90));
        fill(a, big, Color::rgb(0xffff00, 128));
        // Draws what is still waiting for `a`, so it must come before the frames are returned.
        if (batched) r.endBatch();
        return fbs;
    };
    auto direct = run(false), batched = run(true);
    EXPECT_EQ(firstDifference(batched.first, direct.first), "");
    EXPECT_EQ(firstDifference(batched.second, direct.second), "");
}

}  // namespace
}  // namespace ls
