// Our rasterizer against Cairo on the same shapes at the same anti-aliasing quality, at two
// frame sizes over six scenes. Counters: frames and megapixels per second, and how far our
// pixels are from Cairo's (mean over the frame and over edge pixels, largest difference).
#include <benchmark/benchmark.h>

#include "platform/render/canvas.h"
#include "tests/platform/render/cairo_reference.h"
#include "tests/platform/render/render_scenes.h"

namespace ls {
namespace {

const std::vector<scenes::Scene>& allScenes() {
    static const std::vector<scenes::Scene> s = scenes::all();
    return s;
}

Matrix frameMatrix(const scenes::Scene& s, int w, int h) {
    return Matrix::scale(w / 960.0f, h / 640.0f) * s.view;
}

// Batched, as the game draws a frame: every fill of the scene kept, then drawn band by band
// with hidden pixels skipped. `direct` draws each fill as it comes instead.
void drawOurs(Canvas& canvas, Framebuffer& fb, const scenes::Scene& s, bool direct = false) {
    Matrix m = frameMatrix(s, fb.width(), fb.height());
    if (!direct) canvas.beginBatch();
    canvas.clear(Color::rgb(0xffffff));
    for (const Shape& shape : s.shapes) canvas.drawShape(shape, m);
    canvas.flush();
}

void drawCairo(cairoref::Surface& surface, const scenes::Scene& s, int w, int h) {
    surface.clear(Color::rgb(0xffffff));
    Matrix m = frameMatrix(s, w, h);
    for (const Shape& shape : s.shapes) cairoref::drawShape(surface.cr, shape, m);
    cairo_surface_flush(surface.surface);
}

void quality(benchmark::State& state, const scenes::Scene& s, int w, int h) {
    Framebuffer fb(w, h);
    Canvas canvas(fb);
    drawOurs(canvas, fb, s);
    cairoref::Surface surface(w, h);
    cairo_set_tolerance(surface.cr, 0.1);
    drawCairo(surface, s, w, h);
    cairoref::Difference d = cairoref::compare(fb, surface.toFramebuffer());
    state.counters["diff_mean"] = d.mean;
    state.counters["diff_edge"] = d.edgeMean;
    state.counters["diff_max"] = d.largest;
}

void rates(benchmark::State& state, int w, int h) {
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["Mpix/s"] = benchmark::Counter(double(state.iterations()) * w * h / 1e6,
                                                  benchmark::Counter::kIsRate);
}

void ours(benchmark::State& state, bool direct) {
    const scenes::Scene& s = allScenes()[size_t(state.range(0))];
    int w = int(state.range(1)), h = w * 2 / 3;
    Framebuffer fb(w, h);
    Canvas canvas(fb);
    for (auto _ : state) {
        drawOurs(canvas, fb, s, direct);
        benchmark::DoNotOptimize(fb.pixels().data());
    }
    const Rasterizer::Stats& st = canvas.rasterizer().stats();
    double frames = double(state.iterations());
    state.counters["edges"] = double(st.edges) / frames;
    state.counters["rows"] = double(st.rows) / frames;
    state.counters["exact_rows_%"] = 100.0 * double(st.exactRows) / double(std::max<uint64_t>(1, st.rows));
    rates(state, w, h);
    quality(state, s, w, h);
    state.SetLabel(s.name);
}

void BM_Ours(benchmark::State& state) { ours(state, false); }
// Each fill drawn as it comes: the rasterizer without batching.
void BM_OursDirect(benchmark::State& state) { ours(state, true); }

void BM_Cairo(benchmark::State& state) {
    const scenes::Scene& s = allScenes()[size_t(state.range(0))];
    int w = int(state.range(1)), h = w * 2 / 3;
    cairoref::Surface surface(w, h);
    cairo_set_tolerance(surface.cr, 0.1);
    for (auto _ : state) drawCairo(surface, s, w, h);
    rates(state, w, h);
    state.SetLabel(s.name);
}

void sceneArgs(benchmark::internal::Benchmark* b) {
    for (int width : {960, 1920})
        for (int i = 0; i < 6; ++i) b->Args({i, width});
    b->Unit(benchmark::kMillisecond);
}

// One large disc (radius 300 at 960 x 640) in each kind of paint: the cost of the pixels
// themselves, per paint; and a thin ring around it (an eyepiece rim: few pixels in a large
// box). args: paint (0 opaque, 1 translucent, 2 linear, 3 radial translucent, 4 radial
// ring), width.
void BM_Disc(benchmark::State& state) {
    static const char* kNames[] = {"opaque", "translucent", "linear", "radial translucent", "radial ring"};
    int kind = int(state.range(0)), w = int(state.range(1)), h = w * 2 / 3;
    Paint paint = Paint::solid(Color::rgb(0x3366cc));
    if (kind == 1) paint = Paint::solid(Color::rgb(0x3366cc, 100));
    if (kind == 2) paint = Paint::linear({180, 0}, {780, 0}, {{0, Color::rgb(0xff0000)}, {1, Color::rgb(0x0000ff)}});
    if (kind == 3)
        paint = Paint::radial({480, 320}, 300, {{0, Color::rgb(0x000000, 0)}, {0.72f, Color::rgb(0x000000, 0)},
                                               {1, Color::rgb(0x000000, 230)}});
    Path disc;
    disc.ellipse(480, 320, 300, 300);
    Shape shape = scenes::filled(disc, paint);
    if (kind == 4) {
        Path ring;
        ring.ellipse(480, 320, 316, 316).ellipse(480, 320, 297, 297);
        shape = scenes::filled(ring, Paint::radial({480, 320}, 316, {{0.9f, Color::rgb(0x2b333b)}, {1, Color::rgb(0x0a0d10)}}),
                               FillRule::EvenOdd);
    }
    Framebuffer fb(w, h);
    fb.clear(Color::rgb(0xffffff));
    Canvas canvas(fb);
    Matrix m = Matrix::scale(w / 960.0f, h / 640.0f);
    for (auto _ : state) {
        canvas.drawShape(shape, m);
        benchmark::DoNotOptimize(fb.pixels().data());
    }
    rates(state, w, h);
    state.SetLabel(kNames[kind]);
}
BENCHMARK(BM_Disc)->ArgsProduct({{0, 1, 2, 3, 4}, {960, 1920}})->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Ours)->Apply(sceneArgs);
BENCHMARK(BM_OursDirect)->Apply(sceneArgs);
BENCHMARK(BM_Cairo)->Apply(sceneArgs);

}  // namespace
}  // namespace ls

BENCHMARK_MAIN();
