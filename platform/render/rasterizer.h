// The anti-aliased coverage rasterizer.
//
// Edges are collected in device pixels, culled against the clip rectangle as they come in.
// A fill then accumulates, for every edge, the signed area it leaves in each cell of the
// rows it crosses (and the cover it carries to the cells right of it) into a buffer as wide
// as the path's clipped bounds and one band of rows high; a running sum along each row gives
// the exact coverage of each pixel, turned into alpha by the fill rule. A bit per cell marks
// the cells edges touched, so the runs between them are composited as constant spans without
// visiting their cells. Upright rectangles skip all this: they are drawn from their sides.
//
// The area sum is exact while each pixel holds one boundary between two windings. Where edges
// of different parts of the outline meet in one pixel (a star's crossings, coincident edges),
// or vertices of different parts lie in one row (so a run between edges may mix windings), the
// row is marked complex and its coverage is computed instead stretch by stretch, cut where
// edge pieces end or cross: in each the fill rule picks the pieces that bound the inside, and
// only those leave their exact area.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/geom/paint.h"
#include "platform/geom/path.h"
#include "platform/render/framebuffer.h"

namespace ls {

// A paint ready for compositing: colours premultiplied, with alpha and colour transform
// already applied; gradients carry their 256-entry table and the device-to-gradient matrix.
struct PaintSource {
    enum class Kind : uint8_t { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Paint::Spread spread = Paint::Spread::Pad;
    bool opaque = false;      // every colour it yields has alpha 255
    uint32_t color = 0;       // Solid
    const uint32_t* lut = nullptr;  // Linear and Radial: 256 premultiplied colours
    Matrix toGradient;        // device point -> gradient space
    Vec2 p0, p1;              // Linear: from, to. Radial: centre, focal point
    float radius = 0;
};

// The columns [x0, x1) of one frame row that may still show; rows beyond a window's are empty.
struct RowSpan {
    int x0 = 0, x1 = 0;
};

// The coverage of one fill as it was composited: runs of one coverage and runs of per-pixel
// coverage, row by row, in frame pixels. Kept, it can be composited again, with any paint,
// without flattening or accumulating anything.
struct Coverage {
    struct Run {
        int y, x, n;
        uint32_t cov;   // 0..255; kMask: per pixel, from masks[mask]
        uint32_t mask;
    };
    static constexpr uint32_t kMask = 256;
    std::vector<Run> runs;
    std::vector<uint8_t> masks;
    IRect clip;  // what it was computed within
    void clear() { runs.clear(); masks.clear(); }
    size_t bytes() const { return runs.capacity() * sizeof(Run) + masks.capacity(); }
};

// Narrows each window[y] as Rasterizer::narrowToUncovered does, from kept coverage.
void narrowToUncovered(const Coverage& coverage, RowSpan* window, int rows);

class Rasterizer {
public:
    // Starts a new set of edges drawn within `clip` (device pixels).
    void begin(const IRect& clip);
    const IRect& clip() const { return clip_; }

    // Adds the contours of a path mapped through m, each closed, curves flattened to within
    // `tolerance` device pixels. Curves lying wholly outside the clip become straight lines:
    // there they change no pixel's coverage.
    void addPath(const Path& path, const Matrix& m, float tolerance);
    // Adds flattened contours mapped through m, each closed.
    void addPolylines(const Polylines& poly, const Matrix& m);
    void addLine(Vec2 a, Vec2 b);

    bool empty() const { return edges_.empty(); }
    size_t edgeCount() const { return edges_.size(); }

    // Composites the coverage of the edges added since begin() with the paint. With `record`,
    // the whole coverage within the clip (the window aside) is also kept there.
    void fill(Framebuffer& fb, FillRule rule, const PaintSource& paint, Coverage* record = nullptr);
    // Composites kept coverage with the paint, within the current window.
    void fill(Framebuffer& fb, const Coverage& coverage, const PaintSource& paint);
    // The same for a gradient, keeping its colour at every pixel of every run in `colors`.
    void fill(Framebuffer& fb, const Coverage& coverage, const PaintSource& paint, std::vector<uint32_t>& colors);
    // Composites kept coverage with colours kept that way.
    void fill(Framebuffer& fb, const Coverage& coverage, const uint32_t* colors, bool opaque);

    // Limits every later fill, per frame row, to the columns of window[y] (rows 0..rows-1;
    // nullptr: no limit). Pixels outside are left as they are: the caller knows they will be
    // painted over opaquely later.
    void setWindow(const RowSpan* window, int rows) {
        window_ = window;
        windowRows_ = window ? rows : 0;
    }
    // Narrows each window[y] (rows 0..rows-1) to the smallest span holding every pixel the
    // edges added since begin() leave less than fully covered, within the clip. A row they
    // cover completely becomes empty.
    void narrowToUncovered(FillRule rule, RowSpan* window, int rows);

