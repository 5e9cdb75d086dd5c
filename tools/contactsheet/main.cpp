// contactsheet: every clip class of the library, and every state frame of every target, drawn
// into PNG grids for review.
//
//   contactsheet OUTDIR [class-prefix]
//
// Each cell fits one clip's bounds and is captioned with its class and frame. Targets (classes
// starting with target_, the poppers and the bottle) get a cell per state: frame 1, each
// labelled frame, and a few points along that frame's `main`. Writes OUTDIR/<prefix>_NN.png.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/library.h"
#include "platform/display/stage.h"
#include "platform/render/canvas.h"

using namespace ls;

namespace {

constexpr int kColumns = 6, kRows = 5;
constexpr int kCellW = 260, kCellH = 230, kCaptionH = 30, kMargin = 10;
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// ---- text: glyph outlines from FreeType, filled like any path ----

class Font {
public:
    explicit Font(const char* file) {
        if (FT_Init_FreeType(&lib_) || FT_New_Face(lib_, file, 0, &face_)) {
            std::fprintf(stderr, "contactsheet: cannot load font %s; text is left out\n", file);
            face_ = nullptr;
        }
    }
    bool ok() const { return face_ != nullptr; }
    float ascent(float size) const { return float(face_->ascender) / float(face_->units_per_EM) * size; }

    // Appends the outline of `text` at `size`, pen from (0, baseline 0); returns its width.
    float layout(const std::string& text, float size, Path& out) const {
        float scale = size / float(face_->units_per_EM), pen = 0;
        for (unsigned char ch : text) {
            if (FT_Load_Char(face_, ch, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP)) continue;
            Sink sink{&out, Matrix::translate(pen, 0) * Matrix::scale(scale, -scale)};
            FT_Outline_Funcs fns{};
            fns.move_to = [](const FT_Vector* to, void* u) { return static_cast<Sink*>(u)->move(to); };
            fns.line_to = [](const FT_Vector* to, void* u) { return static_cast<Sink*>(u)->line(to); };
            fns.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* u) {
                return static_cast<Sink*>(u)->conic(c, to);
            };
            fns.cubic_to = [](const FT_Vector* a, const FT_Vector* b, const FT_Vector* to, void* u) {
                return static_cast<Sink*>(u)->cubic(a, b, to);
            };
            FT_Outline_Decompose(&face_->glyph->outline, &fns, &sink);
            if (sink.open) out.close();
            pen += float(face_->glyph->advance.x) * scale;
        }
        return pen;
    }

private:
    struct Sink {
        Path* path;
        Matrix m;
        bool open = false;
        Vec2 at(const FT_Vector* v) const { return m.apply({float(v->x), float(v->y)}); }
        int move(const FT_Vector* to) {
            if (open) path->close();
            Vec2 p = at(to);
            path->moveTo(p.x, p.y);
            open = true;
            return 0;
        }
        int line(const FT_Vector* to) { Vec2 p = at(to); path->lineTo(p.x, p.y); return 0; }
        int conic(const FT_Vector* c, const FT_Vector* to) {
            Vec2 a = at(c), p = at(to);
            path->quadTo(a.x, a.y, p.x, p.y);
            return 0;
        }
        int cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to) {
            Vec2 a = at(c1), b = at(c2), p = at(to);
            path->cubicTo(a.x, a.y, b.x, b.y, p.x, p.y);
            return 0;
        }
    };
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

struct Fonts {
    Font regular{kFontFile}, bold{kBoldFontFile};
};

// One line per text line, aligned in the field's box; the first baseline one ascent below its top.
void drawText(Canvas& c, const Fonts& fonts, const TextField& f, const Matrix& m, const ColorTransform& ct,
              float alpha) {
    const Font& font = f.bold ? fonts.bold : fonts.regular;
    if (!font.ok() || f.text.empty()) return;
    float y = f.box.y0 + font.ascent(f.size);
    size_t start = 0;
    while (start <= f.text.size()) {
        size_t nl = f.text.find('\n', start);
        std::string line = f.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        Path glyphs;
        float width = font.layout(line, f.size, glyphs);
        float x = f.box.x0;
        if (f.align == TextField::Align::Center) x = (f.box.x0 + f.box.x1 - width) / 2;
        if (f.align == TextField::Align::Right) x = f.box.x1 - width;
        c.fillPath(glyphs, m * Matrix::translate(x, y), FillRule::NonZero, Paint::solid(f.color), ct, alpha);
        if (nl == std::string::npos) break;
        start = nl + 1;
        y += f.size * 1.2f;
    }
}

