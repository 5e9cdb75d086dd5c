/*
 * Turns UTF-8 text into glyph outlines and fills them as shapes on a canvas. Each face loads
 * glyphs in font units, y up, and caches them by code point; callers multiply by size / unitsPerEm
 * to reach the field's units. layout() splits a field into lines with a baseline each, and draw()
 * walks those lines with the same kerning and advances that measured them, so drawn text matches
 * its measured width. Without a regular face, measuring falls back to simple values and drawing
 * does nothing.
 */
#include "platform/render/text.h"

#include <cstring>
#include <functional>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <filesystem>
#include <unordered_map>

namespace ls {

namespace {

// Decodes one UTF-8 sequence at s[i], moving i past it; malformed bytes read as U+FFFD.
uint32_t nextCodepoint(std::string_view s, size_t& i) {
    // The caller must make sure that i < s.size(), since the first byte is read unchecked.
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : -1;
    if (extra < 0) return 0xfffd;
    // The mask strips the length bits from the lead byte. For the bytes c3 a9, extra is 1, the
    // mask is 0x1f and cp starts as 3; the next byte adds 0x29, giving (3 << 6) | 0x29 = 0xe9.
    uint32_t cp = c & (0x3f >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call decodes it by itself and a cut-off
        // sequence doesn't swallow the character after it.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xc0) != 0x80) return 0xfffd;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3f);
    }
    return cp;
}

struct Glyph {
    Path path;  // font units, y up
    float advance = 0;
};

}  // namespace

// One opened font file with its own library instance and glyph cache. Regular and bold are
// separate Faces even when both come from the same file, because embolden changes the cached
// glyphs.
struct Fonts::Face {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    float unitsPerEm = 2048, ascender = 0, height = 0;
    float embolden = 0;  // font units added to every stroke when bold is made from regular
    std::unordered_map<uint32_t, Glyph> glyphs;

    // The face must go before the library that made it. The null checks let open() drop a Face
    // that was only partly set up.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }

    // Opens a face; on failure returns null and says why in `why`.
    static std::unique_ptr<Face> open(const std::string& file, std::string& why) {
        auto f = std::make_unique<Face>();
        if (FT_Init_FreeType(&f->lib) != 0) {
            why = "the font library could not start";
            return nullptr;
        }
        if (FT_New_Face(f->lib, file.c_str(), 0, &f->face) != 0 || !FT_IS_SCALABLE(f->face)) {
            why = "is not a font file with outlines";
            return nullptr;
        }
        f->unitsPerEm = float(f->face->units_per_EM);
        f->ascender = float(f->face->ascender);
        f->height = float(f->face->height);
        return f;
    }

    // Returns the cached glyph or loads it on first use. A glyph that fails to load is cached too,
    // with an empty path and zero advance, so it is not tried again. embolden has to be set before
    // the first call, as cached glyphs are not rebuilt. References stay valid while the map grows,
    // because unordered_map does not move its elements.
    const Glyph& glyph(uint32_t cp) {
        auto it = glyphs.find(cp);
        if (it != glyphs.end()) return it->second;
        Glyph g;
        FT_UInt index = FT_Get_Char_Index(face, cp);
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
            g.advance = float(face->glyph->advance.x) + embolden;
            FT_Outline* outline = &face->glyph->outline;
            if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
                // Only the horizontal direction is thickened, so the height stays that of the
                // regular face. With 2048 units per em, embolden is about 85 units, and the
                // advance above grows by the same amount to keep letters from crowding.
                if (embolden > 0) FT_Outline_EmboldenXY(outline, FT_Pos(embolden), 0);
                // Zeroed shift and delta pass the coordinates through unchanged. Each callback
                // returns 0, which tells FreeType to go on; any other value would stop the walk.
                FT_Outline_Funcs funcs{};
                funcs.move_to = [](const FT_Vector* to, void* user) {
                    static_cast<Path*>(user)->moveTo(float(to->x), float(to->y));
                    return 0;
                };
                funcs.line_to = [](const FT_Vector* to, void* user) {
                    static_cast<Path*>(user)->lineTo(float(to->x), float(to->y));
                    return 0;
                };
                funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* user) {
                    static_cast<Path*>(user)->quadTo(float(c->x), float(c->y), float(to->x), float(to->y));
                    return 0;
                };
                funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
                    static_cast<Path*>(user)->cubicTo(float(c1->x), float(c1->y), float(c2->x), float(c2->y),
                                                      float(to->x), float(to->y));
                    return 0;
                };
                FT_Outline_Decompose(outline, &funcs, &g.path);
                g.path.close();
            }
        }
        return glyphs.emplace(cp, std::move(g)).first->second;
    }

    // The result is in font units, like the advances it is added to, and is usually negative for
    // pairs that move closer.
    float kerning(uint32_t left, uint32_t right) {
        if (!FT_HAS_KERNING(face)) return 0;
        FT_Vector k{};
        FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                       FT_KERNING_UNSCALED, &k);
        return float(k.x);
    }

    // Width of a line in font units.
    float width(std::string_view s) {
        float w = 0;
        // 0 stands for no character yet, so the first one gets no kerning.
        uint32_t prev = 0;
        for (size_t i = 0; i < s.size();) {
            uint32_t cp = nextCodepoint(s, i);
            if (prev) w += kerning(prev, cp);
            w += glyph(cp).advance;
            prev = cp;
        }
        return w;
    }
};

