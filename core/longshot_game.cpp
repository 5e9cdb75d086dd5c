/*
 * Runs the game for its host: starting a session resets the globals and builds one shell, stopping
 * releases it, and in between the host deploys levels by class name and reads back the screens,
 * globals and save record. A file-level pointer to the shell answers currentShell(). A deploy
 * makes sure the menu is up, then leaves the choice of play screen to the roster.
 */
#include "core/longshot_game.h"

#include "assets/library.h"
#include "core/global_var.h"
#include "core/roster.h"
#include "core/runtime.h"
#include "core/the_game.h"

namespace ls {

namespace {

the_game* g_shell = nullptr;

class LongshotGame : public Game {
public:
    ~LongshotGame() override { stop(); }

    void stop() override {
        if (!Session::current()) return;  // the session is gone: nothing left to release
        g_shell = nullptr;
        // The shell's destructor reaches the stage through the current session, so it must run
        // while there is one.
        shell_.reset();
        globalVar::missionArray.clear();
    }

    void start(Session& s) override {
        session_ = &s;
        AssetLibrary::instance();  // installs the class resolver before any clip is made
        // Comes before the shell, whose constructor loads the saved values; a later reset would
        // discard them.
        globalVar::resetAll();
        shell_ = std::make_unique<the_game>();
        // Set only after the constructor returns, so a screen built during it cannot get this
        // shell from currentShell().
        g_shell = shell_.get();
    }

    bool deploy(const std::string& levelClass, std::string& error) override {
        if (!slotOfLevel(levelClass)) {
            bool other = false;
            for (const OtherDeploy& d : otherDeploys()) other |= levelClass == d.levelClass;
            if (!other) {
                error = "'" + levelClass + "' is not a level of the roster";
                return false;
            }
        }
        if (!levelExists(levelClass)) {
            error = "'" + levelClass + "' is not in this build yet";
            return false;
        }
        // As the menu deploys it: from the menu, which the play screen then replaces.
        if (!shell_->screen(ScreenKind::LevelSelect)) shell_->select_the_level();
        return deployLevel(*shell_, levelClass);
    }

    std::vector<std::string> screens() const override {
        return shell_ ? shell_->shownScreens() : std::vector<std::string>{};
    }

    nlohmann::json globalVar() const override { return globalVar::dump(); }

    nlohmann::json record() const override {
        Record& r = session_->store().open(globalVar::kRecordName);
        // A record that was never stored gives JSON null, not an empty object.
        if (!r.stored()) return nullptr;
        nlohmann::json j = nlohmann::json::object();
        for (const auto& [key, value] : r.keys()) {
            if (std::holds_alternative<bool>(value)) j[key] = std::get<bool>(value);
            else j[key] = std::get<int64_t>(value);
        }
        return j;
    }

private:
    Session* session_ = nullptr;
    std::unique_ptr<the_game> shell_;
};

}  // namespace

the_game* currentShell() { return g_shell; }

std::unique_ptr<Game> makeLongshotGame() { return std::make_unique<LongshotGame>(); }

}  // namespace ls
