// The border laid over the stage: black letterbox bars outside the 960 x 640 stage (for
// windows of another shape) and a thin dark edge just inside it. Origin: the stage centre.
#include "assets/clip_art.h"
#include "assets/families.h"

namespace ls {

namespace {

ClipDefPtr makeBorder() {
    using namespace art;
    const float w = kStageWidth / 2, h = kStageHeight / 2;
    Path bars = rect(-4 * w, -4 * h, 8 * w, 8 * h);
    bars.rect(-w, -h, 2 * w, 2 * h);
    Path edge = rect(-w, -h, 2 * w, 2 * h);
    edge.rect(-w + 4, -h + 4, 2 * w - 8, 2 * h - 8);
    Path inner = rect(-w + 4, -h + 4, 2 * w - 8, 2 * h - 8);
    inner.rect(-w + 6, -h + 6, 2 * w - 12, 2 * h - 12);
    GraphicPtr g = Pic()
                       .fill(std::move(bars), rgb(0x000000), FillRule::EvenOdd)
                       .fill(std::move(edge), Paint::solid(rgb(0x05070a, 0.85f)), 1, FillRule::EvenOdd)
                       .fill(std::move(inner), Paint::solid(rgb(0x000000, 0.35f)), 1, FillRule::EvenOdd)
                       .done();
    return still("movieBorder", g);
}

}  // namespace

void registerBorder(AssetLibrary& library) { library.addClip("movieBorder", makeBorder); }

}  // namespace ls
