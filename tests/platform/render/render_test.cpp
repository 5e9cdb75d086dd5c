// Fill rules, clipping, strokes, text, PNG files and the display-tree renderer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/display/clip.h"
#include "platform/render/canvas.h"
#include "platform/render/png_io.h"
#include "platform/render/stage_renderer.h"
#include "platform/render/text.h"
#include "tests/platform/render/render_scenes.h"

namespace ls {
namespace {

// Checks the drawing code from single pixels up to whole display trees. The lower tests draw a
// path into a small frame and compare pixels with values worked out by hand, or test points
// against stroke polygons. The higher ones draw the same picture by two routes, such as whole and
// in windows, with and without covers, or with kept and fresh renderers, and compare the frames.
// That needs no stored reference images, but both routes must get the same shapes, transforms and
// background. Text and PNG tests also check how failures are reported.
const Color kWhite = Color::rgb(0xffffff);
const Color kBlack = Color::rgb(0x000000);

Framebuffer blank(int w, int h, Color c = kWhite) {
    Framebuffer fb(w, h);
    fb.clear(c);
    return fb;
}

// Alpha coverage of a path filled in opaque black on a transparent frame.
Framebuffer coverage(const Path& p, FillRule rule, int w = 64, int h = 64, const Matrix& m = {}) {
    // The frame must start fully transparent: on an opaque one the alpha would read 255 whether or
    // not the path covered the pixel.
    Framebuffer fb = blank(w, h, {0, 0, 0, 0});
    Canvas c(fb);
    c.fillPath(p, m, rule, Paint::solid(kBlack));
    return fb;
}

// Alpha is the top byte of the packed pixel.
int alphaAt(const Framebuffer& fb, int x, int y) { return int(fb.row(y)[x] >> 24); }

TEST(FillRule, CoverageByRule) {
    struct Case {
        const char* name;
        Path path;
        FillRule rule;
        int x, y, alpha;
    };
    Path twice, opposite, ring;
    twice.rect(10, 10, 40, 40).rect(10, 10, 40, 40);
    // The rectangle goes right along its top first, while the inner square goes down its left side
    // first. The two windings cancel to 0 inside the square, leaving a hole even under non-zero.
    opposite.rect(10, 10, 40, 40).moveTo(20, 20).lineTo(20, 40).lineTo(40, 40).lineTo(40, 20).close();
    // Both ellipses run the same way, so the middle is wound twice: a hole under even-odd, filled
    // under non-zero.
    ring.ellipse(32, 32, 28, 28).ellipse(32, 32, 12, 12);
    // The sample points sit well away from edges, except in the case named for its edge, so full
    // or empty coverage is expected. The star's first tip is at (62, 32), which puts (56, 32)
    // inside a point wound once, while its centre is wound twice.
    const Case cases[] = {
        {"star centre, non-zero", scenes::star(32, 32, 30, 5, 2), FillRule::NonZero, 32, 32, 255},
        {"star centre, even-odd", scenes::star(32, 32, 30, 5, 2), FillRule::EvenOdd, 32, 32, 0},
        {"star tip, even-odd", scenes::star(32, 32, 30, 5, 2), FillRule::EvenOdd, 56, 32, 255},
        {"same rect twice, non-zero", twice, FillRule::NonZero, 30, 30, 255},
        {"same rect twice, even-odd", twice, FillRule::EvenOdd, 30, 30, 0},
        {"same rect twice, even-odd, on its edge", twice, FillRule::EvenOdd, 10, 30, 0},
        {"reversed inner square, non-zero", opposite, FillRule::NonZero, 30, 30, 0},
        {"reversed inner square, outer part", opposite, FillRule::NonZero, 14, 30, 255},
        {"ring hole, even-odd", ring, FillRule::EvenOdd, 32, 32, 0},
        {"ring body, even-odd", ring, FillRule::EvenOdd, 32, 12, 255},
        {"ring hole, same direction, non-zero", ring, FillRule::NonZero, 32, 32, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(alphaAt(coverage(c.path, c.rule), c.x, c.y), c.alpha) << c.name;
}

TEST(Rasterizer, EdgeCoverageIsTheCoveredArea) {
    // A rectangle on quarter pixels: edge pixels hold exactly the area inside.
    Path p;
    p.rect(2.5f, 3.25f, 4, 2);  // x 2.5..6.5, y 3.25..5.25
    Framebuffer fb = coverage(p, FillRule::NonZero, 10, 10);
    // Pixel (4, 4) spans 4 to 5 both ways and lies wholly inside.
    EXPECT_EQ(alphaAt(fb, 4, 4), 255);
    // Column 2 is covered from 2.5 to 3: 255 * 0.5 = 127.5, which rounds up.
    EXPECT_EQ(alphaAt(fb, 2, 4), 128);   // half a column
    EXPECT_EQ(alphaAt(fb, 4, 3), 191);   // three quarters of a row
    EXPECT_EQ(alphaAt(fb, 4, 5), 64);    // a quarter of a row
    // At the corner both fractions multiply: 255 * 0.5 * 0.75 = 95.6, which rounds to 96.
    EXPECT_EQ(alphaAt(fb, 2, 3), 96);    // half of three quarters
    EXPECT_EQ(alphaAt(fb, 7, 4), 0);
}

// An upright rectangle takes a shortcut (no edges accumulated): its coverage must be what the
// same outline gets the long way, here forced by splitting one side at a point along it.
TEST(Rasterizer, RectanglesCoverAsAnyOutline) {
    struct Case {
        const char* name;
        float x, y, w, h;
        bool reversed;
        FillRule rule;
    };
    // Sizes are picked for the places where edge sums differ: two sides sharing column 10 (10.2 to
    // 10.7), top and bottom sharing row 7 (7.2 to 7.6), and boxes running out of the 64-pixel
    // frame.
    const Case cases[] = {
        {"quarter pixels", 2.25f, 3.75f, 20.5f, 9.5f, false, FillRule::NonZero},
        {"drawn the other way round", 2.25f, 3.75f, 20.5f, 9.5f, true, FillRule::NonZero},
        {"even-odd", 5.6f, 1.3f, 7.7f, 30.2f, false, FillRule::EvenOdd},
        {"both sides in one pixel", 10.2f, 4.4f, 0.5f, 12.3f, false, FillRule::NonZero},
        {"shorter than a row", 3.1f, 7.2f, 14.6f, 0.4f, false, FillRule::NonZero},
        {"on whole pixels", 4, 4, 16, 16, false, FillRule::NonZero},
        {"past the left and top", -20.5f, -9.25f, 30.0f, 25.0f, false, FillRule::NonZero},
        {"past the right and bottom", 40.7f, 50.3f, 80.0f, 90.0f, true, FillRule::NonZero},
        {"past both sides", -100.4f, 20.6f, 300.0f, 5.0f, false, FillRule::EvenOdd},
    };
    for (const Case& c : cases) {
        Path box, split;
        const float x0 = c.x, y0 = c.y, x1 = c.x + c.w, y1 = c.y + c.h;
        if (c.reversed) {
            box.moveTo(x0, y0).lineTo(x0, y1).lineTo(x1, y1).lineTo(x1, y0).close();
            // The extra point at a third of the height lies on the side, so the area is unchanged
            // but the outline has five corners. Both paths must run the same way round, as the
            // reversed cases are about direction.
            split.moveTo(x0, y0).lineTo(x0, y0 + c.h / 3).lineTo(x0, y1).lineTo(x1, y1).lineTo(x1, y0).close();
        } else {
            box.rect(x0, y0, c.w, c.h);
            split.moveTo(x0, y0).lineTo(x1, y0).lineTo(x1, y0 + c.h / 3).lineTo(x1, y1).lineTo(x0, y1).close();
        }
        Framebuffer quick = coverage(box, c.rule), longWay = coverage(split, c.rule);
        int largest = 0, covered = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Keeps the worst difference over the frame, so one wrong pixel is enough to fail
                // the case.
                largest = std::max(largest, std::abs(alphaAt(quick, x, y) - alphaAt(longWay, x, y)));
                covered += alphaAt(quick, x, y) > 0;
            }
        // One level is allowed, since the two routes may round the same area differently.
        EXPECT_LE(largest, 1) << c.name;
        // Two empty frames would agree perfectly, so some ink is required too.
        EXPECT_GT(covered, 0) << c.name;
    }
}

// A shape partly or wholly outside the frame draws the pixels of the part inside: the same
// up to float rounding of the shifted coordinates (a level, rarely two after blending).
TEST(Rasterizer, ClippingKeepsThePixelsInside) {
    scenes::Rng g(9);
    std::vector<Shape> shapes;
    for (int i = 0; i < 12; ++i) {
        Path p;
        // Blob and star go into one path, so where they overlap the winding adds up and the two
        // fill rules give different pictures.
        p.append(scenes::blob(g, g.range(0, 300), g.range(0, 300), g.range(20, 140)));
        p.append(scenes::star(g.range(0, 300), g.range(0, 300), g.range(30, 150), 7, 3));
        Shape s = scenes::filled(p, Paint::solid(g.color(200)), i % 2 ? FillRule::EvenOdd : FillRule::NonZero);
        // Four of the twelve shapes also carry a stroke, so clipping is tried on outlines as well
        // as fills.
        if (i % 3 == 0) {
            s.stroke = Paint::solid(g.color());
            s.strokeStyle.width = 5;
        }
        shapes.push_back(s);
    }
    // The whole scene in a big frame, then windows of it in small frames.
    Framebuffer whole = blank(400, 400);
    Canvas cw(whole);
    // Moves the shape centres from 0..300 to 50..350, well within the 400-pixel frame, so the
    // windows have art to show.
    Matrix shift = Matrix::translate(50, 50);
    for (const Shape& s : shapes) cw.drawShape(s, shift);
    struct Window { int x, y, w, h; };
    // Each window must lie inside the 400 x 400 frame, because its pixels are looked up there by
    // offset. The last one ends exactly at 400 both ways.
    for (Window win : {Window{0, 0, 120, 90}, Window{150, 170, 100, 100}, Window{330, 10, 70, 380},
                       Window{5, 300, 395, 100}}) {
        Framebuffer part = blank(win.w, win.h);
        Canvas cp(part);
        // Taking the window's corner off the shift puts pixel (x, y) of the small frame over
        // (win.x + x, win.y + y) of the big one.
        for (const Shape& s : shapes) cp.drawShape(s, Matrix::translate(-win.x, -win.y) * shift);
        int differing = 0, largest = 0, lx = 0, ly = 0;
        for (int y = 0; y < win.h; ++y)
            for (int x = 0; x < win.w; ++x) {
                uint32_t a = part.row(y)[x], b = whole.row(win.y + y)[win.x + x];
                differing += a != b;
                // The packed pixels are compared one byte at a time. A difference of the whole
                // numbers would let a change in the top channel swamp the others.
                for (int k = 0; k < 32; k += 8) {
                    int d = std::abs(int((a >> k) & 255) - int((b >> k) & 255));
                    if (d > largest) { largest = d; lx = x; ly = y; }
                }
            }
        EXPECT_LE(largest, 2) << "window at " << win.x << "," << win.y << ": at " << lx << "," << ly;
        // Fewer than one pixel in 200 may differ at all: for the 120 x 90 window, fewer than 54 of
        // 10,800.
        EXPECT_LT(differing, win.w * win.h / 200) << "window at " << win.x << "," << win.y;
    }
    // Wholly outside on every side, and a huge zoom on a corner: nothing or the right colour.
    Framebuffer none = blank(50, 50);
    Canvas cn(none);
    // Centres lie in 0..300 and radii stay below 160, so a shift of 500 puts all the shapes off
    // the 50-pixel frame.
    for (Matrix m : {Matrix::translate(-500, 0), Matrix::translate(500, 0), Matrix::translate(0, -500),
                     Matrix::translate(0, 500)})
        for (const Shape& s : shapes) cn.drawShape(s, m);
    for (uint32_t p : none.pixels()) ASSERT_EQ(p, 0xffffffffu);
    Path square;
    square.rect(0, 0, 100, 100);
    // The square spans about -10,000 to 10,000 in frame pixels. All its edges are far outside, yet
    // their winding must still fill each pixel.
    Framebuffer zoomed = coverage(square, FillRule::NonZero, 50, 50,
                                  Matrix::scale(200, 200) * Matrix::translate(-50, -50));
    for (uint32_t p : zoomed.pixels()) ASSERT_EQ(p >> 24, 255u);
}

TEST(Paint, ColourTransformsComposeInPixels) {
    // Parent halves red and adds 40 blue; the child adds 100 red and halves alpha.
    ColorTransform parent, child;
    parent.rMul = 0.5f;
    parent.bOff = 40;
    child.rOff = 100;
    child.aMul = 0.5f;
    // The order matters: the child's transform is applied first and the parent's to its result.
    // The other way round, red would end at 200 instead of 150.
    ColorTransform both = parent * child;
    EXPECT_FLOAT_EQ(both.rOff, 50);  // the child's offset scaled by the parent's multiplier
    Path p;
    p.rect(0, 0, 8, 8);
    Framebuffer fb = blank(8, 8, kBlack);
    Canvas c(fb);
    c.fillPath(p, {}, FillRule::NonZero, Paint::solid(Color::rgb(0xc80000)), both);
    // red: 200 * 0.5 + 50 = 150, blue 40, alpha half over black.
    Color got = fb.pixel(4, 4);
    // Half of red 150 over black is 75, and half of blue 40 is 20.
    EXPECT_NEAR(got.r, 75, 1);
    EXPECT_NEAR(got.b, 20, 1);
    // The backdrop is opaque, so blending a translucent colour over it leaves the alpha full.
    EXPECT_EQ(got.a, 255);
}

TEST(Paint, GradientSpreadsAndStops) {
    Path p;
    p.rect(0, 0, 100, 1);
    struct Case {
        Paint::Spread spread;
        float from;  // black there, red 20 pixels to the right
        int x;
        int red;
    };
    // Before the gradient's start too, where its parameter is below zero.
    for (Case c : {Case{Paint::Spread::Pad, 0, 50, 255}, Case{Paint::Spread::Repeat, 0, 30, 128},
                   Case{Paint::Spread::Reflect, 0, 30, 128}, Case{Paint::Spread::Reflect, 0, 35, 64},
                   Case{Paint::Spread::Repeat, 0, 35, 191}, Case{Paint::Spread::Pad, 60, 40, 0},
                   Case{Paint::Spread::Repeat, 60, 55, 198}, Case{Paint::Spread::Reflect, 60, 55, 57},
                   Case{Paint::Spread::Repeat, 60, 25, 70}, Case{Paint::Spread::Reflect, 60, 25, 70}}) {
        // The parameter at a pixel is (x + 0.5 - from) / 20. For from 60 and x 55 it is -0.225:
        // repeating wraps it to 0.775, red 198, while reflecting mirrors it to 0.225, red 57.
        Paint g = Paint::linear({c.from, 0}, {c.from + 20, 0}, {{0, kBlack}, {1, Color::rgb(0xff0000)}});
        g.spread = c.spread;
        Framebuffer fb = blank(100, 1, kBlack);
        Canvas canvas(fb);
        canvas.fillPath(p, {}, FillRule::NonZero, g);
        // Half a pixel along this gradient changes red by about 6. The tolerance of 8 thus takes
        // expected values worked out at a pixel's left edge (35 / 20 gives 191) as well as at its
        // centre (198).
        EXPECT_NEAR(fb.pixel(c.x, 0).r, c.red, 8) << "spread " << int(c.spread) << " at " << c.x;
    }
}

TEST(Stroke, CapsJoinsAndClosedOutlines) {
    // Flattens the path and turns its stroke into polygons, so caps and joins can be tested as
    // geometry, without pixel rounding.
    auto strokeOf = [](const Path& path, LineCap cap, LineJoin join, float width = 10) {
        Polylines line, out;
        path.flatten({}, 0.05f, line);
        StrokeStyle st;
        st.width = width;
        st.cap = cap;
        st.join = join;
        strokeToPolygons(line, st, 0.05f, out);
        return out;
    };
    Path line;
    line.moveTo(0, 0).lineTo(100, 0);
    Path corner;
    corner.moveTo(0, 0).lineTo(100, 0).lineTo(100, 100);
    Path box;
    box.rect(0, 0, 100, 100);
    struct Case {
        const char* name;
        Polylines poly;
        Vec2 point;
        bool inside;
    };
    // Half the width is 5. Point (104, 4) is 5.7 from the line's end, inside a square cap but
    // outside a round one. At the corner (100, 0), point (103, -3) is 4.2 away: a round join holds
    // it, while a bevel would already cut it off. For the closed box, (-4, -4) is filled only if
    // the last side is joined to the first, as two butt ends would leave a notch there.
    const Case cases[] = {
        {"butt ends at the end point", strokeOf(line, LineCap::Butt, LineJoin::Miter), {102, 0}, false},
        {"square cap reaches half the width", strokeOf(line, LineCap::Square, LineJoin::Miter), {104, 4}, true},
        {"round cap is round", strokeOf(line, LineCap::Round, LineJoin::Miter), {104, 0}, true},
        {"round cap corner is empty", strokeOf(line, LineCap::Round, LineJoin::Miter), {104, 4}, false},
        {"body", strokeOf(line, LineCap::Butt, LineJoin::Miter), {50, 4.9f}, true},
        {"miter fills the corner", strokeOf(corner, LineCap::Butt, LineJoin::Miter), {104, -4}, true},
        {"bevel cuts the corner", strokeOf(corner, LineCap::Butt, LineJoin::Bevel), {104, -4}, false},
        {"round join is round", strokeOf(corner, LineCap::Butt, LineJoin::Round), {103, -3}, true},
        {"round join corner is empty", strokeOf(corner, LineCap::Butt, LineJoin::Round), {104.5f, -4.5f}, false},
        {"inner corner filled", strokeOf(corner, LineCap::Butt, LineJoin::Miter), {97, 3}, true},
        {"closed outline joins at its start", strokeOf(box, LineCap::Butt, LineJoin::Miter), {-4, -4}, true},
        {"closed outline keeps its hole", strokeOf(box, LineCap::Butt, LineJoin::Miter), {50, 50}, false},
        {"closed outline body", strokeOf(box, LineCap::Butt, LineJoin::Miter), {0, 50}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(polygonContains(c.poly, FillRule::NonZero, c.point), c.inside) << c.name;
    // A sharp turn beyond the miter limit falls back to a bevel.
    Path sharp;
    // The line turns back on itself with under 3 degrees between its arms. A full miter would run
    // about 200 units past the corner and take in (140, 0).
    sharp.moveTo(0, 0).lineTo(100, 0).lineTo(0, 5);
    Polylines beveled = strokeOf(sharp, LineCap::Butt, LineJoin::Miter);
    EXPECT_FALSE(polygonContains(beveled, FillRule::NonZero, {140, 0}));
    // A stroke crossing itself stays filled where it crosses.
    Path cross;
    // The two diagonals cross at (50, 50), where both strips of the stroke lie over each other.
    cross.moveTo(0, 0).lineTo(100, 100).lineTo(100, 0).lineTo(0, 100);
    EXPECT_TRUE(polygonContains(strokeOf(cross, LineCap::Butt, LineJoin::Round), FillRule::NonZero, {50, 50}));
}

// Counts pixels whose packed value differs at all from the background, so the faintest antialiased
// edge counts as ink.
int inkedPixels(const Framebuffer& fb, uint32_t background) {
    int n = 0;
    for (uint32_t p : fb.pixels()) n += p != background;
    return n;
}

TEST(Text, DrawsMeasuresAndLaysOut) {
    Fonts fonts;
    // Without a usable font there is nothing to measure, so the test is skipped rather than failed
    // on such machines.
    if (!fonts.ok()) GTEST_SKIP() << fonts.error();
    TextField field;
    field.text = "Mission complete";
    field.size = 18;
    field.box = Rect::of(10, 10, 300, 40);
    field.color = kBlack;
    Framebuffer fb = blank(320, 60);
    Canvas c(fb);
    fonts.draw(c, field, {});
    EXPECT_GT(inkedPixels(fb, 0xffffffffu), 200);
    // Measuring: longer strings are wider, bold is wider, sizes scale.
    float w = fonts.advance("Mission", 18);
    EXPECT_GT(w, 50);
    EXPECT_LT(w, 90);
    EXPECT_GT(fonts.advance("Mission", 18, true), w);
    // Doubling the size must double the width, so advances may not be rounded to whole pixels at
    // each size.
    EXPECT_NEAR(fonts.advance("Mission", 36), 2 * w, 0.01);
    EXPECT_NEAR(fonts.lineHeight(18), 18 * 1.164, 0.2);
    // Wrapping, line breaks and alignment.
    field.text = "one two three four five six seven\nnext";
    field.box = Rect::of(0, 0, 120, 200);
    std::vector<Fonts::Line> lines = fonts.layout(field);
    // The first paragraph must wrap at least once in this narrow box. With the forced break before
    // the last word, that makes three lines or more.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back().text, "next");
    // The text may use the box width less a gutter at each side.
    for (const Fonts::Line& l : lines) EXPECT_LE(l.width, 120 - 2 * Fonts::kGutter) << l.text;
    EXPECT_NEAR(lines[1].baseline - lines[0].baseline, fonts.lineHeight(18), 1e-3);
    field.text = "OK";
    field.align = TextField::Align::Right;
    Fonts::Line right = fonts.layout(field).at(0);
    // Right alignment puts the line's end one gutter short of the box edge. The position is the
    // line's left end, so the width is added.
    EXPECT_NEAR(right.x + right.width, 120 - Fonts::kGutter, 1e-3);
    field.align = TextField::Align::Center;
    Fonts::Line centre = fonts.layout(field).at(0);
    EXPECT_NEAR(centre.x + centre.width / 2, 60, 1e-3);
}

TEST(Text, MissingFontIsOneLineAndDrawsNothing) {
    std::string path = "/nonexistent/fonts/DejaVuSans.ttf";
    StageRenderer::Options opts;
    opts.fontPath = path;
    StageRenderer r(opts);
    std::vector<std::string> lines;
    // The callback must be in place before the first render, when the missing font is expected to
    // be noticed.
    r.report = [&](const std::string& l) { lines.push_back(l); };
    ClipPtr root = Clip::container();
    ClipPtr label = Clip::container("label");
    label->setText("Hello");
    root->addChild(label);
    // 96 x 64 has the stage's own 3:2 shape, so no black bars appear that would count as ink
    // further down.
    Framebuffer fb(96, 64);
    r.render(*root, fb);
    // The second frame shows that the message comes once per renderer and not once per frame.
    r.render(*root, fb);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "font: " + path + " not found (install fonts-dejavu-core, or set font_path in settings)");
    EXPECT_EQ(inkedPixels(fb, 0xffffffffu), 0);
    // A file that is no font: also one line naming it.
    std::string junk = (std::filesystem::temp_directory_path() / "ls_render_not_a_font.ttf").string();
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the font loader opens it.
    std::ofstream(junk) << "not a font";
    Fonts bad(junk);
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find(junk), std::string::npos);
    EXPECT_EQ(bad.error().find('\n'), std::string::npos);
    std::filesystem::remove(junk);
}

TEST(Png, RoundTripAndErrors) {
    // Width and height differ, so swapping them in the writer or the reader would show.
    Framebuffer fb = blank(7, 5, Color::rgb(0x102030));
    // The rectangle is given by its corners, the far ones excluded: columns 2 and 3, rows 1 and 2.
    fb.fillRect({2, 1, 4, 3}, Color::rgb(0xff8000, 128));
    std::string file = (std::filesystem::temp_directory_path() / "ls_render_test.png").string();
    std::string err;
    ASSERT_TRUE(writePng(file, fb, &err)) << err;
    Framebuffer back;
    ASSERT_TRUE(readPng(file, back, &err)) << err;
    // Sizes are asserted rather than just expected, because the pixel reads below rely on them.
    ASSERT_EQ(back.width(), 7);
    ASSERT_EQ(back.height(), 5);
    EXPECT_EQ(back.pixel(0, 0), Color::rgb(0x102030));
    Color half = back.pixel(2, 1);
    // The fill replaces the pixel instead of blending. Over the opaque background, a blend would
    // have left alpha 255.
    EXPECT_EQ(half.a, 128);
    // Colour may be off by a level after passing through half alpha, while alpha itself must come
    // back exactly.
    EXPECT_NEAR(half.r, 255, 1);
    EXPECT_NEAR(half.g, 128, 1);
    EXPECT_FALSE(writePng("/nonexistent/dir/x.png", fb, &err));
    EXPECT_NE(err.find("/nonexistent/dir/x.png"), std::string::npos);
    // Overwrites the good image with text, so the reader meets a file that exists and opens but
    // has the wrong contents.
    std::ofstream(file, std::ios::trunc) << "definitely not a png";
    EXPECT_FALSE(readPng(file, back, &err));
    EXPECT_NE(err.find("not a PNG"), std::string::npos);
    std::filesystem::remove(file);
}

// Wraps one solid rectangle as a picture that clips can share.
GraphicPtr rectGraphic(float x, float y, float w, float h, Color c) {
    auto g = std::make_shared<Graphic>();
    Path p;
    p.rect(x, y, w, h);
    g->shapes.push_back(scenes::filled(p, Paint::solid(c)));
    return g;
}

TEST(StageRenderer, LetterboxesAtAnyAspect) {
    ClipPtr root = Clip::container();
    root->addChild(Clip::picture(rectGraphic(0, 0, 960, 640, Color::rgb(0xff0000))));
    // One renderer draws all the frame sizes, so anything it carries over from one size must not
    // spoil the next.
    StageRenderer r;
    struct Case { int w, h; IRect stage; };
    // At 1000 x 1000 the scale is 1000 / 960, making the stage 666.7 high from 166.7 down; the
    // expected whole rows are 167 to 833. At 1200 x 400 the height decides: scale 0.625, width
    // 600, bars of 300 at each side.
    for (Case c : {Case{960, 640, {0, 0, 960, 640}}, Case{1000, 1000, {0, 167, 1000, 834}},
                   Case{1200, 400, {300, 0, 900, 400}}, Case{1920, 1280, {0, 0, 1920, 1280}}}) {
        Framebuffer fb(c.w, c.h);
        r.render(*root, fb);
        IRect got;
        StageRenderer::stageToFrame(c.w, c.h, &got);
        EXPECT_EQ(got.x0, c.stage.x0);
        EXPECT_EQ(got.y0, c.stage.y0);
        EXPECT_EQ(got.x1, c.stage.x1);
        EXPECT_EQ(got.y1, c.stage.y1);
        // Black outside, red inside, even at the stage's very edge.
        for (int y = 0; y < c.h; y += 7)
            for (int x = 0; x < c.w; x += 7) {
                // The far edges are excluded. Row 833, the last stage row of the square frame, is
                // 7 * 119 and so is among those sampled; it must be pure red, not blended with the
                // bar.
                bool in = x >= c.stage.x0 && x < c.stage.x1 && y >= c.stage.y0 && y < c.stage.y1;
                ASSERT_EQ(fb.pixel(x, y), in ? Color::rgb(0xff0000) : kBlack) << c.w << "x" << c.h << " at " << x << "," << y;
            }
    }
}

TEST(StageRenderer, TransformsAlphaColourAndVisibilityGoDownTheTree) {
    ClipPtr root = Clip::container();
    ClipPtr parent = Clip::container("parent");
    parent->setPosition(100, 100);
    parent->setScale(2);
    parent->setAlpha(0.5f);
    ColorTransform tint;
    tint.gMul = 0;
    parent->setColorTransform(tint);
    ClipPtr child = Clip::picture(rectGraphic(0, 0, 10, 10, Color::rgb(0xffffff)), "child");
    child->setX(20);  // at stage x 140 .. 160, y 100 .. 120
    parent->addChild(child);
    // This clip would paint the whole stage blue, so ignoring its visibility would upset all the
    // pixel checks below.
    ClipPtr hidden = Clip::picture(rectGraphic(0, 0, 960, 640, Color::rgb(0x0000ff)), "hidden");
    hidden->setVisible(false);
    root->addChild(parent);
    root->addChild(hidden);
    StageRenderer::Options opts;
    opts.background = kBlack;
    StageRenderer r(opts);
    // At 960 x 640 the scale is 1, so stage coordinates can be read as pixels.
    Framebuffer fb(960, 640);
    r.render(*root, fb);
    Color inside = fb.pixel(150, 110);
    EXPECT_NEAR(inside.r, 128, 1);  // white at half alpha over black
    EXPECT_EQ(inside.g, 0);          // green taken out by the parent's colour transform
    EXPECT_NEAR(inside.b, 128, 1);
    EXPECT_EQ(fb.pixel(138, 110), kBlack);  // left of the child
    EXPECT_EQ(fb.pixel(150, 122), kBlack);  // below it
    EXPECT_EQ(fb.pixel(500, 500), kBlack);  // the hidden clip drew nothing
}

}  // namespace
}  // namespace ls

namespace ls {
namespace {

// Opaque fills that hide most of the stage (a scope's dark surround, a backdrop) let the
// renderer skip what lies beneath them; the frame must come out exactly as if everything
// was drawn.
TEST(StageRenderer, OpaqueCoversChangeNoPixel) {
    // Wraps shapes in a new picture clip, so that alpha, position and colour can be set on each
    // layer separately.
    auto picture = [](std::vector<Shape> shapes) {
        auto g = std::make_shared<Graphic>();
        g->shapes = std::move(shapes);
        return Clip::picture(g);
    };
    ClipPtr root = Clip::container();
    root->addChild(picture(scenes::gameFrame().shapes));  // busy art underneath
    Path surround;
    // The rectangle reaches 200 past the stage on all sides, and under even-odd the ellipse cuts a
    // hole in it. What lies in the hole must still be drawn, although the rest is hidden.
    surround.rect(-200, -200, 1360, 1040).ellipse(480, 320, 300, 300);
    root->addChild(picture({scenes::filled(surround, Paint::solid(Color::rgb(0x06080a)), FillRule::EvenOdd)}));
    // Not covers: translucent by paint, by the clip's alpha, by the shape's opacity.
    Path left;
    left.rect(0, 0, 400, 640);
    root->addChild(picture({scenes::filled(left, Paint::solid(Color::rgb(0x2244aa, 128)))}));
    ClipPtr faded = picture({scenes::filled(left, Paint::solid(Color::rgb(0xaa4422)))});
    faded->setAlpha(0.4f);
    faded->setX(300);
    root->addChild(faded);
    Shape soft = scenes::filled(left, Paint::solid(Color::rgb(0x22aa44)));
    soft.opacity = 0.3f;
    ClipPtr softClip = picture({soft});
    softClip->setX(560);
    root->addChild(softClip);
    // A cover of the lower half made opaque only by its colour transform, then art above it.
    Path lower;
    lower.rect(0, 420, 960, 220);
    ClipPtr tinted = picture({scenes::filled(lower, Paint::solid(Color::rgb(0x808080, 128)))});
    ColorTransform ct;
    // The paint's alpha of 128 plus 200 passes 255, so the layer is opaque even though its paint
    // is not.
    ct.aOff = 200;
    tinted->setColorTransform(ct);
    root->addChild(tinted);
    scenes::Rng g(7);
    std::vector<Shape> top;
    // These translucent blobs lie over the covers, so a wrong pixel underneath would still show
    // through them.
    for (int i = 0; i < 40; ++i) top.push_back(scenes::filled(scenes::blob(g, g.range(0, 960), g.range(0, 640), 30),
                                                             Paint::solid(g.color(200))));
    root->addChild(picture(top));

    // The sizes cover scale 1, black bars, a doubled stage and a reduction to about a third, where
    // cover edges can fall inside pixels.
    for (auto [w, h] : {std::pair{960, 640}, {1000, 1000}, {1920, 1280}, {333, 222}}) {
        // A new renderer for each size has no earlier frames to draw on, so the covers alone are
        // tested.
        StageRenderer r;
        Framebuffer covered(w, h);
        r.render(*root, covered);
        // Everything drawn, in order, without covers.
        Framebuffer full(w, h);
        IRect stage;
        Matrix m = StageRenderer::stageToFrame(w, h, &stage);
        full.clear(kBlack);
        // The reference prepares its frame by hand, so black bars and a white stage must match the
        // default background of render().
        full.fillRect(stage, kWhite);
        Canvas canvas(full);
        // The clip must be set before drawing: the surround reaches past the stage and would
        // otherwise paint over the black bars.
        canvas.setClip(stage);
        r.drawClip(*root, m, ColorTransform{}, canvas);
        int differing = 0, largest = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color a = covered.pixel(x, y), b = full.pixel(x, y);
                // The largest of the four channel differences, so an error in one channel is not
                // averaged away.
                int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
                differing += d != 0;
                largest = std::max(largest, d);
            }
        EXPECT_EQ(largest, 0) << w << "x" << h << ", " << differing << " pixels differ";
    }
}

}  // namespace
}  // namespace ls

