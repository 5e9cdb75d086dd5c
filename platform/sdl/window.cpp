/*
 * Runs the game in an SDL window or a browser page, feeding it live input, a script, or one after
 * the other. After open, each stepFrame polls SDL events into queue_, runs the ticks that the
 * pacer says are due, and redraws if dirty_ is set. Keys, buttons, triggers and the right stick
 * become Actions, with held_ tracking who holds each one. Script and live events both reach the
 * session through deliver, which stamps them with the current tick and passes them to the
 * recorder. finish writes the closing state and picks the exit status.
 */
#include "platform/sdl/window.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <optional>
#include <fstream>
#include <map>
#include <set>

#include "platform/headless/runner.h"
#include "platform/headless/session.h"
#include "platform/headless/tree_dump.h"
#include "platform/render/png_io.h"
#include "platform/render/stage_renderer.h"
#include "platform/sdl/fingers.h"
#include "platform/sdl/help_overlay.h"
#include "platform/sdl/input_queue.h"
#include "platform/sdl/pacer.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/shortcuts.h"
#include "platform/sdl/tilt.h"
#include "platform/services/log.h"
#include "platform/services/system.h"

namespace ls {

namespace {

// The counter's starting point is arbitrary, so only differences between two readings mean
// anything.
double wallMs() {
    return double(SDL_GetPerformanceCounter()) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

// ---- what the keys and buttons do ----

enum class Action {
    Back, Home, Search, DeviceMenu,              // device keys
    Fire, Breath, ZoomOut, HudMenu, Pad,         // shortcuts to the HUD's controls
    LeanLeft, LeanRight, LeanUp, LeanDown,       // the pretend device's tilt
    FullScreen, Help,                            // the window itself
};

struct KeyRow {
    SDL_Scancode code;
    Action action;
};

// Scancodes name physical key positions, so the layout of the keyboard does not move them. Where
// two keys share an action, each is a source of its own: with Space and Return both down, letting
// go of one keeps Fire held.
const KeyRow kKeys[] = {
    {SDL_SCANCODE_ESCAPE, Action::Back},       {SDL_SCANCODE_AC_BACK, Action::Back},
    {SDL_SCANCODE_AC_HOME, Action::Home},      {SDL_SCANCODE_AC_SEARCH, Action::Search},
    {SDL_SCANCODE_MENU, Action::DeviceMenu},   {SDL_SCANCODE_APPLICATION, Action::DeviceMenu},
    {SDL_SCANCODE_SPACE, Action::Fire},        {SDL_SCANCODE_RETURN, Action::Fire},
    {SDL_SCANCODE_LSHIFT, Action::Breath},     {SDL_SCANCODE_RSHIFT, Action::Breath},
    {SDL_SCANCODE_Z, Action::ZoomOut},         {SDL_SCANCODE_M, Action::HudMenu},
    {SDL_SCANCODE_J, Action::Pad},
    {SDL_SCANCODE_LEFT, Action::LeanLeft},     {SDL_SCANCODE_A, Action::LeanLeft},
    {SDL_SCANCODE_RIGHT, Action::LeanRight},   {SDL_SCANCODE_D, Action::LeanRight},
    {SDL_SCANCODE_UP, Action::LeanUp},         {SDL_SCANCODE_W, Action::LeanUp},
    {SDL_SCANCODE_DOWN, Action::LeanDown},     {SDL_SCANCODE_S, Action::LeanDown},
    {SDL_SCANCODE_F11, Action::FullScreen},
    {SDL_SCANCODE_F1, Action::Help},           {SDL_SCANCODE_TAB, Action::Help},
};

struct ButtonRow {
    SDL_GameControllerButton button;
    Action action;
};

// Sticks and triggers are missing here because they are axes, which updateTilt and updatePad poll
// on each live tick.
const ButtonRow kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, Action::Fire},     {SDL_CONTROLLER_BUTTON_B, Action::Breath},
    {SDL_CONTROLLER_BUTTON_X, Action::ZoomOut},  {SDL_CONTROLLER_BUTTON_START, Action::HudMenu},
    {SDL_CONTROLLER_BUTTON_BACK, Action::Back},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Action::LeanLeft}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Action::LeanRight},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Action::LeanUp},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Action::LeanDown},
};

