// clipsheet: draws the shared clips for review.
//
//   clipsheet OUT_DIR
//
// Writes stage-sized views of the HUD on each of its frames (over a stand-in scene, with the
// scope or the weapon under it as the screens put them), the HUD's panels and one-shot
// clips at telling frames, the scope's states, and sheets of the shot marks and the range
// targets, enlarged as the zoomed scope shows them. Text is drawn with DejaVu Sans from
// FreeType glyph outlines, laid into each text field's box.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <png.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "assets/library.h"
#include "platform/display/stage.h"
#include "platform/render/canvas.h"

using namespace ls;

namespace {

// ---- text ----

class Font {
public:
    // FreeType calls return non-zero on error, and the || skips opening the face when the library
    // did not start. Failure leaves face_ null instead of ending the program, so text is left out
    // and the clips are still drawn; ask ok() before calling layout() or ascent().
    explicit Font(const char* file) {
        if (FT_Init_FreeType(&lib_) || FT_New_Face(lib_, file, 0, &face_)) {
            std::fprintf(stderr, "clipsheet: cannot load font %s\n", file);
            face_ = nullptr;
            return;
        }
        FT_Set_Pixel_Sizes(face_, 0, kUnits);
    }
    // The face goes first because closing the library also releases its faces, which would leave
    // face_ dangling.
    ~Font() {
        if (face_) FT_Done_Face(face_);
        if (lib_) FT_Done_FreeType(lib_);
    }
    // A copy would hold the same FreeType handles and release them a second time.
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    bool ok() const { return face_ != nullptr; }

