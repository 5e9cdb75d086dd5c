/*
 * Turns a text file of "key = value" lines into a Settings object that starts out with its
 * defaults. Each line is trimmed, split and looked up in a table, whose entry checks the value and
 * stores it. A bad line is logged with its file name and line number and then skipped, so one
 * mistake does not cost the other settings. Loading adds the file checks in front and falls back
 * to plain defaults when there is nothing to read.
 */
#include "platform/services/settings.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "platform/services/log.h"
#include "platform/services/system.h"

namespace ls {

namespace {

// Upper-case hexadecimal digits are refused, and so is an empty value for a non-zero length.
bool digitsOfLength(std::string_view v, size_t n, bool hex) {
    if (v.size() != n) return false;
    for (char c : v) {
        const bool ok = (c >= '0' && c <= '9') || (hex && c >= 'a' && c <= 'f');
        if (!ok) return false;
    }
    return true;
}

// A setting's key, what it holds, and how it is checked and stored. Returns the reason a
// value is refused, or "" once stored.
struct Field {
    std::string_view key;
    // Must leave the settings unchanged when it returns a reason, because the parser reports the
    // value as not taken.
    std::string (*apply)(Settings&, std::string_view value);
};

// The target member, length and digit kind are template arguments, so each use is a plain function
// that fits the table's pointer.
template <std::string Settings::*member, size_t n, bool hex>
std::string idField(Settings& s, std::string_view v) {
    if (!digitsOfLength(v, n, hex))
        return std::string("expected ") + std::to_string(n) +
               (hex ? " lower-case hexadecimal digits" : " decimal digits");
    s.*member = std::string(v);
    return "";
}

template <std::string Settings::*member>
std::string linkField(Settings& s, std::string_view v) {
    if (!isWebAddress(v)) return "expected an http:// or https:// address";
    s.*member = std::string(v);
    return "";
}

template <std::string Settings::*member>
std::string pathField(Settings& s, std::string_view v) {
    s.*member = std::string(v);
    return "";
}

std::string frameRateField(Settings& s, std::string_view v) {
    int rate = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), rate);
    // The end check refuses trailing text such as "60fps", and ec catches empty, non-numeric and
    // overflowing input.
    if (ec != std::errc() || end != v.data() + v.size() || rate < 1 || rate > 240)
        return "expected a whole number of ticks per second from 1 to 240";
    s.frameRate = rate;
    return "";
}

// A new setting needs one row here; keys match exactly, including case.
const Field kFields[] = {
    {"analytics_game_id", idField<&Settings::analyticsGameId, 6, false>},
    {"analytics_game_key", idField<&Settings::analyticsGameKey, 16, true>},
    {"analytics_api_key", idField<&Settings::analyticsApiKey, 30, true>},
    {"link_site", linkField<&Settings::linkSite>},
    {"link_twitter", linkField<&Settings::linkTwitter>},
    {"link_facebook", linkField<&Settings::linkFacebook>},
    {"frame_rate", frameRateField},
    {"save_dir", pathField<&Settings::saveDir>},
    {"font_path", pathField<&Settings::fontPath>},
};

// Dropping '\r' lets files with Windows line endings parse the same way.
std::string_view trim(std::string_view s) {
    const char* space = " \t\r\f\v";
    const size_t b = s.find_first_not_of(space);
    if (b == std::string_view::npos) return {};
    // For "  a b " the first kept index is 2 and the last is 4, so 4 - 2 + 1 = 3 characters remain
    // and the inner space survives.
    return s.substr(b, s.find_last_not_of(space) - b + 1);
}

}  // namespace

Settings parseSettings(std::string_view text, const std::string& fileName) {
    Settings s;
    int lineNo = 0;
    auto complain = [&](const std::string& what) {
        logLine("settings: " + fileName + ":" + std::to_string(lineNo) + ": " + what);
    };
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        const std::string_view raw = text.substr(0, nl);
        // A last line without a newline is still handled; emptying the text then ends the loop.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        lineNo++;

        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        // Splits at the first '=', so a link may contain more of them. A '#' later in a line
        // belongs to the value.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || trim(line.substr(0, eq)).empty()) {
            complain("expected key = value");
            continue;
        }
        const std::string_view key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        const Field* field = nullptr;
        for (const Field& f : kFields)
            if (f.key == key) field = &f;
        if (!field) {
            complain("unknown setting \"" + std::string(key) + "\"");
            continue;
        }
        // A repeated key is applied again, so its last valid value wins.
        if (const std::string why = field->apply(s, value); !why.empty())
            complain(std::string(key) + ": " + why + "; the default is kept");
    }
    return s;
}

Settings loadSettings(const std::string& path) {
    struct stat st;
    // A file that cannot be found is normal and gives the defaults without a message.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return Settings{};
    if (!S_ISREG(st.st_mode)) {
        logLine("settings: " + path + ": not a file; using the defaults");
        return Settings{};
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Inserting an empty file sets the fail bit on `text`, not on `in`, so it parses as no
    // settings rather than as a read error.
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        logLine("settings: " + path + ": could not be read; using the defaults");
        return Settings{};
    }
    return parseSettings(text.str(), path);
}

}  // namespace ls