    // Batching. Between beginBatch(fb) and endBatch(), fills into fb with no window and
    // nothing to record are kept (edges, rule, paint) instead of drawn; flushBatch() draws what
    // is kept, a band of frame rows at a time. In each band the fills are rasterized last
    // first, their runs cut where fills above them already cover opaquely, and what still
    // shows is composited in drawing order: hidden pixels cost nothing, and a fill that a band
    // hides wholly is not even accumulated there. The pixels are exactly those of drawing each
    // fill as it came. Any other fill or compositing flushes the batch first.
    void beginBatch(Framebuffer& fb);
    void flushBatch();
    void endBatch();
    bool batching() const { return batchFb_ != nullptr; }

    // Running totals, for benchmarks: edges filled, rows swept, rows computed from samples.
    struct Stats {
        uint64_t edges = 0, rows = 0, exactRows = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    // Fills are accumulated and swept a band of frame rows at a time, so the cells being
    // written stay in the cache however large the fill is; batches are drawn band by band.
    // Bands are 64 rows tall in frames up to 1280 pixels wide and 32 in wider ones, which
    // keeps a band of a frame-wide fill's cells within a core's cache.
    static constexpr int kMaxBandRows = 64;
    static int bandShiftFor(int frameWidth) { return frameWidth <= 1280 ? 6 : 5; }
    int bandShift_ = 6;  // bands of 1 << bandShift_ rows, set by the frame being drawn
    int bandRows() const { return 1 << bandShift_; }
    // A fill reaching more bands than this has its edges bucketed by band; one reaching no
    // more passes over all of them in each band, which costs less than the bucketing.
    static constexpr int kSortBands = 2;
    static constexpr int kOccluderShare = 32;  // occluders cover at least 1/32 of the frame
    // A fill's progress through its bands: edges bucketed by the first band they reach, and
    // the ones reaching the current band (when the fill reaches more than kSortBands).
    struct BandState {
        int firstBand = 0;  // the frame band of the area's first row
        std::vector<uint32_t> order, first, active, merged;
        int mergedTo = 0;   // buckets of bands before this one are in `active`
        void reset();
    };
    struct Edge {
        float x0, y0, x1, y1;
        uint32_t seq;   // consecutive edges of one contour have consecutive numbers
        uint32_t first;        // number of its contour's first edge
        uint32_t last : 31;    // and of its last
        uint32_t turn : 1;     // its start is a vertex where the outline turns back in y
        // The pixel columns its contour spans, all of it, clamped to 16 bits (32 bytes in all).
        int16_t left = 0, right = 0;
    };
    template <class Src>
    void sweep(Framebuffer* fb, FillRule rule, Src& src);
    // An axis-aligned rectangle (two vertical edges of one height running opposite ways, or
    // one with the rest of the outline right of the clip) needs no accumulation: its coverage
    // is the product of its overlap with each pixel's column and row.
    struct Box {
        bool on = false;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // device pixels
    };
    static Box boxOf(const Edge* e, size_t n, bool reachesRight);
    template <class Src>
    void boxRows(Framebuffer* fb, Src& src);
    template <class Src>
    void drawBand(BandState& st, int b, FillRule rule, Framebuffer* fb, Src& src);
    // Draws band `band` (frame bands) of kept fill `index` into src.
    template <class Src>
    void bandOf(uint32_t index, int band, Framebuffer* fb, Src& src);
    template <class Src>
    void composite(Framebuffer& fb, FillRule rule, Src& src, Coverage* record);
    bool setUpArea(const IRect& frame);
    bool areaOf(const IRect& frame, IRect& area) const;
    void setArea(const IRect& area);
    void keepFill(const IRect& frame, FillRule rule, const PaintSource& paint);
    struct BatchFill {
        uint32_t edgeFirst, edgeCount;
        IRect area;
        FillRule rule;
        bool opaque;     // paints its fully covered pixels over whatever lies beneath
        bool occluder;   // opaque, large, and worth finding what it hides everywhere (see keepFill)
        bool wholeRows;  // opaque and large: hides what lies beneath in bands its edges miss
        int edgeY0, edgeY1;  // frame rows its edges cross within the area's columns
        int bands;
        bool cheap;      // opaque, one colour along a row: drawn under occluders without cutting
        Box box;
        PaintSource paint;
        uint32_t lut;    // gradients: index in batchLuts_
    };
    // A span of a band row covered opaquely by an occluder: it hides fills drawn before it.
    struct Cover {
        int x0, x1;
        uint32_t fill;  // the highest-numbered occluder covering it
    };
    struct Occluder;
    template <class Src>
    struct Uncovered;
    bool occludesBand(const BatchFill& f) const;
    // An occluder whose runs are kept in the occluder pass and replayed in its turn (any
    // other's covers are worked out without sweeping it).
    static bool keepsRuns(const BatchFill& f) { return f.occluder && !f.box.on; }
    void coverBox(const BatchFill& f, uint32_t index);
    void coverRows(uint32_t index);
    void coverGaps(int y, int x0, int x1, uint32_t index);
    bool hiddenInBand(const BatchFill& f, uint32_t index) const;
    void occludedRun(int y, int x, int n, uint32_t cov, const uint8_t* mask, uint32_t fill);
    void addCover(int y, int x0, int x1, uint32_t fill);
    void loadFill(uint32_t index);
    Framebuffer* batchFb_ = nullptr;
    std::vector<Edge> batchEdges_;
    std::vector<BatchFill> batch_;
    std::vector<std::array<uint32_t, 256>> batchLuts_;
    std::vector<BandState> batchStates_;
    IRect costly_;  // bounds of the kept fills that cost more than a plain fill to paint over
    int bandY0_ = 0, bandY1_ = 0;  // frame rows of the band being flushed
    std::vector<Cover> covered_[kMaxBandRows];  // per row of it: covered spans, sorted and apart
    uint32_t topCover_[kMaxBandRows];  // per row: the highest occluder covering some of it (0: none)
    std::vector<std::pair<int, int>> gaps_;  // the stretches of a run no cover holds
    Coverage bandKept_;  // what occluders leave showing, kept until their turn
    struct Group {
        uint32_t fill;
        size_t firstRun;
    };
    std::vector<Group> groups_;
    std::vector<uint32_t> bandFills_, bandFillOrder_, batchCursor_;
    // The columns of area row r the window leaves, as [lo, hi) within 0..w_.
    inline void windowCols(int r, int& lo, int& hi) const {
        lo = 0;
        hi = w_;
        if (!window_) return;
        int y = oy_ + r;
        if (y < 0 || y >= windowRows_) { hi = 0; return; }
        lo = std::max(0, window_[y].x0 - ox_);
        hi = std::min(w_, window_[y].x1 - ox_);
    }
    void accumulate(const Edge& e);
    int startBands(BandState& st);
    void setBand(const BandState& st, int band);
    void accumulateBand(BandState& st, int band);
    // Calls f(edge) for each edge that reaches into the current band: those of all the fill's
    // that do when its edges are not bucketed, else the band's list.
    template <class F>
    void forEachBandEdge(const BandState& st, F&& f) const {
        if (st.first.empty()) {
            const float top = float(oy_ + band0_), bottom = float(oy_ + band1_);
            for (size_t i = 0; i < nE_; ++i) {
                const Edge& e = E_[i];
                if (std::max(e.y0, e.y1) > top && std::min(e.y0, e.y1) < bottom) f(e);
            }
        } else {
            for (uint32_t i : st.active) f(E_[i]);
        }
    }
    template <class Src>
    void sweepRows(Framebuffer* fb, FillRule rule, Src& src, BandState& st);
    void sortIntoBands(BandState& st, int bands);
    void enterBand(BandState& st, int band);
    void accumulateClipped(float x0, float y0, float x1, float y1, float dir);
    void raster(float x0, float y0, float x1, float y1, float dir);
    void vertical(float y0, float y1, float dir);
    // Whether the edge being accumulated and `o` are a few steps apart along one contour, so
    // that the two bound one region there. (Flattened curves put several short edges of one
    // chain into a pixel, not all of them touching every cell.)
    static constexpr uint32_t kChainSteps = 1;
    inline bool related(const Edge& o) const {
        if (o.first != cur_->first) return false;
        uint32_t d = o.seq > cur_->seq ? o.seq - cur_->seq : cur_->seq - o.seq;
        return d <= kChainSteps || (cur_->last - cur_->first + 1) - d <= kChainSteps;
    }
    // Marks cells first..last of a row touched by the current edge. Each cell remembers the
    // last edge that touched it (index plus one) and the directions of the edges seen (two
    // high bits). The last cell, wholly right of the piece, only carries its cover on: it is
    // not marked for the sweep, which takes it as the start of the run that follows.
    static constexpr uint32_t kIndexMask = 0x3fffffffu;
    __attribute__((always_inline)) inline void touch(int row, int first, int last) {
        size_t band = size_t(row - band0_);
        uint32_t* owner = &owner_[band * stride_];
        for (int c = first; c <= last; ++c) own(owner[c], row);
        --last;
        uint64_t* bits = &bits_[band * words_];
        int w0 = first >> 6, w1 = last >> 6;
        uint64_t head = ~uint64_t(0) << (first & 63), tail = ~uint64_t(0) >> (63 - (last & 63));
        if (w0 == w1) {
            bits[w0] |= head & tail;
            return;
        }
        bits[w0] |= head;
        for (int w = w0 + 1; w < w1; ++w) bits[w] = ~uint64_t(0);
        bits[w1] |= tail;
    }
    // The same for a piece within one column: cells c and c + 1.
    __attribute__((always_inline)) inline void touchColumn(int row, int c) {
        const size_t band = size_t(row - band0_);
        uint32_t* owner = &owner_[band * stride_ + size_t(c)];
        own(owner[0], row);
        own(owner[1], row);
        bits_[band * words_ + size_t(c >> 6)] |= uint64_t(1) << (c & 63);
    }
    __attribute__((always_inline)) inline void own(uint32_t& o, int row) {
        if (o == 0) o = tag_;
        else if ((o & kIndexMask) == relatedTag_) o = tag_ | (o & ~kIndexMask);
        else if ((o & kIndexMask) != (tag_ & kIndexMask)) shareCell(o, row);
    }
    void shareCell(uint32_t& owner, int row);
    void markComplex(int row) {
        complexRows_[size_t(row)] = 1;
    }
    void vertexInRow(float y);
    void beginContour();
    void endContour();  // marks the last edge added as its contour's last
    void exactRow(int row, FillRule rule, BandState& st);

