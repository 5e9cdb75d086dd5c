// Links opened in the browser, exiting the game, and the start-up analytics view.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ls {

// Only http and https addresses without spaces or control characters are opened.
bool isWebAddress(std::string_view url);

class LinkService {
public:
    virtual ~LinkService() = default;
    // Opens a web address in the browser; anything else is refused with one line.
    // Returns false if it was refused or could not be started.
    virtual bool open(const std::string& url) = 0;
};

// Records the addresses it was asked to open.
class RecordingLinks : public LinkService {
public:
    bool open(const std::string& url) override;
    std::vector<std::string> opened;  // the web addresses, in order
};

// Hands the address to xdg-open as one argument of a new process (no shell involved).
class SystemLinks : public LinkService {
public:
    bool open(const std::string& url) override;
};

class ExitService {
public:
    virtual ~ExitService() = default;
    // Asks the main loop to end the program with this status.
    virtual void requestExit(int code) = 0;
};

// A flag the main loop polls; the first request's code wins.
class ExitFlag : public ExitService {
public:
    void requestExit(int code) override;
    bool requested = false;
    int code = 0;
};

class Analytics {
public:
    virtual ~Analytics() = default;
    // Reports one view of the game. The API key is a secret: it is never logged.
    virtual void recordView(const std::string& gameId, const std::string& gameKey,
                            const std::string& apiKey, const std::string& loaderInfo) = 0;
};

// Sends nothing (this build has no network): records the view and logs one line.
class RecordingAnalytics : public Analytics {
public:
    struct View {
        std::string gameId, gameKey, apiKey, loaderInfo;
    };
    void recordView(const std::string& gameId, const std::string& gameKey,
                    const std::string& apiKey, const std::string& loaderInfo) override;
    std::vector<View> views;
};

}  // namespace ls