const struct {
    Action action;
    DeviceKey key;
} kDeviceKeys[] = {
    {Action::Back, DeviceKey::Back}, {Action::Home, DeviceKey::Home},
    {Action::Search, DeviceKey::Search}, {Action::DeviceMenu, DeviceKey::Menu},
};

const struct {
    Action action;
    Shortcut shortcut;
} kShortcuts[] = {
    {Action::Fire, Shortcut::Fire}, {Action::Breath, Shortcut::Breath}, {Action::ZoomOut, Shortcut::ZoomOut},
    {Action::HudMenu, Shortcut::Menu}, {Action::Pad, Shortcut::Pad},
};

// Input sources, so a shortcut held by two of them is let go only when both are.
constexpr int kSourceButton = 1000;
// Key sources are plain scancodes, which stay below 512, and buttons add their number to 1000, so
// no two sources share a value. The left trigger uses this value plus one.
constexpr int kSourceTrigger = 2000;
constexpr int kSourceStick = 3000;

// Gamepad axes, -1..1, with a dead zone around rest.
float axisValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    float v = float(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
    constexpr float kDead = 0.2f;
    if (std::fabs(v) < kDead) return 0;
    // Rescaled so that movement starts from 0 at the edge of the dead zone instead of jumping to
    // 0.2: a raw 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. The clamp covers the raw minimum of -32768,
    // which lies just beyond -1.
    return std::clamp((v - std::copysign(kDead, v)) / (1 - kDead), -1.0f, 1.0f);
}

ScreenTurn screenTurn(int display) {
    switch (SDL_GetDisplayOrientation(display)) {
        case SDL_ORIENTATION_PORTRAIT: return ScreenTurn::Portrait;
        case SDL_ORIENTATION_PORTRAIT_FLIPPED: return ScreenTurn::PortraitFlipped;
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return ScreenTurn::LandscapeFlipped;
        // An unknown orientation is treated as landscape too.
        default: return ScreenTurn::Landscape;
    }
}

bool writeJson(const std::string& file, const nlohmann::json& j) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << j.dump(2) << "\n";
    // Closing flushes the buffer, so the test below also catches a write that fails only at the
    // end, such as on a full disk.
    out.close();
    if (!out) {
        logLine("longshot: cannot write " + file);
        return false;
    }
    return true;
}

class Window {
public:
    Window(const Options& o, Game& game, const WindowConfig& config)
        : o_(o), game_(game), config_(config), session_(sessionOptions(o)),
          pacer_(session_.clock().ticksPerSecond()) {}

    ~Window() {
        // The game lets go of its screens while the session is alive; sound goes before SDL.
        if (started_) game_.stop();
        // session_ is a member and is destroyed only after this body, hence after SDL_Quit, so its
        // sound service has to be replaced here.
        session_.setSound(std::make_unique<RecordingSound>(&session_.clock()));
        // The order matters: a texture belongs to its renderer, and the renderer draws into the
        // window.
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (pad_) SDL_GameControllerClose(pad_);
        if (sensor_) SDL_SensorClose(sensor_);
        SDL_Quit();
    }

