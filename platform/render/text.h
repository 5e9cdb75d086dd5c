// Text from font outlines: DejaVu Sans glyphs drawn as paths through the rasterizer, so text
// stays crisp at any zoom. Measuring, line layout of a text field's box (alignment, word
// wrap, several lines) and drawing.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/clip_def.h"
#include "platform/render/canvas.h"

namespace ls {

class Fonts {
public:
    // Opens the regular and bold faces. `fontPath`, when not empty, is the regular face's file
    // (the bold one is looked for beside it as NAME-Bold.ttf); otherwise the system's DejaVu
    // Sans. A missing bold face is made from the regular one. A missing or unreadable regular
    // face leaves the fonts unusable, with one line in error(); text then is not drawn.
    explicit Fonts(std::string fontPath = "");
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    bool ok() const { return regular_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    // Measures in the same units as `size` (stage pixels for a stage text field).
    float advance(std::string_view utf8, float size, bool bold = false);
    float lineHeight(float size) const;
    float ascent(float size) const;

    struct Line {
        std::string text;
        float x = 0, baseline = 0, width = 0;  // in the field's local coordinates
    };
    // Lines of a text field laid out in its box.
    std::vector<Line> layout(const TextField& field);
    // Draws a text field whose local space maps to device pixels through m.
    void draw(Canvas& canvas, const TextField& field, const Matrix& m,
              const ColorTransform& ct = {}, float alpha = 1);

    // Space between a text field's box and its text, as in the classic player.
    static constexpr float kGutter = 2;

private:
    struct Face;
    Face* face(bool bold) { return bold && bold_ ? bold_.get() : regular_.get(); }

    std::string path_, error_;
    std::unique_ptr<Face> regular_, bold_;
    bool fakeBold_ = false;  // bold is the regular face made heavier
};

}  // namespace ls
