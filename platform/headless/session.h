// One run of the game: the virtual clock, the stage, the random stream and the services,
// stepped one tick at a time. The headless runner and the window both drive a Session, so a
// seed and an input script give the same run in either.
//
// One step (tick n): the input events of tick n are applied first (apply), then the timers
// due by tick n fire, the accelerometer delivers a reading if one is due, and the stage
// ticks (playheads, tick handlers, frame actions).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/stage.h"
#include "platform/headless/script.h"
#include "platform/services/settings.h"
#include "platform/services/sound.h"
#include "platform/services/store.h"
#include "platform/services/system.h"
#include "platform/time/clock.h"
#include "platform/time/random.h"

namespace ls {

struct SessionOptions {
    uint64_t seed = 1;
    Settings settings;    // the frame rate is taken from here
    std::string saveDir;  // where the save record lives; empty: nowhere (nothing is kept)
};

class Session {
public:
    // Starts with headless services: a RecordingSound on this session's clock, a FileStore
    // in the save directory, links and analytics that record. The window swaps in its own.
    explicit Session(const SessionOptions& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The session running now (the most recent one alive), or null.
    static Session* current();

    Clock& clock() { return clock_; }
    Stage& stage() { return stage_; }
    SoundService& sound() { return *sound_; }
    void setSound(std::unique_ptr<SoundService> sound) { sound_ = std::move(sound); }
    KeyValueStore& store() { return *store_; }
    void setStore(std::unique_ptr<KeyValueStore> store) { store_ = std::move(store); }
    LinkService& links() { return *links_; }
    void setLinks(std::unique_ptr<LinkService> links) { links_ = std::move(links); }
    Analytics& analytics() { return *analytics_; }
    const Settings& settings() const { return settings_; }
    Random& random() { return gameRandom(); }
    // Ticks run so far.
    int64_t tick() const { return clock_.tick(); }

    // Delivers one input event now (between ticks).
    void apply(const ScriptEvent& e);
    // Runs the next tick.
    void step();

    // The game asked to exit (device back or home, the title screen's exit control).
    void requestExit(int code = 0) { exitRequested_ = true; exitCode_ = code; }
    bool exitRequested() const { return exitRequested_; }
    int exitCode() const { return exitCode_; }

    // What the game is running in ("headless", "window ..."), for the analytics view.
    const std::string& loaderInfo() const { return loaderInfo_; }
    void setLoaderInfo(std::string info) { loaderInfo_ = std::move(info); }
    // Display requests the front end honours: full screen, and the render quality
    // ("LOW", "MEDIUM", "HIGH").
    void requestFullScreen() { fullScreen_ = true; }
    bool fullScreenRequested() const { return fullScreen_; }
    void setRenderQuality(std::string quality) { renderQuality_ = std::move(quality); }
    const std::string& renderQuality() const { return renderQuality_; }

    // One line per notable event (screens, sounds, timers, flags, awards); empty by default.
    void setTracer(std::function<void(const std::string&)> tracer);
    void trace(const std::string& line) { if (tracer_) tracer_(line); }

private:
    Session* previous_;
    Clock clock_;
    Stage stage_;
    Settings settings_;
    std::unique_ptr<SoundService> sound_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<LinkService> links_;
    std::unique_ptr<Analytics> analytics_;
    bool exitRequested_ = false;
    bool fullScreen_ = false;
    std::string renderQuality_ = "HIGH";
    std::string loaderInfo_ = "headless";
    int exitCode_ = 0;
    std::function<void(const std::string&)> tracer_;
};

}  // namespace ls
