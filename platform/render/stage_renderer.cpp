#include "platform/render/stage_renderer.h"

#include <cmath>
#include <cstdio>

namespace ls {

namespace {

constexpr float kStageW = 960, kStageH = 640;

// The clip's own colour transform with its alpha folded into the alpha multiplier.
ColorTransform ownColor(const Clip& c) {
    ColorTransform ct = c.colorTransform();
    ct.aMul *= c.alpha();
    return ct;
}

}  // namespace

StageRenderer::StageRenderer() : StageRenderer(Options{}) {}
StageRenderer::StageRenderer(Options options) : options_(std::move(options)) {}
StageRenderer::~StageRenderer() = default;

Matrix StageRenderer::stageToFrame(int w, int h, IRect* stageRect) {
    float s = std::min(w / kStageW, h / kStageH);
    float sw = kStageW * s, sh = kStageH * s;
    float ox = std::round((w - sw) / 2), oy = std::round((h - sh) / 2);
    IRect r{int(ox), int(oy), int(ox + std::round(sw)), int(oy + std::round(sh))};
    if (stageRect) *stageRect = r;
    // The stage fills whole pixels exactly (its scale per axis differs from s by under a
    // pixel's worth), so its edges are crisp against the bars.
    return Matrix{r.width() / kStageW, 0, 0, r.height() / kStageH, ox, oy};
}

Fonts& StageRenderer::fonts() {
    if (!fonts_) {
        fonts_ = std::make_unique<Fonts>(options_.fontPath);
        if (!fonts_->ok()) {
            if (report) report(fonts_->error());
            else std::fprintf(stderr, "%s\n", fonts_->error().c_str());
        }
    }
    return *fonts_;
}

void StageRenderer::render(const Clip& root, Framebuffer& fb) {
    IRect stage;
    Matrix m = stageToFrame(fb.width(), fb.height(), &stage);
    fb.clear(options_.bars);
    fb.fillRect(stage, options_.background);
    canvas_.setTarget(fb);
    canvas_.setClip(stage);
    // The root's own transform places the whole stage.
    drawClip(root, m, ColorTransform{}, canvas_);
}

void StageRenderer::drawClip(const Clip& clip, const Matrix& parent, const ColorTransform& parentColor,
                             Canvas& canvas) {
    if (!clip.visible()) return;
    ColorTransform ct = parentColor * ownColor(clip);
    // Nothing below can show when every alpha comes out zero.
    if (ct.aMul * 255 + ct.aOff <= 0 && ct.aOff <= 0) return;
    Matrix m = parent * clip.localMatrix();
    if (m.determinant() == 0) return;
    if (const GraphicPtr& g = clip.graphic()) {
        if (canvas.visible(g->bounds(), m)) canvas.drawGraphic(*g, m, ct);
    }
    if (const TextField* t = clip.textField()) {
        if (!t->text.empty()) {
            Fonts& f = fonts();
            if (f.ok()) f.draw(canvas, *t, m, ct);
        }
    }
    for (int i = 0; i < clip.numChildren(); ++i) drawClip(*clip.childAt(i), m, ct, canvas);
}

}  // namespace ls
