// The title screen through the real game: the intro and the menu music, Continue and its
// presence check, New Game, the aiming choice, the panels, the links and exit.
#include <gtest/gtest.h>

#include <functional>

#include "../support/game_harness.h"
#include "assets/library.h"
#include "platform/services/log.h"
#include "platform/services/system.h"

namespace ls {
namespace {

// The intro's last frame. The first test checks it against the clip's own frame count, and the
// others use it to tell that the intro is over.
constexpr int kIntroEnd = 420;

// Builds a record with every saved member in it: flags are true and numbers are 7. Tests that
// start from it can tell a kept value (true, 7) from a reset one (false, 0).
StoreKeys presentRecord() {
    StoreKeys keys;
    for (const SavedMember& m : savedMembers()) {
        // The value types matter: later checks read the record with std::get<bool> and
        // std::get<int64_t>, which throw when the other type is held.
        if (m.flag) keys[m.key] = true;
        else keys[m.key] = int64_t(7);
    }
    return keys;
}

// The game at start-up, with helpers to press the title screen's controls as a finger would.
class Title {
public:
    // With no argument the record is empty, which is how the tests set up a first run.
    explicit Title(StoreKeys record = {}) : game(1, std::move(record)) {}

    GameHarness game;

    // Gives a null pointer when nothing on the stage has this path, so tests also use it to check
    // that a panel is closed. Look a clip up again after a screen change, as the old one may have
    // left the stage.
    ClipPtr find(const std::string& path) { return game.find(path); }
    ClipPtr intro() { return find("splashClip.intro"); }

