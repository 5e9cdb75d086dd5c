// One tick plus one full render of each campaign scene, unzoomed and zoomed through the scope
// on a target, at the stage's size and at twice it.
#include <benchmark/benchmark.h>

#include "../tests/support/game_harness.h"
#include "assets/library.h"
#include "platform/render/stage_renderer.h"

namespace ls {
namespace {

struct Scene {
    const char* level;
};
constexpr Scene kScenes[] = {{"bg_mission0"}, {"bg_mission1"}, {"bg_mission5"}};

// args: scene index, zoomed (0/1), width
void BM_TickAndRender(benchmark::State& state) {
    const Scene& scene = kScenes[state.range(0)];
    bool zoomed = state.range(1) != 0;
    int width = int(state.range(2)), height = width * 2 / 3;
    // The scenes' pictures are read from the build's asset folder.
    AssetLibrary::instance().setAssetDir(LS_BINARY_DIR "/assets");
    GameHarness game;
    if (!game.deploy(scene.level)) {
        state.SkipWithError("level not in this build");
        return;
    }
    game.keepLevel();
    game.tilt(0, -0.9f);
    game.ticks(90);  // past the load preview
    if (zoomed) {
        // Press on the first target: the scope comes up centred on it.
        std::vector<ClipPtr> targets = game.level()->targets();
        Vec2 at{480, 300};
        if (!targets.empty()) {
            Rect b = targets[0]->stageBounds();
            at = {(b.x0 + b.x1) / 2, std::clamp((b.y0 + b.y1) / 2, 110.f, 490.f)};
        }
        game.down(at.x, at.y);
        game.ticks(2);
        game.up(at.x, at.y);
        game.ticks(5);
    }
    StageRenderer renderer;
    Framebuffer fb(width, height);
    for (auto _ : state) {
        game.ticks(1);
        renderer.render(game.stage().root(), fb);
        benchmark::DoNotOptimize(fb.width());
    }
    state.SetLabel(std::string(scene.level) + (zoomed ? " zoomed" : " whole"));
}
BENCHMARK(BM_TickAndRender)
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {960, 1920}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ls

BENCHMARK_MAIN();
