#pragma once
// The sound table (assets/sounds/sounds.tsv), recipe parameters and rendered audio.

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/soundgen/dsp.h"

namespace ls::sound {

// Every failure of the generator is one of these, with a message that names the file
// (and line) and what is wrong.
struct SoundError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Kind { Effect, Ambience, Music, Voice };
const char* kindName(Kind k);

// key=value words after the recipe column.
class Params {
public:
    void set(const std::string& key, const std::string& value) { values_[key] = value; }
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    double num(const std::string& key, double fallback) const;  // throws on a non-number
    std::string str(const std::string& key, const std::string& fallback) const;
private:
    std::map<std::string, std::string> values_;
};

struct SoundRow {
    std::string name;
    Kind kind = Kind::Effect;
    bool loop = false;
    double seconds = 0;    // 0 for voice lines: as long as the speech
    bool soundClass = true;  // the asset library registers it as a sound class
    std::string recipe;
    Params params;
    std::string origin;    // "file:line", for messages
    uint64_t seed() const;  // the `seed` parameter, else a hash of the name
};

// Rendered sound: interleaved float samples in [-1, 1].
struct Audio {
    int rate = 44100;
    int channels = 1;
    Signal samples;
    size_t frames() const { return channels ? samples.size() / size_t(channels) : 0; }
    double seconds() const { return rate ? double(frames()) / rate : 0.0; }
};

// Parses the sound table. Lines: name kind loop seconds class recipe [key=value ...];
// '#' starts a comment. Throws SoundError "file:line: what is wrong".
std::vector<SoundRow> parseSoundTable(const std::string& text, const std::string& fileName);

// Parses voice texts: lines "name: text"; '#' comment lines. Throws SoundError.
std::map<std::string, std::string> parseVoiceTexts(const std::string& text, const std::string& fileName);

std::string readTextFile(const std::string& path);  // throws SoundError

}  // namespace ls::sound