Fonts::Fonts(std::string fontPath) {
    path_ = fontPath.empty() ? kDefaultPath : std::move(fontPath);
    std::error_code ec;
    // The error_code overload reports a bad path as false instead of throwing.
    if (!std::filesystem::is_regular_file(path_, ec)) {
        error_ = "font: " + path_ + " not found (install fonts-dejavu-core, or set font_path in settings)";
        return;
    }
    std::string why;
    regular_ = Face::open(path_, why);
    if (!regular_) {
        error_ = "font: " + path_ + " " + why + " (install fonts-dejavu-core, or set font_path in settings)";
        return;
    }
    std::filesystem::path p(path_);
    // The file's own extension is kept: Sans.otf leads to Sans-Bold.otf in the same folder.
    std::filesystem::path boldPath = p.parent_path() / (p.stem().string() + "-Bold" + p.extension().string());
    if (std::filesystem::is_regular_file(boldPath, ec)) bold_ = Face::open(boldPath.string(), why);
    // This covers both a bold file that is absent and one that won't open. Neither sets error_,
    // since text can still be drawn; if the second open of the regular file fails as well,
    // face(true) hands out the regular face.
    if (!bold_) {
        bold_ = Face::open(path_, why);
        if (bold_) bold_->embolden = bold_->unitsPerEm / 24;
        fakeBold_ = true;
    }
}

Fonts::~Fonts() = default;

float Fonts::advance(std::string_view utf8, float size, bool bold) {
    Face* f = face(bold);
    return f ? f->width(utf8) * size / f->unitsPerEm : 0;
}

float Fonts::lineHeight(float size) const {
    return regular_ ? regular_->height * size / regular_->unitsPerEm : size * 1.2f;
}

float Fonts::ascent(float size) const {
    return regular_ ? regular_->ascender * size / regular_->unitsPerEm : size;
}

