/*
 * Keeps a stack of live captures whose top takes each logged line; standard error is used only
 * when the stack is empty.
 */
#include "platform/services/log.h"

#include <algorithm>
#include <cstdio>

namespace ls {

namespace {
std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> list;
    return list;
}
}  // namespace

void logLine(std::string_view line) {
    if (!captures().empty()) {
        captures().back()->lines.emplace_back(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
}

LogCapture::LogCapture() { captures().push_back(this); }

LogCapture::~LogCapture() {
    auto& list = captures();
    // Erases by value, so captures need not end in reverse order.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace ls
