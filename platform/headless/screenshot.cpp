#include "platform/headless/screenshot.h"

namespace ls {

bool writeScreenshot(const Clip& root, int width, int height, const std::string& file,
                     std::string& error) {
    error = "cannot write " + file + ": this build draws no pictures yet";
    return false;
}

}  // namespace ls
