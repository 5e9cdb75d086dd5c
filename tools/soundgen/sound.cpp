/*
 * Turns the text of the sound table and of the voice lines into checked data, and gives typed
 * access to a row's parameters. parseSoundTable splits a line into words, tests the fixed columns
 * and keeps the trailing key=value words as plain strings. A value is converted only when num()
 * asks for it, so a bad number surfaces then and not during parsing. Both parsers stop at the
 * first error they detect and throw with file and line, and both hold names to the same validName
 * rule.
 */
#include "tools/soundgen/sound.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace ls::sound {

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Effect: return "effect";
        case Kind::Ambience: return "ambience";
        case Kind::Music: return "music";
        case Kind::Voice: return "voice";
    }
    return "?";
}

double Params::num(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const char* s = it->second.c_str();
    char* end = nullptr;
    double v = std::strtod(s, &end);
    // strtod stops at the first character it cannot use. The end == s test catches an empty value,
    // the '\0' test catches trailing text as in "3dB", and isfinite rejects "inf" and "nan", which
    // strtod itself accepts.
    if (end == s || *end != '\0' || !std::isfinite(v))
        throw SoundError("parameter " + key + "=" + it->second + " is not a number");
    return v;
}

std::string Params::str(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

uint64_t SoundRow::seed() const {
    // The value passes through a double, so a fraction is dropped (7.9 gives 7) and integers above
    // 2^53 may be rounded.
    if (params.has("seed")) return uint64_t(params.num("seed", 0));
    uint64_t h = 1469598103934665603ull;  // FNV-1a of the name
    // The product wraps modulo 2^64. Only the name feeds the hash, so renaming a sound changes
    // this seed, while editing its other columns does not.
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    return h;
}

namespace {

// A '#' cuts the line even inside a word, so no table value can contain one. Without a '#', find
// returns npos and substr keeps the whole line.
std::string stripComment(const std::string& line) {
    return line.substr(0, line.find('#'));
}

const std::pair<const char*, Kind> kKinds[] = {
    {"effect", Kind::Effect}, {"ambience", Kind::Ambience}, {"music", Kind::Music}, {"voice", Kind::Voice}};

bool parseYesNo(const std::string& word, bool& out) {
    if (word == "yes") return out = true, true;
    if (word == "no") return out = false, true;
    return false;
}

bool validName(const std::string& name) {
    if (name.empty()) return false;
    // The cast matters because isalnum is undefined for negative char values.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

}  // namespace

std::vector<SoundRow> parseSoundTable(const std::string& text, const std::string& fileName) {
    std::vector<SoundRow> out;
    std::set<std::string> seen;
    std::istringstream in(text);
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        std::istringstream words(stripComment(line));
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        const std::string where = fileName + ":" + std::to_string(lineNo);
        // Throws, so the code after a check may rely on it: w[0] to w[5] are read only once the
        // size test has passed.
        auto fail = [&](const std::string& what) { throw SoundError(where + ": " + what); };
        if (w.size() < 6) fail("expected: name kind loop seconds class recipe [key=value ...]");

        SoundRow s;
        s.name = w[0];
        s.origin = where;
        if (!validName(s.name)) fail("bad sound name '" + s.name + "'");
        if (!seen.insert(s.name).second) fail("sound '" + s.name + "' is listed twice");
        bool kindOk = false;
        for (auto& [word, kind] : kKinds)
            if (w[1] == word) s.kind = kind, kindOk = true;
        if (!kindOk) fail("kind '" + w[1] + "' is not effect, ambience, music or voice");
        if (!parseYesNo(w[2], s.loop)) fail("loop '" + w[2] + "' is not yes or no");
        if (s.kind == Kind::Voice) {
            if (w[3] != "-") fail("a voice line's length is the speech's: write '-' for seconds");
        } else {
            char* end = nullptr;
            s.seconds = std::strtod(w[3].c_str(), &end);
            // Written as a negated range so that NaN, which fails both comparisons, is rejected
            // too. 600 passes and 0 does not.
            if (*end != '\0' || !(s.seconds > 0.0 && s.seconds <= 600.0))
                fail("seconds '" + w[3] + "' is not a length between 0 and 600");
        }
        if (!parseYesNo(w[4], s.soundClass)) fail("class '" + w[4] + "' is not yes or no");
        s.recipe = w[5];
        for (size_t i = 6; i < w.size(); ++i) {
            // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c". An empty value is
            // accepted here, and a repeated key keeps its last value.
            size_t eq = w[i].find('=');
            if (eq == std::string::npos || eq == 0) fail("parameter '" + w[i] + "' is not key=value");
            s.params.set(w[i].substr(0, eq), w[i].substr(eq + 1));
        }
        out.push_back(std::move(s));
    }
    if (out.empty()) throw SoundError(fileName + ": no sounds listed");
    return out;
}

std::map<std::string, std::string> parseVoiceTexts(const std::string& text, const std::string& fileName) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        const std::string where = fileName + ":" + std::to_string(lineNo);
        // The first colon ends the name, so the text may hold more of them.
        size_t colon = line.find(':');
        if (colon == std::string::npos) throw SoundError(where + ": expected 'name: text'");
        std::string name = line.substr(first, colon - first);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
        std::string body = line.substr(colon + 1);
        size_t b = body.find_first_not_of(" \t"), e = body.find_last_not_of(" \t\r");
        if (!validName(name)) throw SoundError(where + ": bad voice line name '" + name + "'");
        if (b == std::string::npos) throw SoundError(where + ": voice line '" + name + "' has no text");
        // For the body " Go now \r", b is 1 and e is 6, so six characters remain: "Go now".
        if (!out.emplace(name, body.substr(b, e - b + 1)).second)
            throw SoundError(where + ": voice line '" + name + "' is given twice");
    }
    return out;
}

std::string readTextFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw SoundError(path + ": cannot open");
    std::ostringstream ss;
    // An empty file sets the failbit on ss, but str() still returns an empty string.
    ss << f.rdbuf();
    return ss.str();
}

}  // namespace ls::sound
