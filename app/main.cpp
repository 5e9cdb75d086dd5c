// Entry point: parses the command line and runs the game in a window or headless.
#include <cstdio>
#include <iostream>

#include "assets/library.h"

#include "core/longshot_game.h"
#include "platform/headless/options.h"
#include "platform/headless/runner.h"
#ifdef LS_HAVE_WINDOW
#include "platform/sdl/window.h"
#endif

int main(int argc, char** argv) {
    ls::Options options;
    std::string error;
    // Bad arguments exit with 2, as does a build without a window that is not run headless.
    if (!ls::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "longshot: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(ls::usageText(), stdout);
        return 0;
    }
    // Tested after help, so giving both prints the usage text. Both exits come before a game is
    // created.
    if (options.listAssets) {
        ls::listAssets(std::cout);
        return 0;
    }
    // Owned here and lent by reference, so the game outlives the run.
    std::unique_ptr<ls::Game> game = ls::makeLongshotGame();
    if (options.headless) return ls::runHeadless(options, *game);
#ifdef LS_HAVE_WINDOW
    ls::WindowConfig config;
    // Captures nothing; the library is looked up at each call.
    config.soundFiles = [](std::string_view name) { return ls::AssetLibrary::instance().soundFile(name); };
    return ls::runWindow(options, *game, config);
#else
    std::fprintf(stderr, "longshot: this build has no window; run with --headless\n");
    return 2;
#endif
}
