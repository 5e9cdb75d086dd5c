// The command line of longshot (the window and the headless runner share it).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ls {

struct TickFile {
    int64_t tick = 0;
    std::string file;
};

struct Options {
    bool headless = false;
    bool windowed = false;
    bool listAssets = false;
    bool help = false;
    uint64_t seed = 1;
    std::string saveDir;                 // empty: the user's data directory
    std::string script;                  // "-" for standard input
    std::string record;                  // window: write the player's input here
    std::optional<int64_t> ticks;        // default: one tick after the script's last line
    std::string deploy;                  // a level class
    std::string dumpState;
    std::vector<TickFile> dumpTrees;
    std::vector<TickFile> screenshots;
    int width = 960, height = 640;       // screenshot size
    std::string trace;
    std::string settingsFile;            // empty: the user's config directory
};

// Parses argv; on a bad argument returns false with a one-line `error`.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
const char* usageText();

}  // namespace ls