namespace ls {
namespace {

// The renderer keeps the coverage of art drawn the same way two frames running; every frame
// must still match a renderer drawing it afresh exactly, through moves, recolouring, new pictures and
// a picture whose path is rebuilt in place.
TEST(StageRenderer, KeptCoverageMatchesAFreshDraw) {
    // Returns the picture data rather than a clip, so the same clip can be given new art later.
    auto graphic = [](std::vector<Shape> shapes) {
        auto g = std::make_shared<Graphic>();
        g->shapes = std::move(shapes);
        return g;
    };
    ClipPtr root = Clip::container();
    ClipPtr art = Clip::picture(graphic(scenes::gameFrame().shapes));  // gradients among them
    root->addChild(art);
    scenes::Scene stars = scenes::stress();  // strokes, complex rows, both fill rules
    ClipPtr moving = Clip::picture(graphic(stars.shapes));
    moving->setScale(0.5f);
    root->addChild(moving);
    Path lens;
    lens.rect(-200, -200, 1360, 1040).ellipse(480, 320, 260, 260);
    // The test holds on to this picture so that it can change its path later while the clip still
    // points to it.
    auto surround = std::make_shared<Graphic>();
    surround->shapes.push_back(scenes::filled(lens, Paint::solid(Color::rgb(0x101418)), FillRule::EvenOdd));
    ClipPtr scope = Clip::picture(surround);
    root->addChild(scope);
    ClipPtr label = Clip::container("label");
    label->setText("HOLD BREATH");
    label->textField()->box = Rect::of(0, 0, 300, 40);
    label->textField()->size = 28;
    label->setPosition(360, 300);
    root->addChild(label);

    // Lives through all the steps, so coverage kept from before a change is still there to be
    // wrongly reused after it.
    StageRenderer kept;
    auto check = [&](const char* step) {
        // Three frames per step: the first meets the change, the second repeats it, and by the
        // third kept coverage can be in use.
        for (int frame = 0; frame < 3; ++frame) {
            Framebuffer a(960, 640), b(960, 640);
            kept.render(*root, a);
            // Made anew for each frame, so it has no earlier frame to keep anything from.
            StageRenderer fresh;
            fresh.render(*root, b);
            int largest = 0;
            for (size_t i = 0; i < a.pixels().size(); ++i)
                for (int s = 0; s < 32; s += 8)
                    largest = std::max(largest, std::abs(int((a.pixels()[i] >> s) & 255) - int((b.pixels()[i] >> s) & 255)));
            // A failed assert leaves this lambda alone, not the test, so later steps still run and
            // report under their own names.
            ASSERT_EQ(largest, 0) << step << ", frame " << frame;
        }
    };
    check("still");
    // Fractions of a pixel change the coverage along edges, so reusing the old coverage at a new
    // place would show.
    moving->setPosition(37.25f, 12.5f);
    check("moved");
    ColorTransform ct;
    ct.rMul = 0.2f;
    ct.bOff = 90;
    // Recolouring leaves the outlines where they were, so kept coverage still fits but must be
    // painted with the new colours.
    moving->setColorTransform(ct);
    art->setColorTransform(ct);
    scope->setAlpha(0.6f);  // no longer a cover
    check("recoloured");
    // The surround's path rebuilt in place with a wider lens: same shape, new contents.
    Path wider;
    wider.rect(-200, -200, 1360, 1040).ellipse(480, 320, 300, 300);
    // The picture and its shape stay the same objects, so comparing pointers would miss this
    // change. The lens grows from 260 to 300, and stale coverage would leave a dark ring.
    surround->shapes[0].path = wider;
    scope->setAlpha(1);
    check("path rebuilt");
    // The clip keeps its position, scale and colour transform while its art is swapped, so these
    // alone cannot tell that kept coverage is out of date.
    moving->setGraphic(graphic(scenes::smallShapes().shapes));
    check("new picture");
    label->setText("FIRE");
    // Text and alignment change together while the box and size stay, so the letters and where
    // they start must both be laid out anew.
    label->textField()->align = TextField::Align::Center;
    check("new text");
}

}  // namespace
}  // namespace ls
