#pragma once
// 16-bit PCM WAV files: encoding, decoding and the files on disk.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/soundgen/sound.h"

namespace ls::sound {

// Rounds to 16 bits with clamping; no dither, so the bytes depend only on the samples.
std::vector<uint8_t> encodeWav(const Audio& audio);

// Reads 8- or 16-bit PCM (any rate, 1 or 2 channels). A data chunk whose size runs past
// the end of the file (as streaming writers leave it) is read up to the end.
// Throws SoundError naming `what` (the file) on a broken file.
Audio decodeWav(const std::vector<uint8_t>& bytes, const std::string& what);

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);  // throws SoundError
std::vector<uint8_t> readFile(const std::string& path);                      // throws SoundError

}  // namespace ls::sound
