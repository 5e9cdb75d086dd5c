// A sheet of captioned cells drawn through the stage renderer and written as one PNG.
//
// Every cell has a picture area (its backdrop, then a clip drawn into it) and a caption band
// under it. The caption is a text field drawn by the same renderer as the clips.
#pragma once
#include <string>

#include "platform/display/clip.h"
#include "platform/render/framebuffer.h"
#include "platform/render/stage_renderer.h"

namespace ls::sheets {

// What lies behind a cell's clip.
enum class Backdrop {
    Checker,  // light squares that show what is transparent
    Plain,    // one colour
    Ground,   // sky colour with a strip of ground under the ground line
};

struct GridStyle {
    int columns = 6;
    int cellW = 260, pictureH = 200;  // the picture area of one cell, in sheet pixels
    int captionH = 34;  // two lines of 12-pixel text
    float captionSize = 12;
    Backdrop backdrop = Backdrop::Checker;
    Color colour = Color::rgb(0xd4d7db);  // Plain: the colour; Ground: the sky
    float groundLine = 0.94f;             // Ground: where the ground starts, down the picture
};

class Grid {
public:
    // A sheet for `cells` cells, in as many rows as they take.
    Grid(StageRenderer& renderer, const GridStyle& style, int cells);

    const GridStyle& style() const { return style_; }
    // The picture area of cell i, in sheet pixels.
    IRect picture(int i) const;
    // Where the ground line of cell i lies, in the cell's picture coordinates.
    float groundY() const { return style_.groundLine * float(style_.pictureH); }

    // Draws `clip` in cell i: its own space (its position, scale and rotation left out) maps
    // to the picture area's pixels through `toPicture`; nothing spills over the area.
    void draw(int i, const Clip& clip, const Matrix& toPicture);
    // Writes cell i's caption (wrapped on spaces, clipped to its band).
    void caption(int i, const std::string& text);

    // Writes the sheet; false with one line on standard error when it cannot.
    bool write(const std::string& file) const;

private:
    void backdrop(int i);

    StageRenderer& renderer_;
    GridStyle style_;
    Framebuffer fb_;
    Canvas canvas_;
};

// Calls fn(first, count, page) for pages of at most perPage items, page counting from 1.
template <class Fn>
void forEachPage(int total, int perPage, Fn fn) {
    for (int first = 0, page = 1; first < total; first += perPage, ++page)
        fn(first, std::min(perPage, total - first), page);
}

}  // namespace ls::sheets
