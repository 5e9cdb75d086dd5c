// The rasterizer against Cairo, fill rules, clipping and colour handling.
#include <gtest/gtest.h>

#include "platform/render/canvas.h"
#include "tests/platform/render/cairo_reference.h"
#include "tests/platform/render/render_scenes.h"

namespace ls {
namespace {

using scenes::filled;
using scenes::stroked;

// Paths of every kind the game draws: both fill rules, curves, gradients, strokes, alpha.
scenes::Scene fixedScene() {
    scenes::Scene s{"fixed", {}, {}};
    s.shapes.push_back(filled(scenes::star(160, 160, 120, 5, 2), Paint::solid(Color::rgb(0x3366cc)),
                              FillRule::NonZero));
    s.shapes.push_back(filled(scenes::star(420, 160, 120, 5, 2), Paint::solid(Color::rgb(0xcc3333)),
                              FillRule::EvenOdd));
    Path curves;
    curves.moveTo(560, 40).quadTo(760, 0, 700, 200).cubicTo(650, 320, 520, 300, 600, 120).close();
    s.shapes.push_back(filled(curves, Paint::solid(Color::rgb(0x22aa55, 180))));
    Path ring;
    ring.ellipse(830, 150, 100, 80).ellipse(830, 150, 50, 40);
    s.shapes.push_back(filled(ring, Paint::solid(Color::rgb(0x884400)), FillRule::EvenOdd));
    Path box;
    box.rect(40, 330, 280, 140);
    s.shapes.push_back(filled(box, Paint::linear({40, 0}, {320, 0},
        {{0, Color::rgb(0xff0000)}, {0.5f, Color::rgb(0x00ff00, 128)}, {1, Color::rgb(0x0000ff)}})));
    Paint reflect = Paint::linear({360, 0}, {420, 30}, {{0, Color::rgb(0xffffff)}, {1, Color::rgb(0x202020)}});
    reflect.spread = Paint::Spread::Reflect;
    Path box2;
    box2.rect(340, 330, 200, 140);
    s.shapes.push_back(filled(box2, reflect));
    Paint radial = Paint::radial({680, 400}, 90, {{0, Color::rgb(0xffee88)}, {1, Color::rgb(0x553311)}});
    radial.p1 = {650, 370};
    radial.spread = Paint::Spread::Repeat;
    radial.gradientTransform = Matrix::translate(680, 400) * Matrix::scale(1, 0.6f) * Matrix::translate(-680, -400);
    Path disc;
    disc.ellipse(680, 400, 120, 90);
    s.shapes.push_back(filled(disc, radial));
    Path zig;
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
    Shape both = filled(closed, Paint::solid(Color::rgb(0xeeeeee)));
    both.stroke = Paint::solid(Color::rgb(0x333333));
    both.strokeStyle.width = 6;
    both.opacity = 0.8f;
    s.shapes.push_back(both);
    return s;
}

Framebuffer drawOurs(const scenes::Scene& s, int w, int h, const ColorTransform& ct = {}) {
    Framebuffer fb(w, h);
    fb.clear(Color::rgb(0xffffff));
    Canvas canvas(fb);
    Matrix m = Matrix::scale(w / 960.0f, h / 640.0f) * s.view;
    for (const Shape& shape : s.shapes) canvas.drawShape(shape, m, ct);
    return fb;
}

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
            EXPECT_LE(d.mean, 1.0);
            EXPECT_LE(d.largest, 32) << "at " << d.largestX << "," << d.largestY << ": ours " << std::hex
                                     << ours.row(d.largestY)[d.largestX] << ", Cairo's "
                                     << ref.row(d.largestY)[d.largestX];
        }
    }
}

}  // namespace
}  // namespace ls
