// Sound: play a named sound from a start position with a loop count, each play on its own
// channel (a sound may overlap itself); stop one channel; stop all.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ls {

class Clock;

// The channel of nothing: stopping it does nothing, it never plays.
constexpr int kNoChannel = 0;

class SoundService {
public:
    virtual ~SoundService() = default;
    // Starts `name` at `startMs` into the sound. loops: 0 or 1 play once, N plays N times
    // (each time from startMs). Returns the new channel (never kNoChannel).
    virtual int play(const std::string& name, double startMs, int loops) = 0;
    // Stops one channel; an ended or unknown channel is left alone.
    virtual void stop(int channel) = 0;
    // Silences every channel.
    virtual void stopAll() = 0;
    virtual bool isPlaying(int channel) const = 0;
};

// Plays nothing and records everything, for tests, the headless runner and its trace.
// Given the clock and the length of a sound, a channel ends when its last loop would;
// without a length a channel plays until it is stopped.
class RecordingSound : public SoundService {
public:
    enum class Kind { Play, Stop, StopAll };
    struct Event {
        Kind kind;
        std::string name;      // the sound (empty for StopAll)
        double startMs = 0;
        int loops = 0;
        int channel = kNoChannel;
        long long tick = 0;    // the clock's tick, 0 without a clock
        bool wasPlaying = false;  // Stop: the channel was still playing
    };

    explicit RecordingSound(const Clock* clock = nullptr) : clock_(clock) {}

    int play(const std::string& name, double startMs, int loops) override;
    void stop(int channel) override;
    void stopAll() override;
    bool isPlaying(int channel) const override;

    // The length of a sound in ms, so its channels end by themselves.
    void setLength(const std::string& name, double ms) { lengths_[name] = ms; }
    // The channels playing now, lowest first.
    std::vector<int> playingChannels() const;
    // The sound a channel plays ("" once stopped or unknown).
    std::string soundOf(int channel) const;

    const std::vector<Event>& events() const { return events_; }
    void clearEvents() { events_.clear(); }

    // "sound played NAME channel C from MS loops N", "sound stopped NAME channel C",
    // "sound stopped all"; empty by default.
    std::function<void(std::string_view)> tracer;

private:
    struct Channel {
        std::string name;
        double endMs = -1;  // < 0: until stopped
    };
    double nowMs() const;
    long long nowTick() const;

    const Clock* clock_;
    int nextChannel_ = kNoChannel + 1;
    std::map<int, Channel> channels_;
    std::map<std::string, double> lengths_;
    std::vector<Event> events_;
};

}  // namespace ls