    // Opens everything and runs tick 0. Returns 0, or the exit status to stop with.
    int open() {
        // The script, trace and recording files are opened before SDL starts, so a bad path ends
        // the run without a window appearing.
        if (!o_.script.empty()) {
            int status = 0;
            auto loaded = loadScript(o_.script, status);
            if (!loaded) return status;
            script_ = std::move(*loaded);
        }
        if (!o_.trace.empty()) {
            traceFile_.open(o_.trace, std::ios::binary | std::ios::trunc);
            if (!traceFile_) {
                logLine("longshot: cannot write " + o_.trace);
                return 2;
            }
        }
        if (!o_.record.empty()) {
            std::string error;
            std::vector<std::string> header = {"longshot input, recorded in the window",
                                               "replay: longshot --headless --seed " + std::to_string(o_.seed) +
                                                   (o_.deploy.empty() ? "" : " --deploy " + o_.deploy) +
                                                   " --script FILE"};
            if (!recorder_.open(o_.record, header, error)) {
                logLine(error);
                return 2;
            }
        }

        // With this hint Android's back button arrives as the AC_BACK key, which kKeys maps to
        // Back, instead of leaving the app.
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        // Read when a texture is created, so it must be set before present makes one. It smooths
        // the frame where its size differs from the output's.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // Touches also produce mouse events, marked SDL_TOUCH_MOUSEID; the mouse handlers skip
        // those, so a touch is not counted twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
        // Keeps a mouse click from also arriving as a finger event.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            logLine(std::string("window: cannot start the display: ") + SDL_GetError());
            return 1;
        }
        // Gamepads and sensors are optional: without them pad_ or sensor_ stays null and the run
        // goes on.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) logLine(std::string("window: no gamepads: ") + SDL_GetError());
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) openAccelerometer();

        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
        int w = 960, h = 640;
        if (!o_.windowed) {
            // Made at the desktop's size too, so it fills the screen even where nothing
            // manages windows.
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_DisplayMode mode;
            if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
                w = mode.w;
                h = mode.h;
            }
        }
        window_ = SDL_CreateWindow("Longshot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window_) {
            logLine(std::string("window: cannot open a window: ") + SDL_GetError());
            return 1;
        }
        SDL_SetWindowMinimumSize(window_, 240, 160);
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // The fallback does not ask for vsync, so the pace then rests on the delay in runWindow's
        // loop.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            logLine(std::string("window: cannot draw in the window: ") + SDL_GetError());
            return 1;
        }

        std::unique_ptr<SoundService> device;
        // A null result is not an error: the session then keeps the sound service it already has.
        if (config_.soundFiles) device = openDeviceSound(config_.soundFiles);
        if (device && traceFile_.is_open()) {
            auto traced = std::make_unique<TracedSound>(std::move(device), &session_.clock());
            // Sound lines take the same route as the session's other trace lines.
            traced->record().tracer = [this](std::string_view line) { session_.trace(std::string(line)); };
            device = std::move(traced);
        }
        // now_ is read when a line is written, so each line carries the tick that was current at
        // that moment.
        if (traceFile_.is_open())
            session_.setTracer([this](const std::string& line) { traceFile_ << now_ << " " << line << "\n"; });
        if (device) session_.setSound(std::move(device));
        session_.setLinks(std::make_unique<SystemLinks>());
        SDL_version v;
        SDL_GetVersion(&v);
        session_.setLoaderInfo("window SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                               std::to_string(v.patch) + " " + SDL_GetPlatform());

        game_.start(session_);
        // Tells the destructor that game_.stop() is due; it is set before the deploy because a
        // failed deploy also ends in the destructor.
        started_ = true;
        if (!o_.deploy.empty()) {
            std::string error;
            if (!game_.deploy(o_.deploy, error)) {
                logLine("deploy: " + error);
                return 2;
            }
        }
        // Tick 0 has no session step: pending frame actions run, then the script's events for tick
        // 0, then the outputs asked for at that tick.
        session_.stage().runPendingFrameActions();
        applyScriptEvents(0);
        outputsAt(0);
        if (o_.ticks && *o_.ticks == 0) done_ = true;
        // The pacer starts from the time after loading, not from when open began.
        pacer_.start(wallMs());
        dirty_ = true;
        return 0;
    }

    // One pass of the main loop: input, the ticks that are due, one frame drawn. False
    // when the run is over.
    bool stepFrame() {
        if (done_) return false;
        pollEvents();
        int due = pacer_.ticksDue(wallMs());
        // Several ticks may be due after a slow frame; they all run before a single redraw. A tick
        // that ends the run stops the loop early.
        for (int i = 0; i < due && !done_; ++i) runTick();
        // Also catches an exit requested during tick 0, before any call to runTick.
        if (session_.exitRequested()) done_ = true;
        if (done_) return false;
        if (dirty_) present();
        return true;
    }

    double msUntilNextTick() const { return pacer_.msUntilNext(wallMs()); }

    // Writes the exit outputs; the exit status.
    int finish() {
        // Taken after the last tick, so the file describes the state in which the run ended.
        if (!o_.dumpState.empty()) {
            nlohmann::json state;
            state["tick"] = session_.tick();
            state["screens"] = game_.screens();
            state["globalVar"] = game_.globalVar();
            state["record"] = game_.record();
            ok_ &= writeJson(o_.dumpState, state);
        }
        // The game's own exit code wins over a failed output file, which otherwise makes the
        // status 1.
        if (session_.exitRequested()) return session_.exitCode();
        return ok_ ? 0 : 1;
    }

