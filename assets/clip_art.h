// Small helpers for clips drawn in code: pictures built shape by shape, still clips, text
// fields, controls and the frame actions that display clips share.
#pragma once
#include <string>
#include <utility>

#include "assets/builder.h"
#include "platform/display/clip.h"
#include "platform/display/stage.h"

namespace ls::art {

inline Color rgb(uint32_t hex, float alpha = 1) { return Color::rgb(hex, uint8_t(alpha * 255 + 0.5f)); }

// The HUD palette: dark glass panels, warm off-white text, an amber accent.
namespace hud {
inline const Color panel = rgb(0x141c26, 0.78f);
inline const Color panelEdge = rgb(0xe8e2cf, 0.55f);
inline const Color text = rgb(0xf4f1e6);
inline const Color dimText = rgb(0xb9b7ad);
inline const Color accent = rgb(0xf2a93b);
inline const Color danger = rgb(0xd9493a);
inline const Color good = rgb(0x7cc24e);
inline const Color ink = rgb(0x0b0f14);
}  // namespace hud

// A picture assembled shape by shape.
class Pic {
public:
    Pic& fill(Path p, Paint paint, float opacity = 1, FillRule rule = FillRule::NonZero) {
        Shape s;
        s.path = std::move(p);
        s.fill = std::move(paint);
        s.opacity = opacity;
        s.rule = rule;
        g_.shapes.push_back(std::move(s));
        return *this;
    }
    Pic& fill(Path p, Color c, FillRule rule = FillRule::NonZero) {
        return fill(std::move(p), Paint::solid(c), 1, rule);
    }
    Pic& stroke(Path p, Color c, float width, LineCap cap = LineCap::Round,
                LineJoin join = LineJoin::Round) {
        Shape s;
        s.path = std::move(p);
        s.stroke = Paint::solid(c);
        s.strokeStyle = {width, cap, join, 4};
        g_.shapes.push_back(std::move(s));
        return *this;
    }
    Pic& fillStroke(Path p, Paint fillPaint, Color line, float width) {
        Shape s;
        s.path = std::move(p);
        s.fill = std::move(fillPaint);
        s.stroke = Paint::solid(line);
        s.strokeStyle = {width, LineCap::Round, LineJoin::Round, 4};
        g_.shapes.push_back(std::move(s));
        return *this;
    }
    GraphicPtr done() { return std::make_shared<const Graphic>(std::move(g_)); }

private:
    Graphic g_;
};

// ---- paths ----
inline Path rect(float x, float y, float w, float h) { Path p; p.rect(x, y, w, h); return p; }
inline Path round(float x, float y, float w, float h, float r) { Path p; p.roundRect(x, y, w, h, r); return p; }
inline Path circle(float cx, float cy, float r) { Path p; p.ellipse(cx, cy, r, r); return p; }
inline Path ellipse(float cx, float cy, float rx, float ry) { Path p; p.ellipse(cx, cy, rx, ry); return p; }
inline Path line(float x0, float y0, float x1, float y1) { Path p; p.moveTo(x0, y0).lineTo(x1, y1); return p; }
// A closed polygon through the given points (x0, y0, x1, y1, ...).
inline Path poly(std::initializer_list<float> xy) {
    Path p;
    auto it = xy.begin();
    p.moveTo(it[0], it[1]);
    for (size_t i = 2; i + 1 < xy.size(); i += 2) p.lineTo(it[i], it[i + 1]);
    p.close();
    return p;
}
// A ring between two radii (fill with EvenOdd).
inline Path ring(float cx, float cy, float inner, float outer) {
    Path p;
    p.ellipse(cx, cy, outer, outer).ellipse(cx, cy, inner, inner);
    return p;
}

inline Paint vgrad(float y0, float y1, Color top, Color bottom) {
    return Paint::linear({0, y0}, {0, y1}, {{0, top}, {1, bottom}});
}
inline Paint radial(float cx, float cy, float r, std::vector<GradientStop> stops) {
    return Paint::radial({cx, cy}, r, std::move(stops));
}

// ---- clips ----
// A one-frame clip showing a picture.
inline ClipDefPtr still(std::string className, GraphicPtr g, bool control = false) {
    return ClipBuilder(std::move(className)).graphic(std::move(g)).touchTarget(control).build();
}

struct TextStyle {
    float size = 22;
    Color color = hud::text;
    TextField::Align align = TextField::Align::Left;
    bool bold = false;
};

// A text field clip with its box in the parent's units (x, y is the box's top left).
inline ClipDefPtr textClip(std::string text, float x, float y, float w, float h, TextStyle st = {}) {
    TextField f;
    f.text = std::move(text);
    f.box = Rect::of(x, y, w, h);
    f.size = st.size;
    f.color = st.color;
    f.align = st.align;
    f.bold = st.bold;
    f.wrap = false;
    return ClipBuilder("TextField").text(std::move(f)).build();
}

inline TextStyle centred(float size, Color c = hud::text, bool bold = true) {
    return {size, c, TextField::Align::Center, bold};
}

// Holds the playhead on every frame: a display clip that code sets to the frame it wants
// (the magazine's rounds, the health bar, the breath vignette) never runs on by itself.
inline ClipBuilder& holdEveryFrame(ClipBuilder& b, int frames) {
    for (int f = 1; f <= frames; ++f) b.stopAt(f);
    return b;
}

// Holds frame 1 (an idle first frame that code plays on from later).
inline ClipBuilder& holdFirst(ClipBuilder& b) { return b.stopAt(1); }

}  // namespace ls::art
