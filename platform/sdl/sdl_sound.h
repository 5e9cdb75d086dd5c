// Sound through the audio device: the game's SoundService on the mixer.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/services/sound.h"

namespace ls {

// Where the file of a named sound is.
using SoundFiles = std::function<std::string(std::string_view name)>;

// Opens the audio device and returns a service playing the named sounds from their files.
// Without an audio device it logs one line and returns null: the game then runs silent on
// the session's own (recording) service.
std::unique_ptr<SoundService> openDeviceSound(SoundFiles files);

// How many times the mixer repeats a chunk for a play of `loops` (the game's count: 0 or 1
// play once, N plays N times; very large counts repeat without end, -1).
int mixerLoops(int loops);

// The byte offset into a sound of `totalBytes` bytes to start a play at `startMs`, in
// whole sample frames of `frameBytes` bytes at `rate` frames per second. Returns
// totalBytes when the start lies at or past the end.
unsigned startOffsetBytes(double startMs, int rate, int frameBytes, unsigned totalBytes);

}  // namespace ls

namespace ls {

// Plays on one service and records on a RecordingSound beside it, so the window's --trace
// has the same sound lines as the headless runner's. Both number channels from 1 in play
// order, so the ids agree; what is playing is the device's answer.
class TracedSound : public SoundService {
public:
    TracedSound(std::unique_ptr<SoundService> device, const Clock* clock)
        : device_(std::move(device)), record_(clock) {}
    RecordingSound& record() { return record_; }

    int play(const std::string& name, double startMs, int loops) override {
        record_.play(name, startMs, loops);
        return device_->play(name, startMs, loops);
    }
    void stop(int channel) override {
        record_.stop(channel);
        device_->stop(channel);
    }
    void stopAll() override {
        record_.stopAll();
        device_->stopAll();
    }
    bool isPlaying(int channel) const override { return device_->isPlaying(channel); }

private:
    std::unique_ptr<SoundService> device_;
    RecordingSound record_;
};

}  // namespace ls
