// soundgen: renders every sound of the game from the sound table.
//   soundgen --table sounds.tsv --voices voice.txt --out DIR [--jobs N] [--only NAME]... [--stats]
//   soundgen --stats FILE.wav...      peak and RMS of existing files
//   soundgen --list                   the recipes

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/soundgen/generate.h"
#include "tools/soundgen/recipes.h"
#include "tools/soundgen/wav.h"

namespace fs = std::filesystem;
using namespace ls::sound;

namespace {

// Everything the command line can set. An empty table, voices or out means the option was not
// given, which main tests to choose the mode.
struct Options {
    std::string table, voices, out;
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool stats = false, list = false;
    std::set<std::string> only;
    std::vector<std::string> files;
    VoiceOptions voice;
};

// Later values replace earlier ones, except that --only and plain file names accumulate. A --jobs
// value that is not a number reads as 0 and is raised to 1.
Options parseArgs(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Advances the loop's own index, so the value is consumed here and not parsed again as an
        // option or file name.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw SoundError("option " + a + " needs a value");
            return argv[++i];
        };
        if (a == "--table") o.table = value();
        else if (a == "--voices") o.voices = value();
        else if (a == "--out") o.out = value();
        else if (a == "--jobs") o.jobs = unsigned(std::max(1, std::atoi(value().c_str())));
        else if (a == "--only") o.only.insert(value());
        else if (a == "--espeak") o.voice.program = value();
        else if (a == "--stats") o.stats = true;
        else if (a == "--list") o.list = true;
        else if (!a.empty() && a[0] != '-') o.files.push_back(a);
        else throw SoundError("unknown option " + a);
    }
    return o;
}

void printStats(const std::string& name, const Audio& a) {
    Stats s = measure(a);
    std::printf("%-22s %7.3f s  %5d Hz %s  peak %6.1f dBFS  rms %6.1f dBFS\n", name.c_str(), s.seconds, a.rate,
                a.channels == 2 ? "stereo" : "mono  ", s.peakDb, s.rmsDb);
}

int generate(const Options& o) {
    SoundSet set = loadSoundSet(o.table, o.voices);
    // Checks the names against the full table before filtering, so a misspelt --only stops the run
    // instead of silently selecting nothing.
    for (const std::string& name : o.only) {
        bool found = false;
        for (const SoundRow& s : set.rows) found |= s.name == name;
        if (!found) throw SoundError(o.table + ": no sound named '" + name + "'");
    }
    if (!o.only.empty())
        std::erase_if(set.rows, [&](const SoundRow& s) { return !o.only.count(s.name); });
    // The directory must exist before rendering starts, because it is also handed to the voice
    // renderer as its work directory.
    fs::create_directories(o.out);
    VoiceOptions voice = o.voice;
    voice.workDir = o.out;
    // All rendering finishes before the first WAV is written below, so a recipe that throws leaves
    // the existing WAV files of the other sounds as they were.
    std::vector<Audio> audio = renderAll(set, voice, o.jobs);
    for (size_t i = 0; i < set.rows.size(); ++i) {
        writeFile(o.out + "/" + set.rows[i].name + ".wav", encodeWav(audio[i]));
        if (o.stats) printStats(set.rows[i].name, audio[i]);
    }
    // Only a full run may prune files and rewrite the index. With --only, set.rows holds just the
    // chosen sounds, so the rest would be deleted as stale and dropped from index.txt.
    if (o.only.empty()) {
        // A sound taken out of the table leaves no stale file behind.
        std::set<std::string> names;
        for (const SoundRow& s : set.rows) names.insert(s.name + ".wav");
        for (const auto& entry : fs::directory_iterator(o.out))
            if (entry.path().extension() == ".wav" && !names.count(entry.path().filename().string()))
                fs::remove(entry.path());
        std::string index = indexText(set.rows, audio);
        writeFile(o.out + "/index.txt", std::vector<uint8_t>(index.begin(), index.end()));
    }
    return 0;
}

}  // namespace

// Modes are tried in order: --list, then --table, then --stats with files. Exit codes are 0 for
// success, 1 for an error and 2 when no mode matches.
int main(int argc, char** argv) {
    try {
        Options o = parseArgs(argc, argv);
        if (o.list) {
            for (const Recipe& r : allRecipes()) std::printf("%-12s %s\n", r.name, r.about);
            return 0;
        }
        if (!o.table.empty()) {
            if (o.voices.empty() || o.out.empty()) throw SoundError("--table needs --voices and --out");
            return generate(o);
        }
        if (o.stats && !o.files.empty()) {
            for (const std::string& f : o.files) printStats(fs::path(f).stem().string(), decodeWav(readFile(f), f));
            return 0;
        }
        std::fprintf(stderr, "usage: soundgen --table FILE --voices FILE --out DIR [--jobs N] [--only NAME] [--stats]\n"
                             "       soundgen --stats FILE.wav...\n       soundgen --list\n");
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
}
