#include "platform/render/stage_renderer.h"

#include <cmath>
#include <cstdio>

namespace ls {

namespace {

constexpr float kStageW = 960, kStageH = 640;
// Opaque fills at least this share of the stage are tried as covers of what lies beneath,
// at most this many per frame.
constexpr float kCoverShare = 1.0f / 16;
constexpr int kMaxCovers = 8;

// The clip's own colour transform with its alpha folded into the alpha multiplier.
ColorTransform ownColor(const Clip& c) {
    ColorTransform ct = c.colorTransform();
    ct.aMul *= c.alpha();
    return ct;
}

}  // namespace

StageRenderer::StageRenderer() : StageRenderer(Options{}) {}
StageRenderer::StageRenderer(Options options) : options_(std::move(options)) { canvas_.setCoverageCache(true); }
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

template <class Visit>
void StageRenderer::walk(const Clip& clip, const Matrix& parent, const ColorTransform& parentColor,
                         const Canvas& canvas, Visit& visit) {
    if (!clip.visible()) return;
    ColorTransform ct = parentColor * ownColor(clip);
    // Nothing below can show when every alpha comes out zero.
    if (ct.aMul * 255 + ct.aOff <= 0 && ct.aOff <= 0) return;
    Matrix m = parent * clip.localMatrix();
    if (m.determinant() == 0) return;
    if (const GraphicPtr& g = clip.graphic()) {
        if (canvas.visible(g->bounds(), m))
            for (const Shape& s : g->shapes) visit(&s, nullptr, m, ct);
    }
    if (const TextField* t = clip.textField()) {
        if (!t->text.empty()) visit(nullptr, t, m, ct);
    }
    for (int i = 0; i < clip.numChildren(); ++i) walk(*clip.childAt(i), m, ct, canvas, visit);
}

void StageRenderer::drawItem(const Shape* shape, const TextField* text, const Matrix& m,
                             const ColorTransform& ct, Canvas& canvas) {
    if (shape) {
        canvas.drawShape(*shape, m, ct);
        return;
    }
    Fonts& f = fonts();
    if (f.ok()) f.draw(canvas, *text, m, ct);
}

void StageRenderer::render(const Clip& root, Framebuffer& fb) {
    IRect stage;
    Matrix m = stageToFrame(fb.width(), fb.height(), &stage);
    canvas_.setTarget(fb);
    canvas_.setClip(stage);
    canvas_.beginFrame();
    stage = canvas_.clip();

    // First the drawing list, then, from the top down, opaque fills large enough to hide much
    // of what lies beneath: everything under one is drawn only within the columns it leaves
    // uncovered, row by row. The pixels come out the same.
    items_.clear();
    auto collect = [this](const Shape* s, const TextField* t, const Matrix& mm, const ColorTransform& ct) {
        items_.push_back({s, t, mm, ct, 0});
    };
    walk(root, m, ColorTransform{}, canvas_, collect);

    const int rows = fb.height();
    if (windows_.size() < size_t(kMaxCovers + 1)) windows_.resize(size_t(kMaxCovers + 1));
    std::vector<RowSpan>& open = windows_[0];
    open.assign(size_t(rows), RowSpan{});
    for (int y = stage.y0; y < stage.y1; ++y) open[size_t(y)] = {stage.x0, stage.x1};
    const float minArea = float(stage.width()) * float(stage.height()) * kCoverShare;
    int level = 0;
    for (size_t i = items_.size(); i-- > 0;) {
        Item& it = items_[i];
        it.level = level;
        if (level == kMaxCovers || !it.shape || !it.shape->fill.visible()) continue;
        Rect d = it.m.applyRect(it.shape->bounds());
        Rect c = {std::max(d.x0, float(stage.x0)), std::max(d.y0, float(stage.y0)),
                  std::min(d.x1, float(stage.x1)), std::min(d.y1, float(stage.y1))};
        if (!(c.x1 > c.x0 && c.y1 > c.y0) || (c.x1 - c.x0) * (c.y1 - c.y0) < minArea) continue;
        std::vector<RowSpan>& next = windows_[size_t(level + 1)];
        next = windows_[size_t(level)];
        canvas_.setWindow(nullptr, 0);
        if (canvas_.narrowByOpaqueFill(*it.shape, it.m, it.ct, 1, next.data(), rows)) ++level;
    }

    // Bars outside the stage, the stage colour where anything can still show.
    const uint32_t bars = packPremultiplied(options_.bars), background = packPremultiplied(options_.background);
    const std::vector<RowSpan>& under = windows_[size_t(level)];
    for (int y = 0; y < rows; ++y) {
        uint32_t* row = fb.row(y);
        if (y < stage.y0 || y >= stage.y1) {
            std::fill(row, row + fb.width(), bars);
            continue;
        }
        std::fill(row, row + stage.x0, bars);
        std::fill(row + stage.x1, row + fb.width(), bars);
        const RowSpan& s = under[size_t(y)];
        if (s.x0 < s.x1) std::fill(row + s.x0, row + s.x1, background);
    }

    for (const Item& it : items_) {
        canvas_.setWindow(it.level ? windows_[size_t(it.level)].data() : nullptr, rows);
        drawItem(it.shape, it.text, it.m, it.ct, canvas_);
    }
    canvas_.setWindow(nullptr, 0);
}

void StageRenderer::drawClip(const Clip& clip, const Matrix& parent, const ColorTransform& parentColor,
                             Canvas& canvas) {
    auto draw = [this, &canvas](const Shape* s, const TextField* t, const Matrix& m, const ColorTransform& ct) {
        drawItem(s, t, m, ct, canvas);
    };
    walk(clip, parent, parentColor, canvas, draw);
}

}  // namespace ls