    // The outline of `text` at `size` pixels, its pen starting at (0, baseline 0); returns
    // the advance width.
    float layout(const std::string& text, float size, Path& out) {
        // Glyphs are loaded at kUnits pixels and shrunk to the wanted size here: for size 32 the
        // scale is 32 / 256 = 0.125.
        float scale = size / kUnits, pen = 0;
        // The unsigned type keeps codes above 127 from turning negative on the way to FreeType.
        for (unsigned char ch : text) {
            // The outline is what gets decomposed below, so embedded bitmaps are refused, and
            // hinting would fit it to the pixel grid of the load size instead of the final one. A
            // character that fails to load is skipped and the pen stays put.
            if (FT_Load_Char(face_, ch, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) continue;
            // FreeType outlines count in 64ths of a pixel with y upwards, while the canvas has y
            // downwards, hence the division by 64 and the minus sign. The scale applies first and
            // the pen offset after it, so the offset is already in final pixels. At size 32 an
            // outline x of 6400 is 100 load pixels and lands 12.5 to the right of the pen.
            Sink sink{&out, Matrix::translate(pen, 0) * Matrix::scale(scale / 64, -scale / 64)};
            // Zeroing also clears the shift and delta fields, so coordinates reach the callbacks
            // unchanged. The callbacks are plain C function pointers, so the lambdas can capture
            // nothing and get their state through the user pointer.
            FT_Outline_Funcs fns{};
            // FreeType announces the start of each contour but not its end, so a new contour
            // closes the one before it. The last one is closed after the decomposition. Returning
            // 0 tells FreeType to go on.
            fns.move_to = [](const FT_Vector* to, void* u) {
                Sink* s = static_cast<Sink*>(u);
                if (s->open) s->path->close();
                Vec2 p = s->m.apply({float(to->x), float(to->y)});
                s->path->moveTo(p.x, p.y);
                s->open = true;
                return 0;
            };
            fns.line_to = [](const FT_Vector* to, void* u) {
                Sink* s = static_cast<Sink*>(u);
                Vec2 p = s->m.apply({float(to->x), float(to->y)});
                s->path->lineTo(p.x, p.y);
                return 0;
            };
            // TrueType outlines use these quadratic curves; the cubic callback below serves fonts
            // with PostScript outlines.
            fns.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* u) {
                Sink* s = static_cast<Sink*>(u);
                Vec2 a = s->m.apply({float(c->x), float(c->y)}), p = s->m.apply({float(to->x), float(to->y)});
                s->path->quadTo(a.x, a.y, p.x, p.y);
                return 0;
            };
            fns.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* u) {
                Sink* s = static_cast<Sink*>(u);
                Vec2 a = s->m.apply({float(c1->x), float(c1->y)}), b = s->m.apply({float(c2->x), float(c2->y)});
                Vec2 p = s->m.apply({float(to->x), float(to->y)});
                s->path->cubicTo(a.x, a.y, b.x, b.y, p.x, p.y);
                return 0;
            };
            FT_Outline_Decompose(&face_->glyph->outline, &fns, &sink);
            if (sink.open) out.close();
            // The advance is in 64ths of a pixel at the load size, so it needs the same two steps
            // as the outline: 9600 is 150 pixels, or 18.75 at size 32.
            pen += float(face_->glyph->advance.x) / 64 * scale;
        }
        return pen;
    }
    // Both face values are in the font's design units, so their ratio is the ascent as a share of
    // the em and does not depend on the load size. Needs a loaded face.
    float ascent(float size) const { return float(face_->ascender) / float(face_->units_per_EM) * size; }

private:
    static constexpr int kUnits = 256;
    // What the outline callbacks share. A new one is made for each glyph, so `open` starts false
    // and `m` holds that glyph's pen position.
    struct Sink {
        Path* path;
        Matrix m;
        bool open = false;
    };
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

// Set once in main, which owns the fonts, and read by drawText, so the recursive drawing need not
// pass them along. They are valid only while main runs.
Font* g_regular = nullptr;
Font* g_bold = nullptr;

void drawText(Canvas& c, const TextField& f, const Matrix& m, const ColorTransform& ct, float alpha) {
    Font* font = f.bold ? g_bold : g_regular;
    if (!font || !font->ok() || f.text.empty()) return;
    Path glyphs;
    float width = font->layout(f.text, f.size, glyphs);
    float x = f.box.x0;
    // The measured width decides where the line starts. In a box from 0 to 200, text 60 wide
    // starts at 70 when centred and at 140 when set right; it is laid as a single line even if
    // wider than the box.
    if (f.align == TextField::Align::Center) x = (f.box.x0 + f.box.x1 - width) / 2;
    if (f.align == TextField::Align::Right) x = f.box.x1 - width;
    // layout() puts the baseline at 0, so it is moved down by one ascent to bring the top of the
    // text to the top of the box.
    float y = f.box.y0 + font->ascent(f.size);
    // The box is in the clip's own coordinates, so its offset is applied inside `m` and the text
    // scales and turns with the clip.
    c.fillPath(glyphs, m * Matrix::translate(x, y), FillRule::NonZero, Paint::solid(f.color), ct, alpha);
}

// ---- drawing the tree ----

void drawClip(Canvas& c, const Clip& clip, const Matrix& parent, const ColorTransform& parentCt, float parentAlpha) {
    // Returning here skips the children too, so hiding a clip, or taking its alpha to zero below,
    // hides everything under it.
    if (!clip.visible()) return;
    float alpha = parentAlpha * clip.alpha();
    if (alpha <= 0) return;
    // The local matrix applies first, then the parent's. Alpha builds up the same way: 0.5 inside
    // 0.5 draws at 0.25.
    Matrix m = parent * clip.localMatrix();
    ColorTransform ct = parentCt * clip.colorTransform();
    if (clip.graphic()) c.drawGraphic(*clip.graphic(), m, ct, alpha);
    if (clip.textField()) drawText(c, *clip.textField(), m, ct, alpha);
    // Children follow their parent's own graphic, in index order, so a later child covers an
    // earlier one.
    for (int i = 0; i < clip.numChildren(); ++i) drawClip(c, *clip.childAt(i), m, ct, alpha);
}

bool writePng(const std::string& path, const Framebuffer& fb) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "clipsheet: cannot write %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point with a non-zero value. That branch
    // releases what was opened, since the normal end of the function is never reached.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, fb.width(), fb.height(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> rgba = fb.straightRGBA();
    // Four bytes a pixel and no padding between rows: at a width of 960, row 2 starts at byte
    // 7680.
    for (int y = 0; y < fb.height(); ++y) png_write_row(png, rgba.data() + size_t(y) * size_t(fb.width()) * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::printf("wrote %s\n", path.c_str());
    return true;
}

// A stand-in scene: desert sky, far hills, ground, a wall, so the HUD is judged over light
// and dark alike.
GraphicPtr standInScene() {
    Graphic g;
    auto add = [&](Path p, Paint paint) {
        Shape s;
        s.path = std::move(p);
        s.fill = std::move(paint);
        g.shapes.push_back(std::move(s));
    };
    Path sky;
    sky.rect(0, 0, 960, 400);
    add(sky, Paint::linear({0, 0}, {0, 400}, {{0, Color::rgb(0x7fb2dd)}, {1, Color::rgb(0xf1dcb4)}}));
    Path hills;
    // The hills run down to 420, 20 below the top of the ground, so their curved shape and the
    // ground leave no gap at the seam.
    hills.moveTo(0, 330).cubicTo(200, 260, 320, 300, 480, 280).cubicTo(640, 260, 800, 320, 960, 290).lineTo(960, 420).lineTo(0, 420).close();
    add(hills, Paint::solid(Color::rgb(0xc7a37a)));
    Path ground;
    ground.rect(0, 400, 960, 240);
    add(ground, Paint::linear({0, 400}, {0, 640}, {{0, Color::rgb(0xd8b98a)}, {1, Color::rgb(0x9c7a52)}}));
    Path wall;
    wall.rect(600, 250, 360, 230);
    add(wall, Paint::solid(Color::rgb(0x6e5a48)));
    return std::make_shared<const Graphic>(std::move(g));
}

struct View {
    Stage stage;
    ClipPtr scene = Clip::picture(standInScene(), "scene");
    // The scene goes in before any other clip, which keeps it at the back of the picture.
    View() { stage.root().addChild(scene); }

