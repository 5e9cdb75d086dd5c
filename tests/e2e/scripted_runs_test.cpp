// Whole runs of the game as a player plays them: the runner with --deploy and a --script of
// touches and tilts from tests/e2e/scripts, checked through its --dump-state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "core/longshot_game.h"
#include "platform/headless/runner.h"

namespace ls {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct ScriptRun {
    const char* script;
    const char* deploy;  // "" to start on the title screen
    const char* before;  // a script run first in the same save folder ("" for none)
    std::vector<std::pair<const char*, json>> expect;  // JSON pointer into the dump -> value
};

const ScriptRun kRuns[] = {
    {"mission0_win", "bg_mission0", "",
     {{"/globalVar/wins", 1}, {"/globalVar/fails", 0}, {"/globalVar/mission0b", true},
      {"/globalVar/kills", 0}, {"/globalVar/highlytrained", false}, {"/globalVar/hits", 5},
      {"/record/mission0b", true}, {"/record/wins", 1}, {"/screens", json::array({"level_selection"})}}},
    {"mission0_fail", "bg_mission0", "",
     {{"/globalVar/wins", 0}, {"/globalVar/fails", 1}, {"/globalVar/mission0b", false},
      {"/record/fails", 1}, {"/screens", json::array({"level_selection"})}}},
    {"mission1_win", "bg_mission1", "",
     {{"/globalVar/wins", 1}, {"/globalVar/mission1b", true}, {"/globalVar/kills", 2},
      {"/globalVar/firstkill", true}, {"/globalVar/achGot", 1}, {"/record/firstkill", true},
      {"/record/kills", 2}}},
    {"mission1_fail", "bg_mission1", "",
     {{"/globalVar/wins", 0}, {"/globalVar/fails", 1}, {"/globalVar/mission1b", false},
      {"/globalVar/kills", 0}, {"/globalVar/firstkill", false}, {"/record/fails", 1}}},
    {"mission5_win", "bg_mission5", "",
     {{"/globalVar/wins", 1}, {"/globalVar/mission2b", true}, {"/globalVar/kills", 1},
      {"/globalVar/dietired", false}, {"/globalVar/perfectWin", 1}, {"/record/mission2b", true}}},
    {"mission5_fail", "bg_mission5", "",
     {{"/globalVar/fails", 1}, {"/globalVar/mission2b", false}, {"/globalVar/kills", 0},
      {"/record/fails", 1}}},
    // From a fresh save: title, New Game, tilt aiming, the whole lesson, the menu.
    {"training_tilt", "", "",
     {{"/globalVar/perfectWin", 1}, {"/globalVar/joystick", false}, {"/globalVar/shots", 1},
      {"/globalVar/hits", 1}, {"/record/missionBottle", true}, {"/record/perfectWin", 1},
      {"/record/joystick", false}, {"/screens", json::array({"level_selection"})}}},
    // Then back to the title, Continue, the mission list, slot 0's briefing, deploy, win.
    {"new_player_then_continue", "", "",
     {{"/globalVar/mission0b", true}, {"/globalVar/wins", 1}, {"/globalVar/perfectWin", 2},
      {"/record/mission0b", true}, {"/record/missionBottle", true}, {"/record/wins", 1},
      {"/screens", json::array({"level_selection"})}}},
    // A new player who aims with the stick; the record keeps the choice.
    {"training_joystick", "", "",
     {{"/globalVar/perfectWin", 1}, {"/globalVar/joystick", true}, {"/record/joystick", true},
      {"/record/missionBottle", true}, {"/screens", json::array({"level_selection"})}}},
    // That player's creek mission, on the stick.
    {"mission5_joystick_win", "bg_mission5", "training_joystick",
     {{"/globalVar/mission2b", true}, {"/globalVar/wins", 1}, {"/globalVar/kills", 1},
      {"/record/mission2b", true}, {"/record/joystick", true}}},
};

class ScriptedRun : public ::testing::TestWithParam<ScriptRun> {
protected:
    fs::path dir = fs::temp_directory_path() /
                   ("ls_e2e_" + std::to_string(::getpid()) + "_" + GetParam().script);
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

std::string scriptFile(const char* name) {
    return std::string(LS_SOURCE_DIR) + "/tests/e2e/scripts/" + name + ".txt";
}

TEST_P(ScriptedRun, EndsAsThePlayerPlayedIt) {
    const ScriptRun& run = GetParam();
    if (*run.before) {
        Options first;
        first.headless = true;
        first.script = scriptFile(run.before);
        first.saveDir = (dir / "save").string();
        first.settingsFile = (dir / "none.ini").string();
        std::unique_ptr<Game> game = makeLongshotGame();
        ASSERT_EQ(runHeadless(first, *game), 0);
    }
    Options o;
    o.headless = true;
    o.deploy = run.deploy;
    o.script = scriptFile(run.script);
    o.saveDir = (dir / "save").string();
    o.settingsFile = (dir / "none.ini").string();
    o.dumpState = (dir / "state.json").string();
    std::unique_ptr<Game> game = makeLongshotGame();
    ASSERT_EQ(runHeadless(o, *game), 0);
    std::ifstream in(o.dumpState);
    json state = json::parse(in);
    for (const auto& [pointer, value] : run.expect)
        EXPECT_EQ(state.value(json::json_pointer(pointer), json()), value) << pointer;
}

INSTANTIATE_TEST_SUITE_P(Runs, ScriptedRun, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.script); });

}  // namespace
}  // namespace ls
