// Basic 2D geometry: points, rectangles and affine matrices.
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

namespace ls {

struct Vec2 {
    float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
// Exact comparison without tolerance, so points that differ only by rounding are unequal.
inline bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

// Axis-aligned rectangle; an empty one has x0 > x1.
struct Rect {
    // The inverted extremes make the first added point set all four sides: adding (3, 4) to an
    // empty rectangle gives 3, 4, 3, 4.
    float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
    float x1 = std::numeric_limits<float>::lowest(), y1 = std::numeric_limits<float>::lowest();

    // A negative width or height gives a rectangle that counts as empty.
    static Rect of(float x, float y, float w, float h) { return {x, y, x + w, y + h}; }
    bool empty() const { return x0 > x1 || y0 > y1; }
    float width() const { return empty() ? 0 : x1 - x0; }
    float height() const { return empty() ? 0 : y1 - y0; }
    void add(Vec2 p) {
        x0 = std::min(x0, p.x); y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x); y1 = std::max(y1, p.y);
    }
    void add(const Rect& r) {
        // Adding an empty rectangle's corners would stretch this one to the float limits.
        if (r.empty()) return;
        add(Vec2{r.x0, r.y0}); add(Vec2{r.x1, r.y1});
    }
    // Edges are inclusive on all four sides, so a point on the border shared by two rectangles is
    // in both.
    bool contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    // Rectangles that merely touch along an edge or corner count as intersecting.
    bool intersects(const Rect& r) const {
        return !empty() && !r.empty() && x0 <= r.x1 && r.x0 <= x1 && y0 <= r.y1 && r.y0 <= y1;
    }
    // A negative d shrinks the rectangle, and shrinking by more than half its width or height
    // makes it empty.
    Rect outset(float d) const { return empty() ? *this : Rect{x0 - d, y0 - d, x1 + d, y1 + d}; }
};

// Affine matrix mapping (x, y) to (a x + c y + tx, b x + d y + ty).
struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // A positive angle turns the x axis towards the y axis: 90 degrees takes (1, 0) to about (0,
    // 1).
    static Matrix rotate(float degrees) {
        float r = degrees * float(M_PI / 180.0);
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Scale, then rotate, then translate: the transform of a display object.
    static Matrix trs(float x, float y, float sx, float sy, float degrees) {
        float r = degrees * float(M_PI / 180.0);
        float cs = std::cos(r), sn = std::sin(r);
        // Equals translate * rotate * scale, multiplied out. With scale (2, 1) and 90 degrees, (1,
        // 0) first becomes (2, 0), then about (0, 2), before x and y are added.
        return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out the translation, as suits directions and distances rather than positions.
    Vec2 applyVector(Vec2 p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    float determinant() const { return a * d - b * c; }
    Matrix inverted() const {
        float det = determinant();
        // A flattened matrix, such as one with zero scale, has no inverse; the zero matrix
        // returned sends every point to the origin.
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        float id = 1.0f / det;
        Matrix m{d * id, -b * id, -c * id, a * id, 0, 0};
        // The offset is undone through the inverted linear part: for scale 2 and tx 10, m.tx is
        // -5, so 14 maps back to 2.
        m.tx = -(m.a * tx + m.c * ty);
        m.ty = -(m.b * tx + m.d * ty);
        return m;
    }
    // Largest stretch of a unit vector: used to pick flattening tolerances.
    float maxScale() const {
        // These are the lengths of the transformed x and y unit vectors, so mirroring does not
        // matter: scale (3, -4) gives 4.
        float sx = std::sqrt(a * a + b * b), sy = std::sqrt(c * c + d * d);
        return std::max(sx, sy);
    }
    // All four corners are needed because rotation changes which are outermost. The result is the
    // upright box around them: a unit square turned by 45 degrees gives one about 1.41 wide.
    Rect applyRect(const Rect& r) const {
        Rect out;
        if (r.empty()) return out;
        out.add(apply({r.x0, r.y0})); out.add(apply({r.x1, r.y0}));
        out.add(apply({r.x0, r.y1})); out.add(apply({r.x1, r.y1}));
        return out;
    }
};

// parent * child: apply child first, then parent.
inline Matrix operator*(const Matrix& p, const Matrix& m) {
    return {p.a * m.a + p.c * m.b,  p.b * m.a + p.d * m.b,
            p.a * m.c + p.c * m.d,  p.b * m.c + p.d * m.d,
            p.a * m.tx + p.c * m.ty + p.tx, p.b * m.tx + p.d * m.ty + p.ty};
}

}  // namespace ls