    IRect clip_;
    Stats stats_;
    const RowSpan* window_ = nullptr;
    int windowRows_ = 0;
    std::vector<Edge> edges_;
    float minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
    bool reachesRight_ = false;  // an edge lay right of the clip and was dropped
    uint32_t seq_ = 0;           // number of the next edge added
    uint32_t tag_ = 0;           // its index plus one, with its direction bit
    uint32_t relatedTag_ = 0;    // an edge known to be related to it (index plus one), or ~0
    const Edge* cur_ = nullptr;  // the edge itself
    uint32_t contourFirst_ = 0;  // number of the first edge of the contour being added
    size_t contourFirstIndex_ = 0;    // where its edges start in edges_
    int firstDir_ = 0, lastDir_ = 0;  // y direction of its first and latest edges
    bool firstKept_ = false;          // its first edge was kept (lies at edges_[first index])
    float contourLeft_ = 0, contourRight_ = 0;  // its x extent so far, dropped edges too

    // Accumulation area of the current fill (zero between fills).
    int ox_ = 0, oy_ = 0;  // device position of cell (0, 0)
    int w_ = 0, h_ = 0;    // visible cells per row, rows
    int band0_ = 0, band1_ = 0;  // area rows [band0_, band1_) of the band being done
    size_t stride_ = 0, words_ = 0;
    const Edge* E_ = nullptr;  // the edges being filled
    size_t nE_ = 0;
    Box box_;                  // they bound a rectangle
    BandState immediate_;
    std::vector<uint32_t> mergeScratch_;
    struct {
        size_t cells = 0, words = 0, stride = 0, rows = 0;
    } capacity_;  // what the buffers below hold
    std::vector<float> acc_;
    std::vector<uint64_t> bits_;
    std::vector<uint8_t> mask_;
    // Complex rows: the last edge that touched each cell, that had a vertex in each row.
    std::vector<uint32_t> owner_, rowOwner_;
    std::vector<int16_t> rowLeft_, rowRight_;  // per row: the columns of the contours turning in it
    std::vector<uint8_t> complexRows_;
    std::vector<float> exact_;
    struct Crossing {  // an edge piece within one stretch of a complex row
        float xa, xb;
        int dir;
    };
    std::vector<Crossing> crossings_;
    struct Piece {  // an edge within one complex row
        float ya, yb, xTop, dxdy;
        int dir;
    };
    std::vector<Piece> pieces_;
    std::vector<float> cuts_, crossYs_;
    std::vector<std::pair<float, float>> ends_;  // pieces' x at a stretch's top and bottom
};

// Fills `out` with the 256 premultiplied colours of a gradient's stops, after the colour
// transform and with every alpha multiplied by `alpha`. Returns whether all are opaque.
bool buildGradientTable(const Paint& paint, const ColorTransform& ct, float alpha, uint32_t out[256]);

// A colour after a colour transform, clamped, with its alpha multiplied by `alpha`.
Color transformColor(Color c, const ColorTransform& ct, float alpha);

}  // namespace ls
