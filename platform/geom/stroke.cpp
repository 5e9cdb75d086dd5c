#include "platform/geom/stroke.h"

#include <cmath>
#include <vector>

namespace ls {

// Each open contour becomes one outline polygon: the left offset walked forwards, the end cap,
// the right offset walked backwards, the start cap. A closed contour becomes two loops (left
// forwards, right backwards). On the outer side of a turn the join fills the gap; on the inner
// side the outline cuts across at the point where the two offset lines meet, or, when the
// segments are too short for that, pivots through the vertex itself, so the overlap it makes is
// covered twice, which the non-zero rule fills once. Every piece winds the same way, so strokes that cross
// themselves or each other never cancel.

namespace {

inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline Vec2 leftNormal(Vec2 d) { return {-d.y, d.x}; }

class Stroker {
public:
    Stroker(const StrokeStyle& style, float tolerance, Polylines& out)
        : style_(style), h_(style.width / 2), out_(out) {
        tolerance = std::max(tolerance, 1e-4f);
        // Angle step such that a chord of the arc stays within `tolerance` of the circle.
        float c = 1 - tolerance / h_;
        arcStep_ = c > -1 && c < 1 ? 2 * std::acos(c) : float(M_PI) / 2;
        arcStep_ = std::min(arcStep_, float(M_PI) / 4);
    }

    void contour(const Vec2* src, uint32_t count, bool closed) {
        pts_.clear();
        for (uint32_t i = 0; i < count; ++i) {
            Vec2 p = src[i];
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
            if (pts_.empty() || !near(pts_.back(), p)) pts_.push_back(p);
        }
        if (closed && pts_.size() > 1 && near(pts_.back(), pts_.front())) pts_.pop_back();
        if (pts_.empty()) return;
        if (pts_.size() == 1) return dot_(pts_[0]);
        size_t n = pts_.size();
        size_t segs = closed ? n : n - 1;
        dirs_.resize(segs);
        lens_.resize(segs);
        for (size_t i = 0; i < segs; ++i) {
            Vec2 d = pts_[(i + 1) % n] - pts_[i];
            float len = std::hypot(d.x, d.y);
            dirs_[i] = {d.x / len, d.y / len};
            lens_[i] = len;
        }
        left_.clear();
        right_.clear();
        if (closed) {
            for (size_t i = 0; i < segs; ++i) join(pts_[i], (i + segs - 1) % segs, i);
            emit(left_, false);
            emit(right_, true);
            return;
        }
        Vec2 n0 = leftNormal(dirs_[0]) * h_;
        left_.push_back(pts_[0] + n0);
        right_.push_back(pts_[0] - n0);
        for (size_t i = 1; i < segs; ++i) join(pts_[i], i - 1, i);
        Vec2 nl = leftNormal(dirs_[segs - 1]) * h_;
        left_.push_back(pts_[n - 1] + nl);
        right_.push_back(pts_[n - 1] - nl);
        // One polygon: left forwards, end cap, right backwards, start cap.
        out_.beginContour();
        for (Vec2 p : left_) out_.addPoint(p);
        cap(pts_[n - 1], dirs_[segs - 1]);
        for (size_t i = right_.size(); i-- > 0;) out_.addPoint(right_[i]);
        cap(pts_[0], dirs_[0] * -1.0f);
        out_.contours.back().closed = true;
    }

private:
    bool near(Vec2 a, Vec2 b) const {
        float e = 1e-6f * std::max(1.0f, std::max(std::fabs(a.x), std::fabs(a.y)));
        return std::fabs(a.x - b.x) <= e && std::fabs(a.y - b.y) <= e;
    }

    void emit(const std::vector<Vec2>& side, bool reversed) {
        out_.beginContour();
        if (reversed)
            for (size_t i = side.size(); i-- > 0;) out_.addPoint(side[i]);
        else
            for (Vec2 p : side) out_.addPoint(p);
        out_.contours.back().closed = true;
    }

    // Joins segment ia (arriving) with segment ib (leaving) at vertex p, on both sides.
    void join(Vec2 p, size_t ia, size_t ib) {
        Vec2 a = dirs_[ia], b = dirs_[ib];
        shortest_ = std::min(lens_[ia], lens_[ib]);
        Vec2 na = leftNormal(a) * h_, nb = leftNormal(b) * h_;
        float turn = cross(a, b), along = dot(a, b);
        if (std::fabs(turn) < 1e-5f && along > 0) {  // straight on
            left_.push_back(p + nb);
            right_.push_back(p - nb);
            return;
        }
        // Turning left (turn > 0) puts the left side on the inside.
        side(left_, p, na, nb, a, b, turn > 0);
        side(right_, p, na * -1.0f, nb * -1.0f, a, b, turn < 0);
    }

