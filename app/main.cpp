// Entry point: parses the command line and runs the game in a window or headless.
#include <cstdio>

#include "app/demo_game.h"
#include "platform/headless/options.h"
#include "platform/headless/runner.h"

int main(int argc, char** argv) {
    ls::Options options;
    std::string error;
    if (!ls::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "longshot: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(ls::usageText(), stdout);
        return 0;
    }
    std::unique_ptr<ls::Game> game = ls::makeDemoGame();
    if (options.headless) return ls::runHeadless(options, *game);
    std::fprintf(stderr, "longshot: this build has no window yet; run with --headless\n");
    return 2;
}
