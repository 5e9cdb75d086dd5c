// The engine's hot paths: one tick of a large display tree, and a shape hit test.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/display/builder.h"
#include "platform/display/stage.h"

namespace ls {
namespace {

// 10,000 clips in 100 groups of 100: 25 playing parents, each moving a playing child by a
// tween, and 49 stopped clips; 5,000 play. Every tenth clip has a tick handler.
void BM_TickTenThousandClips(benchmark::State& state) {
    Stage stage;
    ClipDefPtr spin = ClipBuilder("spin").frames(24).build();
    ClipDefPtr playing = ClipBuilder("playing")
                             .frames(24)
                             .place("dot", spin, 1, 24)
                             .key(1, {.x = 0}, Ease::Linear)
                             .key(24, {.x = 10})
                             .done()
                             .build();
    int made = 0, playingClips = 0, handlerRuns = 0;
    auto count = [&](const ClipPtr& c) {
        if (++made % 10 == 0) c->addTickHandler("tick", [&handlerRuns] { ++handlerRuns; });
        playingClips += c->isPlaying() ? 1 : 0;
    };
    for (int g = 0; g < 100; ++g) {
        ClipPtr group = Clip::container();
        stage.root().addChild(group);
        count(group);
        for (int i = 0; i < 25; ++i) {
            ClipPtr c = Clip::create(playing);
            group->addChild(c);
            count(c);
            count(c->child("dot"));
        }
        for (int i = 0; i < 49; ++i) {
            ClipPtr c = Clip::create(spin);
            c->stop();
            group->addChild(c);
            count(c);
        }
    }
    for (auto _ : state) stage.tick();
    state.counters["clips"] = made;
    state.counters["playing"] = playingClips;
    state.counters["handlers/tick"] = double(handlerRuns) / double(state.iterations());
}
BENCHMARK(BM_TickTenThousandClips)->Unit(benchmark::kMicrosecond);

// One stage point against a 1,000-segment star (its points alternate in and out).
void BM_HitTestThousandSegments(benchmark::State& state) {
    Stage stage;
    auto g = std::make_shared<Graphic>();
    Shape s;
    for (int i = 0; i < 1000; ++i) {
        float a = float(i) * 2 * float(M_PI) / 1000, r = i % 2 ? 80.f : 100.f;
        if (i == 0) s.path.moveTo(r * std::cos(a), r * std::sin(a));
        else s.path.lineTo(r * std::cos(a), r * std::sin(a));
    }
    s.path.close();
    s.fill = Paint::solid(Color::rgb(0xffffff));
    g->shapes.push_back(std::move(s));
    ClipPtr c = Clip::picture(g);
    c->setPosition(480, 320);
    c->setRotation(30);
    stage.root().addChild(c);
    c->hitTestPoint({0, 0});  // flattens once
    Vec2 p{480 + 70, 320 + 10};
    bool hit = false;
    for (auto _ : state) {
        hit = c->hitTestPoint(p);
        benchmark::DoNotOptimize(hit);
    }
    if (!hit) state.SkipWithError("the point should hit");
}
BENCHMARK(BM_HitTestThousandSegments);

}  // namespace
}  // namespace ls

BENCHMARK_MAIN();
