// One-line messages for the player and the developer ("save: ... is damaged ..."), written
// to standard error; tests capture them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ls {

// Writes one line (a newline is added) to standard error, or to the newest LogCapture.
void logLine(std::string_view line);

// While alive, lines go into `lines` instead of standard error. Captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;
};

}  // namespace ls
