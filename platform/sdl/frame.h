// Drawing the stage into the window's frame, and writing a frame as PNG.
#pragma once
#include <string>

#include "platform/display/clip.h"
#include "platform/render/framebuffer.h"

namespace ls {

// Draws the stage (root) into the whole of `fb`, letterboxed.
void drawStageFrame(const Clip& root, Framebuffer& fb);

// Writes the frame as a PNG file; false with a one-line `error` if it cannot.
bool writeFramePng(const Framebuffer& fb, const std::string& file, std::string& error);

}  // namespace ls
