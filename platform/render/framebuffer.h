// An RGBA8 image the rasterizer draws into.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/geom/paint.h"

namespace ls {

// Integer pixel rectangle [x0, x1) x [y0, y1).
struct IRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    IRect intersect(const IRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    // The smallest rectangle holding both (an empty one holds nothing).
    IRect unite(const IRect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
};

// Pixels are premultiplied, one uint32_t each holding R in the lowest byte, then G, B, A
// (so the bytes in memory read R, G, B, A on little-endian machines).
class Framebuffer {
public:
    Framebuffer() = default;
    Framebuffer(int width, int height) { resize(width, height); }

    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    IRect rect() const { return {0, 0, width_, height_}; }
    uint32_t* row(int y) { return pixels_.data() + size_t(y) * size_t(width_); }
    const uint32_t* row(int y) const { return pixels_.data() + size_t(y) * size_t(width_); }
    std::vector<uint32_t>& pixels() { return pixels_; }
    const std::vector<uint32_t>& pixels() const { return pixels_; }

    void clear(Color c);
    void fillRect(const IRect& r, Color c);  // replaces the pixels (no blending)
    // Straight (non-premultiplied) colour of one pixel.
    Color pixel(int x, int y) const;
    // Every pixel as straight R, G, B, A bytes, row after row.
    std::vector<uint8_t> straightRGBA() const;
    // Fills from straight R, G, B, A bytes (width * height * 4 of them).
    void setStraightRGBA(int width, int height, const uint8_t* rgba);

private:
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;
};

// Packing helpers shared by the rasterizer and the image code.
inline uint32_t packPremultiplied(Color c) {
    uint32_t a = c.a;
    auto m = [a](uint32_t v) { return (v * a + 127) / 255; };
    return m(c.r) | (m(c.g) << 8) | (m(c.b) << 16) | (a << 24);
}
Color unpackPremultiplied(uint32_t p);

}  // namespace ls
