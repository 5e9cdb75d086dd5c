/*
 * Moves framebuffers to and from PNG files through libpng, as 8-bit straight RGBA in memory. Both
 * directions open the file, create the libpng structs, set a jump target and only then start the
 * transfer, because a libpng error jumps back there instead of returning. A failure returns false
 * and puts one line, starting with the file name, in the optional error string.
 */
#include "platform/render/png_io.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace ls {

namespace {

struct FileCloser {
    void operator()(FILE* f) const { if (f) std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

void fail(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// libpng reports errors through longjmp; the message is kept for the one-line report.
struct PngErrors {
    char message[256] = "";
    // libpng requires an error handler not to return, so this jumps to the caller's setjmp; the
    // text is copied first, cut to 255 characters, since msg may not outlive the jump.
    static void onError(png_structp png, png_const_charp msg) {
        auto* self = static_cast<PngErrors*>(png_get_error_ptr(png));
        std::snprintf(self->message, sizeof self->message, "%s", msg);
        png_longjmp(png, 1);
    }
    static void onWarning(png_structp, png_const_charp) {}
};

}  // namespace

bool writePng(const std::string& file, const Framebuffer& fb, std::string* error) {
    if (fb.width() <= 0 || fb.height() <= 0) {
        fail(error, file + ": cannot write an empty image");
        return false;
    }
    File f(std::fopen(file.c_str(), "wb"));
    if (!f) {
        fail(error, file + ": cannot write: " + std::strerror(errno));
        return false;
    }
    PngErrors errs;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errs, PngErrors::onError,
                                              PngErrors::onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        // Destroying accepts null pointers, so this covers either creation failing.
        png_destroy_write_struct(&png, &info);
        fail(error, file + ": cannot write: out of memory");
        return false;
    }
    // Both buffers are built before setjmp, so an error jump skips no constructor or destructor of
    // theirs and they are freed on return.
    std::vector<uint8_t> rgba = fb.straightRGBA();
    std::vector<png_bytep> rows(size_t(fb.height()));
    for (int y = 0; y < fb.height(); ++y) rows[size_t(y)] = rgba.data() + size_t(y) * size_t(fb.width()) * 4;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fail(error, file + ": cannot write: " + errs.message);
        return false;
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, png_uint_32(fb.width()), png_uint_32(fb.height()), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // From here the file is closed by hand, so that failures to write out buffered data are
    // reported; releasing it first keeps FileCloser from closing it again.
    FILE* raw = f.release();
    if (std::fflush(raw) != 0 || std::ferror(raw)) {
        std::fclose(raw);
        fail(error, file + ": cannot write: " + std::strerror(errno));
        return false;
    }
    if (std::fclose(raw) != 0) {
        fail(error, file + ": cannot write: " + std::strerror(errno));
        return false;
    }
    return true;
}

bool readPng(const std::string& file, Framebuffer& fb, std::string* error) {
    File f(std::fopen(file.c_str(), "rb"));
    if (!f) {
        fail(error, file + ": cannot read: " + std::strerror(errno));
        return false;
    }
    unsigned char sig[8];
    if (std::fread(sig, 1, 8, f.get()) != 8 || png_sig_cmp(sig, 0, 8) != 0) {
        fail(error, file + ": not a PNG file");
        return false;
    }
    PngErrors errs;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errs, PngErrors::onError,
                                             PngErrors::onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        fail(error, file + ": cannot read: out of memory");
        return false;
    }
    std::vector<uint8_t> rgba;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fail(error, file + ": damaged PNG: " + errs.message);
        return false;
    }
    png_init_io(png, f.get());
    // The signature has already been read from the file, so libpng must start after it.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // The sides must fit the int parameters of setStraightRGBA; at the limit the buffer takes
    // 32768 * 32768 * 4 = 4294967296 bytes, hence the size_t products below.
    if (w == 0 || h == 0 || w > 32768 || h > 32768) {
        png_destroy_read_struct(&png, &info, nullptr);
        fail(error, file + ": image size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range");
        return false;
    }
    // Whatever the file's format, these bring rows to the four bytes a pixel that the buffer below
    // assumes: palettes and small grey depths are expanded, 16-bit samples cut to 8, grey made
    // RGB, and alpha 255 added where there is none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    rgba.resize(size_t(w) * h * 4);
    std::vector<png_bytep> rows(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = rgba.data() + size_t(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    // fb is first touched here, so a failed read leaves it as it was.
    fb.setStraightRGBA(int(w), int(h), rgba.data());
    return true;
}

}  // namespace ls
