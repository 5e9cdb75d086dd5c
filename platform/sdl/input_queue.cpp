/*
 * Collects input events until a tick takes them, and writes events to a script file as text lines.
 * The two classes share no state, so the caller passes the taken events on to the recorder.
 */
#include "platform/sdl/input_queue.h"

#include "platform/services/log.h"

namespace ls {

void InputQueue::push(const ScriptEvent& e) {
    // Only the newest event is compared, which keeps the order between fingers and around presses:
    // moves of fingers 0, 1, 0 stay three events.
    if (e.kind == ScriptEvent::Kind::Move && !events_.empty()) {
        ScriptEvent& last = events_.back();
        if (last.kind == ScriptEvent::Kind::Move && last.finger == e.finger) {
            last = e;
            return;
        }
    }
    events_.push_back(e);
}

void InputQueue::push(const std::vector<ScriptEvent>& events) {
    for (const ScriptEvent& e : events) push(e);
}

std::vector<ScriptEvent> InputQueue::take() {
    std::vector<ScriptEvent> out;
    out.swap(events_);
    return out;
}

ScriptRecorder::~ScriptRecorder() { close(); }

bool ScriptRecorder::open(const std::string& file, const std::vector<std::string>& header,
                          std::string& error) {
    // Ends a recording already under way, so its handle is not lost.
    close();
    file_ = std::fopen(file.c_str(), "wb");
    if (!file_) {
        error = "record: cannot write " + file;
        return false;
    }
    name_ = file;
    for (const std::string& line : header) std::fprintf(file_, "# %s\n", line.c_str());
    if (std::fflush(file_) != 0) {
        error = "record: cannot write " + file;
        close();
        return false;
    }
    return true;
}

void ScriptRecorder::write(const ScriptEvent& e) {
    if (!file_) return;
    std::string line = formatScriptEvent(e);
    line += '\n';
    if (std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0) {
        logLine("record: cannot write " + name_ + "; recording stopped");
        // Clearing the handle makes later calls return at once, so the failure is logged a single
        // time.
        close();
    }
}

void ScriptRecorder::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace ls