// ---- drawing a clip and its descendants ----

void drawClip(Canvas& c, const Fonts& fonts, const Clip& clip, const Matrix& parent, const ColorTransform& parentCt,
              float parentAlpha) {
    if (!clip.visible()) return;
    float alpha = parentAlpha * clip.alpha();
    if (alpha <= 0) return;
    Matrix m = parent * clip.localMatrix();
    ColorTransform ct = parentCt * clip.colorTransform();
    if (clip.graphic()) c.drawGraphic(*clip.graphic(), m, ct, alpha);
    if (clip.textField()) drawText(c, fonts, *clip.textField(), m, ct, alpha);
    for (int i = 0; i < clip.numChildren(); ++i) drawClip(c, fonts, *clip.childAt(i), m, ct, alpha);
}

bool writePng(const std::string& path, const Framebuffer& fb) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, uint32_t(fb.width()), uint32_t(fb.height()), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> rgba = fb.straightRGBA();
    for (int y = 0; y < fb.height(); ++y) png_write_row(png, rgba.data() + size_t(y) * size_t(fb.width()) * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

// ---- what goes into the cells ----

// One cell: a class, shown on a frame, with its `main` on a frame (0: as it comes).
struct Cell {
    std::string className;
    int frame = 1;
    int mainFrame = 0;
    std::string caption;
};

bool isTarget(const std::string& name) {
    return name.rfind("target_", 0) == 0 || name.find("Popper") != std::string::npos || name == "bottle";
}

// Makes the clip of a cell in the state the cell shows, on `stage`.
ClipPtr makeState(Stage& stage, const Cell& cell) {
    ClipPtr c = AssetLibrary::instance().make(cell.className);
    stage.root().addChild(c);
    c->gotoAndStop(cell.frame);
    stage.runPendingFrameActions();
    if (cell.mainFrame > 0)
        if (ClipPtr main = c->child("main")) {
            main->gotoAndStop(cell.mainFrame);
            stage.runPendingFrameActions();
        }
    return c;
}

// A target's states: frame 1, each labelled frame, and points along each state's `main`.
void addTargetCells(const std::string& name, std::vector<Cell>& cells) {
    ClipDefPtr def = AssetLibrary::instance().clip(name);
    if (!def) return;
    std::vector<std::pair<int, std::string>> states{{1, "frame 1"}};
    for (const auto& [label, frame] : def->labels)
        states.push_back({frame, "\"" + label + "\" (" + std::to_string(frame) + ")"});
    for (const auto& [frame, title] : states) {
        Stage stage;
        ClipPtr c = makeState(stage, {name, frame, 0, ""});
        ClipPtr main = c->child("main");
        int n = main ? main->totalFrames() : 1;
        std::vector<int> points{1};
        for (int k : {n / 3, 2 * n / 3, n})
            if (k > points.back()) points.push_back(k);
        for (int k : points)
            cells.push_back({name, frame, main ? k : 0,
                             name + " " + title + (n > 1 ? " main " + std::to_string(k) + "/" + std::to_string(n) : "")});
    }
}

// Any other class: frame 1 as it comes; a clip of a few held frames (the HUD, the scope) gets
// a cell per frame.
void addClassCells(const std::string& name, std::vector<Cell>& cells) {
    Stage stage;
    ClipPtr c = AssetLibrary::instance().make(name);
    stage.root().addChild(c);
    int n = c->totalFrames();
    if (n == 1 || n > 8 || c->isPlaying()) {
        cells.push_back({name, 1, 0, name});
        return;
    }
    for (int f = 1; f <= n; ++f) cells.push_back({name, f, 0, name + " frame " + std::to_string(f)});
}

// ---- the sheet ----

// Bounds of what is drawn (invisible clips left out), in the clip's own space.
Rect drawnBounds(const Clip& clip, const Matrix& m) {
    Rect out;
    if (!clip.visible()) return out;
    Matrix here = m * clip.localMatrix();
    if (clip.graphic()) out.add(here.applyRect(clip.graphic()->bounds()));
    if (clip.textField()) out.add(here.applyRect(clip.textField()->box));
    for (int i = 0; i < clip.numChildren(); ++i) out.add(drawnBounds(*clip.childAt(i), here));
    return out;
}

// What a cell shows: the drawn bounds; a clip larger than the stage (the HUD with its vignette,
// the scope's mask) through a stage-sized window round its origin.
Rect cellView(const Clip& clip) {
    Rect b = drawnBounds(clip, clip.localMatrix().inverted());
    if (b.width() > 2 * kStageWidth || b.height() > 2 * kStageHeight) {
        Rect stage{-kStageWidth / 2, -kStageHeight / 2, kStageWidth / 2, kStageHeight / 2};
        b = {std::max(b.x0, stage.x0), std::max(b.y0, stage.y0), std::min(b.x1, stage.x1), std::min(b.y1, stage.y1)};
    }
    return b;
}

void drawCell(Canvas& canvas, const Fonts& fonts, const Cell& cell, int x0, int y0) {
    // A light checker shows what is transparent.
    Framebuffer& fb = canvas.target();
    for (int y = y0; y < y0 + kCellH - kCaptionH; y += 10)
        for (int x = x0; x < x0 + kCellW; x += 10) {
            bool dark = ((x - x0) / 10 + (y - y0) / 10) % 2;
            fb.fillRect({x, y, std::min(x + 10, x0 + kCellW), std::min(y + 10, y0 + kCellH - kCaptionH)},
                        dark ? Color::rgb(0xb8bcc2) : Color::rgb(0xd4d7db));
        }
    fb.fillRect({x0, y0 + kCellH - kCaptionH, x0 + kCellW, y0 + kCellH}, Color::rgb(0x20252c));

    Stage stage;
    ClipPtr clip = makeState(stage, cell);
    Rect b = cellView(*clip);
    float areaW = kCellW - 2 * kMargin, areaH = kCellH - kCaptionH - 2 * kMargin;
    if (!b.empty() && b.width() > 0 && b.height() > 0) {
        float s = std::min({areaW / b.width(), areaH / b.height(), 4.0f});
        float cx = x0 + kCellW / 2.0f, cy = y0 + (kCellH - kCaptionH) / 2.0f;
        Matrix m = Matrix::translate(cx, cy) * Matrix::scale(s, s) *
                   Matrix::translate(-(b.x0 + b.x1) / 2, -(b.y0 + b.y1) / 2);
        canvas.setClip({x0, y0, x0 + kCellW, y0 + kCellH - kCaptionH});
        drawClip(canvas, fonts, *clip, m * clip->localMatrix().inverted(), {}, 1);
        canvas.setClip(fb.rect());
    }
    TextField caption;
    caption.text = cell.caption;
    caption.size = 12;
    caption.color = Color::rgb(0xf0f0f0);
    caption.box = Rect::of(float(x0 + 6), float(y0 + kCellH - kCaptionH + 8), kCellW - 12, kCaptionH);
    canvas.setClip({x0, y0, x0 + kCellW - 2, y0 + kCellH});
    drawText(canvas, fonts, caption, Matrix{}, {}, 1);
    canvas.setClip(fb.rect());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: contactsheet OUTDIR [class-prefix]\n");
        return 2;
    }
    std::string outDir = argv[1], prefix = argc > 2 ? argv[2] : "";
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "contactsheet: cannot make %s: %s\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }

    AssetLibrary& lib = AssetLibrary::instance();
    std::vector<Cell> cells;
    for (const std::string& name : lib.clipNames()) {
        if (name.rfind(prefix, 0) != 0) continue;
        if (isTarget(name)) addTargetCells(name, cells);
        else addClassCells(name, cells);
    }
    if (cells.empty()) {
        std::fprintf(stderr, "contactsheet: no clip class starts with '%s'\n", prefix.c_str());
        return 1;
    }

    Fonts fonts;
    const size_t perSheet = kColumns * kRows;
    std::string stem = prefix.empty() ? "all" : prefix;
    for (size_t first = 0, sheet = 1; first < cells.size(); first += perSheet, ++sheet) {
        size_t count = std::min(perSheet, cells.size() - first);
        int rows = int((count + kColumns - 1) / kColumns);
        Framebuffer fb(kColumns * kCellW, rows * kCellH);
        fb.clear(Color::rgb(0x101317));
        Canvas canvas(fb);
        for (size_t i = 0; i < count; ++i)
            drawCell(canvas, fonts, cells[first + i], int(i % kColumns) * kCellW, int(i / kColumns) * kCellH);
        char file[32];
        std::snprintf(file, sizeof file, "_%02zu.png", sheet);
        std::string path = outDir + "/" + stem + file;
        if (!writePng(path, fb)) {
            std::fprintf(stderr, "contactsheet: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %zu cells\n", path.c_str(), count);
    }
    return 0;
}
