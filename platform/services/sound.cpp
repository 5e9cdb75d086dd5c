/*
 * Logs sound requests and works out when each sound would have ended. play stores an end time on
 * the new channel if a clock and a length are known, and isPlaying compares it with the clock when
 * asked, so no update call is needed. Ended channels stay in the map until stop or stopAll. A
 * length must be set before play, as running channels keep their end time.
 */
#include "platform/services/sound.h"

#include <algorithm>
#include <cstdio>

#include "platform/time/clock.h"

namespace ls {

namespace {
std::string formatNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace

double RecordingSound::nowMs() const { return clock_ ? clock_->nowMs() : 0; }
long long RecordingSound::nowTick() const { return clock_ ? clock_->tick() : 0; }

int RecordingSound::play(const std::string& name, double startMs, int loops) {
    const int channel = nextChannel_++;
    Channel c{name};
    if (auto it = lengths_.find(name); it != lengths_.end() && clock_) {
        // Each loop restarts at startMs: a 1000 ms sound from 400 with 3 loops ends 1800 ms from
        // now. A start past the end gives 0, so the channel has ended at once.
        const double once = std::max(0.0, it->second - std::max(0.0, startMs));
        c.endMs = nowMs() + once * std::max(1, loops);
    }
    channels_[channel] = c;
    events_.push_back({Kind::Play, name, startMs, loops, channel, nowTick(), false});
    if (tracer)
        tracer("sound played " + name + " channel " + std::to_string(channel) + " from " +
               formatNumber(startMs) + " loops " + std::to_string(loops));
    return channel;
}

void RecordingSound::stop(int channel) {
    auto it = channels_.find(channel);
    // Asked before the erase below, after which the answer would be false.
    const bool playing = isPlaying(channel);
    const std::string name = it != channels_.end() ? it->second.name : "";
    if (it != channels_.end()) channels_.erase(it);
    events_.push_back({Kind::Stop, name, 0, 0, channel, nowTick(), playing});
    if (playing && tracer) tracer("sound stopped " + name + " channel " + std::to_string(channel));
}

void RecordingSound::stopAll() {
    channels_.clear();
    events_.push_back({Kind::StopAll, "", 0, 0, kNoChannel, nowTick(), false});
    if (tracer) tracer("sound stopped all");
}

bool RecordingSound::isPlaying(int channel) const {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return false;
    return it->second.endMs < 0 || nowMs() < it->second.endMs;
}

std::vector<int> RecordingSound::playingChannels() const {
    std::vector<int> out;
    for (const auto& [id, c] : channels_)
        if (isPlaying(id)) out.push_back(id);
    return out;
}

std::string RecordingSound::soundOf(int channel) const {
    auto it = channels_.find(channel);
    return it != channels_.end() ? it->second.name : "";
}

}  // namespace ls
