// What the runner needs of the game it runs: start it, deploy a level, and report the state
// that --dump-state writes.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ls {

class Session;

class Game {
public:
    virtual ~Game() = default;
    // Start-up, at tick 0: build the first screen onto the session's stage.
    virtual void start(Session& session) = 0;
    // End of the run, while the session still exists: release every screen and clip.
    virtual void stop() {}
    // Start at the play screen of a level class, as the menu would deploy it. False (and
    // `error` set) if there is no such level.
    virtual bool deploy(const std::string& levelClass, std::string& error) = 0;
    // Class names of the screens shown, bottom first.
    virtual std::vector<std::string> screens() const = 0;
    // Every member of the global game state.
    virtual nlohmann::json globalVar() const = 0;
    // The save record's keys as stored, or null when there is none.
    virtual nlohmann::json record() const = 0;
};

using GameFactory = std::unique_ptr<Game> (*)();

}  // namespace ls