    void side(std::vector<Vec2>& s, Vec2 p, Vec2 oa, Vec2 ob, Vec2 a, Vec2 b, bool inner) {
        if (inner) {
            // The offset lines cross h tan(turn / 2) short of the vertex on each segment.
            float cosTurn = dot(a, b);
            if (cosTurn > -0.99f && h_ * std::fabs(cross(a, b)) <= shortest_ * (1 + cosTurn)) {
                s.push_back(p + (oa + ob) * (1 / (1 + cosTurn)));
                return;
            }
            s.push_back(p + oa);
            s.push_back(p);
        } else {
            s.push_back(p + oa);
            switch (style_.join) {
                case LineJoin::Bevel: break;
                case LineJoin::Miter: {
                    float cosTurn = dot(a, b);
                    float limit = std::max(1.0f, style_.miterLimit);
                    // Miter length / width = 1 / cos(turn / 2).
                    if (2 <= limit * limit * (1 + cosTurn) && 1 + cosTurn > 1e-6f)
                        s.push_back(p + (oa + ob) * (1 / (1 + cosTurn)));
                    break;
                }
                case LineJoin::Round: arc(s, p, oa, ob); break;
            }
        }
        s.push_back(p + ob);
    }

    // Points strictly between p + from and p + to on the circle of radius h_, the short way.
    void arc(std::vector<Vec2>& s, Vec2 p, Vec2 from, Vec2 to) {
        float angle = std::atan2(cross(from, to), dot(from, to));
        int steps = int(std::ceil(std::fabs(angle) / arcStep_));
        if (steps < 2) return;
        float st = angle / steps, cs = std::cos(st), sn = std::sin(st);
        Vec2 v = from;
        for (int i = 1; i < steps; ++i) {
            v = {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
            s.push_back(p + v);
        }
    }

    // The cap at p for a contour leaving along d: from p + n (left) round to p - n.
    void cap(Vec2 p, Vec2 d) {
        Vec2 n = leftNormal(d) * h_, e = d * h_;
        switch (style_.cap) {
            case LineCap::Butt: break;
            case LineCap::Square:
                out_.addPoint(p + n + e);
                out_.addPoint(p - n + e);
                break;
            case LineCap::Round: {
                int steps = std::max(2, int(std::ceil(float(M_PI) / arcStep_)));
                for (int i = 1; i < steps; ++i) {
                    float t = float(M_PI) * i / steps;
                    out_.addPoint(p + n * std::cos(t) + e * std::sin(t));
                }
                break;
            }
        }
    }

    // A contour that is a single point: a dot for round and square caps, nothing for butt.
    void dot_(Vec2 p) {
        if (style_.cap == LineCap::Butt) return;
        out_.beginContour();
        if (style_.cap == LineCap::Square) {
            out_.addPoint({p.x - h_, p.y - h_});
            out_.addPoint({p.x - h_, p.y + h_});
            out_.addPoint({p.x + h_, p.y + h_});
            out_.addPoint({p.x + h_, p.y - h_});
        } else {
            int steps = std::max(4, int(std::ceil(2 * float(M_PI) / arcStep_)));
            for (int i = 0; i < steps; ++i) {
                float t = -2 * float(M_PI) * i / steps;
                out_.addPoint({p.x + h_ * std::cos(t), p.y + h_ * std::sin(t)});
            }
        }
        out_.contours.back().closed = true;
    }

    const StrokeStyle& style_;
    float h_;
    float arcStep_;
    Polylines& out_;
    // Working space, kept from one stroke to the next (a frame strokes dozens of outlines).
    struct Scratch {
        std::vector<Vec2> pts, dirs, left, right;
        std::vector<float> lens;
    };
    static Scratch& scratch() {
        thread_local Scratch s;
        return s;
    }
    Scratch& work_ = scratch();
    std::vector<Vec2>& pts_ = work_.pts;
    std::vector<Vec2>& dirs_ = work_.dirs;
    std::vector<Vec2>& left_ = work_.left;
    std::vector<Vec2>& right_ = work_.right;
    std::vector<float>& lens_ = work_.lens;
    float shortest_ = 0;  // the shorter of the two segments at the join being made
};

}  // namespace

void strokeToPolygons(const Polylines& line, const StrokeStyle& style, float tolerance,
                      Polylines& out) {
    if (!(style.width > 0)) return;
    Stroker s(style, tolerance, out);
    for (const Polylines::Contour& c : line.contours)
        s.contour(line.points.data() + c.first, c.count, c.closed);
}

}  // namespace ls
