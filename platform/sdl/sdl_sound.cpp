/*
 * Plays named sounds through SDL_mixer. openDeviceSound starts SDL audio, opens the mixer and
 * passes the resulting rate and frame size to a DeviceSound, which loads a sound's file on first
 * use and keeps the chunk until it is destroyed. A play goes from name to cached chunk, then to a
 * view of that chunk if it starts part-way, then to a mixer channel. Callers hold ids that count
 * up with each play while mixer channels are reused, so owners_ and mixerOf_ tie the two together
 * and must change together.
 */
#include "platform/sdl/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/services/log.h"

namespace ls {

int mixerLoops(int loops) {
    constexpr int kForever = 10000;  // counts this large mean "until stopped"
    // The mixer counts the passes after the first one, so a count of 3 becomes 2, and 1, 0 or a
    // negative count becomes 0.
    if (loops <= 1) return 0;
    if (loops >= kForever) return -1;
    return loops - 1;
}

unsigned startOffsetBytes(double startMs, int rate, int frameBytes, unsigned totalBytes) {
    // Written as a negated test so that a NaN start also plays from the beginning.
    if (!(startMs > 0) || rate <= 0 || frameBytes <= 0) return 0;
    // Rounding down to a whole frame keeps the samples aligned: 10.01 ms at 44100 is 441.441
    // frames, so 441, or byte 1764 with 4-byte frames.
    double frames = std::floor(startMs * rate / 1000.0);
    double bytes = frames * frameBytes;
    // Compared as doubles before the cast, because converting a double too large for unsigned is
    // undefined.
    if (bytes >= double(totalBytes)) return totalBytes;
    return unsigned(bytes);
}

namespace {

class DeviceSound : public SoundService {
public:
    DeviceSound(int rate, int frameBytes, SoundFiles files)
        : rate_(rate), frameBytes_(frameBytes), files_(std::move(files)) {
        // Sized by the number of channels the mixer reports, which can be lower than the number
        // asked for.
        owners_.assign(size_t(Mix_AllocateChannels(kFirstChannels)), kNoChannel);
    }

