// Where the 960 x 640 stage sits in a window: scaled to fit whole and centred (on whole
// pixels, as the stage renderer draws it), with bars on the sides of a wide window or above
// and below a tall one. Maps window points, output
// pixels and normalised touch positions back to stage coordinates.
#pragma once
#include "platform/geom/geom.h"

namespace ls {

struct Letterbox {
    int outputWidth = 0, outputHeight = 0;  // the frame, in output (drawable) pixels
    float scale = 1;                        // output pixels per stage unit
    float offsetX = 0, offsetY = 0;         // output pixel of stage point (0, 0)

    // The stage fitted into an output of w x h pixels.
    static Letterbox fit(int w, int h);

    // An output pixel position (fractional) to stage coordinates.
    Vec2 outputToStage(Vec2 p) const;
    // A window point (what mouse events report) to stage coordinates. The window may be
    // smaller than its output on a HiDPI screen: window w x h points cover the whole output.
    Vec2 windowToStage(Vec2 p, int windowWidth, int windowHeight) const;
    // A touch position normalised to 0..1 across the window to stage coordinates.
    Vec2 normalizedToStage(Vec2 p) const;
    // A stage point to an output pixel position.
    Vec2 stageToOutput(Vec2 p) const;
};

// How good the picture is. The frame is drawn at the output size, or smaller and stretched
// up when the output is large:
//   Low     at most 1.5 output pixels per stage unit (1440 x 960 for the stage itself)
//   Medium  at most 2 output pixels per stage unit  (1920 x 1280)
//   High    the full output size
// The stretch uses linear filtering, so a lowered frame looks soft rather than blocky.
enum class RenderQuality { Low, Medium, High };

// Parses "LOW", "MEDIUM" or "HIGH" (any case); false for anything else.
bool parseRenderQuality(const char* text, RenderQuality& out);

struct FrameSize {
    int width = 0, height = 0;
};

// The size to draw the frame at for an output of w x h pixels.
FrameSize frameSizeFor(RenderQuality quality, int w, int h);

}  // namespace ls
