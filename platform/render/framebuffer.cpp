/*
 * Takes straight colours in, keeps them premultiplied and divides by alpha on the way out. Pixels
 * lie row after row with no padding, so whole-image loops run over one index while a single lookup
 * uses y * width + x.
 */
#include "platform/render/framebuffer.h"

#include <algorithm>

namespace ls {

void Framebuffer::resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Zeroes every pixel, even when the size stays the same.
    pixels_.assign(size_t(width_) * size_t(height_), 0);
}

void Framebuffer::clear(Color c) { std::fill(pixels_.begin(), pixels_.end(), packPremultiplied(c)); }

void Framebuffer::fillRect(const IRect& r, Color c) {
    IRect k = r.intersect(rect());
    if (k.empty()) return;
    uint32_t p = packPremultiplied(c);
    for (int y = k.y0; y < k.y1; ++y) std::fill(row(y) + k.x0, row(y) + k.x1, p);
}

Color unpackPremultiplied(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 0) return {0, 0, 0, 0};
    // Straight 200 at alpha 128 is stored as 100 and comes back as 199; the cap covers a channel
    // stored above its alpha.
    auto u = [a](uint32_t v) { return uint8_t(std::min<uint32_t>(255, (v * 255 + a / 2) / a)); };
    return {u(p & 0xff), u((p >> 8) & 0xff), u((p >> 16) & 0xff), uint8_t(a)};
}

Color Framebuffer::pixel(int x, int y) const {
    return unpackPremultiplied(pixels_[size_t(y) * size_t(width_) + size_t(x)]);
}

std::vector<uint8_t> Framebuffer::straightRGBA() const {
    std::vector<uint8_t> out(pixels_.size() * 4);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        Color c = unpackPremultiplied(pixels_[i]);
        out[4 * i] = c.r; out[4 * i + 1] = c.g; out[4 * i + 2] = c.b; out[4 * i + 3] = c.a;
    }
    return out;
}

void Framebuffer::setStraightRGBA(int width, int height, const uint8_t* rgba) {
    resize(width, height);
    for (size_t i = 0; i < pixels_.size(); ++i)
        pixels_[i] = packPremultiplied({rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]});
}

}  // namespace ls
