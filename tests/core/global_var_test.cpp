// The save record and the shell, through the real game.
#include <gtest/gtest.h>

#include "../support/game_harness.h"
#include "core/roster.h"

namespace ls {
namespace {

// Exercises saving, loading, the shell's screens and the mission roster through a game harness
// seeded with a chosen stored record. savedMembers is the table that ties each stored key to a
// live global, and the tests walk it to fill or compare whole records. Building a harness loads
// the record into globalVar, so a test sets globals by hand only after that. What was saved is
// read back from the harness's store.
StoreKeys fullRecord(bool bottle) {
    StoreKeys keys;
    for (const SavedMember& m : savedMembers()) {
        if (m.flag) keys[m.key] = true;
        else keys[m.key] = int64_t(7);
    }
    // Has to follow the loop, which sets every flag to true, this one included.
    keys["missionBottle"] = bottle;
    return keys;
}

TEST(SaveRecord, HasTheSixtyFourKeysUnderTheirOwnNames) {
    EXPECT_EQ(savedMembers().size(), 64u);
    std::set<std::string> names;
    for (const SavedMember& m : savedMembers()) {
        // insert reports false for a key that is already there, so a duplicate is named in the
        // failure.
        EXPECT_TRUE(names.insert(m.key).second) << m.key;
        // Exactly one of the two pointers is set, which is why other code can test flag alone and
        // otherwise write through number.
        EXPECT_NE(m.flag == nullptr, m.number == nullptr) << m.key;
    }
}

TEST(SaveRecord, ARecordWithoutMissionBottleLoadsAsDefaults) {
    // Every other key is filled with true or 7, so the zeros and falses below show that the whole
    // record was ignored, not that it was empty.
    GameHarness game(1, fullRecord(false));
    EXPECT_FALSE(globalVar::mission5b);
    EXPECT_EQ(globalVar::shots, 0);
    EXPECT_FALSE(globalVar::invertX);
    EXPECT_EQ(globalVar::score_towers, 0);
}

TEST(SaveRecord, APresentRecordLoadsEveryKeyAndMissingKeysReadZero) {
    StoreKeys keys = fullRecord(true);
    keys.erase("mission17b");
    keys.erase("kills");
    keys["achGot"] = int64_t(3);  // loaded as stored, never counted from the flags
    GameHarness game(1, keys);
    // The neighbouring key is still present and must load, so a missing key affects only its own
    // member.
    EXPECT_TRUE(globalVar::mission16b);
    EXPECT_FALSE(globalVar::mission17b);
    EXPECT_EQ(globalVar::kills, 0);
    EXPECT_EQ(globalVar::shots, 7);
    EXPECT_EQ(globalVar::achGot, 3);
    EXPECT_TRUE(globalVar::playMusic);
}

TEST(SaveRecord, NewGameKeepsTheSettingsAndTheTowersBest) {
    GameHarness game(1, fullRecord(true));
    globalVar::achNew = true;
    globalVar::resetProgress();
    EXPECT_TRUE(globalVar::invertX && globalVar::invertY && globalVar::joystick);
    // The record loads 7 into every number. This score keeps its 7 through the reset while the
    // other two drop to 0.
    EXPECT_EQ(globalVar::score_towers, 7);
    EXPECT_EQ(globalVar::score_kickUps2, 0);
    EXPECT_EQ(globalVar::score_timedMils, 0);
    EXPECT_FALSE(globalVar::missionBottle);
    EXPECT_FALSE(globalVar::mission9b);
    EXPECT_EQ(globalVar::achGot, 0);
    EXPECT_TRUE(globalVar::achNew) << "New Game does not clear the badge";
}

TEST(SaveRecord, EveryMemberSurvivesASaveAndARestart) {
    StoreKeys saved;
    {
        GameHarness game;
        int i = 0;
        for (const SavedMember& m : savedMembers()) {
            // One counter runs over flags and numbers alike: index 4 stores true or 1004, index 5
            // false or 1005. Each number is unique, so two swapped keys would be noticed.
            if (m.flag) *m.flag = (i++ % 2) == 0;
            else *m.number = 1000 + i++;
        }
        globalVar::saveShared();
        // Copied out because the store belongs to the harness, which is gone at the closing brace.
        saved = game.store().stored.at(globalVar::kRecordName);
    }
    GameHarness again(1, saved);
    // Restarts the count, so the table must be walked in the same order as when the values were
    // written.
    int i = 0;
    for (const SavedMember& m : savedMembers()) {
        // missionBottle is true here (index 0), so the record is present.
        if (m.flag) EXPECT_EQ(*m.flag, (i++ % 2) == 0) << m.key;
        else EXPECT_EQ(*m.number, 1000 + i++) << m.key;
    }
}

TEST(Shell, MenuEntrySavesThenMarksTheGameStarted) {
    GameHarness game;
    game.shell().select_the_level();
    // A first run's menu entry saves missionBottle as false, then sets it.
    const StoreKeys& rec = game.store().stored.at(globalVar::kRecordName);
    // Even a first save writes the full set of keys, not only those that changed.
    EXPECT_EQ(rec.size(), 64u);
    EXPECT_EQ(std::get<bool>(rec.at("missionBottle")), false);
    EXPECT_TRUE(globalVar::missionBottle);
    EXPECT_EQ(game.shell().shownScreens(), std::vector<std::string>{"level_selection"});
}

TEST(Shell, ARemoverCalledTwiceRemovesOnceAndTheBackKeyExits) {
    GameHarness game;
    the_game& shell = game.shell();
    shell.select_the_level();
    ASSERT_TRUE(shell.screen(ScreenKind::LevelSelect));
    shell.remove_level_select();
    EXPECT_FALSE(shell.screen(ScreenKind::LevelSelect));
    // The screen is already gone, so this call must do nothing and leave the list of shown screens
    // empty.
    shell.remove_level_select();
    EXPECT_TRUE(shell.shownScreens().empty());
    game.ticks(2);  // the shell's first frame turns on the device keys
    // The Menu key is tried first to show that not just any device key ends the session.
    game.key(DeviceKey::Menu);
    EXPECT_FALSE(game.session().exitRequested());
    game.key(DeviceKey::Back);
    EXPECT_TRUE(game.session().exitRequested());
}

TEST(Roster, SlotsUnlockInOrderAndWinsSetTheirFlags) {
    GameHarness game;
    EXPECT_TRUE(slotUnlocked(0));
    EXPECT_FALSE(slotUnlocked(1));
    globalVar::mission0b = true;
    // A win in one slot opens only the next: mission0b unlocks slot 1 and leaves slot 2 closed.
    EXPECT_TRUE(slotUnlocked(1));
    EXPECT_FALSE(slotUnlocked(2));
    // A bare level with just a name is enough, since the roster finds the slot by level name. The
    // numbers in level and flag names do not match: bg_mission2 sets mission3b.
    struct FakeLevel : Level { FakeLevel() : Level("bg_mission2") {} } slot3;
    rosterWin(slot3);
    EXPECT_TRUE(globalVar::mission3b);
    EXPECT_TRUE(globalVar::practisePistol);
    EXPECT_EQ(globalVar::wins, 1);
    EXPECT_EQ(missionRoster().size(), 18u);
    EXPECT_STREQ(slotOfLevel("bg_mission5")->deployControl, "touch_mission5_deploy");
}

}  // namespace
}  // namespace ls
