/*
 * Turns input-script text into a list of events in tick order, and single events back into script
 * text. parseScript cuts the text into lines, drops comments, splits what is left into words and
 * hands them to parseLine, which checks the tick, then the event name, then the arguments that
 * name allows. The first problem ends the parse and the events gathered so far are discarded.
 * formatScriptEvent goes the other way, writing floats so that a recorded run replays with the
 * same values.
 */
#include "platform/headless/script.h"

#include <charconv>
#include <cmath>

namespace ls {

namespace {

// The words are views into the caller's text and live only as long as it does. A carriage return
// separates words like a blank, so files with CRLF line ends parse the same.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        // Trailing blanks leave i and j both at the end of the line; without this test they would
        // add an empty word.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

template <typename T>
bool number(std::string_view w, T& out) {
    // from_chars stops at the first character it cannot use, so the end must be checked too: "12x"
    // reads 12 and is still refused, as is "1.5" for a whole number.
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    return ec == std::errc() && p == w.data() + w.size();
}

// from_chars reads "inf" and "nan" as floats; neither is a usable position.
bool coordinate(std::string_view w, float& out) {
    return number(w, out) && std::isfinite(out);
}

struct KeyName {
    const char* name;
    DeviceKey key;
};
constexpr KeyName kKeys[] = {{"back", DeviceKey::Back}, {"home", DeviceKey::Home},
                             {"search", DeviceKey::Search}, {"menu", DeviceKey::Menu}};

struct EventName {
    const char* name;
    ScriptEvent::Kind kind;
};
constexpr EventName kEvents[] = {{"down", ScriptEvent::Kind::Down}, {"move", ScriptEvent::Kind::Move},
                                 {"up", ScriptEvent::Kind::Up},     {"tilt", ScriptEvent::Kind::Tilt},
                                 {"key", ScriptEvent::Kind::Key}};

// Parses one non-empty line; returns an error message or "".
std::string parseLine(const std::vector<std::string_view>& w, ScriptEvent& e) {
    // Needs at least one word; parseScript skips empty lines before calling.
    if (!number(w[0], e.tick) || e.tick < 0) return "tick '" + std::string(w[0]) + "' is not a whole number >= 0";
    if (w.size() < 2) return "missing event after the tick";
    const EventName* ev = nullptr;
    for (const EventName& n : kEvents)
        if (w[1] == n.name) ev = &n;
    if (!ev) return "unknown event '" + std::string(w[1]) + "' (down, move, up, tilt or key)";
    e.kind = ev->kind;
    switch (e.kind) {
        case ScriptEvent::Kind::Down:
        case ScriptEvent::Kind::Move:
        case ScriptEvent::Kind::Up:
            if (w.size() != 4 && w.size() != 5) return std::string(w[1]) + " needs X Y [FINGER]";
            if (!coordinate(w[2], e.x) || !coordinate(w[3], e.y)) return "X and Y must be numbers";
            // With four words the finger keeps its default, 0.
            if (w.size() == 5 && (!number(w[4], e.finger) || e.finger < 0 || e.finger > 9))
                return "FINGER must be a whole number from 0 to 9";
            return "";
        case ScriptEvent::Kind::Tilt:
            if (w.size() != 4) return "tilt needs X Z";
            if (!coordinate(w[2], e.x) || !coordinate(w[3], e.y)) return "tilt X and Z must be numbers";
            return "";
        case ScriptEvent::Kind::Key:
            if (w.size() != 3) return "key needs one of back, home, search, menu";
            for (const KeyName& k : kKeys)
                if (w[2] == k.name) {
                    e.key = k.key;
                    return "";
                }
            return "unknown key '" + std::string(w[2]) + "' (back, home, search or menu)";
    }
    return "";
}

}  // namespace

std::optional<std::vector<ScriptEvent>> parseScript(std::string_view text, ScriptError* error) {
    std::vector<ScriptEvent> events;
    int lineNo = 0;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // A last line without a newline is still parsed: find gives npos, substr takes the rest,
        // and the text becomes empty, ending the loop.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // Blank and comment lines count too, so the number in an error matches the one an editor
        // shows.
        ++lineNo;
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string_view> w = words(line);
        if (w.empty()) continue;
        ScriptEvent e;
        std::string problem = parseLine(w, e);
        // Equal ticks are allowed, so several events can share one: 5, 5, 7 passes, while 5, 4
        // fails.
        if (problem.empty() && !events.empty() && e.tick < events.back().tick)
            problem = "tick " + std::to_string(e.tick) + " comes before the previous line's tick " +
                      std::to_string(events.back().tick);
        if (!problem.empty()) {
            if (error) *error = {lineNo, "script:" + std::to_string(lineNo) + ": " + problem};
            return std::nullopt;
        }
        events.push_back(e);
    }
    return events;
}

namespace {
// The shortest text that reads back to the same float.
std::string shortest(float v) {
    // The shortest form of a float is far below 32 characters, even with sign and exponent.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}
}  // namespace

std::string formatScriptEvent(const ScriptEvent& e) {
    std::string tick = std::to_string(e.tick);
    switch (e.kind) {
        case ScriptEvent::Kind::Down:
        case ScriptEvent::Kind::Move:
        case ScriptEvent::Kind::Up: {
            const char* name = e.kind == ScriptEvent::Kind::Down ? "down"
                               : e.kind == ScriptEvent::Kind::Move ? "move" : "up";
            return tick + " " + name + " " + shortest(e.x) + " " + shortest(e.y) + " " +
                   std::to_string(e.finger);
        }
        // y carries the tilt's z, as in parseLine.
        case ScriptEvent::Kind::Tilt: return tick + " tilt " + shortest(e.x) + " " + shortest(e.y);
        case ScriptEvent::Kind::Key: return tick + " key " + deviceKeyName(e.key);
    }
    return tick;
}

}  // namespace ls
