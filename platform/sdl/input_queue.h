// Input gathered from the window between two ticks, delivered just before the next tick,
// and the recorder that writes what was delivered as an input script.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "platform/headless/script.h"

namespace ls {

class InputQueue {
public:
    // Queues an event. A move right after a move of the same finger replaces it: the game
    // only sees where a finger is at each tick, which keeps recordings short.
    void push(const ScriptEvent& e);
    void push(const std::vector<ScriptEvent>& events);
    // The queued events, in order; the queue is then empty.
    std::vector<ScriptEvent> take();
    bool empty() const { return events_.empty(); }

private:
    std::vector<ScriptEvent> events_;
};

// Writes delivered events as script lines, each flushed at once so a crash keeps them.
class ScriptRecorder {
public:
    ScriptRecorder() = default;
    ~ScriptRecorder();
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    // Creates (or replaces) the file and writes `header` as comment lines. False, with a
    // one-line `error`, if it cannot.
    bool open(const std::string& file, const std::vector<std::string>& header, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    // One line per event; a failed write is reported once and recording stops.
    void write(const ScriptEvent& e);
    void close();

private:
    std::FILE* file_ = nullptr;
    std::string name_;
};

}  // namespace ls
