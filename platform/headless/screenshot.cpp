#include "platform/headless/screenshot.h"

#include <memory>

#include "platform/headless/session.h"
#include "platform/render/png_io.h"
#include "platform/render/stage_renderer.h"

namespace ls {

bool writeScreenshot(const Clip& root, int width, int height, const std::string& file,
                     std::string& error) {
    // One renderer for the run: its fonts and glyph outlines are loaded once.
    static std::unique_ptr<StageRenderer> renderer;
    if (!renderer) {
        StageRenderer::Options options;
        options.background = Color::rgb(0x000000);
        if (Session* s = Session::current()) options.fontPath = s->settings().fontPath;
        renderer = std::make_unique<StageRenderer>(options);
    }
    Framebuffer fb(width, height);
    renderer->render(root, fb);
    return writePng(file, fb, &error);
}

}  // namespace ls
