/*
 * Turns the sound table and the voice texts into levelled audio in memory. parseSoundSet
 * cross-checks the two inputs, which lets renderSound look up recipes and texts without testing
 * for gaps. renderAll hands rows to threads through an atomic counter; each row goes through
 * renderSound, then setLevel. indexText and measure work from finished audio.
 */
#include "tools/soundgen/generate.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>

#include "tools/soundgen/recipes.h"

namespace ls::sound {

namespace {
constexpr const char* kVoiceRecipe = "espeak";
}

SoundSet parseSoundSet(const std::string& table, const std::string& tableName,
                       const std::string& voices, const std::string& voiceName) {
    SoundSet set;
    set.rows = parseSoundTable(table, tableName);
    set.voiceTexts = parseVoiceTexts(voices, voiceName);
    for (const SoundRow& s : set.rows) {
        const bool voice = s.kind == Kind::Voice;
        // Comparing two bools rejects both mismatches at once: a voice row with another recipe,
        // and an effect or ambience row that names 'espeak'.
        if (voice != (s.recipe == kVoiceRecipe))
            throw SoundError(s.origin + ": voice lines, and only they, use the recipe 'espeak'");
        if (voice && !set.voiceTexts.count(s.name))
            throw SoundError(voiceName + ": no text for voice line '" + s.name + "'");
        if (!voice && !findRecipe(s.recipe))
            throw SoundError(s.origin + ": unknown recipe '" + s.recipe + "'");
    }
    for (const auto& [name, text] : set.voiceTexts) {
        bool listed = false;
        for (const SoundRow& s : set.rows) listed |= s.kind == Kind::Voice && s.name == name;
        if (!listed) throw SoundError(voiceName + ": '" + name + "' is not a voice line of " + tableName);
    }
    return set;
}

SoundSet loadSoundSet(const std::string& tablePath, const std::string& voicePath) {
    return parseSoundSet(readTextFile(tablePath), tablePath, readTextFile(voicePath), voicePath);
}

void setLevel(Audio& audio, const SoundRow& row) {
    const double peak = peakOf(audio.samples);
    // A zero peak has to stop here, because both branches below divide by the level of the
    // samples.
    if (peak <= 0) throw SoundError(row.origin + ": " + row.name + " renders silent");
    const double ceiling = dbToGain(-1.0);
    if (row.kind != Kind::Ambience) {
        scale(audio.samples, dbToGain(row.params.num("peak", -1)) / peak);
        return;
    }
    // Ambiences: aim at the RMS level; let a soft knee take at most 6 dB off the rare peaks
    // (gusts, thunder) that would otherwise hold the whole bed down.
    double gain = std::min(dbToGain(row.params.num("rms", -12)) / rmsOf(audio.samples), 2.0 * ceiling / peak);
    // The second bound in the min caps the scaled peak at 2 * ceiling, about 1.78, so a very spiky
    // ambience ends up quieter than its RMS target.
    scale(audio.samples, gain);
    const double knee = 0.5;
    for (float& s : audio.samples) {
        double m = std::fabs(s);
        // Samples up to 0.5 pass unchanged. Above that, tanh starts with slope 1, so the curve has
        // no corner, and it flattens towards the ceiling: 1.78 becomes about 0.890.
        if (m > knee) s = float(std::copysign(knee + (ceiling - knee) * std::tanh((m - knee) / (ceiling - knee)), s));
    }
}

Audio renderSound(const SoundRow& row, const SoundSet& set, const VoiceOptions& voice) {
    try {
        Audio a;
        if (row.kind == Kind::Voice) {
            a = speak(row.name, set.voiceTexts.at(row.name), voice);
        } else {
            a = findRecipe(row.recipe)->render(row);
            size_t want = size_t(std::lround(row.seconds * a.rate));
            // Cuts or pads with silence to the exact table length, counted in frames times
            // channels: 0.5 s of stereo at 44100 Hz is 44100 samples. Voice lines keep the length
            // of their speech.
            a.samples.resize(want * size_t(a.channels), 0.f);
        }
        setLevel(a, row);
        return a;
    } catch (const SoundError& e) {
        std::string what = e.what();
        // rfind at position 0 is a starts-with test. Errors that already name the table line, such
        // as the one for silence in setLevel, pass through without a second prefix.
        if (what.rfind(row.origin, 0) == 0) throw;
        throw SoundError(row.origin + ": " + row.name + ": " + what);
    }
}

std::vector<Audio> renderAll(const SoundSet& set, const VoiceOptions& voice, unsigned jobs) {
    std::vector<Audio> out(set.rows.size());
    std::atomic<size_t> next{0};
    std::mutex errorLock;
    std::string firstError;
    size_t firstErrorIndex = SIZE_MAX;
    auto work = [&] {
        // The fetch-and-add gives each index to one thread, and out already has its full size, so
        // the threads write to separate elements without a lock.
        for (size_t i; (i = next++) < set.rows.size();) {
            try {
                out[i] = renderSound(set.rows[i], set, voice);
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(errorLock);
                // Keeps the failure of the lowest row. This relies on the loop going on after an
                // error; stopping early would make the reported row depend on timing.
                if (i < firstErrorIndex) firstErrorIndex = i, firstError = e.what();
            }
        }
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread works too; jobs of 0 or 1 starts no extra thread.
    for (unsigned k = 1; k < std::max(1u, jobs); ++k) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    if (firstErrorIndex != SIZE_MAX) throw SoundError(firstError);  // the same error whatever the scheduling
    return out;
}

Stats measure(const Audio& audio) {
    return {gainToDb(peakOf(audio.samples)), gainToDb(rmsOf(audio.samples)), audio.seconds()};
}

// The two vectors are matched by index, so audio needs one entry for each row in the same order,
// as renderAll returns it.
std::string indexText(const std::vector<SoundRow>& rows, const std::vector<Audio>& audio) {
    std::string text = "# name seconds loop kind (made by soundgen; every line is a sound class)\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        char line[160];
        std::snprintf(line, sizeof line, "%s %.3f %s %s\n", rows[i].name.c_str(), audio[i].seconds(),
                      rows[i].loop ? "yes" : "no", kindName(rows[i].kind));
        text += line;
    }
    return text;
}

}  // namespace ls::sound
