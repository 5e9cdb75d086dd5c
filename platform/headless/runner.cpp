/*
 * Runs a game without a window for a set number of ticks, feeding it script events and writing the
 * requested dumps and screenshots. The script and trace file are opened before the session is
 * made, so a bad one ends the run with status 2 before the game starts. Each tick then applies its
 * events, steps the session and writes its outputs. The game is stopped while the session still
 * exists.
 */
#include "platform/headless/runner.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/headless/screenshot.h"
#include "platform/headless/session.h"
#include "platform/headless/tree_dump.h"
#include "platform/services/paths.h"

namespace ls {

namespace {

// Closing before the check flushes the data, so one test catches a failed open, write or flush.
bool writeJson(const std::string& file, const nlohmann::json& j) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << j.dump(2) << "\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "longshot: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}

// The outputs asked for at one tick.
void writeOutputsAt(const Options& o, Session& session, int64_t tick, bool& ok) {
    // &= keeps an earlier failure, and the run carries on to its other outputs.
    for (const TickFile& tf : o.dumpTrees)
        if (tf.tick == tick) ok &= writeJson(tf.file, dumpTree(session.stage().root()));
    for (const TickFile& tf : o.screenshots) {
        if (tf.tick != tick) continue;
        std::string error;
        if (!writeScreenshot(session.stage().root(), o.width, o.height, tf.file, error)) {
            std::fprintf(stderr, "longshot: %s\n", error.c_str());
            ok = false;
        }
    }
}

}  // namespace

// The settings are loaded first because they may name the save directory: the command line wins,
// then the settings, then the default.
SessionOptions sessionOptions(const Options& o) {
    SessionOptions s;
    s.seed = o.seed;
    std::string settingsFile = o.settingsFile.empty() ? defaultSettingsPath() : o.settingsFile;
    if (!settingsFile.empty()) s.settings = loadSettings(settingsFile);
    s.saveDir = !o.saveDir.empty() ? o.saveDir
                : !s.settings.saveDir.empty() ? s.settings.saveDir : defaultSaveDir();
    return s;
}

// status is written only on failure, so the caller sets it beforehand.
std::optional<std::vector<ScriptEvent>> loadScript(const std::string& file, int& status) {
    std::string text;
    if (file == "-") {
        std::stringstream ss;
        ss << std::cin.rdbuf();
        text = ss.str();
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "script: cannot read %s\n", file.c_str());
            status = 2;
            return std::nullopt;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    ScriptError error;
    auto events = parseScript(text, &error);
    if (!events) {
        std::fprintf(stderr, "%s (in %s)\n", error.message.c_str(), file == "-" ? "standard input" : file.c_str());
        status = 2;
    }
    return events;
}

int runHeadless(const Options& o, Game& game) {
    std::vector<ScriptEvent> events;
    if (!o.script.empty()) {
        int status = 0;
        auto loaded = loadScript(o.script, status);
        if (!loaded) return status;
        events = std::move(*loaded);
    }

    std::ofstream traceFile;
    if (!o.trace.empty()) {
        traceFile.open(o.trace, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            std::fprintf(stderr, "longshot: cannot write %s\n", o.trace.c_str());
            return 2;
        }
    }

    Session session(sessionOptions(o));
    // The tracer reads this by reference; start, deploy and the tick 0 events are all traced as 0.
    int64_t now = 0;  // the tick being run: its input events come before its step
    if (traceFile.is_open())
        session.setTracer([&](const std::string& line) { traceFile << now << " " << line << "\n"; });

    game.start(session);
    if (!o.deploy.empty()) {
        std::string error;
        if (!game.deploy(o.deploy, error)) {
            std::fprintf(stderr, "deploy: %s\n", error.c_str());
            game.stop();
            return 2;
        }
    }
    session.stage().runPendingFrameActions();

    // Without --ticks, a last event at tick 40 gives 41 ticks, and no events give 1. This relies
    // on events being in ascending tick order.
    int64_t total = o.ticks ? *o.ticks : (events.empty() ? 1 : events.back().tick + 1);
    size_t next = 0;
    bool ok = true;
    auto applyEventsOf = [&](int64_t tick) {
        // next only moves forward, so an event is applied once.
        while (next < events.size() && events[next].tick <= tick && !session.exitRequested())
            session.apply(events[next++]);
    };
    // Tick 0 has events and outputs but no step; with --ticks 0 it is the whole run.
    applyEventsOf(0);
    writeOutputsAt(o, session, 0, ok);
    for (int64_t t = 1; t <= total && !session.exitRequested(); ++t) {
        now = t;
        applyEventsOf(t);
        // An exit asked for by an event skips this tick's step and outputs; one raised inside step
        // still gets its outputs written.
        if (session.exitRequested()) break;
        session.step();
        writeOutputsAt(o, session, t, ok);
    }

    // Must come before stop, which releases the screens reported here.
    if (!o.dumpState.empty()) {
        nlohmann::json state;
        state["tick"] = session.tick();
        state["screens"] = game.screens();
        state["globalVar"] = game.globalVar();
        state["record"] = game.record();
        ok &= writeJson(o.dumpState, state);
    }
    game.stop();
    // A requested exit code takes precedence over the 1 for a failed output.
    if (session.exitRequested()) return session.exitCode();
    return ok ? 0 : 1;
}

}  // namespace ls
