// Rendering the stage to a PNG file.
#pragma once
#include <string>

#include "platform/display/clip.h"

namespace ls {

// Draws the stage root at width x height (the 960 x 640 stage scaled to fit, letterboxed)
// and writes it as PNG. False, with a one-line `error`, if the file cannot be written.
bool writeScreenshot(const Clip& root, int width, int height, const std::string& file,
                     std::string& error);

}  // namespace ls
