/*
 * Produces a voice line by running an external speech program and shaping the WAV file it leaves
 * behind. speak starts the program, waits for it, loads and deletes the temporary file, then hands
 * the decoded audio to finishVoice, which needs no process or file and also works alone.
 */
#include "tools/soundgen/voice.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/soundgen/wav.h"

extern char** environ;

namespace ls::sound {

Audio speak(const std::string& name, const std::string& text, const VoiceOptions& options) {
    // The file name depends only on workDir and name, so two simultaneous calls with the same pair
    // would share one file.
    const std::string out = options.workDir + "/." + name + ".speech.wav";
    const std::string speed = std::to_string(options.wordsPerMinute);
    std::vector<std::string> args = {options.program, "-v", options.voice, "-s", speed, "-w", out, text};
    std::vector<char*> argv;
    // args must be complete before this loop: argv points into its strings, and adding another
    // could move them.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawnp returns the error code itself, which is why rc and not errno is tested.
    int rc = posix_spawnp(&pid, options.program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc == ENOENT)
        throw SoundError(options.program + " not found: install espeak-ng (e.g. apt-get install espeak-ng) to build the voice lines");
    if (rc != 0) throw SoundError(options.program + ": cannot start: " + std::strerror(rc));
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::remove(out.c_str());
        throw SoundError(options.program + " failed on voice line '" + name + "'");
    }
    std::vector<uint8_t> bytes = readFile(out);
    std::remove(out.c_str());
    Audio raw = decodeWav(bytes, options.program + " output for '" + name + "'");
    if (raw.frames() == 0) throw SoundError(options.program + " produced no speech for '" + name + "'");
    return finishVoice(raw);
}

Audio finishVoice(const Audio& raw) {
    Audio a;
    a.rate = raw.rate;
    a.channels = 1;
    a.samples.resize(raw.frames());
    for (size_t i = 0; i < raw.frames(); ++i) {  // fold to mono
        double s = 0;
        for (int c = 0; c < raw.channels; ++c) s += raw.samples[i * size_t(raw.channels) + size_t(c)];
        // Averages instead of summing, so two channels at 1.0 stay at 1.0.
        a.samples[i] = float(s / raw.channels);
    }
    // Trim to the speech: from just before the first sample above -40 dB of the peak
    // to a short breath after the last.
    const double peak = peakOf(a.samples);
    if (peak <= 0) throw SoundError("voice line is silent");
    const double gate = peak * 0.01;
    size_t first = 0, last = a.samples.size();
    while (first < a.samples.size() && std::fabs(a.samples[first]) < gate) ++first;
    while (last > first && std::fabs(a.samples[last - 1]) < gate) --last;
    // The min stops the unsigned index from going below zero. At 22050 Hz the start moves back by
    // up to 44 samples, and the end moves on by up to 1764.
    first -= std::min(first, size_t(0.002 * a.rate));
    last = std::min(a.samples.size(), last + size_t(0.08 * a.rate));
    a.samples = Signal(a.samples.begin() + long(first), a.samples.begin() + long(last));

    Biquad hp, lp;
    hp.setHighpass(200, 0.7, a.rate);
    lp.setLowpass(4500, 0.7, a.rate);
    // Uses the peak from before filtering. An unfiltered sample at that peak would reach 0.8 * 1.5
    // = 1.2, which tanh bends to about 0.83.
    const double drive = 0.8 / peak;
    for (float& s : a.samples) s = float(std::tanh(lp.process(hp.process(s)) * drive * 1.5));
    size_t fade = std::min(a.samples.size(), size_t(0.02 * a.rate));
    // Runs backwards from the end: the last sample is multiplied by 0, and earlier ones by factors
    // rising towards 1.
    for (size_t i = 0; i < fade; ++i) a.samples[a.samples.size() - 1 - i] *= float(double(i) / double(fade));
    return a;
}

}  // namespace ls::sound