    // Places the clip at the centre of the 960 by 640 picture and runs its pending frame actions,
    // so the caller can adjust the clip afterwards without those actions undoing it.
    ClipPtr add(const std::string& className) {
        ClipPtr c = AssetLibrary::instance().make(className);
        c->setPosition(480, 320);
        stage.root().addChild(c);
        stage.runPendingFrameActions();
        return c;
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) stage.tick();
    }
    void write(const std::string& file, float scale = 1, Vec2 focus = {480, 320}) {
        int w = 960, h = 640;
        Framebuffer fb(w, h);
        fb.clear(Color::rgb(0x202020));
        Canvas c(fb);
        // Read from right to left: the focus moves to the origin, the scale is applied there, and
        // the result moves to the picture's centre, so the focus always lands at (480, 320). At
        // scale 0.8 with the default focus, the corner (0, 0) lands at (96, 64), and the clear
        // colour shows in the margin outside it.
        Matrix m = Matrix::translate(480, 320) * Matrix::scale(scale, scale) * Matrix::translate(-focus.x, -focus.y);
        drawClip(c, stage.root(), m, {}, 1);
        writePng(file, fb);
    }
};

// Names the HUD does not have on its current frame are passed over, so one list serves all its
// frames.
void hideAll(Clip& hud, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (ClipPtr c = hud.child(n)) c->setVisible(false);
}

ClipPtr hudOn(View& v, int frame) {
    ClipPtr hud = AssetLibrary::instance().make("hudClip");
    // The frame is chosen first, because it decides which children the HUD has. Its pending
    // actions then run before the panels are hidden, so that they cannot bring one back. Callers
    // show again just what their picture needs.
    hud->gotoAndStop(frame);
    hud->setPosition(480, 320);
    v.stage.root().addChild(hud);
    v.stage.runPendingFrameActions();
    hideAll(*hud, {"loadScreen", "endWin", "endFail", "chalEnd", "trainDisplay", "bonusDisplay", "chalScore",
                   "chalTimer", "zoomButtons"});
    return hud;
}

