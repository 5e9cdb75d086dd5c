// The mission selection menu and the achievements list, through the real game: entries,
// pages, locks, deploys, the statistics and challenges pages, the menu's awards and the
// list's scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../support/game_harness.h"
#include "assets/library.h"
#include "core/achievements.h"
#include "core/roster.h"
#include "menus/achievements.h"

namespace ls {
namespace {

using G = globalVar;

// Drives the menu as a player would, by tapping its controls, while tests set up and check
// progress directly through the globals. The helpers look the menu clip up by name at every call,
// so they still work after `reenter()` has asked the shell for the menu again.
class Menu {
public:
    // Start-up, then the menu as the title screen asks for it (Continue or New Game).
    explicit Menu(StoreKeys keys = {}) : game(1, std::move(keys)) {
        game.ticks();
        if (!game.shell().screen(ScreenKind::LevelSelect)) {
            // Drops the start-up sounds, so the counts in a test begin with this menu entry.
            // Without it a check such as one `ui_levelselect` could count sounds from before the
            // menu.
            game.sound().clearEvents();
            game.shell().select_the_level();
            game.ticks();
        }
    }

    ClipPtr menu() { return game.find("mission_selecter"); }
    std::string label() { return menu()->currentLabel(); }
    int frame() { return menu()->currentFrame(); }
    ClipPtr page(const std::string& child) { return menu()->child(child); }
    // A missing field gives a marker text that no expectation matches, so the failure names the
    // field instead of crashing on a null clip.
    std::string text(const std::string& field) {
        ClipPtr c = page(field);
        return c ? c->text() : "<missing " + field + ">";
    }

