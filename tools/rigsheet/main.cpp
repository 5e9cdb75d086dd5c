// rigsheet: draws people for review.
//
//   rigsheet OUT_DIR [SCALE]
//
// Writes OUT_DIR/rig_lineup.png (every look standing and walking, at the unzoomed 0.5 and at
// 1) and OUT_DIR/rig_<look>.png (each animation of that look at six frames, a row each) at
// SCALE (default 1; 3 shows the fully zoomed view).
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "assets/figures.h"
#include "platform/display/clip.h"
#include "platform/render/canvas.h"

using namespace ls;

namespace {

// The name becomes part of the sheet's file name, so two entries sharing one would overwrite each
// other's sheets.
struct NamedLook {
    const char* name;
    FigureLook look;
};

// The order sets the place in the lineup: with six looks a sheet, the twelve entries fill two
// sheets, and the seventh opens the second.
std::vector<NamedLook> looks() {
    return {
        {"jogger", {.silhouette = Silhouette::Male, .dress = Dress::Jogger, .seed = 3}},
        {"joggerF", {.build = Build::Slim, .silhouette = Silhouette::Female, .dress = Dress::Jogger, .seed = 8}},
        {"gunman", {.dress = Dress::Gunman, .seed = 2, .prop = Prop::Pistol}},
        {"gunmanRifle", {.build = Build::Heavy, .dress = Dress::Gunman, .seed = 5, .prop = Prop::Carbine}},
        {"guard", {.dress = Dress::Guard, .seed = 1, .prop = Prop::Rifle}},
        {"soldier", {.dress = Dress::Soldier, .seed = 4, .prop = Prop::Rifle}},
        {"civilian", {.dress = Dress::Civilian, .seed = 11, .prop = Prop::Briefcase}},
        {"civilianF", {.silhouette = Silhouette::Female, .dress = Dress::Civilian, .seed = 6, .prop = Prop::Bag}},
        {"civilianHeavy", {.build = Build::Heavy, .dress = Dress::Civilian, .seed = 21, .prop = Prop::Phone}},
        {"hostage", {.dress = Dress::Hostage, .seed = 7}},
        {"hostageHood", {.dress = Dress::Hostage, .seed = 9, .headwear = Headwear::Hood}},
        {"sniper", {.dress = Dress::Sniper, .seed = 3, .prop = Prop::ScopedRifle}},
    };
}

// The order is the row order of the per-look sheets. The 23 entries take four sheets of six rows,
// the last holding five.
std::vector<Animation> animations() {
    using namespace anim;
    return {idle(), walk(), jog(), sprint(), startled(), cower(), panicRun(), drawAndFire(),
            aimAndFire(), fireOnce(), aimLoop(), handsUp(), handsTied(), kneelBound(), seated(),
            phoneCall(), prone(), proneFire(), deathCrumple(), deathBackward(), deathSpin(),
            deathSeated(), deathProne()};
}

// Draws a clip and its visible descendants (a clip at alpha 0, such as a near-miss zone, is
// left out as the player would not see it).
void drawClip(Canvas& c, const Clip& clip, const Matrix& parent) {
    // Returning here also skips the children, so a hidden parent hides its whole subtree, whatever
    // the children's own settings.
    if (!clip.visible() || clip.alpha() <= 0) return;
    // The parent stands on the left, so a point goes through the clip's own transform first and
    // then through those of its ancestors.
    Matrix m = parent * clip.localMatrix();
    if (clip.graphic()) c.drawGraphic(*clip.graphic(), m, {}, 1);
    // Children come after the clip's own graphic and in index order, so a later child paints over
    // an earlier one.
    for (int i = 0; i < clip.numChildren(); ++i) drawClip(c, *clip.childAt(i), m);
}

bool writePng(const std::string& path, const Framebuffer& fb) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "rigsheet: cannot write %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, so it has to be set before the calls
    // below that can fail. The branch frees both structs and closes the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, fb.width(), fb.height(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // PNG stores colour that is not multiplied by alpha, hence the straight form; rows are packed
    // at four bytes a pixel with no padding.
    std::vector<uint8_t> rgba = fb.straightRGBA();
    for (int y = 0; y < fb.height(); ++y) png_write_row(png, rgba.data() + size_t(y) * fb.width() * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::printf("wrote %s\n", path.c_str());
    return true;
}

// A figure animation on one of its frames, drawn with its feet at (x, groundY).
void drawFrame(Canvas& c, const ClipDefPtr& def, int frame, float x, float groundY, float scale) {
    ClipPtr clip = Clip::create(def);
    clip->gotoAndStop(frame);
    // Scaling happens before the move, so x and groundY are sheet pixels at any scale and the
    // clip's origin lands exactly there.
    drawClip(c, *clip, Matrix::translate(x, groundY) * Matrix::scale(scale, scale));
}

void ground(Framebuffer& fb, int y0, int y1) { fb.fillRect({0, y0, fb.width(), y1}, Color::rgb(0xb9c4a4)); }

}  // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : ".";
    float scale = argc > 2 ? std::stof(argv[2]) : 1;
    const int samples = 6;

    // The lineup: idle and a walking frame of every look, at 0.5 and at 1, six looks a sheet.
    auto all = looks();
    for (size_t first = 0; first < all.size(); first += 6) {
        size_t count = std::min<size_t>(6, all.size() - first);
        // A look takes two cells side by side, 240 pixels. A full sheet is thus 1440 wide and 360
        // high: a 130 band for half size above a 230 band for full size.
        int cellW = 120, rowH = 130, row2 = 230;
        Framebuffer fb(int(count) * cellW * 2, rowH + row2);
        fb.clear(Color::rgb(0xdfe8ee));
        // Both strips are painted before the figures, which stand on their top edges at y 110 and
        // 340.
        ground(fb, rowH - 20, rowH);
        ground(fb, rowH + row2 - 20, rowH + row2);
        Canvas c(fb);
        for (size_t i = 0; i < count; ++i) {
            const FigureLook& look = all[first + i].look;
            auto idle = figureAnimation(look, look.dress == Dress::Sniper ? anim::prone() : anim::idle(), "a");
            auto walk = figureAnimation(look, anim::walk(), "b");
            // The second look has x = 300: its small figures stand at 300 and 360, its large ones
            // at 320 and 440, further apart because they are twice the size.
            float x = float(i) * cellW * 2 + 60;
            drawFrame(c, idle, 1, x, rowH - 20, 0.5f);
            drawFrame(c, walk, 5, x + 60, rowH - 20, 0.5f);
            drawFrame(c, idle, 1, x + 20, rowH + row2 - 20, 1);
            drawFrame(c, walk, 9, x + 140, rowH + row2 - 20, 1);
        }
        writePng(out + "/rig_lineup" + std::to_string(first / 6 + 1) + ".png", fb);
    }

    // Each look: every animation at six frames, a row each, six rows a sheet.
    auto anims = animations();
    const size_t rowsPerSheet = 6;
    for (const NamedLook& nl : all) {
        for (size_t first = 0; first < anims.size(); first += rowsPerSheet) {
            size_t rows = std::min(rowsPerSheet, anims.size() - first);
            int cellW = int(230 * scale), cellH = int(215 * scale);
            Framebuffer fb(cellW * samples, cellH * int(rows));
            fb.clear(Color::rgb(0xdfe8ee));
            Canvas c(fb);
            for (size_t r = 0; r < rows; ++r) {
                // Feet stand 12 units above the bottom of the row: at scale 1 the first row has
                // its base at 203, the second at 418.
                float base = (r + 1) * cellH - 12 * scale;
                ground(fb, int(base), int(base + 2 * scale));
                ClipDefPtr def = figureAnimation(nl.look, anims[first + r], nl.name);
                int n = def->totalFrames;
                for (int s = 0; s < samples; ++s) {
                    // Whole-number division spreads the samples and still hits both ends: n = 24
                    // gives 1, 5, 10, 14, 19, 24. A clip shorter than six frames repeats some, and
                    // n = 1 shows frame 1 six times.
                    int frame = 1 + (n - 1) * s / (samples - 1);
                    drawFrame(c, def, frame, (s + 0.5f) * cellW, base, scale);
                }
            }
            writePng(out + "/rig_" + nl.name + "_" + std::to_string(first / rowsPerSheet + 1) + ".png", fb);
        }
    }
    return 0;
}
