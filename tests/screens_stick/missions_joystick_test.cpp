// The first three missions won on the joystick screen: one finger holds the pad and steers
// the scope onto each target, another presses fire.
#include "tests/screens_stick/stick_fixture.h"

namespace ls::stick {
namespace {

class Mission : public Driver {
public:
    explicit Mission(const std::string& levelClass) {
        G::joystick = true;
        EXPECT_TRUE(game.deploy(levelClass)) << levelClass;
        game.keepLevel();
        level = game.level();
        EXPECT_EQ(game.shell().shownScreens(), std::vector<std::string>{"the_game_itself_joystick"});
        game.ticks(31);  // past the load preview
    }
    SniperScreen& screen() { return *sniperScreen(game, ScreenKind::PlayJoystick); }
    bool ready() { return screen().state().action == "aiming" && screen().scope()->currentFrame() == 1; }
    bool panelShown() { return game.find("endWin")->visible() || game.find("endFail")->visible(); }

    // Holds the pad, steers the crosshair onto a part of a target's body, fires and waits
    // for the weapon to be ready again (or the mission to end); the pad stays held.
    void shoot(const ClipPtr& target, const std::string& part) {
        if (!screen().state().touchActive) hold();
        auto point = [&] {
            ClipPtr c = target->find("main." + part);
            if (!c) c = target->child("main");
            return centreOf(c->stageBounds());
        };
        ASSERT_TRUE(steerTo(*this, point)) << target->name() << " " << part << " at " << point().x << "," << point().y;
        ASSERT_TRUE(ready());
        fire();
        ASSERT_TRUE(game.tickUntil([&] { return panelShown() || ready(); }, 200));
    }

    LevelPtr level;
};

TEST(JoystickMissions, SlotZeroTheRangeDrillFivePoppersThenTheClock) {
    Mission m("bg_mission0");
    std::vector<ClipPtr> poppers = m.level->targets();
    for (int i : {0, 2, 4, 6, 8}) m.shoot(poppers[size_t(i)], "plate");
    EXPECT_EQ(G::mhits, 5);
    EXPECT_EQ(G::mshots, 5);
    EXPECT_TRUE(m.level->secTimer->running());
    ASSERT_TRUE(m.game.tickUntil([&] { return m.level->win; }, 46 * 30));
    m.game.ticks(2);
    EXPECT_TRUE(m.game.find("endWin")->visible());
    EXPECT_TRUE(G::mission0b);
    EXPECT_EQ(G::perfectWin, 1);
}

TEST(JoystickMissions, SlotOneTheBlackCarBuyerThenDriver) {
    Mission m("bg_mission1");
    ClipPtr buyer = m.level->targets()[0], driver = m.level->targets()[1];
    m.shoot(buyer, "head");
    EXPECT_EQ(buyer->currentFrame(), 2);
    m.shoot(driver, "head");
    ASSERT_TRUE(m.game.tickUntil([&] { return m.level->win; }, 120));
    m.game.ticks(2);
    EXPECT_TRUE(m.game.find("endWin")->visible());
    EXPECT_TRUE(G::mission1b);
    EXPECT_TRUE(G::firstkill);
    EXPECT_EQ(G::kills, 2);
}

TEST(JoystickMissions, SlotTwoTheCreekJoggerThenBackToTheMenuWithTheSlotWon) {
    Mission m("bg_mission5");
    ClipPtr jogger = m.level->targets()[0];
    m.shoot(jogger, "torso");
    EXPECT_EQ(jogger->currentFrame(), 3);
    ASSERT_TRUE(m.game.tickUntil([&] { return m.level->win; }, 90));
    m.game.ticks(2);
    ASSERT_TRUE(m.game.find("endWin")->visible());
    EXPECT_TRUE(G::mission2b);
    m.letGo();
    m.pressControl(m.game.find("endWin"));
    EXPECT_EQ(m.game.shell().shownScreens(), std::vector<std::string>{"level_selection"});
    EXPECT_EQ(G::wins, 1);
    // The menu entry saved the win.
    EXPECT_TRUE(std::get<bool>(m.game.store().stored.at(G::kRecordName).at("mission2b")));
}

}  // namespace
}  // namespace ls::stick