    // Taps the middle of a control found by a dotted path from the stage.
    void tap(const std::string& path) {
        ClipPtr c = game.find(path);
        // A fatal assertion leaves only this helper; the calling test runs on, so a mistyped path
        // shows up first here and then in the checks that follow.
        ASSERT_TRUE(c) << path;
        Rect b = c->stageBounds();
        game.tap((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
    }
    void tapMenu(const std::string& control) { tap("mission_selecter." + control); }

    // A new menu entry, as when a play screen ends (the music was stopped by the shell).
    void reenter(bool fromPlay = true) {
        // The channel and the flag change together because the menu decides by the flag: with
        // `musicPlaying` left true, the entry would start no music.
        if (fromPlay) {
            game.sound().stop(G::musicChannel);
            G::musicPlaying = false;
        }
        game.shell().select_the_level();
        game.ticks();
    }

    // Counts since the last `clearEvents()`, not since the last tap or entry, so the numbers add
    // up over a test.
    int plays(const std::string& sound) {
        int n = 0;
        for (const auto& e : game.sound().events())
            if (e.kind == RecordingSound::Kind::Play && e.name == sound) ++n;
        return n;
    }
    int stopAlls() {
        int n = 0;
        for (const auto& e : game.sound().events()) n += e.kind == RecordingSound::Kind::StopAll;
        return n;
    }
    // A reference into the harness's store, so it shows the latest save but must be copied to
    // outlive this Menu. Flags are read as bool and counters as int64_t; `std::get` with the wrong
    // one throws.
    const StoreKeys& record() { return game.store().stored.at(G::kRecordName); }
    bool recorded(const std::string& key) { return std::get<bool>(record().at(key)); }

    GameHarness game;
};

TEST(MenuEntry, FirstRunWithoutARecord) {
    Menu m;
    EXPECT_EQ(m.game.shell().shownScreens(), std::vector<std::string>{"level_selection"});
    // Saved before the game is marked as started.
    EXPECT_EQ(m.record().size(), 64u);
    EXPECT_FALSE(m.recorded("missionBottle"));
    // The live flag is already on while the record still holds false. The next menu entry saves
    // it, which is what the last check on `missionBottle` in ReturnFromPlay relies on.
    EXPECT_TRUE(G::missionBottle);
    EXPECT_EQ(m.label(), "starter");
    EXPECT_FALSE(m.page("achNewImg")->visible());
    EXPECT_EQ(m.plays("ui_levelselect"), 1);
    EXPECT_EQ(m.plays("menuMusic"), 1);
    EXPECT_TRUE(G::musicPlaying);
    EXPECT_TRUE(m.game.sound().isPlaying(G::musicChannel));
    EXPECT_TRUE(G::missionArray.empty());

    m.tapMenu("selectMission");
    // Frame 1 is the mission list, and tests use this number to tell that a tap on a locked slot
    // led nowhere.
    EXPECT_EQ(m.frame(), 1);
    EXPECT_EQ(m.plays("ui_levelselect"), 2);
    EXPECT_TRUE(m.game.find("magTransition")->isPlaying());
    // `missionN` is the cover over slot N, so visible means locked. The loop starts at 1 because
    // slot 0 is open from the beginning.
    for (int k = 1; k < 18; ++k) EXPECT_TRUE(m.page("mission" + std::to_string(k))->visible()) << k;
    // Only slot 0 answers; a locked button is silent.
    for (int k = 17; k >= 1; --k) {
        m.tapMenu("touch_mission" + std::to_string(k));
        EXPECT_EQ(m.frame(), 1) << k;
    }
    EXPECT_EQ(m.plays("ui_briefing"), 0);
    m.tapMenu("touch_mission0");
    EXPECT_EQ(m.label(), "training");
    EXPECT_EQ(m.plays("ui_briefing"), 1);
    EXPECT_TRUE(m.page("touch_mission0_deploy"));
}

TEST(MenuEntry, EveryEntryZeroesTheMissionCountersAndEmptiesTheLevelList) {
    Menu m;
    G::mshots = 5, G::mhits = 4, G::chalShots = 3, G::chalHits = 2, G::chalScore = 9;
    m.reenter();
    // One sum is enough because the values set above are all positive (5 + 4 + 3 + 2 = 14): a
    // single counter left alone would keep it above zero.
    EXPECT_EQ(G::mshots + G::mhits + G::chalShots + G::chalHits, 0);
    EXPECT_EQ(G::chalScore, 9) << "the challenge score is the challenge's own";
}

TEST(MenuEntry, MusicStartsOnlyWhenOffAndSwitchedOn) {
    struct Case {
        bool playing, playMusic;
        int started;
    } cases[] = {{false, true, 1}, {true, true, 0}, {false, false, 0}, {true, false, 0}};
    for (const Case& c : cases) {
        Menu m;
        if (!c.playing) m.game.sound().stop(G::musicChannel);
        G::musicPlaying = c.playing;
        G::playMusic = c.playMusic;
        m.game.sound().clearEvents();
        // Calls the shell directly, since `reenter()` would stop the music and clear the flag, and
        // the rows with music already playing could not be tested. No tick follows: the music has
        // to start within the call.
        m.game.shell().select_the_level();
        EXPECT_EQ(m.plays("menuMusic"), c.started) << c.playing << c.playMusic;
        if (c.started) {
            EXPECT_TRUE(G::musicPlaying);
            EXPECT_EQ(m.game.sound().soundOf(G::musicChannel), "menuMusic");
            // The music must be the last sound event of the entry for `back()` to find it, so a
            // sound added after it in the menu's entry would break this line.
            EXPECT_EQ(m.game.sound().events().back().loops, 99);
        }
    }
}

// `showCredits` is used up by one entry: it sends the menu to the credits page with the `credits`
// sound in place of the menu music, and is cleared at once so that the following entry is
// ordinary.
TEST(MenuEntry, AfterTheLastMissionTheCreditsShowOnceAndBackRestartsTheMusic) {
    Menu m;
    G::showCredits = true;
    G::achNew = true;
    G::playMusic = false;  // the restart on the way back ignores the setting
    m.game.sound().clearEvents();
    m.reenter();
    EXPECT_EQ(m.frame(), 24);
    EXPECT_EQ(m.label(), "credits");
    EXPECT_EQ(m.plays("credits"), 1);
    EXPECT_EQ(m.plays("menuMusic"), 0);
    EXPECT_FALSE(G::showCredits);
    EXPECT_FALSE(G::musicPlaying);

    m.tapMenu("back_starter");
    // Going back silences everything first and then starts the menu music, so the credits sound
    // does not play on under it.
    EXPECT_EQ(m.stopAlls(), 1);
    EXPECT_EQ(m.plays("menuMusic"), 1);
    EXPECT_TRUE(G::musicPlaying);
    EXPECT_EQ(m.plays("ui_back"), 1);
    EXPECT_EQ(m.label(), "starter");
    // `achNew` is still set, yet the way back from the credits leaves the badge hidden. The
    // ordinary entry below shows it without the flag being set again.
    EXPECT_FALSE(m.page("achNewImg")->visible());

    // The next entry is an ordinary one.
    m.reenter();
    EXPECT_EQ(m.label(), "starter");
    EXPECT_TRUE(m.page("achNewImg")->visible());
}

TEST(MenuEntry, TheBackControlAsksForTheTitleScreen) {
    Menu m;
    m.tapMenu("back");
    EXPECT_EQ(m.plays("ui_back"), 1);
    // Until the title screen exists the shell falls back to a new menu.
    std::vector<std::string> shown = m.game.shell().shownScreens();
    // Fatal, because the next line indexes the first element.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0] == "splash" || shown[0] == "level_selection");
}

TEST(MissionList, WinsOpenTheNextSlotOnly) {
    Menu m;
    for (int k = 0; k <= 4; ++k) G::missionWon(k) = true;
    m.reenter();
    m.tapMenu("selectMission");
    // A slot opens when the one before it is won: wins in slots 0 to 4 uncover 1 to 5, and the
    // covers from 6 up stay.
    for (int k = 1; k < 18; ++k) EXPECT_EQ(m.page("mission" + std::to_string(k))->visible(), k > 5) << k;
    m.tapMenu("touch_mission6");
    EXPECT_EQ(m.frame(), 1);
    m.tapMenu("touch_mission5");
    EXPECT_EQ(m.label(), "hospital");
    // The number in a deploy control is not the slot number: slot 5, the hospital, is deployed by
    // `touch_mission3_deploy`. The roster holds the pairing, so neither name can be built from the
    // other.
    EXPECT_TRUE(m.page("touch_mission3_deploy"));
    m.tapMenu("back_briefing");
    EXPECT_EQ(m.frame(), 1);
    EXPECT_FALSE(m.page("mission5")->visible()) << "the covers are set again";
    m.tapMenu("back_starter");
    EXPECT_EQ(m.label(), "starter");
}

TEST(MissionList, EveryBriefingHasItsLabelDeployControlAndBack) {
    Menu m;
    // Seventeen wins, slots 0 to 16, are enough to open slot 17; winning the last slot opens
    // nothing further in the list.
    for (int k = 0; k < 17; ++k) G::missionWon(k) = true;
    m.reenter();
    m.tapMenu("selectMission");
    for (const MissionSlot& slot : missionRoster()) {
        m.tapMenu(slot.listControl);
        EXPECT_EQ(m.label(), slot.briefing) << slot.slot;
        EXPECT_TRUE(m.page(slot.deployControl)) << slot.slot;
        m.tapMenu("back_briefing");
        // Fatal, because the next round taps a control of the list and would report misleading
        // failures from any other page.
        ASSERT_EQ(m.frame(), 1);
    }
}

TEST(Deploy, ALevelOfThisBuildGoesToItsPlayScreen) {
    Menu m;
    if (!levelExists("bg_mission0")) GTEST_SKIP() << "bg_mission0 is not in this build";
    m.tapMenu("selectMission");
    m.tapMenu("touch_mission0");
    m.tapMenu("touch_mission0_deploy");
    EXPECT_EQ(m.plays("ui_start"), 1);
    EXPECT_FALSE(G::practiseMission);
    // A build may hold the level but no play screen. Then just the sound and the practice flag are
    // checked.
    if (screenExists("the_game_itself")) {
        EXPECT_EQ(m.game.shell().shownScreens(), std::vector<std::string>{"the_game_itself"});
        EXPECT_FALSE(G::musicPlaying);
    }
}

TEST(Deploy, ALevelNotInThisBuildDoesNothing) {
    const char* missing = "bg_mission2";  // slot 3
    if (levelExists(missing)) GTEST_SKIP() << missing << " is in this build";
    Menu m;
    // This single win opens slot 3, although no earlier mission is marked as won: each slot looks
    // at the one before it and not at the whole chain.
    G::mission2b = true;
    m.reenter();
    m.tapMenu("selectMission");
    m.tapMenu("touch_mission3");
    ASSERT_EQ(m.label(), "briefcase");
    m.tapMenu("touch_mission2_deploy");
    // The refusal has to come before any side effect: no start sound, no change of page, nothing
    // in `missionArray` and no change of screen.
    EXPECT_EQ(m.plays("ui_start"), 0);
    EXPECT_EQ(m.label(), "briefcase");
    EXPECT_TRUE(G::missionArray.empty());
    EXPECT_EQ(m.game.shell().shownScreens(), std::vector<std::string>{"level_selection"});
}

TEST(Deploy, LockedRangesAndChallengesAreSilentAndInert) {
    struct Case {
        const char* page;
        const char* deploy;
        const char* cover;
        bool* unlock;
    } cases[] = {
        {"practiseRange", "practise2_deploy", "pracPistol", &G::practisePistol},
        {"practiseRange", "practise3_deploy", "pracM4", &G::practiseM4},
        {"challenges", "kickUps_deploy", "chalPistol", &G::challengePistol},
        {"challenges", "timedAssault_deploy", "chalM4", &G::challengeM4},
    };
    // Each row runs with the flag off and on, in a new game each time. The flag is set after the
    // menu is up and no new entry follows, so the page must read it when it opens.
    for (const Case& c : cases) {
        for (bool unlocked : {false, true}) {
            Menu m;
            *c.unlock = unlocked;
            m.tapMenu(c.page);
            EXPECT_EQ(m.plays("ui_briefing"), 1);
            EXPECT_EQ(m.page(c.cover)->visible(), !unlocked) << c.cover;
            // Compares the total number of sound events, so any sound from a locked control fails
            // the test, not just `ui_start`.
            int sounds = int(m.game.sound().events().size());
            m.tapMenu(c.deploy);
            if (!unlocked) {
                EXPECT_EQ(int(m.game.sound().events().size()), sounds) << c.deploy;
                EXPECT_TRUE(G::missionArray.empty());
                EXPECT_FALSE(G::practiseMission);
            }
        }
    }
}

// The quotient is formed in floating point, multiplied by 100 and then floored. 29 / 100 is stored
// slightly below 0.29, so the product is 28.999999999999996 and the text reads 28; multiplying
// first would give 29. No shots count as 0 percent. The bar takes the percentage as its frame,
// held within 1 to 100: 0 percent shows frame 1, and 4 hits from 3 shots read 133 but stop at
// frame 100.
TEST(Statistics, PercentagesTakeTheQuotientFirstThenFloor) {
    struct Case {
        int32_t shots, hits;
        const char* perc;
        int barFrame;
    } cases[] = {
        {100, 29, "28", 28}, {100, 58, "57", 57}, {0, 0, "0", 1},   {10, 0, "0", 1},
        {3, 4, "133", 100},  {1, 1, "100", 100},  {3, 1, "33", 33}, {200, 1, "0", 1},
    };
    // Ties a pair of counters to the text and the bar that show them. The last row is the overall
    // accuracy, which has its own counters and is not summed from the three weapons.
    struct Weapon {
        int32_t *shots, *hits;
        const char *perc, *bar;
    } weapons[] = {
        {&G::sniperShots, &G::sniperHits, "sniperPerc", "sniperBar"},
        {&G::pistolShots, &G::pistolHits, "pistolPerc", "pistolBar"},
        {&G::arShots, &G::arHits, "arPerc", "arBar"},
        {&G::shots, &G::hits, "accuracy", "accBar"},
    };
    for (const Case& c : cases) {
        Menu m;
        // Set after the menu is up and without a new entry, so the page has to work out its texts
        // when it is opened.
        for (const Weapon& w : weapons) *w.shots = c.shots, *w.hits = c.hits;
        m.tapMenu("statistics");
        ASSERT_EQ(m.label(), "statistics");
        for (const Weapon& w : weapons) {
            EXPECT_EQ(m.text(w.perc), c.perc) << c.hits << "/" << c.shots << " " << w.perc;
            EXPECT_EQ(m.page(w.bar)->currentFrame(), c.barFrame) << c.hits << "/" << c.shots << " " << w.bar;
        }
        EXPECT_EQ(m.text("shots"), std::to_string(c.shots));
        EXPECT_EQ(m.text("sniperHits"), std::to_string(c.hits));
    }
}

// The rate is wins over wins plus fails, by the same quotient-first rule: 1 win and 2 fails give
// 33, and 29 wins with 71 fails give 28. Without a win the field is not written at all, even after
// 3 fails, and keeps the text it has in the artwork.
TEST(Statistics, WinRateOnlyOnceAMissionHasBeenWon) {
    struct Case {
        int32_t wins, fails;
        bool written;
        const char* perc;
    } cases[] = {{0, 0, false, ""}, {0, 3, false, ""}, {1, 2, true, "33"}, {3, 0, true, "100"}, {29, 71, true, "28"}};
    for (const Case& c : cases) {
        Menu m;
        G::wins = c.wins, G::fails = c.fails, G::perfectWin = 2, G::kills = 41;
        // Reads the artwork's own text from a separate copy of the clip that no menu code has
        // touched. The copy must go to the statistics page first, because `winPerc` is looked up
        // among the children of that page.
        const std::string before = [&] {
            ClipDefPtr def = AssetLibrary::instance().clip("mission_selecter");
            ClipPtr fresh = Clip::create(def);
            fresh->gotoAndStop("statistics");
            return fresh->child("winPerc")->text();
        }();
        m.tapMenu("statistics");
        EXPECT_EQ(m.text("winPerc"), c.written ? std::string(c.perc) : before) << c.wins << " " << c.fails;
        EXPECT_EQ(m.text("wins"), std::to_string(c.wins));
        EXPECT_EQ(m.text("fails"), std::to_string(c.fails));
        EXPECT_EQ(m.text("perfectWin"), "2");
        EXPECT_EQ(m.text("kills"), "41");
    }
}

TEST(Challenges, BestScoresAndTheLeadingZeroOfTheSeconds) {
    struct Case {
        int32_t secs;
        bool zero;
    } cases[] = {{8, true}, {9, false}, {0, true}, {10, false}, {59, false}};
    for (const Case& c : cases) {
        Menu m;
        G::score_towers = 12345, G::score_kickUps2 = 77;
        G::score_timedMins = 1, G::score_timedSecs = c.secs, G::score_timedMils = 4;
        m.tapMenu("challenges");
        ASSERT_EQ(m.label(), "challenges");
        // The leading zero is a clip of its own beside the text, so the text stays unpadded: 8
        // seconds give the text 8 with `zero` visible.
        EXPECT_EQ(m.page("zero")->visible(), c.zero) << c.secs;
        EXPECT_EQ(m.text("score_timedSecs"), std::to_string(c.secs));
        EXPECT_EQ(m.text("score_timedMins"), "1");
        EXPECT_EQ(m.text("score_timedMils"), "4");
        EXPECT_EQ(m.text("score_towers"), "12345");
        EXPECT_EQ(m.text("score_kickUps2"), "77");
    }
}

// The rows stand on both sides of each limit: 24 and 25 shots without a miss for sharpshooter, 99
// and 100 for marksman, 99 and 100 kills for headhunter, 299 and 300 for bloodthirsty. The row 25
// / 24 shows that one miss is enough to lose sharpshooter, and 99 / 120 shows that marksman's
// limit counts shots, not hits, which may exceed the shots.
TEST(MenuAwards, TheFourChecksAtEveryEntry) {
    struct Case {
        int32_t shots, hits, kills;
        bool sharpshooter, marksman, headhunter, bloodthirsty;
    } cases[] = {
        {24, 24, 99, false, false, false, false},  {25, 25, 100, true, false, true, false},
        {25, 24, 0, false, false, false, false},   {100, 100, 299, true, true, true, false},
        {100, 101, 300, true, true, true, true},   {99, 120, 0, true, false, false, false},
    };
    for (const Case& c : cases) {
        // A new Menu for each row, because the expectations need the awards of the row before to
        // be gone; the row 25 / 24 follows one that earned sharpshooter.
        Menu m;
        G::shots = c.shots, G::hits = c.hits, G::kills = c.kills;
        // Starts above zero to show that awards are added to the total: the row with 300 kills
        // earns four and ends at 7.
        G::achGot = 3;
        m.reenter();
        int earned = c.sharpshooter + c.marksman + c.headhunter + c.bloodthirsty;
        EXPECT_EQ(G::sharpshooter, c.sharpshooter) << c.shots << "/" << c.hits << "/" << c.kills;
        EXPECT_EQ(G::marksman, c.marksman) << c.shots << "/" << c.hits << "/" << c.kills;
        EXPECT_EQ(G::headhunter, c.headhunter) << c.kills;
        EXPECT_EQ(G::bloodthirsty, c.bloodthirsty) << c.kills;
        EXPECT_EQ(G::achGot, 3 + earned);
        EXPECT_EQ(G::achNew, earned > 0);
        EXPECT_EQ(m.page("achNewImg")->visible(), earned > 0);
        // Judged once: the next entry earns nothing more.
        m.reenter();
        EXPECT_EQ(G::achGot, 3 + earned);
    }
}

// An entry saves first and judges the awards afterwards. The first entry therefore sets the live
// flag but stores the old state, with `achGot` 0, and the second one stores the award and the
// count 1.
TEST(MenuAwards, ReachTheRecordOnlyAtTheNextEntry) {
    Menu m;
    G::shots = G::hits = 30;
    m.reenter();
    EXPECT_TRUE(G::sharpshooter);
    EXPECT_FALSE(m.recorded("sharpshooter"));
    EXPECT_EQ(std::get<int64_t>(m.record().at("achGot")), 0);
    m.reenter();
    EXPECT_TRUE(m.recorded("sharpshooter"));
    EXPECT_EQ(std::get<int64_t>(m.record().at("achGot")), 1);
}

TEST(MenuAwards, AnAwardLostToAnExitIsEarnedAgainAfterRestart) {
    StoreKeys saved;
    {
        Menu m;
        G::kills = 150;
        m.reenter();  // saves kills 150, then awards headhunter
        EXPECT_TRUE(G::headhunter);
        // Copied inside the block, since `record()` refers into a store that goes away with this
        // Menu. The copy holds 150 kills but no award, as if the game had been closed right after
        // the entry.
        saved = m.record();
    }
    Menu again(saved);
    EXPECT_TRUE(G::headhunter);
    // One and not two: the saved count was taken before the award, so earning it again does not
    // count it twice.
    EXPECT_EQ(G::achGot, 1);
    EXPECT_EQ(G::kills, 150);
}

TEST(AchievementsPage, OpensTheListClearsTheBadgeAndGoesBackHome) {
    Menu m;
    G::firstkill = G::marksman = true;
    // Set by hand to match the two flags above; the screen shows this counter.
    G::achGot = 2;
    G::achNew = true;
    m.reenter();
    ASSERT_TRUE(m.page("achNewImg")->visible());
    m.tapMenu("achievements");
    EXPECT_EQ(m.label(), "achievements");
    EXPECT_FALSE(G::achNew);
    ClipPtr screen = m.game.find("achievementsList");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->child("achGot")->text(), "2");
    ClipPtr list = screen->child("list");
    // The clip named after a key is the cover over that entry, so it shows while the achievement
    // is not earned.
    for (const Achievement& a : achievementCatalogue())
        EXPECT_EQ(list->child(a.key)->visible(), !*a.flag) << a.key;
    EXPECT_EQ(list->child("name_firstkill")->text(), findAchievement("firstkill")->name);

    m.tap("achievementsList.back_starter");
    EXPECT_FALSE(m.game.find("achievementsList"));
    EXPECT_EQ(m.label(), "starter");
    EXPECT_FALSE(m.page("achNewImg")->visible());
    EXPECT_EQ(m.plays("ui_back"), 1);
    // `list` still holds the clip after its screen has gone, so the handler can be checked on it.
    // A handler left behind would go on moving a list nobody sees.
    EXPECT_FALSE(list->hasTickHandler("listScroll")) << "the closed list no longer scrolls";
}

// The list moves by a quarter of the finger's travel since the last 200 ms sample, per tick.
class ListScroll : public ::testing::Test {
protected:
    void SetUp() override {
        m.tapMenu("achievements");
        list = m.game.find("achievementsList.list");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use `list`
        // without checking it.
        ASSERT_TRUE(list);
    }
    Menu m;
    ClipPtr list;
    static constexpr float kX = 620;  // on the list, right of the left column
};

TEST_F(ListScroll, StartsAtTheTopAndFollowsTheFinger) {
    EXPECT_EQ(list->y(), achievements::kListMax);
    m.game.down(kX, 480);
    m.game.ticks();
    m.game.move(kX, 400);  // 80 up: 20 a tick until the next sample
    m.game.ticks(2);
    // A quarter of 80 is 20 pixels a tick, so two ticks take the list from 305 to 265.
    EXPECT_FLOAT_EQ(list->y(), 305 - 40);
    m.game.ticks(10);  // the sample catches up with the finger: the list rests
    float rest = list->y();
    m.game.ticks(5);
    EXPECT_FLOAT_EQ(list->y(), rest);
    // The list went on moving after the two ticks, up to the next sample, so it rests above 265.
    EXPECT_LT(rest, 305 - 40);
}

TEST_F(ListScroll, ClampsAtBothEnds) {
    // Long drags, 40 pixels a tick, again and again.
    auto drag = [&](float from, float to) {
        m.game.down(kX, from);
        m.game.ticks();
        const float step = to > from ? 40 : -40;
        // One loop for both directions: the sign of `step` picks the end test. From 600 to 40 it
        // makes 14 moves, the last one exactly at 40.
        for (float y = from + step; step > 0 ? y <= to : y >= to; y += step) {
            m.game.move(kX, y);
            m.game.ticks();
            EXPECT_GE(list->y(), achievements::kListMin);
            EXPECT_LE(list->y(), achievements::kListMax);
        }
        m.game.up(kX, to);
        m.game.ticks();
    };
    // The whole range is 655 pixels, from 305 to -350. Repeated drags push on past the end, so the
    // list must stand exactly on its limit afterwards.
    for (int i = 0; i < 4; ++i) drag(600, 40);
    EXPECT_EQ(list->y(), -350);
    for (int i = 0; i < 4; ++i) drag(40, 600);
    EXPECT_EQ(list->y(), 305);
}

TEST_F(ListScroll, ReleasingOrLeavingTheListStopsItAtOnce) {
    for (bool leave : {false, true}) {
        // Starts well inside the range, so that a list standing still has been stopped by the
        // finger and not by a limit.
        list->setY(0);
        m.game.down(kX, 500);
        m.game.ticks();
        m.game.move(kX, 300);
        m.game.ticks(2);
        if (leave) m.game.move(100, 300);  // onto the left column
        else m.game.up(kX, 300);
        // Read before any further tick: letting go or leaving the list must cancel the movement at
        // once, not at the next sample.
        float at = list->y();
        m.game.ticks(10);
        EXPECT_EQ(list->y(), at) << leave;
        // Shows that the list was moving before it stopped; otherwise a list that never scrolled
        // would pass.
        EXPECT_LT(at, 0) << leave;
        if (leave) m.game.up(100, 300);
    }
}

TEST(ReturnFromPlay, QuittingAMissionSavesAtTheMenuEntry) {
    if (!levelExists("bg_mission0") || !screenExists("the_game_itself")) GTEST_SKIP() << "no playable mission yet";
    Menu m;
    ASSERT_TRUE(m.game.deploy("bg_mission0"));
    ASSERT_EQ(m.game.shell().shownScreens(), std::vector<std::string>{"the_game_itself"});
    // Set while the play screen is up and well after the first save, so a 7 in the record can only
    // come from the save at the return to the menu.
    G::shots = 7;  // progress made while playing
    m.game.tilt(0, -0.9f);
    m.game.ticks(31);
    m.game.down(78, 50);  // the in-game menu tab
    m.game.up(78, 50);
    // Gives the in-game menu time to open before its Yes control is looked up and its place on the
    // stage is read.
    m.game.ticks(14);
    ClipPtr yes = m.game.find("menuClip.touchYes");
    ASSERT_TRUE(yes);
    Rect b = yes->stageBounds();
    m.game.down((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
    m.game.up((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
    m.game.ticks();
    EXPECT_EQ(m.game.shell().shownScreens(), std::vector<std::string>{"level_selection"});
    EXPECT_EQ(std::get<int64_t>(m.record().at("shots")), 7);
    EXPECT_TRUE(m.recorded("missionBottle"));
    // Deploying had switched the music flag off, so this entry is the one that starts the music
    // again.
    EXPECT_TRUE(G::musicPlaying);
    EXPECT_EQ(m.label(), "starter");
}

TEST(Catalogue, EighteenKeysWithTheirFlagsInListOrder) {
    const char* order[] = {"highlytrained", "firstkill",   "extraaccurate", "nochance",     "loudsurprise",
                           "dietired",      "savior",      "speedhunter",   "outoforder",   "guardian",
                           "m4mastery",     "pistolmastery", "headhunter",  "bloodthirsty", "sharpshooter",
                           "marksman",      "veskar",      "orlinveskar"};
    ASSERT_EQ(achievementCatalogue().size(), 18u);
    for (size_t i = 0; i < 18; ++i) {
        const Achievement& a = achievementCatalogue()[i];
        EXPECT_STREQ(a.key, order[i]);
        // The flag is the saved member of the same name.
        auto it = std::find_if(savedMembers().begin(), savedMembers().end(),
                               [&](const SavedMember& s) { return std::string(s.key) == a.key; });
        // Fatal, because the next line reads through the iterator.
        ASSERT_NE(it, savedMembers().end()) << a.key;
        // Compares addresses, not values: the list and the save must share one variable, or an
        // award could show in the list and never reach the record.
        EXPECT_EQ(it->flag, a.flag) << a.key;
        EXPECT_GT(std::string(a.name).size(), 0u);
        EXPECT_GT(std::string(a.how).size(), 0u);
    }
}

// The same rule as on the statistics page, tested without the menu. The result is cut and not
// rounded, so 2 / 3 gives 66, and a whole of 0 gives 0 even when the part is 3, where the division
// would have no finite result.
TEST(Catalogue, PercentOfTakesTheQuotientFirst) {
    struct Case {
        double part, whole;
        int p;
    } cases[] = {{29, 100, 28}, {58, 100, 57}, {4, 3, 133}, {0, 5, 0}, {3, 0, 0}, {1, 3, 33}, {2, 3, 66}};
    for (const Case& c : cases) EXPECT_EQ(percentOf(c.part, c.whole), c.p) << c.part << "/" << c.whole;
}

}  // namespace
}  // namespace ls

namespace ls {
namespace {

// Every page of the menu clip and the list screen: texts of at least 18 stage pixels and
// controls of at least 80 x 80, as placed by the game (origin at the stage centre).
void checkReadable(const Clip& c, const std::string& where, std::vector<std::string>& problems) {
    if (const TextField* t = c.textField()) {
        Matrix m = c.stageMatrix();
        // The square root of the determinant is the mean scale of both axes and does not change
        // with rotation. A text of size 30 under a scale of 0.5 counts as 15 pixels and is
        // reported.
        float scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
        if (t->size * scale < 18) problems.push_back(where + ": text '" + t->text + "' below 18 px");
    }
    if (c.touchTarget()) {
        Rect b = c.stageBounds();
        if (b.x1 - b.x0 < 80 || b.y1 - b.y0 < 80) problems.push_back(where + ": control " + c.name() + " below 80 px");
    }
    // Goes down the whole tree and collects the problems instead of stopping at the first, so one
    // run lists everything too small.
    for (int i = 0; i < c.numChildren(); ++i) checkReadable(*c.childAt(i), where, problems);
}

TEST(MenuArt, EveryPageReadsAndEveryControlTakesAThumb) {
    GameHarness game;
    std::vector<std::string> problems;
    ClipPtr menu = AssetLibrary::instance().make("mission_selecter", "mission_selecter");
    ClipPtr holder = Clip::container("holder");
    // The scale and the place of the holder count, because both checks measure in stage pixels and
    // not in the clip's own units.
    holder->setPosition(480, 320);
    game.stage().root().addChild(holder);
    holder->addChild(menu);
    ASSERT_EQ(menu->totalFrames(), 25);
    for (int f = 1; f <= menu->totalFrames(); ++f) {
        // The children depend on the frame, so the tree is walked again after each jump. Frames
        // count from 1.
        menu->gotoAndStop(f);
        checkReadable(*menu, "frame " + std::to_string(f) + " " + menu->currentLabel(), problems);
    }
    // The loop has left the menu on its last frame, so this ties the achievements page to frame
    // 25.
    EXPECT_EQ(menu->currentLabel(), "achievements");
    menu->gotoAndStop("credits");
    // Keeps the label and the number together: the credits test above expects frame 24 directly.
    EXPECT_EQ(menu->currentFrame(), 24);
    ClipPtr list = AssetLibrary::instance().make("achievements_list", "achievementsList");
    holder->addChild(list);
    checkReadable(*list, "achievements_list", problems);
    for (const std::string& p : problems) ADD_FAILURE() << p;
    ClipPtr bar = AssetLibrary::instance().make("statBar");
    // The statistics page uses the percentage as the frame number, up to 100, so a shorter bar
    // could not show full accuracy.
    EXPECT_GE(bar->totalFrames(), 100);
}

}  // namespace
}  // namespace ls
