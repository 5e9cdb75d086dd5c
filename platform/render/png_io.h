// Writing and reading framebuffers as PNG files (straight RGBA, 8 bits a channel).
#pragma once
#include <string>

#include "platform/render/framebuffer.h"

namespace ls {

// Writes the image; on failure returns false with one line naming the file in *error.
bool writePng(const std::string& file, const Framebuffer& fb, std::string* error);
// Reads any PNG (converted to RGBA); on failure returns false with one line in *error.
bool readPng(const std::string& file, Framebuffer& fb, std::string* error);

}  // namespace ls