std::vector<Fonts::Line> Fonts::layout(const TextField& field) {
    std::vector<Line> lines;
    Face* f = face(field.bold);
    if (!f || field.text.empty()) return lines;
    const float scale = field.size / f->unitsPerEm;
    // The gutter is taken off both sides, so a box 100 wide leaves 96 for words.
    const float room = field.box.width() - 2 * kGutter;
    auto widthOf = [&](std::string_view s) { return f->width(s) * scale; };
    auto push = [&](std::string text) {
        Line l;
        // The width is measured before the text is moved away.
        l.width = widthOf(text);
        l.text = std::move(text);
        lines.push_back(std::move(l));
    };
    // Paragraphs at line breaks; within each, words go on while they fit.
    std::string_view all = field.text;
    size_t start = 0;
    // The <= lets a text that ends in a break produce a last empty line: "a\n" gives "a" and then
    // "".
    while (start <= all.size()) {
        size_t end = all.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = all.size();
        std::string_view para = all.substr(start, end - start);
        if (!field.wrap || widthOf(para) <= room) {
            push(std::string(para));
        } else {
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                size_t sp = para.find(' ', i);
                if (sp == std::string_view::npos) sp = para.size();
                std::string_view word = para.substr(i, sp - i);
                std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
                // A word wider than the room still goes on a line of its own, unsplit, because an
                // empty line accepts whatever comes first. Without that check an empty line would
                // be pushed ahead of it.
                if (!line.empty() && widthOf(candidate) > room) {
                    push(line);
                    line = std::string(word);
                } else {
                    line = std::move(candidate);
                }
                i = sp + 1;
            }
            push(line);
        }
        if (end >= all.size()) break;
        // "\r\n" counts as one break, while a lone '\r' or '\n' is one each.
        start = end + (all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n' ? 2 : 1);
    }
    const float lh = f->height * scale;
    // With 2048 units per em, size 16 and ascender 1920, the scale is 1/128, so a box at y0 = 10
    // puts the first baseline at 10 + 2 + 15 = 27. Lines below the box's bottom are kept.
    float baseline = field.box.y0 + kGutter + f->ascender * scale;
    for (Line& l : lines) {
        switch (field.align) {
            case TextField::Align::Left: l.x = field.box.x0 + kGutter; break;
            case TextField::Align::Center: l.x = field.box.x0 + (field.box.width() - l.width) / 2; break;
            case TextField::Align::Right: l.x = field.box.x1 - kGutter - l.width; break;
        }
        l.baseline = baseline;
        baseline += lh;
    }
    return lines;
}

void Fonts::draw(Canvas& canvas, const TextField& field, const Matrix& m, const ColorTransform& ct,
                 float alpha) {
    Face* f = face(field.bold);
    // Written as a negation so that a NaN size is turned away too.
    if (!f || field.text.empty() || !(field.size > 0)) return;
    std::vector<Line> lines = layout(field);
    if (lines.empty()) return;
    // Text can run past its box, for example with wrap off, so testing the box alone could skip
    // text that shows. The margins around each baseline are rough, in proportion to the size.
    Rect extent = field.box;
    for (const Line& l : lines) {
        extent.add(Vec2{l.x, l.baseline - field.size * 1.2f});
        extent.add(Vec2{l.x + l.width, l.baseline + field.size * 0.5f});
    }
    if (!canvas.visible(extent, m)) return;
    // The glyphs' coverage depends on the face, the text and its layout: kept by field.
    uint64_t contents = std::hash<std::string>{}(field.text);
    for (float v : {field.box.x0, field.box.y0, field.box.x1, field.box.y1, field.size}) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        contents = contents * 1099511628211ull ^ u;
    }
    contents = contents * 1099511628211ull ^ (uint64_t(field.align) << 2 | uint64_t(field.bold) << 1 | uint64_t(field.wrap));
    contents = contents * 1099511628211ull ^ uint64_t(reinterpret_cast<uintptr_t>(f));
    if (canvas.fillKept(&field, contents, m, FillRule::NonZero, Paint::solid(field.color), ct, alpha)) return;
    const float scale = field.size / f->unitsPerEm;
    Rasterizer& ras = canvas.beginEdges();
    for (const Line& l : lines) {
        float pen = 0;
        uint32_t prev = 0;
        std::string_view s = l.text;
        for (size_t i = 0; i < s.size();) {
            uint32_t cp = nextCodepoint(s, i);
            if (prev) pen += f->kerning(prev, cp);
            const Glyph& g = f->glyph(cp);
            if (!g.path.empty()) {
                // Glyph units are scaled, flipped from y up to y down and moved to the pen before
                // m applies. At scale 1/128 a point 1280 units high lands 10 above the baseline.
                Matrix gm = m * Matrix{scale, 0, 0, -scale, l.x + pen * scale, l.baseline};
                ras.addPath(g.path, gm, canvas.tolerance);
            }
            pen += g.advance;
            prev = cp;
        }
    }
    // The field is filled in one go, so where glyphs overlap, translucent text is not blended
    // twice.
    canvas.fillEdges(FillRule::NonZero, Paint::solid(field.color), m, ct, alpha);
}

}  // namespace ls