    ~DeviceSound() override {
        // Playback stops first, then the views and chunks are freed, and the mixer is closed last.
        Mix_HaltChannel(-1);
        // Freeing a view releases only its header, since Mix_QuickLoad_RAW does not take ownership
        // of the samples.
        for (auto& [key, chunk] : starts_) Mix_FreeChunk(chunk);  // views into chunks_
        for (auto& [name, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    int play(const std::string& name, double startMs, int loops) override {
        // The id is taken before anything can fail, so silent plays use up a number too and
        // TracedSound's two services stay in step.
        int id = nextId_++;
        Mix_Chunk* chunk = chunkFrom(name, startMs);
        if (!chunk) return id;  // silent, and never playing
        int ch = Mix_PlayChannel(-1, chunk, mixerLoops(loops));
        // All channels are busy: allocate more and try once more.
        if (ch < 0 && growChannels()) ch = Mix_PlayChannel(-1, chunk, mixerLoops(loops));
        if (ch < 0) {
            reportOnce("sound: no free channel for " + name);
            return id;
        }
        if (size_t(ch) >= owners_.size()) owners_.resize(size_t(ch) + 1, kNoChannel);
        // The mixer channel may have held an earlier play that has ended: it is no longer ours.
        if (owners_[size_t(ch)] != kNoChannel) mixerOf_.erase(owners_[size_t(ch)]);
        owners_[size_t(ch)] = id;
        mixerOf_[id] = ch;
        return id;
    }

    void stop(int channel) override {
        int ch = mixerChannel(channel);
        // An id whose channel has passed to a later play gives -1 here, so a late stop cannot cut
        // off another sound.
        if (ch < 0) return;
        Mix_HaltChannel(ch);
        owners_[size_t(ch)] = kNoChannel;
        mixerOf_.erase(channel);
    }

    void stopAll() override {
        Mix_HaltChannel(-1);
        std::fill(owners_.begin(), owners_.end(), kNoChannel);
        mixerOf_.clear();
    }

    bool isPlaying(int channel) const override {
        int ch = mixerChannel(channel);
        // A sound that ends by itself keeps its table entries until its channel is reused, so the
        // mixer has the last word.
        return ch >= 0 && Mix_Playing(ch);
    }

private:
    static constexpr int kFirstChannels = 32;
    static constexpr int kMostChannels = 256;

    // The mixer channel still carrying our channel id, or -1.
    int mixerChannel(int channel) const {
        auto it = mixerOf_.find(channel);
        if (it == mixerOf_.end()) return -1;
        int ch = it->second;
        return size_t(ch) < owners_.size() && owners_[size_t(ch)] == channel ? ch : -1;
    }

    bool growChannels() {
        int have = int(owners_.size());
        if (have >= kMostChannels) return false;
        // Doubles up to the limit: 32, 64, 128, 256.
        int now = Mix_AllocateChannels(std::min(have * 2, kMostChannels));
        owners_.resize(size_t(now), kNoChannel);
        return now > have;
    }

    Mix_Chunk* load(const std::string& name) {
        auto it = chunks_.find(name);
        if (it != chunks_.end()) return it->second;
        std::string file = files_(name);
        std::error_code ec;
        Mix_Chunk* chunk = nullptr;
        if (!std::filesystem::exists(file, ec)) reportOnce("sound: cannot play " + name + ": no file " + file);
        else if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
            // Closed here, not by the mixer: its error paths for a broken file leak it.
            chunk = Mix_LoadWAV_RW(rw, 0);
            if (!chunk) reportOnce("sound: cannot play " + name + ": " + file + ": " + Mix_GetError());
            SDL_RWclose(rw);
        } else {
            reportOnce("sound: cannot play " + name + ": cannot read " + file);
        }
        chunks_[name] = chunk;  // a failure is remembered too: one line per sound
        return chunk;
    }

    // The whole sound, or a view of it starting at startMs (shares the sound's samples).
    Mix_Chunk* chunkFrom(const std::string& name, double startMs) {
        Mix_Chunk* whole = load(name);
        if (!whole) return nullptr;
        unsigned offset = startOffsetBytes(startMs, rate_, frameBytes_, whole->alen);
        if (offset == 0) return whole;
        // The start lies at or past the end, so there is nothing to play.
        if (offset >= whole->alen) return nullptr;
        // Keyed by byte offset, not by time, so start times that fall in the same frame share one
        // view.
        auto key = std::make_pair(name, offset);
        auto it = starts_.find(key);
        if (it != starts_.end()) return it->second;
        // The view points into the whole chunk's buffer, which stays valid because chunks_ drops
        // nothing before the destructor.
        Mix_Chunk* view = Mix_QuickLoad_RAW(whole->abuf + offset, whole->alen - offset);
        if (view) {
            view->volume = whole->volume;
            starts_[key] = view;
        }
        return view;
    }

    void reportOnce(const std::string& line) {
        if (reported_.insert(line).second) logLine(line);
    }

    int rate_, frameBytes_;
    SoundFiles files_;
    int nextId_ = kNoChannel + 1;
    std::vector<int> owners_;        // mixer channel -> our channel id (kNoChannel: none)
    std::map<int, int> mixerOf_;     // our channel id -> mixer channel
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::pair<std::string, unsigned>, Mix_Chunk*> starts_;
    std::set<std::string> reported_;
};

}  // namespace

std::unique_ptr<SoundService> openDeviceSound(SoundFiles files) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine(std::string("sound: no audio device (") + SDL_GetError() + "); playing silent");
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logLine(std::string("sound: cannot open the audio device (") + Mix_GetError() + "); playing silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The mixer may have opened with other values than those requested, and it converts loaded
    // sounds to its own format, so offsets must use these. 16-bit stereo gives 2 * 16 / 8 = 4
    // bytes a frame.
    Mix_QuerySpec(&rate, &format, &channels);
    int frameBytes = channels * int(SDL_AUDIO_BITSIZE(format) / 8);
    return std::make_unique<DeviceSound>(rate, frameBytes, std::move(files));
}

}  // namespace ls
