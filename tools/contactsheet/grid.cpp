/*
 * Lays out one framebuffer as rows of cells and paints it in layers. The constructor sizes the
 * sheet and fills in backdrops and caption bands, so clips and captions drawn later land on top.
 * Cell positions come from the index alone, which lets cells be drawn in any order before the
 * sheet is written.
 */
#include "tools/contactsheet/grid.h"

#include <algorithm>
#include <cstdio>

#include "platform/render/png_io.h"

namespace ls::sheets {

namespace {

const Color kSheet = Color::rgb(0x101317);
const Color kCaptionBand = Color::rgb(0x20252c);
const Color kCaptionText = Color::rgb(0xf0f0f0);
const Color kCheckLight = Color::rgb(0xd4d7db), kCheckDark = Color::rgb(0xb8bcc2);
const Color kGround = Color::rgb(0xb9c4a4);
constexpr int kCheck = 10;  // checker square, in sheet pixels

}  // namespace

Grid::Grid(StageRenderer& renderer, const GridStyle& style, int cells) : renderer_(renderer), style_(style) {
    // Rounds up: 7 cells in 6 columns take (7 + 5) / 6 = 2 rows. Zero cells still give one row, so
    // the sheet has a height.
    int rows = (std::max(cells, 1) + style_.columns - 1) / style_.columns;
    fb_.resize(style_.columns * style_.cellW, rows * (style_.pictureH + style_.captionH));
    fb_.clear(kSheet);
    canvas_.setTarget(fb_);
    for (int i = 0; i < cells; ++i) {
        backdrop(i);
        IRect p = picture(i);
        fb_.fillRect({p.x0, p.y1, p.x1, p.y1 + style_.captionH}, kCaptionBand);
    }
}

IRect Grid::picture(int i) const {
    // With the default style, cell 7 is column 1 of row 1, so its picture starts at (260, 234).
    int x = (i % style_.columns) * style_.cellW, y = (i / style_.columns) * (style_.pictureH + style_.captionH);
    return {x, y, x + style_.cellW, y + style_.pictureH};
}

void Grid::backdrop(int i) {
    IRect p = picture(i);
    switch (style_.backdrop) {
        case Backdrop::Checker:
            for (int y = p.y0; y < p.y1; y += kCheck)
                for (int x = p.x0; x < p.x1; x += kCheck) {
                    bool dark = ((x - p.x0) / kCheck + (y - p.y0) / kCheck) % 2;
                    // Squares on the right and bottom edges are trimmed to the picture, or they
                    // would run into the next cell or the caption band.
                    fb_.fillRect(IRect{x, y, x + kCheck, y + kCheck}.intersect(p), dark ? kCheckDark : kCheckLight);
                }
            break;
        case Backdrop::Plain:
            fb_.fillRect(p, style_.colour);
            break;
        case Backdrop::Ground:
            fb_.fillRect(p, style_.colour);
            fb_.fillRect({p.x0, p.y0 + int(groundY()), p.x1, p.y1}, kGround);
            break;
    }
}

void Grid::draw(int i, const Clip& clip, const Matrix& toPicture) {
    IRect p = picture(i);
    canvas_.setClip(p);
    // The renderer applies the clip's own matrix; undo it so `toPicture` sees the clip's space.
    Matrix parent = Matrix::translate(float(p.x0), float(p.y0)) * toPicture * clip.localMatrix().inverted();
    renderer_.drawClip(clip, parent, ColorTransform{}, canvas_);
    // The canvas is shared by all cells, so its clip goes back to the whole sheet after each draw.
    canvas_.setClip(fb_.rect());
}

void Grid::caption(int i, const std::string& text) {
    IRect p = picture(i);
    ClipPtr label = Clip::container("caption");
    label->setText(text);
    TextField& f = *label->textField();
    f.size = style_.captionSize;
    f.color = kCaptionText;
    f.wrap = true;
    // Wrapped in the band's width, then the lines centred in its height.
    const float pad = 4, bandH = float(style_.captionH);
    f.box = Rect::of(float(p.x0) + pad, float(p.y1), float(style_.cellW) - 2 * pad, bandH);
    Fonts& fonts = renderer_.fonts();
    float textH = float(fonts.layout(f).size()) * fonts.lineHeight(f.size) + 2 * Fonts::kGutter;
    // Only the top edge moves: text 20 high in a band of 34 starts 7 lower. Text taller than the
    // band stays at the top, so its first line shows and the overflow is cut below.
    f.box.y0 += std::max(0.0f, (bandH - textH) / 2);
    canvas_.setClip({p.x0, p.y1, p.x1 - 2, p.y1 + style_.captionH});
    renderer_.drawClip(*label, Matrix{}, ColorTransform{}, canvas_);
    canvas_.setClip(fb_.rect());
}

bool Grid::write(const std::string& file) const {
    std::string error;
    if (!writePng(file, fb_, &error)) {
        std::fprintf(stderr, "contactsheet: %s\n", error.c_str());
        return false;
    }
    std::printf("wrote %s\n", file.c_str());
    return true;
}

}  // namespace ls::sheets
