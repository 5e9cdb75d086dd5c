#pragma once
// Training voice lines: spoken by espeak-ng, then trimmed, band-limited and levelled.

#include <string>

#include "tools/soundgen/sound.h"

namespace ls::sound {

struct VoiceOptions {
    std::string program = "espeak-ng";  // looked up on PATH
    std::string voice = "en-us";
    int wordsPerMinute = 150;
    std::string workDir = ".";           // where the raw speech is written for a moment
};

// Runs the speech program (argument vector, no shell) and post-processes its output.
// Throws SoundError; a missing program gets one line telling to install espeak-ng.
Audio speak(const std::string& name, const std::string& text, const VoiceOptions& options);

// The post-processing alone: trims silence at both ends, applies a light radio band
// (high-pass 200 Hz, low-pass 4.5 kHz) and a gentle saturation.
Audio finishVoice(const Audio& raw);

}  // namespace ls::sound
