/*
 * Converts between window, output and stage coordinates with one scale and one offset, and picks
 * the frame size for a quality setting. The other conversions to stage units first reach output
 * pixels and then go through outputToStage().
 */
#include "platform/sdl/letterbox.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

#include "platform/display/stage.h"
#include "platform/render/stage_renderer.h"

namespace ls {

Letterbox Letterbox::fit(int w, int h) {
    Letterbox b;
    // A window of zero size counts as one pixel, which avoids fitting the stage into an empty
    // frame.
    b.outputWidth = std::max(w, 1);
    b.outputHeight = std::max(h, 1);
    // Exactly where the renderer draws the stage, so a touch lands on what is shown.
    Matrix m = StageRenderer::stageToFrame(b.outputWidth, b.outputHeight);
    b.scale = m.a;
    b.offsetX = m.tx;
    b.offsetY = m.ty;
    return b;
}

Vec2 Letterbox::outputToStage(Vec2 p) const {
    return {(p.x - offsetX) / scale, (p.y - offsetY) / scale};
}

Vec2 Letterbox::windowToStage(Vec2 p, int windowWidth, int windowHeight) const {
    // With a window 960 points wide over 1920 pixels, rx is 2 and point 480 becomes pixel 960. An
    // unknown window size leaves the point unscaled.
    float rx = windowWidth > 0 ? float(outputWidth) / float(windowWidth) : 1;
    float ry = windowHeight > 0 ? float(outputHeight) / float(windowHeight) : 1;
    return outputToStage({p.x * rx, p.y * ry});
}

Vec2 Letterbox::normalizedToStage(Vec2 p) const {
    return outputToStage({p.x * float(outputWidth), p.y * float(outputHeight)});
}

Vec2 Letterbox::stageToOutput(Vec2 p) const {
    return {p.x * scale + offsetX, p.y * scale + offsetY};
}

bool parseRenderQuality(const char* text, RenderQuality& out) {
    static const struct {
        const char* name;
        RenderQuality quality;
    } table[] = {{"LOW", RenderQuality::Low}, {"MEDIUM", RenderQuality::Medium}, {"HIGH", RenderQuality::High}};
    if (!text) return false;
    for (const auto& row : table)
        if (strcasecmp(text, row.name) == 0) return out = row.quality, true;
    return false;
}

FrameSize frameSizeFor(RenderQuality quality, int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    // 0 means no limit.
    float maxScale = quality == RenderQuality::Low ? 1.5f : quality == RenderQuality::Medium ? 2.0f : 0;
    float scale = std::min(w / kStageWidth, h / kStageHeight);
    if (maxScale <= 0 || scale <= maxScale) return {w, h};
    // The bars shrink along with the stage, which keeps the output's proportions. Medium at 3840 x
    // 2160 has scale 3.375, so shrink is 2 / 3.375 and the frame is 2276 x 1280.
    float shrink = maxScale / scale;
    return {std::max(1, int(std::lround(w * shrink))), std::max(1, int(std::lround(h * shrink)))};
}

}  // namespace ls