// `path` is a dotted chain of child names below `root`. A path that leads nowhere is ignored
// without a message, so a mistyped one shows only as unchanged text in the picture.
void setText(Clip& root, const char* path, const char* text) {
    if (ClipPtr c = root.find(path)) c->setText(text);
}

// A grid of clips, each at a few frames, on a plain backdrop, enlarged.
struct Cell {
    std::string className;
    std::string label;  // state frame to show, or "" for the clip as made
    int unused;
    int mainTicks;      // ticks to run before drawing
};

void sheet(const std::string& file, const std::vector<Cell>& cells, int columns, float cellW, float cellH,
           float scale, Vec2 origin, Color backdrop) {
    // Rounds up so that a part-filled last row still gets its space: 11 cells in 6 columns give 16
    // / 6 = 2 rows. `columns` must be above zero.
    int rows = int((cells.size() + size_t(columns) - 1) / size_t(columns));
    Framebuffer fb(int(cellW) * columns, int(cellH) * rows);
    fb.clear(backdrop);
    Canvas c(fb);
    for (size_t i = 0; i < cells.size(); ++i) {
        // Each cell has its own stage, so its ticks move no other cell's clip.
        Stage stage;
        ClipPtr clip = AssetLibrary::instance().make(cells[i].className);
        stage.root().addChild(clip);
        // A target holds its state frame while that frame's `main` plays.
        if (!cells[i].label.empty()) clip->gotoAndStop(cells[i].label);
        stage.runPendingFrameActions();
        for (int t = 0; t < cells[i].mainTicks; ++t) stage.tick();
        // `origin` is where the clip's own zero point sits within its cell. With 6 columns, 200 by
        // 220 cells and origin (100, 110), cell 7 is in column 1 of row 1 and is drawn at (300,
        // 330).
        float x = float(i % size_t(columns)) * cellW + origin.x, y = float(i / size_t(columns)) * cellH + origin.y;
        drawClip(c, *clip, Matrix::translate(x, y) * Matrix::scale(scale, scale), {}, 1);
    }
    writePng(file, fb);
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : ".";
    // The fonts live until main returns, which is after the last picture is drawn.
    Font regular("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    Font bold("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    g_regular = &regular;
    g_bold = &bold;

    {  // Tilt sniper HUD, not zoomed: the rifle, breath and fire, the clock and hits.
        // Each picture has a block and a View of its own, so nothing set for one carries over to
        // the next.
        View v;
        ClipPtr hud = hudOn(v, 1);
        setText(*hud, "timerClip.mins", "1");
        setText(*hud, "timerClip.secs", "7");
        setText(*hud, "timerClip.milisecs", "42");
        setText(*hud, "hitDisplay.hits", "3");
        setText(*hud, "hitDisplay.accuracy", "75");
        hud->find("magDisplay.bullets")->gotoAndStop(4);
        v.write(out + "/hud1_idle.png");
    }
    {  // Tilt sniper HUD, zoomed with breath held, the training caption and arrows.
        View v;
        v.scene->setScale(2);
        // Doubling about the top left corner would push the middle out of view; this offset brings
        // it back, as 2 * 480 - 480 = 480 and 2 * 320 - 320 = 320.
        v.scene->setPosition(-480, -320);
        // Added before the HUD, so that the HUD is drawn over it.
        ClipPtr scope = v.add("scope");
        ClipPtr hud = hudOn(v, 1);
        hud->child("rifleVision")->setVisible(false);
        hud->child("zoomButtons")->setVisible(true);
        hud->child("trainDisplay")->setVisible(true);
        hud->child("trainDisplay")->gotoAndStop(2);
        hud->child("tunnel")->gotoAndStop(90);
        hud->child("timerClip")->setVisible(false);
        // Comes after the setup, so the clips still playing move on six ticks while those stopped
        // above hold their frames.
        v.ticks(6);
        v.write(out + "/hud1_zoomed.png");
    }
    {  // Pistol HUD with the pistol drawn, vehicle health, the stick.
        View v;
        ClipPtr gun = v.add("gunClip");
        ClipPtr hud = hudOn(v, 2);
        hud->find("humveeHealth.healthBar")->gotoAndStop(64);
        setText(*hud, "humveeHealth.enemyCount", "7");
        hud->find("joyStick.knob")->setPosition(20, -14);
        v.write(out + "/hud2_pistol.png");
    }
    {  // Carbine challenge HUD: the carbine, its magazine, the clock and best.
        View v;
        v.scene->setScale(2);
        v.scene->setPosition(-480, -320);
        ClipPtr gun = v.add("gunAR");
        gun->child("gunFlash")->gotoAndPlay(2);
        // The muzzle flash gets its tick before the HUD exists, so the HUD is drawn without having
        // moved on.
        v.stage.tick();
        ClipPtr hud = hudOn(v, 2);
        hud->child("humveeHealth")->setVisible(false);
        hud->child("chalTimer")->setVisible(true);
        hud->child("chalScore")->setVisible(true);
        hud->child("magDisplay")->gotoAndStop(2);
        // The magazine's change of frame may queue actions. They run before its bullets are set,
        // so they cannot reset them.
        v.stage.runPendingFrameActions();
        hud->find("magDisplay.bullets")->gotoAndStop(23);
        setText(*hud, "chalTimer.secs", "12");
        hud->find("chalTimer.zero")->setVisible(false);
        setText(*hud, "chalTimer.mils", "80");
        setText(*hud, "chalTimer.minsBest", "1");
        setText(*hud, "chalTimer.secsBest", "9");
        setText(*hud, "chalTimer.milsBest", "5");
        v.write(out + "/hud2_carbine.png");
    }
    {  // Joystick sniper HUD, zoomed, with the sniper challenge's bonus.
        View v;
        v.scene->setScale(2);
        // Puts another part of the scene behind the scope: the point (340, 260) lands at the
        // centre, as 2 * 340 - 200 = 480 and 2 * 260 - 200 = 320.
        v.scene->setPosition(-200, -200);
        v.add("scope");
        ClipPtr hud = hudOn(v, 3);
        hud->child("rifleVision")->setVisible(false);
        hud->child("bonusDisplay")->setVisible(true);
        hud->child("timerClip")->setVisible(false);
        setText(*hud, "bonusDisplay.bonus", "812");
        v.write(out + "/hud3_joystick.png");
    }
    // Panels and one-shots.
    struct PanelShot {
        const char* file;
        int hudFrame;
        // Called after hudOn has hidden the panels and before the picture is written, so it must
        // show the panel it wants. It gets the View as well because some pictures need ticks to
        // reach their moment.
        std::function<void(View&, Clip&)> set;
    };
    std::vector<PanelShot> shots = {
        {"panel_win.png", 1, [](View&, Clip& h) {
             h.child("endWin")->setVisible(true);
             setText(h, "endWin.hits", "3"); setText(h, "endWin.hits2", "3");
             setText(h, "endWin.shots", "4"); setText(h, "endWin.shots2", "4");
             setText(h, "endWin.accuracy", "75"); setText(h, "endWin.accuracy2", "75");
         }},
        {"panel_fail.png", 2, [](View& v, Clip& h) {
             h.child("deathClip")->gotoAndPlay(2);
             // The death clip plays from frame 2 for 85 ticks first, so the fail panel is pictured
             // with that clip well advanced.
             v.ticks(85);
             h.child("endFail")->setVisible(true);
         }},
        {"panel_chal_sniper.png", 3, [](View&, Clip& h) {
             h.child("chalEnd")->setVisible(true);
             setText(h, "chalEnd.score", "609"); setText(h, "chalEnd.bonus", "812");
             setText(h, "chalEnd.accuracy", "75"); setText(h, "chalEnd.highest", "733");
         }},
        {"panel_chal_timed.png", 2, [](View&, Clip& h) {
             h.child("chalEnd")->setVisible(true);
             setText(h, "chalEnd.mins", "2"); setText(h, "chalEnd.secs", "31");
             h.find("chalEnd.zero")->setVisible(false);
             setText(h, "chalEnd.mils", "4"); setText(h, "chalEnd.minsBest", "1");
             setText(h, "chalEnd.secsBest", "58"); h.find("chalEnd.zeroBest")->setVisible(false);
             setText(h, "chalEnd.milsBest", "77");
         }},
        {"panel_menu.png", 1, [](View& v, Clip& h) { h.child("menuClip")->gotoAndPlay(2); v.ticks(20); }},
        {"death_20.png", 1, [](View& v, Clip& h) { h.child("deathClip")->gotoAndPlay(2); v.ticks(20); }},
        {"load_4.png", 1, [](View& v, Clip& h) { h.child("loadScreen")->setVisible(true); v.ticks(3); }},
        {"load_50.png", 1, [](View& v, Clip& h) { h.child("loadScreen")->setVisible(true); v.ticks(49); }},
    };
    for (const PanelShot& s : shots) {
        View v;
        ClipPtr hud = hudOn(v, s.hudFrame);
        s.set(v, *hud);
        v.write(out + "/" + s.file);
    }
    // The scope's states at telling moments.
    for (auto [frame, ticks] : std::vector<std::pair<int, int>>{{2, 2}, {3, 8}, {4, 30}}) {
        View v;
        v.scene->setScale(2);
        v.scene->setPosition(-480, -320);
        ClipPtr scope = v.add("scope");
        // The state is chosen and its actions run before the ticks, so the count for each state
        // starts from its own frame. The fade is held at frame 12 and does not change with that
        // count.
        scope->gotoAndStop(frame);
        v.stage.runPendingFrameActions();
        v.add("scopeFade")->gotoAndStop(12);
        v.ticks(ticks);
        v.write(out + "/scope_" + std::to_string(frame) + ".png");
    }
    // Marks over a wall colour, three times their size.
    sheet(out + "/marks.png",
          {{"shotHitImpact", "", 1, 2}, {"shotHitImpact", "", 1, 8}, {"shotHitImpact", "", 1, 40},
           {"glassHitImpact", "", 1, 2}, {"glassHitImpact", "", 1, 40}, {"shotHitDust", "", 1, 4},
           {"shotHitDust", "", 1, 40}, {"shotTracerClip", "", 1, 0}, {"shotTracerClip", "", 1, 3},
           {"impactChal", "", 1, 2}, {"impactChal", "", 1, 6}},
          6, 200, 220, 2, {100, 110}, Color::rgb(0x8a7a66));
    // Targets: idle, knocked down, rising, rocking; the bottle whole, breaking, broken.
    sheet(out + "/targets.png",
          {{"targetPopper", "", 1, 0}, {"targetPopper", "death", 0, 4}, {"targetPopper", "death", 0, 30},
           {"targetPopper", "death", 0, 58}, {"targetPopper", "panic", 0, 4}, {"targetPopperRed", "", 1, 0},
           {"targetPopperRed", "death", 0, 30}, {"bottle", "", 1, 0}, {"bottle", "death", 0, 1},
           {"bottle", "death", 0, 7}, {"bottle", "death", 0, 20}, {"bottle", "death", 0, 70}},
          6, 180, 260, 2, {90, 220}, Color::rgb(0xd8c39a));
    {  // The border over the stand-in scene.
        View v;
        v.add("movieBorder");
        // At 0.8 the stage shrinks to 768 by 512, leaving margins of 96 and 64 pixels that show
        // the border's outer edge and whatever it draws beyond the stage.
        v.write(out + "/border.png", 0.8f);
    }
    return 0;
}