private:
    // ---- ticks ----

    bool replaying() const { return scriptNext_ < script_.size(); }

    void applyScriptEvents(int64_t tick) {
        // Expects the script in tick order, since an event behind a later one has to wait for it.
        // Using <= rather than == means an event whose tick has already passed is still delivered.
        // An exit request leaves the rest undelivered.
        while (replaying() && script_[scriptNext_].tick <= tick && !session_.exitRequested())
            deliver(script_[scriptNext_++]);
    }

    void deliver(ScriptEvent e) {
        // The tick is overwritten with the one being run, so a recording holds the tick at which
        // the event took effect.
        e.tick = now_;
        session_.apply(e);
        recorder_.write(e);
    }

    void runTick() {
        // The session's count moves on in step(), so the tick about to run is one more than the
        // count it reports now.
        now_ = session_.tick() + 1;
        // While a script plays, live input waits until it has run out; only the device keys
        // get through (back ends a demo).
        bool scripted = replaying();
        // scripted was read before this call, so live touches stay blocked for the whole tick that
        // plays the last script event and get through from the next one.
        applyScriptEvents(now_);
        if (!scripted) {
            // Tilt and pad come before the queue is taken, so their events belong to this same
            // tick.
            updateTilt();
            updatePad();
        }
        for (const ScriptEvent& e : queue_.take()) {
            if (session_.exitRequested()) break;
            // Events other than device keys that are taken from the queue during a script are
            // dropped, not kept for later.
            if (!scripted || e.kind == ScriptEvent::Kind::Key) deliver(e);
        }
        // An event asked to exit: the tick is not stepped, and its dumps and screenshots are not
        // written.
        if (session_.exitRequested()) {
            done_ = true;
            return;
        }
        session_.step();
        dirty_ = true;
        outputsAt(now_);
        if (o_.ticks && now_ >= *o_.ticks) done_ = true;
    }

    void outputsAt(int64_t tick) {
        // A failed file only clears ok_, which sticks because of the &=; the run goes on and
        // finish reports it.
        for (const TickFile& tf : o_.dumpTrees)
            if (tf.tick == tick) ok_ &= writeJson(tf.file, dumpTree(session_.stage().root()));
        for (const TickFile& tf : o_.screenshots) {
            if (tf.tick != tick) continue;
            // Drawn afresh, because frame_ may still show an earlier tick or have the help card on
            // it.
            drawFrame();
            std::string error;
            if (!writePng(tf.file, frame_, &error)) {
                logLine("longshot: " + error);
                ok_ = false;
            }
        }
    }

    // ---- tilt and the pad ----

    void updateTilt() {
        if (sensor_) {
            float v[3] = {0, 0, 0};
            // On a failed read the game keeps the last tilt it was given.
            if (SDL_SensorGetData(sensor_, v, 3) != 0) return;
            int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
            Vec2 t = deviceAccelToTilt(v[0], v[1], v[2], screenTurn(display < 0 ? 0 : display));
            Vec2 q{quantizeTilt(t.x), quantizeTilt(t.y)};
            // Quantising first hides sensor noise below 1/1000 g, so a device lying still does not
            // send an event on every tick.
            if (sensorSent_ && q == *sensorSent_) return;
            sensorSent_ = q;
            queueTilt(q);
            // With a real accelerometer the lean keys and the left stick do not tilt.
            return;
        }
        Vec2 lean{0, 0};
        // While the pad is held, the same keys steer the pad in updatePad, so they must not lean
        // the device as well.
        if (!shortcuts_.held(Shortcut::Pad)) lean = leanKeys();
        if (pad_) {
            lean.x += axisValue(pad_, SDL_CONTROLLER_AXIS_LEFTX);
            // SDL's stick axis grows downwards while a lean grows upwards, hence the minus.
            lean.y -= axisValue(pad_, SDL_CONTROLLER_AXIS_LEFTY);
        }
        // Keys and stick may add up to more than 1; setLean clamps the sum.
        tilt_.setLean(lean);
        // The emulator steps once for each live tick, even without input, because it needs ticks
        // to ease back to rest.
        if (auto reading = tilt_.step()) queueTilt(*reading);
    }

    void queueTilt(Vec2 reading) {
        ScriptEvent e;
        e.kind = ScriptEvent::Kind::Tilt;
        e.x = reading.x;
        e.y = reading.y;
        queue_.push(e);
    }

    Vec2 leanKeys() const {
        // The count test comes first because at() throws for an action that has never been used.
        auto on = [this](Action a) { return held_.count(a) && !held_.at(a).empty(); };
        // Opposite keys cancel out: left and right together give 0.
        return {float(on(Action::LeanRight)) - float(on(Action::LeanLeft)),
                float(on(Action::LeanUp)) - float(on(Action::LeanDown))};
    }

    void updatePad() {
        if (pad_) {
            // The right stick holds the joystick pad while it is pushed; the triggers fire
            // and hold breath.
            Vec2 stick{axisValue(pad_, SDL_CONTROLLER_AXIS_RIGHTX), axisValue(pad_, SDL_CONTROLLER_AXIS_RIGHTY)};
            // axisValue returns exactly 0 inside the dead zone, so any length above 0 is a real
            // push. Centring the stick removes this source, and the pad is let go unless its key
            // still holds it.
            setSource(Action::Pad, kSourceStick, std::hypot(stick.x, stick.y) > 0);
            float right = float(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)) / 32767.0f;
            float left = float(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT)) / 32767.0f;
            setSource(Action::Fire, kSourceTrigger, triggerHeld(rightTrigger_, right));
            setSource(Action::Breath, kSourceTrigger + 1, triggerHeld(leftTrigger_, left));
            padStick_ = stick;
        }
        if (shortcuts_.held(Shortcut::Pad)) {
            Vec2 d = leanKeys();
            d.y = -d.y;  // up on the keys is up on the screen
            // Keys and stick are added together; movePad shortens the sum to length 1, so using
            // both pushes no further than one.
            d = d + padStick_;
            queue_.push(shortcuts_.movePad(d));
        }
    }

    static bool triggerHeld(bool& state, float v) {
        // Two thresholds keep a trigger that hovers around one value from flickering. From rest
        // 0.4 does not count and 0.6 does; once held, 0.4 still counts and 0.25 lets go.
        state = state ? v > 0.3f : v > 0.5f;
        return state;
    }

    // ---- actions from any source ----

    void setSource(Action a, int source, bool down) {
        std::set<int>& sources = held_[a];
        bool was = !sources.empty();
        if (down) sources.insert(source);
        else sources.erase(source);
        bool is = !sources.empty();
        // Only the first source down and the last one up get through: Space down, Return down,
        // Space up, Return up calls actionChanged twice, at the first step and the last. Removing
        // a source that is not in the set changes nothing.
        if (was != is) actionChanged(a, is);
    }

    void actionChanged(Action a, bool down) {
        for (const auto& row : kDeviceKeys) {
            if (row.action != a) continue;
            // Device keys send a single event on the press; the release is swallowed.
            if (down) {
                ScriptEvent e;
                e.kind = ScriptEvent::Kind::Key;
                e.key = row.key;
                queue_.push(e);
            }
            return;
        }
        for (const auto& row : kShortcuts) {
            if (row.action != a) continue;
            // Scripts play from the start of the run and are never resumed, so no shortcut can be
            // held at this point and no release is lost.
            if (replaying()) return;
            // press looks the control up on the stage as it is now and returns no events if it is
            // hidden or covered.
            queue_.push(down ? shortcuts_.press(row.shortcut, session_.stage()) : shortcuts_.release(row.shortcut));
            return;
        }
        if (a == Action::Help && down) {
            help_ = !help_;
            dirty_ = true;
        }
        if (a == Action::FullScreen && down) {
            bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            dirty_ = true;
        }
    }

    // Lets go of everything held (the window lost focus, or the run ends).
    void lift() {
        // Cleared without calling actionChanged, since releaseAll produces the Up events. A later
        // key-up finds no source and does nothing, and a key still down has to be pressed again to
        // count, because repeats are ignored.
        held_.clear();
        queue_.push(shortcuts_.releaseAll());
    }

    // ---- events ----

    Letterbox letterbox() const {
        int w = 0, h = 0;
        // Measured in pixels on each call, so resizing and moving to a display with another scale
        // need no extra handling.
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return Letterbox::fit(w, h);
    }

    Vec2 mouseToStage(int x, int y) const {
        int ww = 0, wh = 0;
        // Mouse positions come in window units, which can differ from pixels on a high-DPI
        // display, so the conversion needs both sizes.
        SDL_GetWindowSize(window_, &ww, &wh);
        return letterbox().windowToStage({float(x), float(y)}, ww, wh);
    }

    void queueTouch(ScriptEvent::Kind kind, Vec2 p, int finger) {
        // Live touches are dropped during a script, but the callers still update pointer_ and
        // fingers_, so a button or finger already down is known when the script ends.
        if (replaying()) return;
        ScriptEvent e;
        e.kind = kind;
        e.x = p.x;
        e.y = p.y;
        e.finger = finger;
        queue_.push(e);
    }

    void pollEvents() {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT: done_ = true; break;
                case SDL_WINDOWEVENT:
                    // Key releases go to another window once focus is lost, so without this a
                    // shortcut could stay pressed.
                    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) lift();
                    // Any window event redraws, which covers resizing and uncovering.
                    dirty_ = true;
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    // Holding a key down counts as one press.
                    if (ev.key.repeat) break;
                    for (const KeyRow& row : kKeys)
                        if (row.code == ev.key.keysym.scancode)
                            setSource(row.action, int(row.code), ev.type == SDL_KEYDOWN);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: onMouseButton(ev.button); break;
                case SDL_MOUSEMOTION:
                    // Skips moves made up from touches, and real mouse moves while a finger owns
                    // the pointer. Moves with no button down still go through.
                    if (ev.motion.which == SDL_TOUCH_MOUSEID || pointer_ == Pointer::Touch) break;
                    queueTouch(ScriptEvent::Kind::Move, mouseToStage(ev.motion.x, ev.motion.y), kPointerFinger);
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: onFinger(ev.tfinger); break;
                case SDL_CONTROLLERDEVICEADDED:
                    // One gamepad is used at a time; others are ignored while it is open. Here
                    // which is a device index, but in the removal event below it is an instance
                    // id, hence the different lookup.
                    if (!pad_) pad_ = SDL_GameControllerOpen(ev.cdevice.which);
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == ev.cdevice.which) {
                        SDL_GameControllerClose(pad_);
                        pad_ = nullptr;
                        // Clears keyboard holds as well, so nothing stays pressed on behalf of a
                        // gamepad that is gone.
                        lift();
                    }
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP:
                    for (const ButtonRow& row : kButtons)
                        if (row.button == ev.cbutton.button)
                            setSource(row.action, kSourceButton + row.button, ev.type == SDL_CONTROLLERBUTTONDOWN);
                    break;
                default: break;
            }
        }
    }

    void onMouseButton(const SDL_MouseButtonEvent& b) {
        if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
        Vec2 p = mouseToStage(b.x, b.y);
        // Mouse and touch share kPointerFinger. Whichever takes it first owns it until its own
        // release, so the game never gets two Downs in a row for that finger from them.
        if (b.type == SDL_MOUSEBUTTONDOWN && pointer_ == Pointer::Free) {
            pointer_ = Pointer::Mouse;
            // With the mouse captured, a release outside the window still arrives, so a drag
            // cannot leave the finger down.
            SDL_CaptureMouse(SDL_TRUE);
            queueTouch(ScriptEvent::Kind::Down, p, kPointerFinger);
        } else if (b.type == SDL_MOUSEBUTTONUP && pointer_ == Pointer::Mouse) {
            pointer_ = Pointer::Free;
            SDL_CaptureMouse(SDL_FALSE);
            queueTouch(ScriptEvent::Kind::Up, p, kPointerFinger);
        }
    }

    void onFinger(const SDL_TouchFingerEvent& f) {
        Vec2 p = letterbox().normalizedToStage({f.x, f.y});
        int64_t id = int64_t(f.fingerId);
        if (f.type == SDL_FINGERDOWN) {
            // The second argument says whether the pointer finger is available, which it is not
            // while the mouse button or another finger holds it. A negative result means this
            // touch is not followed.
            int n = fingers_.press(id, pointer_ == Pointer::Free);
            if (n < 0) return;
            if (n == kPointerFinger) pointer_ = Pointer::Touch;
            queueTouch(ScriptEvent::Kind::Down, p, n);
        } else if (f.type == SDL_FINGERMOTION) {
            int n = fingers_.find(id);
            if (n >= 0) queueTouch(ScriptEvent::Kind::Move, p, n);
        } else {
            int n = fingers_.release(id);
            if (n < 0) return;
            // Lifting any other finger leaves the pointer with its owner.
            if (n == kPointerFinger) pointer_ = Pointer::Free;
            queueTouch(ScriptEvent::Kind::Up, p, n);
        }
    }

    void openAccelerometer() {
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            // The type can be read without opening the sensor, so other kinds are never opened. If
            // an accelerometer fails to open, the next one is tried.
            if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
            sensor_ = SDL_SensorOpen(i);
            if (sensor_) return;
        }
    }

    // ---- drawing ----

    void drawFrame() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        RenderQuality quality = config_.quality;
        // Starts from the configured quality, with the session's own setting parsed over it.
        // Reading it on each draw lets a change show in the next frame.
        parseRenderQuality(session_.renderQuality().c_str(), quality);
        FrameSize size = frameSizeFor(quality, w, h);
        if (frame_.width() != size.width || frame_.height() != size.height) frame_.resize(size.width, size.height);
        // Built on the first draw and then kept, so the font path is read from the settings only
        // once.
        if (!stageRenderer_) {
            // Black behind the stage, as the headless runner's screenshots have it.
            StageRenderer::Options options;
            options.background = Color::rgb(0x000000);
            options.fontPath = session_.settings().fontPath;
            stageRenderer_ = std::make_unique<StageRenderer>(options);
            stageRenderer_->report = [](const std::string& line) { logLine(line); };
        }
        stageRenderer_->render(session_.stage().root(), frame_);
    }

    // The controls card over the frame (never part of the stage or of a screenshot).
    void drawHelp() {
        if (!helpCard_) helpCard_ = makeHelpOverlay();
        // Draws on top of what frame_ already holds, so drawFrame must come first; it also creates
        // the renderer used here.
        Canvas canvas(frame_);
        stageRenderer_->drawClip(*helpCard_, StageRenderer::stageToFrame(frame_.width(), frame_.height()),
                                 ColorTransform{}, canvas);
    }

    void present() {
        drawFrame();
        if (help_) drawHelp();
        // SDL_UpdateTexture below fills the whole texture from the frame, so their sizes must
        // match; a resize or a change of quality means a new texture.
        if (texture_ && (textureW_ != frame_.width() || textureH_ != frame_.height())) {
            SDL_DestroyTexture(texture_);
            texture_ = nullptr;
        }
        if (!texture_) {
            // The frame's pixels are 32-bit words with red in the low byte: ABGR8888.
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                         frame_.width(), frame_.height());
            if (!texture_) {
                logLine(std::string("window: cannot make the frame texture: ") + SDL_GetError());
                // Nothing could be shown without a texture, so the run ends instead of failing
                // again on each frame.
                done_ = true;
                return;
            }
            textureW_ = frame_.width();
            textureH_ = frame_.height();
        }
        // The last argument is the bytes in one row, four for each pixel: a frame 960 wide has
        // rows of 3840.
        SDL_UpdateTexture(texture_, nullptr, frame_.pixels().data(), frame_.width() * 4);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        // Null rectangles stretch the whole frame over the whole output.
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        dirty_ = false;
    }

    // Options and game are held by reference and must outlive the window; the config is copied.
    const Options& o_;
    Game& game_;
    WindowConfig config_;
    Session session_;
    // Must stay declared after session_, because members are built in this order and the pacer
    // reads the session's clock.
    TickPacer pacer_;
    std::ofstream traceFile_;
    ScriptRecorder recorder_;
    std::vector<ScriptEvent> script_;
    // The next script event to deliver; the script has run out when this reaches its size.
    size_t scriptNext_ = 0;
    int64_t now_ = 0;  // the tick being run (its events come before its step)
    bool done_ = false;
    bool dirty_ = true;
    // Cleared by any output file that could not be written, and never set again.
    bool ok_ = true;
    bool started_ = false;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    Framebuffer frame_;
    std::unique_ptr<StageRenderer> stageRenderer_;
    bool help_ = false;
    ClipPtr helpCard_;

    InputQueue queue_;
    enum class Pointer { Free, Mouse, Touch };
    Pointer pointer_ = Pointer::Free;
    FingerMap fingers_;
    ShortcutPresser shortcuts_;
    // An action is held while its set is not empty. The numbers are scancodes or values built from
    // the kSource constants.
    std::map<Action, std::set<int>> held_;
    TiltEmulator tilt_;
    SDL_GameController* pad_ = nullptr;
    Vec2 padStick_{};
    bool rightTrigger_ = false, leftTrigger_ = false;
    SDL_Sensor* sensor_ = nullptr;
    // Empty until the first reading, so that one is always sent.
    std::optional<Vec2> sensorSent_;
};