    // Taps the middle of a control; fails the test if a finger there would not reach it.
    void click(const std::string& path) {
        // The ASSERT lines end only this helper, not the test that called it: a failed click is
        // reported, but the test goes on without the tap.
        ClipPtr c = find(path);
        ASSERT_TRUE(c) << path << " is not on the stage";
        Rect b = c->stageBounds();
        Vec2 p{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
        ASSERT_EQ(game.stage().touchTargetAt(p), c.get()) << "a tap on " << path << " lands elsewhere";
        game.tap(p.x, p.y);
    }

    // Counts the plays since the game started, not since the last call. Tests that care about one
    // step compare the count before and after it.
    int plays(const std::string& sound) {
        int n = 0;
        for (const auto& e : game.sound().events())
            n += e.kind == RecordingSound::Kind::Play && e.name == sound;
        return n;
    }
    // Counts plays of any sound, the menu music included, so a zero means complete silence up to
    // now.
    int sounds() {
        int n = 0;
        for (const auto& e : game.sound().events()) n += e.kind == RecordingSound::Kind::Play;
        return n;
    }
    // Tick of the first play only; -1 if the sound has not been played.
    long long tickOfPlay(const std::string& sound) {
        for (const auto& e : game.sound().events())
            if (e.kind == RecordingSound::Kind::Play && e.name == sound) return e.tick;
        return -1;
    }
    std::vector<std::string> screens() { return game.shell().shownScreens(); }
    // The record as the store holds it now, as opposed to the live values in globalVar. It has to
    // exist in the store before this is called.
    const StoreKeys& stored() { return game.store().stored.at(globalVar::kRecordName); }
    // Needs the title screen on the stage, since the intro is looked up and read on every check.
    // The limit of 600 leaves room over the 420 frames, and a stuck intro fails here instead of
    // hanging.
    void finishIntro() {
        ASSERT_TRUE(game.tickUntil([&] { return intro()->currentFrame() == kIntroEnd; }, 600));
        game.ticks();
    }
};

// Compared with the whole list of shown screens, so a second screen left open beside the expected
// one fails the test too.
const std::vector<std::string> kTitle{"splash"};
const std::vector<std::string> kMenu{"level_selection"};

TEST(TitleIntro, FirstRunPlaysTheIntroThenStartsTheMusicOnItsLastFrame) {
    Title t;
    ASSERT_EQ(t.screens(), kTitle);
    ClipPtr intro = t.intro();
    ASSERT_TRUE(intro);
    ASSERT_EQ(intro->totalFrames(), kIntroEnd);
    EXPECT_TRUE(intro->isPlaying());
    // Leaves room for a frame or so of start-up while still showing that the intro began at its
    // start.
    EXPECT_LT(intro->currentFrame(), 3);

    // The music waits for the tick on which the intro shows its last picture.
    long long lastFrameTick = -1;
    // The count is checked before each step, so the music must still be silent just before the
    // last frame appears. If that frame never comes, lastFrameTick stays -1 and the assertion
    // after the loop fails.
    for (int i = 0; i < 600 && lastFrameTick < 0; ++i) {
        EXPECT_EQ(t.plays("menuMusic"), 0) << "at frame " << intro->currentFrame();
        t.game.ticks();
        if (intro->currentFrame() == kIntroEnd) lastFrameTick = t.game.session().tick();
    }
    ASSERT_GT(lastFrameTick, 0);
    EXPECT_EQ(t.plays("menuMusic"), 1);
    // Equal ticks, not just a later play: the music has to start on the very tick that brings up
    // frame 420.
    EXPECT_EQ(t.tickOfPlay("menuMusic"), lastFrameTick);
    EXPECT_TRUE(globalVar::introPlayed && globalVar::musicPlaying);
    EXPECT_TRUE(t.game.sound().isPlaying(globalVar::musicChannel));

    // It rests there and the music is not started again.
    t.game.ticks(200);
    EXPECT_EQ(intro->currentFrame(), kIntroEnd);
    EXPECT_FALSE(intro->isPlaying());
    EXPECT_EQ(t.plays("menuMusic"), 1);
}

TEST(TitleIntro, NoRecordDimsContinueWhichDoesNothingAndNewGameAsksForTheAiming) {
    Title t;
    EXPECT_FLOAT_EQ(t.find("splashClip.continueImage")->alpha(), 0.33f);
    EXPECT_TRUE(t.find("splashClip.warn")->visible());
    t.click("splashClip.continueGame");
    t.game.ticks(3);
    EXPECT_EQ(t.screens(), kTitle);
    // Three ticks are far from the end of the intro, so the menu music cannot be part of this
    // count.
    EXPECT_EQ(t.sounds(), 0) << "Continue without a record is silent";

    // Without a record there is nothing to lose, so New Game skips the confirmation panel and goes
    // straight to the aiming choice.
    t.click("splashClip.newGame");
    EXPECT_TRUE(t.find("menu_selectControl"));
    EXPECT_FALSE(t.find("menu_newGame"));
    EXPECT_EQ(t.plays("ui_tap"), 1);
}

TEST(TitleIntro, ARecordShowsContinueWhichGoesToTheMenu) {
    Title t(presentRecord());
    EXPECT_FLOAT_EQ(t.find("splashClip.continueImage")->alpha(), 1.0f);
    EXPECT_FALSE(t.find("splashClip.warn")->visible());
    t.click("splashClip.continueGame");
    EXPECT_EQ(t.screens(), kMenu);
    EXPECT_FALSE(t.game.shell().screen(ScreenKind::Splash));
}

// A record counts as present only when its own missionBottle is true.
TEST(TitleIntro, TheRecordsMissionBottleDecidesWhetherContinueIsOffered) {
    // Each edit starts from a full record, so a case differs from it only in what its edit
    // changes. The last case replaces the record altogether, to show that the other keys are not
    // needed.
    struct Case {
        const char* what;
        std::function<void(StoreKeys&)> edit;
        bool offered;
    };
    const Case cases[] = {
        {"every key true", [](StoreKeys&) {}, true},
        {"missionBottle false", [](StoreKeys& k) { k["missionBottle"] = false; }, false},
        {"no missionBottle", [](StoreKeys& k) { k.erase("missionBottle"); }, false},
        {"only missionBottle", [](StoreKeys& k) { k = {{"missionBottle", true}}; }, true},
    };
    for (const Case& c : cases) {
        StoreKeys keys = presentRecord();
        c.edit(keys);
        Title t(keys);
        // The warning is the opposite of the offer: it shows exactly when Continue does nothing.
        EXPECT_EQ(t.find("splashClip.warn")->visible(), !c.offered) << c.what;
        t.click("splashClip.continueGame");
        EXPECT_EQ(t.screens(), c.offered ? kMenu : kTitle) << c.what;
    }
}

TEST(TitleIntro, ReturningFromTheMenuShowsTheLastPictureAndKeepsTheOneMusicLoop) {
    Title t(presentRecord());
    t.finishIntro();
    // Kept for the end of the test: a restarted loop would show up as a second play or as another
    // channel.
    const int channel = globalVar::musicChannel;
    ASSERT_EQ(t.plays("menuMusic"), 1);
    t.click("splashClip.continueGame");
    ASSERT_EQ(t.screens(), kMenu);

    t.game.shell().show_splash();  // the menu's back control
    ASSERT_EQ(t.screens(), kTitle);
    // Checked before any tick runs, so an intro that began again from its first frame would be
    // caught here.
    EXPECT_EQ(t.intro()->currentFrame(), kIntroEnd);
    EXPECT_FALSE(t.intro()->isPlaying());
    t.game.ticks(30);
    EXPECT_EQ(t.intro()->currentFrame(), kIntroEnd);
    EXPECT_EQ(t.plays("menuMusic"), 1);
    EXPECT_EQ(globalVar::musicChannel, channel);
    EXPECT_TRUE(t.game.sound().isPlaying(channel));
}

TEST(TitleMusic, SwitchedDuringTheIntro) {
    struct Case {
        const char* what;
        int clicks;        // on the music switch, early in the intro
        int playsAtOnce;   // menuMusic plays right after the clicks
        int playsAtEnd;    // after the intro has finished
        int display;       // musicDisplay's frame
    };
    // With one click the music is off when the intro ends, so nothing plays and the display stays
    // on frame 2. With two, the second click starts the music at once, and the end of the intro
    // must not add a second play.
    const Case cases[] = {
        {"off: silent when the intro ends", 1, 0, 0, 2},
        {"off and on again: starts at once, not twice", 2, 1, 1, 1},
    };
    for (const Case& c : cases) {
        Title t;
        // Twenty ticks is well before frame 420, so any play counted right after the clicks comes
        // from the switch.
        t.game.ticks(20);
        for (int i = 0; i < c.clicks; ++i) t.click("splashClip.buttonMusic");
        EXPECT_EQ(t.plays("menuMusic"), c.playsAtOnce) << c.what;
        t.finishIntro();
        t.game.ticks(10);
        EXPECT_EQ(t.plays("menuMusic"), c.playsAtEnd) << c.what;
        EXPECT_EQ(globalVar::musicPlaying, c.playsAtEnd == 1) << c.what;
        EXPECT_EQ(t.find("splashClip.musicDisplay")->currentFrame(), c.display) << c.what;
        EXPECT_EQ(t.plays("ui_tap") + t.plays("ui_click"), 0) << "the switch makes no click sound";
    }
}

TEST(TitleMusic, SwitchingOffStopsTheLoopAndALaterTitleScreenShowsIt) {
    Title t(presentRecord());
    t.finishIntro();
    const int channel = globalVar::musicChannel;
    ASSERT_TRUE(t.game.sound().isPlaying(channel));
    t.click("splashClip.buttonMusic");
    EXPECT_FALSE(t.game.sound().isPlaying(channel));
    EXPECT_FALSE(globalVar::playMusic || globalVar::musicPlaying);

    t.click("splashClip.continueGame");
    t.game.shell().show_splash();
    t.game.ticks(5);
    EXPECT_EQ(t.find("splashClip.musicDisplay")->currentFrame(), 2);
    // The one play is the one from the end of the intro; coming back to the title adds none while
    // playMusic is false.
    EXPECT_EQ(t.plays("menuMusic"), 1) << "music off: the title screen does not start it";

    t.click("splashClip.buttonMusic");
    EXPECT_EQ(t.find("splashClip.musicDisplay")->currentFrame(), 1);
    EXPECT_EQ(t.plays("menuMusic"), 2);
    EXPECT_TRUE(globalVar::playMusic && globalVar::musicPlaying);
}

TEST(TitleNewGame, NoKeepsTheGameAndYesResetsItKeepingTheSettingsAndTowersBest) {
    Title t(presentRecord());
    // True going in and expected to be true still after Yes, unlike the progress flag mission5b,
    // which goes back to false.
    globalVar::achNew = true;
    t.click("splashClip.newGame");
    EXPECT_EQ(t.plays("ui_message"), 1);
    ASSERT_TRUE(t.find("menu_newGame"));
    EXPECT_FALSE(t.find("menu_selectControl"));

    t.click("menu_newGame.touchNo");
    EXPECT_FALSE(t.find("menu_newGame"));
    // This flag came from the record as true, so it shows that No reset nothing in memory; the
    // next check shows the stored record still has its 64 keys.
    EXPECT_TRUE(globalVar::mission5b);
    EXPECT_EQ(t.stored().size(), 64u);

    t.click("splashClip.newGame");
    auto titleSounds = [&] { return t.plays("ui_tap") + t.plays("ui_message") + t.plays("ui_click") + t.plays("ui_start"); };
    // Taken after New Game was pressed, so that the message sound of the panel opening is already
    // counted and only the Yes tap is measured.
    const int before = titleSounds();
    t.click("menu_newGame.touchYes");
    EXPECT_EQ(titleSounds(), before) << "the confirmation is silent";
    EXPECT_EQ(t.screens(), kMenu);
    // The settings and score_towers keep the values they had in the record (true and 7), while
    // another score, score_kickUps2, drops from 7 to 0.
    EXPECT_TRUE(globalVar::invertX && globalVar::invertY && globalVar::joystick);
    EXPECT_EQ(globalVar::score_towers, 7);
    EXPECT_EQ(globalVar::score_kickUps2, 0);
    EXPECT_FALSE(globalVar::mission5b);
    EXPECT_EQ(globalVar::shots, 0);
    EXPECT_EQ(globalVar::achGot, 0);
    EXPECT_TRUE(globalVar::achNew);

    // The menu entry wrote the reset members into the cleared record: no Continue yet.
    EXPECT_FALSE(std::get<bool>(t.stored().at("missionBottle")));
    EXPECT_EQ(std::get<int64_t>(t.stored().at("score_towers")), 7);
    EXPECT_EQ(std::get<int64_t>(t.stored().at("shots")), 0);
    // The record still exists with all its progress reset. Continue must be dimmed all the same,
    // because missionBottle is there but false.
    t.game.shell().show_splash();
    EXPECT_FLOAT_EQ(t.find("splashClip.continueImage")->alpha(), 0.33f);
    EXPECT_TRUE(t.find("splashClip.warn")->visible());
    t.click("splashClip.continueGame");
    EXPECT_EQ(t.screens(), kTitle);
}

TEST(TitleNewGame, TheAimingChoiceSetsTheControlsAndStartsTheTraining) {
    struct Case {
        const char* button;
        bool joystick;
        const char* trainingScreen;
    };
    const Case cases[] = {
        {"buttonTilt", false, "the_game_training"},
        {"buttonJoystick", true, "the_game_training_joystick"},
    };
    for (const Case& c : cases) {
        Title t;
        // Starts from the opposite setting, so the check passes only if the button really changes
        // it: for buttonTilt, joystick goes from true to false.
        globalVar::joystick = !c.joystick;
        t.click("splashClip.newGame");
        // Created after New Game was pressed, so the log lines counted below come from the aiming
        // choice alone.
        LogCapture log;
        t.click(std::string("menu_selectControl.") + c.button);
        EXPECT_EQ(globalVar::joystick, c.joystick) << c.button;
        EXPECT_EQ(t.plays("ui_start"), 1) << c.button;
        // Both outcomes are accepted, depending on whether the level and this training screen
        // exist in the build.
        if (levelExists("bg_bottle") && screenExists(c.trainingScreen)) {
            EXPECT_EQ(t.screens(), std::vector<std::string>{c.trainingScreen}) << c.button;
            EXPECT_TRUE(globalVar::missionBottle) << "making bg_bottle marks the game started";
        } else {
            // Until the training is built the choice lands on the menu, with one line.
            EXPECT_EQ(t.screens(), kMenu) << c.button;
            EXPECT_EQ(log.lines.size(), 1u) << c.button;
            // The menu entry saved the choice.
            EXPECT_EQ(std::get<bool>(t.stored().at("joystick")), c.joystick) << c.button;
        }
    }
}

TEST(TitleLinks, EachLinkOpensItsAddressFromTheSettings) {
    struct Case {
        const char* button;
        // A pointer to the Settings member, so the expected address is read from the running
        // game's settings and not repeated here.
        std::string Settings::*address;
    };
    const Case cases[] = {
        {"buttonWeb", &Settings::linkSite},
        {"buttonTwitter", &Settings::linkTwitter},
        {"buttonFacebook", &Settings::linkFacebook},
    };
    for (const Case& c : cases) {
        Title t;
        // The cast to a reference throws if the session's links are of another type, so the test
        // cannot go on with a wrong object.
        auto& links = dynamic_cast<RecordingLinks&>(t.game.session().links());
        t.click(std::string("splashClip.") + c.button);
        EXPECT_EQ(links.opened, std::vector<std::string>{t.game.session().settings().*c.address}) << c.button;
        EXPECT_EQ(t.screens(), kTitle);
    }
}

TEST(TitleLinks, ExitAsksTheGameToEnd) {
    Title t;
    EXPECT_FALSE(t.game.session().exitRequested());
    t.click("splashClip.buttonExit");
    // Exit only raises a request on the session; the game object is still there to be asked for
    // its exit code.
    EXPECT_TRUE(t.game.session().exitRequested());
    EXPECT_EQ(t.game.session().exitCode(), 0);
}

TEST(TitlePanels, HowToPlayStepsThroughSixPagesAndStopsAtBothEnds) {
    Title t;
    t.click("splashClip.howToPlay");
    ClipPtr pages = t.find("menu_howToPlay");
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->totalFrames(), 6);
    EXPECT_EQ(pages->currentFrame(), 1);
    EXPECT_EQ(t.plays("ui_tap"), 1);

