// Drawing paths, shapes and pictures into a framebuffer with the coverage rasterizer.
#pragma once
#include <memory>
#include <unordered_map>

#include "platform/geom/shape.h"
#include "platform/render/framebuffer.h"
#include "platform/render/rasterizer.h"

namespace ls {

class Canvas {
public:
    Canvas() = default;
    explicit Canvas(Framebuffer& fb) { setTarget(fb); }

    // Drawing goes to `fb`, clipped to its whole frame until setClip narrows it.
    void setTarget(Framebuffer& fb);
    Framebuffer& target() { return *fb_; }
    void setClip(const IRect& r);
    const IRect& clip() const { return clip_; }
    // Largest distance, in device pixels, of flattened curves from the true ones.
    float tolerance = 0.15f;

    // Keeps the coverage of paths drawn the same way (same path, matrix, clip, rule or stroke)
    // two frames running and composites it again instead of recomputing it: static art then
    // costs only its pixels. Off unless set; beginFrame() marks frames.
    void setCoverageCache(bool on);
    void beginFrame();

    // Paints are in the path's local space; m maps it to device pixels. `alpha` multiplies
    // the paint's alpha after the colour transform.
    void fillPath(const Path& path, const Matrix& m, FillRule rule, const Paint& paint,
                  const ColorTransform& ct = {}, float alpha = 1);
    void strokePath(const Path& path, const Matrix& m, const StrokeStyle& style, const Paint& paint,
                    const ColorTransform& ct = {}, float alpha = 1);
    void drawShape(const Shape& shape, const Matrix& m, const ColorTransform& ct = {}, float alpha = 1);
    void drawGraphic(const Graphic& g, const Matrix& m, const ColorTransform& ct = {}, float alpha = 1);

    // For callers that collect several paths into one fill (text): begin, add, fill.
    // When coverage is kept, fillKept first: true means it was composited from what was kept
    // for `owner` drawn from `contents` (a hash of everything the edges depend on besides m and
    // the clip); false means begin, add and fill as usual, and the fill is kept when due.
    bool fillKept(const void* owner, uint64_t contents, const Matrix& m, FillRule rule, const Paint& paint,
                  const ColorTransform& ct = {}, float alpha = 1);
    Rasterizer& beginEdges();
    void fillEdges(FillRule rule, const Paint& paint, const Matrix& paintToDevice,
                   const ColorTransform& ct = {}, float alpha = 1);

    const Rasterizer& rasterizer() const { return ras_; }

    // Fills from here on are kept and drawn together at flush(), band by band, with pixels
    // hidden under later opaque fills never composited (see Rasterizer::beginBatch). The
    // framebuffer holds the picture only after flush().
    void beginBatch() { ras_.beginBatch(*fb_); }
    // Fills the whole target with one colour. While batching, an opaque colour is kept as a
    // fill like any other, so the pixels later fills hide are never written twice.
    void clear(Color c);
    void flush() { ras_.endBatch(); }

    // Limits drawing per frame row to window[y] (see Rasterizer::setWindow); nullptr: none.
    void setWindow(const RowSpan* window, int rows) {
        window_ = window;
        windowRows_ = window ? rows : 0;
        ras_.setWindow(window, rows);
    }
    // When the shape's fill is opaque (after the colour transform and alpha), narrows window
    // (one span per frame row) to what the fill leaves uncovered, and returns true. Everything drawn before it can then be limited to
    // that window: the fill paints over the rest with its own colour, whatever lay beneath.
    bool narrowByOpaqueFill(const Shape& shape, const Matrix& m, const ColorTransform& ct, float alpha,
                            RowSpan* window, int rows);

    // Whether a local rectangle mapped through m can touch the clip.
    bool visible(const Rect& local, const Matrix& m) const;

private:
    bool prepare(const Paint& paint, const Matrix& paintToDevice, const ColorTransform& ct,
                 float alpha, PaintSource& out);
    struct Kept;
    void fillEdges(FillRule rule, const Paint& paint, const Matrix& paintToDevice, const ColorTransform& ct,
                   float alpha, Kept* keep);

    Framebuffer* fb_ = nullptr;
    IRect clip_;
    const RowSpan* window_ = nullptr;
    int windowRows_ = 0;
    Rasterizer ras_;
    Polylines line_, outline_;

    // Gradient tables by paint, checked against what they were made from.
    struct Table {
        std::vector<GradientStop> stops;
        ColorTransform ct;
        float alpha = 1;
        bool opaque = false;
        uint32_t colors[256];
    };
    std::unordered_map<const Paint*, std::unique_ptr<Table>> tables_;

    // Kept coverage by what it was drawn from.
    struct CoverageKey {
        const void* owner;  // the path, or the caller's own object
        Matrix m;
        IRect clip;
        float tolerance;
        float strokeWidth;  // 0: a fill
        uint8_t rule, cap, join;
        float miterLimit;
        bool operator==(const CoverageKey& o) const;
    };
    struct CoverageKeyHash {
        size_t operator()(const CoverageKey& k) const;
    };
    // A gradient's colours along kept coverage, and what they were computed from.
    struct KeptColors {
        PaintSource paint;
        uint32_t lut[256];
        std::vector<uint32_t> colors;
        bool same(const PaintSource& p) const;
    };
    struct Kept {
        uint64_t contents = 0;  // hash of the path's points and verbs
        uint64_t lastFrame = 0;
        bool ready = false;     // coverage holds the whole fill
        Coverage coverage;
        std::unique_ptr<KeptColors> colors;
        size_t bytes() const { return coverage.bytes() + (colors ? colors->colors.capacity() * 4 + sizeof(KeptColors) : 0); }
    };
    void replay(Kept& k, const PaintSource& src);
    // The entry for a draw, when caching; `record` set when this draw should be kept.
    CoverageKey keyFor(const void* owner, const Matrix& m, float strokeWidth, FillRule rule,
                       const StrokeStyle* style) const;
    Kept* findKept(const void* owner, uint64_t contents, const Matrix& m, float strokeWidth, FillRule rule,
                   const StrokeStyle* style);
    const Coverage* keptCoverage(const Path& path, const Matrix& m, FillRule rule) const;
    bool cache_ = false;
    Kept* pending_ = nullptr;  // from fillKept, for the next fillEdges
    uint64_t frame_ = 0;
    size_t keptBytes_ = 0;
    std::unordered_map<CoverageKey, Kept, CoverageKeyHash> kept_;
};

}  // namespace ls
