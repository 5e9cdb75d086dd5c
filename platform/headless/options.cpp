/*
 * Turns the command line into an Options, stopping at the first bad argument with a one-line
 * message. parseOptions walks argv once, and the small parsers above it accept a value only if the
 * whole text fits its form. Options read before a failure stay set, so the result is meaningful
 * only when it returns true.
 */
#include "platform/headless/options.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace ls {

namespace {

// The whole text must be a decimal number: "12a", an empty string, a leading '+' or space and a
// value too large for T all fail. With an unsigned T, as for the seed, "-1" fails too.
template <typename T>
bool number(std::string_view s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Splits at the first colon, so the file name may hold more of them: "60:a:b.png" is tick 60, file
// "a:b.png". An empty file name is refused.
bool tickFile(std::string_view s, TickFile& out) {
    size_t colon = s.find(':');
    if (colon == std::string_view::npos || colon + 1 >= s.size()) return false;
    if (!number(s.substr(0, colon), out.tick) || out.tick < 0) return false;
    out.file = std::string(s.substr(colon + 1));
    return true;
}

// Takes a lower-case 'x' only and limits each side to 1..8192. w may already be overwritten when h
// turns out bad.
bool size(std::string_view s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    return number(s.substr(0, x), w) && number(s.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= 8192 && h <= 8192;
}

}  // namespace

// The defaults quoted here (seed 1, 960x640) repeat the initialisers in Options and have to be
// changed together with them.
const char* usageText() {
    return "usage: longshot [--windowed] [options]        play in a window (full screen by default)\n"
           "       longshot --headless [options]          no window, no audio device; deterministic\n"
           "  --seed N                 the random seed (default 1)\n"
           "  --save-dir DIR           where the save record lives\n"
           "  --settings FILE          the settings file to read\n"
           "  --script FILE            input script, '-' for standard input\n"
           "  --record FILE            window: write the player's input as a script\n"
           "  --ticks N                run N ticks, then exit\n"
           "  --deploy CLASS           start at the play screen of level CLASS\n"
           "  --dump-state FILE        at exit, JSON of the game state\n"
           "  --dump-tree TICK:FILE    at that tick, JSON of the display tree\n"
           "  --screenshot TICK:FILE   at that tick, the stage as PNG (repeatable)\n"
           "  --size WxH               screenshot size (default 960x640)\n"
           "  --trace FILE             one line per notable event\n"
           "  --list-assets            print every clip and sound class, then exit\n";
}

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Advances the loop's own i, so the value is not read again as an option. It is taken as
        // it stands, even with a leading dash, which is how "--script -" gets through.
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string_view v;
        // Flags are only recorded; a bad argument after --help still fails the parse.
        if (a == "--headless") o.headless = true;
        else if (a == "--windowed") o.windowed = true;
        else if (a == "--list-assets") o.listAssets = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--seed") {
            if (!value(v)) return false;
            // The comma expression stores the message first and then returns false.
            if (!number(v, o.seed)) return error = "--seed needs a whole number, not '" + std::string(v) + "'", false;
        } else if (a == "--save-dir") {
            if (!value(v)) return false;
            o.saveDir = v;
        } else if (a == "--settings") {
            if (!value(v)) return false;
            o.settingsFile = v;
        } else if (a == "--script") {
            if (!value(v)) return false;
            o.script = v;
        } else if (a == "--record") {
            if (!value(v)) return false;
            o.record = v;
        } else if (a == "--ticks") {
            if (!value(v)) return false;
            // Parsed into a local so that o.ticks stays unset unless the number is good. 0 is
            // valid and differs from unset, which lets the runner choose the length.
            int64_t n = 0;
            if (!number(v, n) || n < 0) return error = "--ticks needs a whole number >= 0, not '" + std::string(v) + "'", false;
            o.ticks = n;
        } else if (a == "--deploy") {
            if (!value(v)) return false;
            o.deploy = v;
        } else if (a == "--dump-state") {
            if (!value(v)) return false;
            o.dumpState = v;
        } else if (a == "--dump-tree" || a == "--screenshot") {
            if (!value(v)) return false;
            // Both options add to a list, so each can be repeated, whereas a repeated single-value
            // option keeps its last value.
            TickFile tf;
            if (!tickFile(v, tf)) return error = std::string(a) + " needs TICK:FILE, not '" + std::string(v) + "'", false;
            (a == "--dump-tree" ? o.dumpTrees : o.screenshots).push_back(tf);
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (!size(v, o.width, o.height)) return error = "--size needs WxH (e.g. 1920x1280), not '" + std::string(v) + "'", false;
        } else if (a == "--trace") {
            if (!value(v)) return false;
            o.trace = v;
        } else {
            error = "unknown option '" + std::string(a) + "' (see --help)";
            return false;
        }
    }
    return true;
}

}  // namespace ls
