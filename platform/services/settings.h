// Program settings: built-in defaults, overridden by a settings file of `key = value`
// lines (docs/settings.md).
#pragma once
#include <string>
#include <string_view>

namespace ls {

struct Settings {
    std::string analyticsGameId = "418302";              // 6 decimal digits
    std::string analyticsGameKey = "5f3a9c2e7b1d4086";   // 16 lower-case hex digits
    std::string analyticsApiKey = "9c4e2a7f1b3d5e8a0c6f2b4d7e9a1c";  // 30 lower-case hex digits
    std::string linkSite = "https://longshot.example/";
    std::string linkTwitter = "https://twitter.example/longshot";
    std::string linkFacebook = "https://facebook.example/longshot";
    int frameRate = 30;    // display ticks per second, 1..240
    std::string saveDir;   // empty: the user's data directory
    std::string fontPath;  // empty: the font found at run time
};

// Applies the lines of a settings file to the defaults. `fileName` names the file in the
// one-line messages about lines that are wrong ("settings: FILE:7: expected key = value");
// such a line keeps the defaults of what it would have set.
Settings parseSettings(std::string_view text, const std::string& fileName);

// Reads a settings file; a missing file gives the defaults without a word, an unreadable
// one the defaults and one line.
Settings loadSettings(const std::string& path);

}  // namespace ls
