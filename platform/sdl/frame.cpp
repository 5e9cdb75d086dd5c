/*
 * Paints a plain letterboxed stage into a framebuffer, and saves a framebuffer through libpng as
 * 8-bit RGBA.
 */
#include "platform/sdl/frame.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/sdl/letterbox.h"

namespace ls {

void drawStageFrame(const Clip& root, Framebuffer& fb) {
    // Until the stage renderer is in: the bars black, the stage a plain colour.
    fb.clear(Color::rgb(0x000000));
    Letterbox box = Letterbox::fit(fb.width(), fb.height());
    Vec2 a = box.stageToOutput({0, 0}), b = box.stageToOutput({960, 640});
    // Adding a half before the cast rounds to the nearest pixel, which holds for coordinates that
    // are not negative.
    fb.fillRect({int(a.x + 0.5f), int(a.y + 0.5f), int(b.x + 0.5f), int(b.y + 0.5f)}, Color::rgb(0x2b3a4a));
}

bool writeFramePng(const Framebuffer& fb, const std::string& file, std::string& error) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        error = "cannot write " + file;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> rgba = fb.straightRGBA();
    bool ok = png && info;
    // libpng reports errors by jumping back here, where ok turns false and control falls through
    // to the clean-up. The pixel vector is built before this point so that a jump cannot skip its
    // destructor.
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    else if (ok) {
        png_init_io(png, f);
        png_set_IHDR(png, info, png_uint_32(fb.width()), png_uint_32(fb.height()), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < fb.height(); ++y) png_write_row(png, rgba.data() + size_t(y) * size_t(fb.width()) * 4);
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // Closing comes first in the expression so that it happens even after a failure. Buffered data
    // may only reach the disk now, so its result counts.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) error = "cannot write " + file;
    return ok;
}

}  // namespace ls