#ifdef __EMSCRIPTEN__
void browserFrame(void* arg) {
    auto* w = static_cast<Window*>(arg);
    if (!w->stepFrame()) {
        // The status has nowhere to go in a page, but the call is still needed to write the state
        // file.
        w->finish();
        emscripten_cancel_main_loop();
    }
}
#endif

}  // namespace

int runWindow(const Options& options, Game& game) { return runWindow(options, game, WindowConfig{}); }

int runWindow(const Options& options, Game& game, const WindowConfig& config) {
#ifdef __EMSCRIPTEN__
    // The browser drives the frames; the window lives as long as the page.
    auto* w = new Window(options, game, config);
    if (int status = w->open()) return status;
    // The final 1 makes this call not return to its caller, so the heap-allocated window stays in
    // use by browserFrame.
    emscripten_set_main_loop_arg(browserFrame, w, 0, 1);
    return 0;
#else
    Window w(options, game, config);
    // A failed open still runs the destructor, which therefore has to cope with any part being
    // absent.
    if (int status = w.open()) return status;
    while (w.stepFrame()) {
        double wait = w.msUntilNextTick();
        // The cast drops the fraction, so the loop wakes early rather than late: 7.8 ms sleeps 7,
        // and below 1 ms it goes round without sleeping.
        if (wait >= 1) SDL_Delay(Uint32(wait));
    }
    return w.finish();
#endif
}

}  // namespace ls
