// Drawing the display tree into a framebuffer of any size: the 960 x 640 stage scaled to fit,
// centred between black bars, drawn at the output resolution.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/clip.h"
#include "platform/render/canvas.h"
#include "platform/render/text.h"

namespace ls {

class StageRenderer {
public:
    struct Options {
        Color background = Color::rgb(0xffffff);  // the stage behind every clip
        Color bars = Color::rgb(0x000000);        // outside the stage
        std::string fontPath;                     // empty: the system's DejaVu Sans
    };
    StageRenderer();
    explicit StageRenderer(Options options);
    ~StageRenderer();

    // Draws the tree under `root` (the stage's root clip) into fb.
    void render(const Clip& root, Framebuffer& fb);
    // Draws a clip and its descendants under a parent matrix and colour transform into the
    // canvas's target, clipped to the canvas's clip (used by render and contact sheets).
    void drawClip(const Clip& clip, const Matrix& parent, const ColorTransform& parentColor,
                  Canvas& canvas);

    // Stage coordinates to frame pixels for a w x h frame, and the stage's pixel rectangle.
    static Matrix stageToFrame(int w, int h, IRect* stageRect = nullptr);

    // The fonts, opened at first use; a failure is reported once through `report`.
    Fonts& fonts();
    // Where one-line problems go (a missing font); standard error unless set.
    std::function<void(const std::string&)> report;

private:
    // Calls visit(shape, text, matrix, colour transform) for every shape and text field that
    // can show, in drawing order.
    template <class Visit>
    static void walk(const Clip& clip, const Matrix& parent, const ColorTransform& parentColor,
                     const Canvas& canvas, Visit& visit);
    void drawItem(const Shape* shape, const TextField* text, const Matrix& m, const ColorTransform& ct,
                  Canvas& canvas);

    Options options_;
    Canvas canvas_;
    std::unique_ptr<Fonts> fonts_;
    struct Item {
        const Shape* shape;     // or
        const TextField* text;
        Matrix m;
        ColorTransform ct;
        int level;  // how many covers lie above it: it draws within windows_[level]
    };
    std::vector<Item> items_;
    // windows_[k]: per frame row, the columns left uncovered by the k topmost covers.
    std::vector<std::vector<RowSpan>> windows_;
};

}  // namespace ls
