#pragma once
// Turning the sound table into finished audio: recipe or speech, then levels.

#include <map>
#include <string>
#include <vector>

#include "tools/soundgen/sound.h"
#include "tools/soundgen/voice.h"

namespace ls::sound {

struct SoundSet {
    std::vector<SoundRow> rows;
    std::map<std::string, std::string> voiceTexts;
};

// Reads and checks the table and the voice texts: every recipe exists, every voice line
// has a text and every text belongs to a voice line. Throws SoundError.
SoundSet loadSoundSet(const std::string& tablePath, const std::string& voicePath);
SoundSet parseSoundSet(const std::string& table, const std::string& tableName,
                       const std::string& voices, const std::string& voiceName);

// Renders one sound with its level set. Throws SoundError prefixed with the table line.
Audio renderSound(const SoundRow& row, const SoundSet& set, const VoiceOptions& voice);

// Effects, voice lines and music peak at `peak` dBFS (default -1); ambiences sit at
// `rms` dBFS RMS (default -12), their peaks softly limited below -1 dBFS.
void setLevel(Audio& audio, const SoundRow& row);

// Renders every sound of the set on `jobs` threads; the result is in table order and
// identical whatever the number of threads.
std::vector<Audio> renderAll(const SoundSet& set, const VoiceOptions& voice, unsigned jobs);

struct Stats { double peakDb, rmsDb, seconds; };
Stats measure(const Audio& audio);

// index.txt: one line per sound: name, seconds, loops yes/no, kind.
std::string indexText(const std::vector<SoundRow>& rows, const std::vector<Audio>& audio);

}  // namespace ls::sound
