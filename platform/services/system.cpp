/*
 * Checks and opens web links, holds the exit request and logs analytics views. Both link classes
 * put an address through isWebAddress first, so a test with the recording one refuses the same
 * addresses as the real one.
 */
#include "platform/services/system.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/services/log.h"

namespace ls {

bool isWebAddress(std::string_view url) {
    auto startsWithNoCase = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (!startsWithNoCase("http://") && !startsWithNoCase("https://")) return false;
    // Without the cast, UTF-8 bytes from 0x80 up could be negative and count as control
    // characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

namespace {
bool refuse(std::string_view url) {
    logLine("links: refused to open \"" + std::string(url) + "\" (only http and https addresses)");
    return false;
}
}  // namespace

bool RecordingLinks::open(const std::string& url) {
    if (!isWebAddress(url)) return refuse(url);
    opened.push_back(url);
    return true;
}

bool SystemLinks::open(const std::string& url) {
    if (!isWebAddress(url)) return refuse(url);
    // Built before fork: the child only calls exec and _exit.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    // Fork twice so the browser launcher is not our child and leaves no zombie behind.
    const pid_t child = fork();
    if (child < 0) {
        logLine(std::string("links: could not start xdg-open: ") + std::strerror(errno));
        return false;
    }
    if (child == 0) {
        if (fork() == 0) {
            execvp(argv[0], argv);
            // Reached only if exec fails; _exit skips the flushing of output buffers copied from
            // the parent, which would print them twice.
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    // Waits only for the first child, which exits at once, not for the browser; a wait interrupted
    // by a signal is repeated.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return true;
}

void ExitFlag::requestExit(int exitCode) {
    if (requested) return;
    requested = true;
    code = exitCode;
}

void RecordingAnalytics::recordView(const std::string& gameId, const std::string& gameKey,
                                    const std::string& apiKey, const std::string& loaderInfo) {
    views.push_back({gameId, gameKey, apiKey, loaderInfo});
    logLine("analytics: view recorded for game " + gameId + " (not sent: this build has no network)");
}

}  // namespace ls
