// A new player from a fresh save: New Game, the choice of aiming, the whole training played
// as a player would (tilt readings, or fingers on the pad), the win, the menu, and a saved
// record that the next start offers to continue.
#include "tests/screens_stick/stick_fixture.h"

namespace ls::stick {
namespace {

class NewPlayer : public Driver {
public:
    NewPlayer() {}
    // New Game, then the aiming choice on the title screen.
    void chooseAiming(const std::string& button) {
        pressControl(game.find("splashClip.newGame"));
        game.ticks();
        pressControl(game.find("menu_selectControl." + button));
        game.ticks();
    }
    SniperScreen& training(ScreenKind kind) { return *sniperScreen(game, kind); }
    ClipPtr bottle() { return game.find("targets1"); }
    // Waits for a tilt reading to arrive (every 300 ms).
    void tilt(float x, float z) {
        game.tilt(x, z);
        game.ticks(10);
    }
    // The win panel, tapped; lands on the menu, whose entry saves the record.
    void finish() {
        ASSERT_TRUE(game.tickUntil([&] { return game.find("endWin") && game.find("endWin")->visible(); }, 200));
        pressControl(game.find("endWin"));
        EXPECT_EQ(game.shell().shownScreens(), std::vector<std::string>{"level_selection"});
    }
    const StoreKeys& record() { return game.store().stored.at(G::kRecordName); }
};

// The next start with that record: the title offers Continue, which opens the menu.
void continueIsOffered(const StoreKeys& record) {
    Driver next(1, record);
    EXPECT_FLOAT_EQ(next.game.find("splashClip.continueImage")->alpha(), 1.0f);
    next.pressControl(next.game.find("splashClip.continueGame"));
    next.game.ticks();
    EXPECT_EQ(next.game.shell().shownScreens(), std::vector<std::string>{"level_selection"});
}

TEST(NewGame, TiltTheWholeTrainingThenTheMenuAndARecordThatContinues) {
    NewPlayer p;
    p.game.tilt(0, -0.9f);
    p.chooseAiming("buttonTilt");
    ASSERT_EQ(p.game.shell().shownScreens(), std::vector<std::string>{"the_game_training"});
    const SniperState& st = p.training(ScreenKind::Training).state();
    p.game.ticks(31);

    p.press(480, 300);  // raise the scope
    ASSERT_EQ(st.trainNum, 2);
    struct Look {
        float x, z;
        const bool* done;
    } looks[] = {{1, -0.9f, &st.lookedLeft}, {-1, -0.9f, &st.lookedRight}, {0, 0.1f, &st.lookedUp}, {0, -1.9f, &st.lookedDown}};
    for (const Look& l : looks) {
        p.game.tilt(l.x, l.z);
        ASSERT_TRUE(p.game.tickUntil([&] { return *l.done; }, 300)) << "tilt " << l.x << " " << l.z;
    }
    EXPECT_EQ(st.trainNum, 6);
    p.tilt(0, -0.9f);
    p.press(kZoomOutX, kZoomOutY);
    ASSERT_EQ(st.trainNum, 7);
    ASSERT_TRUE(p.bottle());

    Vec2 at = centreOf(p.bottle()->child("main")->stageBounds());
    p.press(at.x, at.y);
    ASSERT_EQ(st.action, "aiming");
    p.fire();
    EXPECT_EQ(G::mhits, 1);
    p.finish();

    EXPECT_EQ(G::perfectWin, 1);
    EXPECT_TRUE(G::missionBottle);
    EXPECT_TRUE(std::get<bool>(p.record().at("missionBottle")));
    EXPECT_EQ(std::get<int64_t>(p.record().at("perfectWin")), 1);
    EXPECT_FALSE(std::get<bool>(p.record().at("joystick")));
    continueIsOffered(p.record());
}

TEST(NewGame, JoystickTheWholeTrainingThenTheMenuAndARecordThatKeepsTheChoice) {
    NewPlayer p;
    p.chooseAiming("buttonJoystick");
    ASSERT_EQ(p.game.shell().shownScreens(), std::vector<std::string>{"the_game_training_joystick"});
    const SniperState& st = p.training(ScreenKind::TrainingJoystick).state();
    p.game.ticks(31);

    p.hold();
    ASSERT_EQ(st.action, "aiming");
    ClipPtr bottle = p.bottle();
    ASSERT_TRUE(bottle);
    ASSERT_TRUE(steerTo(p, [&] { return centreOf(bottle->child("main")->stageBounds()); }, 0.5f));
    p.letGo();
    p.game.ticks(3);
    ASSERT_EQ(st.action, "aiming") << "still zoomed";
    p.fire();
    EXPECT_EQ(G::mhits, 1);
    p.finish();

    EXPECT_EQ(G::perfectWin, 1);
    EXPECT_EQ(std::get<int64_t>(p.record().at("perfectWin")), 1);
    EXPECT_TRUE(std::get<bool>(p.record().at("joystick")));
    continueIsOffered(p.record());
}

}  // namespace
}  // namespace ls::stick
