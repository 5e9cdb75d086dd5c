// contactsheet: the game's clips drawn into captioned PNG grids for review, through the same
// renderer the game uses.
//
//   contactsheet OUTDIR [class-prefix]   every clip class, and every state of every target
//   contactsheet --hud OUTDIR            the HUD on its frames, panels, scope states, marks
//   contactsheet --rig OUTDIR [SCALE]    every look and body animation (SCALE 0.25..8, default 1)
//
// Pictures are read from the asset folder beside the program (or LS_ASSET_DIR).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/contactsheet/modes.h"

using namespace ls;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: contactsheet OUTDIR [class-prefix]\n"
                 "       contactsheet --hud OUTDIR\n"
                 "       contactsheet --rig OUTDIR [SCALE]\n");
    return 2;
}

bool makeDir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) std::fprintf(stderr, "contactsheet: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
    return !ec;
}

// A scale from 0.25 to 8, or 0 when the text is not one.
float parseScale(const char* text) {
    char* end = nullptr;
    float s = std::strtof(text, &end);
    return end != text && *end == '\0' && s >= 0.25f && s <= 8 ? s : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string_view mode = argv[1];
    StageRenderer renderer;
    if (mode == "--hud") {
        if (argc != 3) return usage();
        return makeDir(argv[2]) ? sheets::hudSheets(renderer, argv[2]) : 1;
    }
    if (mode == "--rig") {
        if (argc < 3 || argc > 4) return usage();
        float scale = argc == 4 ? parseScale(argv[3]) : 1;
        if (scale == 0) {
            std::fprintf(stderr, "contactsheet: SCALE '%s' is not a number from 0.25 to 8\n", argv[3]);
            return 2;
        }
        return makeDir(argv[2]) ? sheets::rigSheets(renderer, argv[2], scale) : 1;
    }
    if (mode.rfind("--", 0) == 0 || argc > 3) return usage();
    return makeDir(argv[1]) ? sheets::librarySheets(renderer, argv[1], argc == 3 ? argv[2] : "") : 1;
}