    t.click("menu_howToPlay.buttonBack");
    EXPECT_EQ(pages->currentFrame(), 1);
    EXPECT_EQ(t.plays("ui_click"), 0) << "no step before the first page";
    // Five taps lead from page 1 to page 6, which gives the five clicks counted after the loop.
    // The ticks between taps would reveal a clip that plays on by itself.
    for (int page = 2; page <= 6; ++page) {
        t.click("menu_howToPlay.buttonNext");
        t.game.ticks(3);
        EXPECT_EQ(pages->currentFrame(), page) << "pages stay put between taps";
    }
    EXPECT_EQ(t.plays("ui_click"), 5);
    // A tap on Next at the last page changes neither the page nor the click count.
    t.click("menu_howToPlay.buttonNext");
    EXPECT_EQ(pages->currentFrame(), 6);
    EXPECT_EQ(t.plays("ui_click"), 5);
    t.click("menu_howToPlay.buttonBack");
    EXPECT_EQ(pages->currentFrame(), 5);

    t.click("menu_howToPlay.buttonClose");
    EXPECT_FALSE(t.find("menu_howToPlay"));
    // One tap sound from opening the panel and one from closing it.
    EXPECT_EQ(t.plays("ui_tap"), 2);
    EXPECT_EQ(t.screens(), kTitle);
}

TEST(TitlePanels, SetupFlipsTheSettingsShowsThemAndTheMenuSavesThem) {
    Title t(presentRecord());
    // The record had set these to true; starting from false gives the first click on each button a
    // known result.
    globalVar::invertX = globalVar::invertY = globalVar::joystick = false;
    t.click("splashClip.buttonSetup");
    ClipPtr page = t.find("menu_setUp");
    ASSERT_TRUE(page);
    struct Case {
        const char* button;
        // Points at the live setting, so the loop can read it again after each click.
        bool* setting;
        std::vector<const char*> shows;  // children that show frame 1 when the setting is true
        bool onFrameOne;                 // which value frame 1 stands for
    };
    const Case cases[] = {
        {"buttonX", &globalVar::invertX, {"toggleX"}, true},
        {"buttonY", &globalVar::invertY, {"toggleY"}, true},
        {"buttonTilt", &globalVar::joystick, {"toggleTilt", "block"}, false},
    };
    for (const Case& c : cases) {
        // Two clicks per button, on and then off, which leaves all three settings false again.
        for (bool expected : {true, false}) {
            const int clicks = t.plays("ui_click");
            t.click(std::string("menu_setUp.") + c.button);
            EXPECT_EQ(*c.setting, expected) << c.button;
            EXPECT_EQ(t.plays("ui_click"), clicks + 1) << c.button;
            // For buttonTilt onFrameOne is false: joystick true expects frame 2 on both toggleTilt
            // and block, and joystick false expects frame 1. For buttonX it is the other way
            // round.
            for (const char* shown : c.shows)
                EXPECT_EQ(page->child(shown)->currentFrame(), expected == c.onFrameOne ? 1 : 2) << shown;
        }
    }
    // From all false, one click each makes invertX and joystick true and leaves invertY false.
    t.click("menu_setUp.buttonX");
    t.click("menu_setUp.buttonTilt");
    t.click("menu_setUp.buttonClose");
    EXPECT_FALSE(t.find("menu_setUp"));
    // The held pointer keeps the closed panel reachable, to check that its update handler went
    // away with it.
    EXPECT_FALSE(page->hasTickHandler("setupUpdate"));

    t.click("splashClip.continueGame");
    // Entering the menu is what writes the settings. invertY was true in the starting record, so
    // finding false there proves that it was overwritten.
    EXPECT_TRUE(std::get<bool>(t.stored().at("invertX")));
    EXPECT_FALSE(std::get<bool>(t.stored().at("invertY")));
    EXPECT_TRUE(std::get<bool>(t.stored().at("joystick")));
}

TEST(TitlePanels, TheCreditsPanelOpensAndATapClosesIt) {
    Title t;
    ClipPtr credits = t.find("splashClip.creditsMini");
    EXPECT_FALSE(credits->visible());
    t.click("splashClip.buttonCredits");
    EXPECT_TRUE(credits->visible());
    // The panel itself is the close control, and once closed it must no longer listen for clicks.
    t.click("splashClip.creditsMini");
    EXPECT_FALSE(credits->visible());
    EXPECT_FALSE(credits->hasListener(EventType::Click));
    EXPECT_EQ(t.screens(), kTitle);
}

// Every text at least 18 stage pixels high, every control at least 80 x 80, on the title
// screen at rest and on every frame of every panel.
void checkReadable(const Clip& c, const std::string& where, std::vector<std::string>& faults) {
    // A hidden clip is skipped along with everything inside it, so callers must show whatever they
    // want checked.
    if (!c.visible()) return;
    const std::string here = where + "." + c.name();
    if (const TextField* f = c.textField()) {
        // The square root of the determinant is the scale of the clip on the stage: a size of 12
        // under a scale of 1.5 (determinant 2.25) counts as 18. The limits here and below allow
        // half a pixel for rounding.
        float size = f->size * std::sqrt(std::fabs(c.stageMatrix().determinant()));
        if (size < 17.5f) faults.push_back(here + " '" + f->text + "' is " + std::to_string(size) + " px");
    }
    if (c.touchTarget()) {
        Rect b = c.stageBounds();
        if (b.width() < 79.5f || b.height() < 79.5f)
            faults.push_back(here + " is a control of " + std::to_string(int(b.width())) + " x " + std::to_string(int(b.height())));
    }
    for (int i = 0; i < c.numChildren(); ++i) checkReadable(*c.childAt(i), here, faults);
}

TEST(TitleLook, TextsAreReadableAndControlsThumbSized) {
    Title t;
    t.finishIntro();
    // The credits are hidden at rest and would be skipped by the check.
    t.find("splashClip.creditsMini")->setVisible(true);
    std::vector<std::string> faults;
    checkReadable(*t.find("splashClip"), "", faults);
    for (const char* panel : {"menu_newGame", "menu_selectControl", "menu_howToPlay", "menu_setUp"}) {
        // Panels are made straight from the library, without pressing the controls that open them,
        // so each frame can be set by hand.
        ClipPtr p = AssetLibrary::instance().make(panel, panel);
        p->setPosition(480, 320);
        t.game.stage().root().addChild(p);
        ASSERT_GT(p->numChildren(), 0) << panel;
        for (int f = 1; f <= p->totalFrames(); ++f) {
            p->gotoAndStop(f);
            // One list serves all the panels; a control that a panel or frame lacks is passed
            // over.
            for (const char* control : {"buttonClose", "buttonNext", "buttonBack", "touchYes", "touchNo", "buttonTilt",
                                        "buttonJoystick", "buttonX", "buttonY"})
                if (ClipPtr c = p->child(control)) {
                    // checkReadable measures only clips that take touches, so a control that had
                    // lost its touch target would otherwise escape the size check unnoticed.
                    EXPECT_TRUE(c->touchTarget()) << panel << "." << control;
                }
            checkReadable(*p, panel + std::string("@") + std::to_string(f), faults);
            for (const char* toggle : {"toggleX", "toggleY", "toggleTilt", "block"})
                if (ClipPtr c = p->child(toggle)) {
                    EXPECT_EQ(c->totalFrames(), 2) << toggle;
                    EXPECT_FALSE(c->touchTarget()) << toggle << " must let taps through to its row";
                    // Both states of a toggle are checked, since each frame may carry its own
                    // texts.
                    for (int g = 1; g <= 2; ++g) {
                        c->gotoAndStop(g);
                        checkReadable(*c, panel + std::string(".") + toggle + "@" + std::to_string(g), faults);
                    }
                }
        }
        p->removeFromParent();
    }
    // Reported only now, one failure per fault, so a single run lists everything that is too
    // small.
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

}  // namespace
}  // namespace ls
