/*
 * Builds one run of the game and moves it forward tick by tick. The constructor sets up recording
 * services, seeds the shared random stream and makes the session current; apply then feeds input
 * to the stage, and step advances the clock and the stage together.
 */
#include "platform/headless/session.h"

namespace ls {

namespace {
Session* g_session = nullptr;
}  // namespace

Session::Session(const SessionOptions& options)
    : previous_(g_session),
      clock_(options.settings.frameRate),
      settings_(options.settings),
      sound_(std::make_unique<RecordingSound>(&clock_)),
      store_(std::make_unique<FileStore>(options.saveDir)),
      links_(std::make_unique<RecordingLinks>()),
      analytics_(std::make_unique<RecordingAnalytics>()) {
    gameRandom().seed(options.seed);
    g_session = this;
}

// Puts back the session that was current when this one began, so nested sessions must end in
// reverse order of creation.
Session::~Session() { g_session = previous_; }

Session* Session::current() { return g_session; }

void Session::setTracer(std::function<void(const std::string&)> tracer) {
    tracer_ = std::move(tracer);
    stage_.tracer = tracer_;
    // Only the sound service held at this moment is wired, so a replacement has to be set before
    // the tracer.
    if (auto* rec = dynamic_cast<RecordingSound*>(sound_.get()))
        rec->tracer = [this](std::string_view line) { trace(std::string(line)); };
    if (tracer_) clock_.tracer = [this](std::string_view line) { tracer_(std::string(line)); };
    else clock_.tracer = nullptr;
}

void Session::apply(const ScriptEvent& e) {
    Vec2 p{e.x, e.y};
    switch (e.kind) {
        case ScriptEvent::Kind::Down: stage_.touchBegin(e.finger, p); break;
        case ScriptEvent::Kind::Move: stage_.touchMove(e.finger, p); break;
        case ScriptEvent::Kind::Up: stage_.touchEnd(e.finger, p); break;
        case ScriptEvent::Kind::Tilt: stage_.accelerometer().setReading(e.x, e.y); break;
        case ScriptEvent::Kind::Key:
            trace(std::string("key ") + deviceKeyName(e.key));
            stage_.deviceKey(e.key);
            break;
    }
}

void Session::step() {
    clock_.advanceTo(clock_.tick() + 1);
    // Frame actions are run before the accelerometer reading and again after it, so that those
    // already waiting come first and those the reading queues do not wait for the next tick.
    stage_.runPendingFrameActions();
    stage_.accelerometer().deliverDue(clock_.nowMs());
    stage_.runPendingFrameActions();
    stage_.tick();
}

}  // namespace ls
