// The mission selection menu, class `level_selection`: the hub between missions. Every entry
// saves the record, resets the mission counters and locks, starts the menu music (or shows
// the credits once the last mission has been won) and judges the menu's own achievements.
// The menu clip `mission_selecter` holds one page per frame; one click handler acts on the
// instance name of the touched control, whatever page is shown.
#include <algorithm>
#include <memory>
#include <string>

#include "assets/library.h"
#include "core/achievements.h"
#include "core/global_var.h"
#include "core/roster.h"
#include "core/runtime.h"
#include "core/screen.h"
#include "core/the_game.h"
#include "menus/achievements.h"

namespace ls {

namespace {

using G = globalVar;

constexpr int kCreditsFrame = 24;

void playOnce(const char* name) { sound().play(name, 0, 0); }

void startMenuMusic() {
    G::musicChannel = sound().play(G::music, 0, 99);
    G::musicPlaying = true;
}

}  // namespace

class level_selection : public Screen {
public:
    explicit level_selection(the_game& shell) : Screen("level_selection", shell) {
        // 1. The shell is kept as main_class. 2. The record gets the members as they stand.
        G::saveShared();
        menu_ = AssetLibrary::instance().make("mission_selecter", "mission_selecter");
        transition_ = AssetLibrary::instance().make("magTransition", "magTransition");
        clip_->addChild(menu_);
        clip_->addChild(transition_);
        // 3-5.
        setLocks();
        resetMissions();
        G::missionBottle = true;
        // 6-7. Home page with the music, or the credits once after the last mission.
        if (!G::showCredits) {
            menu_->gotoAndStop("starter");
            showBadge(G::achNew);
            if (!G::musicPlaying && G::playMusic) startMenuMusic();
        } else {
            menu_->gotoAndStop("credits");
            playOnce("credits");
            G::showCredits = false;
        }
        // 8. The menu's own achievements.
        if (menuEntryAwards() > 0) showBadge(true);
        // 9.
        menu_->addListener(EventType::Click, "menuTouch", [this](const TouchEvent& e) { menuTouch(e.targetName); });
    }

    ~level_selection() override {
        menu_->removeListener(EventType::Click, "menuTouch");
        closeList();
    }

private:
    void setLocks() {
        G::mshots = G::mhits = 0;
        G::chalHits = G::chalShots = 0;
        for (int k = 1; k < 18; ++k)
            if (G::missionWon(k - 1)) hide("mission" + std::to_string(k));
    }

    void resetMissions() {
        playOnce("ui_levelselect");
        G::missionArray.clear();
    }

    void menuTouch(const std::string& name) {
        if (name == "selectMission") {
            playOnce("ui_levelselect");
            menu_->gotoAndStop(1);
            transition_->gotoAndPlay(1);
            setLocks();
        } else if (name == "back") {
            playOnce("ui_back");
            main_class.show_splash();
        } else if (name == "back_starter") {
            if (menu_->currentFrame() == kCreditsFrame) {
                sound().stopAll();
                G::musicPlaying = false;  // stopping every sound ended the music too
                startMenuMusic();
            }
            playOnce("ui_back");
            showHome();
        } else if (name == "back_briefing") {
            playOnce("ui_back");
            menu_->gotoAndStop(1);
            setLocks();
        } else if (name == "practiseRange") {
            playOnce("ui_briefing");
            menu_->gotoAndStop("practise");
            if (G::practisePistol) hide("pracPistol");
            if (G::practiseM4) hide("pracM4");
        } else if (name == "achievements") {
            openList();
        } else if (name == "challenges") {
            playOnce("ui_briefing");
            menu_->gotoAndStop("challenges");
            fillChallenges();
        } else if (name == "statistics") {
            playOnce("ui_briefing");
            menu_->gotoAndStop("statistics");
            fillStatistics();
        } else {
            missionControl(name);
        }
    }

    // List buttons, campaign deploys, practise and challenge deploys.
    void missionControl(const std::string& name) {
        for (const MissionSlot& m : missionRoster()) {
            if (name == m.listControl) {
                if (!slotUnlocked(m.slot)) return;  // locked: silent and inert
                playOnce("ui_briefing");
                menu_->gotoAndStop(m.briefing);
                return;
            }
            // Briefings are reached only through unlocked list buttons.
            if (name == m.deployControl) return deploy(m.levelClass);
        }
        for (const OtherDeploy& d : otherDeploys()) {
            if (name != d.control || d.page == std::string("title")) continue;
            if (d.answersWhen && !*d.answersWhen) return;
            return deploy(d.levelClass);
        }
    }

    void deploy(const std::string& levelClass) {
        // A level this build does not have yet does nothing (makeLevel logs it once).
        if (!deployLevel(main_class, levelClass)) return;
        playOnce("ui_start");
    }

    void showHome() {
        menu_->gotoAndStop("starter");
        showBadge(false);
    }

    void openList() {
        playOnce("ui_briefing");
        menu_->gotoAndStop("achievements");
        G::achNew = false;
        closeList();
        list_ = std::make_unique<achievements>();
        clip_->addChild(list_->clip());
        list_->clip()->addListener(EventType::MouseDown, "listBack", [this](const TouchEvent& e) {
            if (e.targetName != "back_starter") return;
            playOnce("ui_back");
            closeList();
            showHome();
        });
    }

    // Safe inside the list's own press handler: delivery holds the clip and the handler.
    void closeList() {
        if (!list_) return;
        list_->clip()->removeListener(EventType::MouseDown, "listBack");
        list_->clip()->removeFromParent();
        list_.reset();
    }

    void fillChallenges() {
        if (G::challengePistol) hide("chalPistol");
        if (G::challengeM4) hide("chalM4");
        setField("score_towers", std::to_string(G::score_towers));
        setField("score_kickUps2", std::to_string(G::score_kickUps2));
        setField("score_timedMins", std::to_string(G::score_timedMins));
        setField("score_timedSecs", std::to_string(G::score_timedSecs));
        setField("score_timedMils", std::to_string(G::score_timedMils));
        // The "0" in front of the seconds shows below 9 seconds, not below 10.
        if (ClipPtr zero = menu_->child("zero")) zero->setVisible(G::score_timedSecs < 9);
    }

    void fillStatistics() {
        setField("wins", std::to_string(G::wins));
        setField("fails", std::to_string(G::fails));
        setField("perfectWin", std::to_string(G::perfectWin));
        // Without a win the field keeps the page's own text.
        if (G::wins > 0) setField("winPerc", std::to_string(percentOf(G::wins, double(G::wins) + double(G::fails))));
        struct Row {
            const char *shotsField, *hitsField, *percField, *bar;
            int32_t shots, hits;
        };
        const Row rows[] = {
            {"sniperShots", "sniperHits", "sniperPerc", "sniperBar", G::sniperShots, G::sniperHits},
            {"pistolShots", "pistolHits", "pistolPerc", "pistolBar", G::pistolShots, G::pistolHits},
            {"arShots", "arHits", "arPerc", "arBar", G::arShots, G::arHits},
            {"shots", "hits", "accuracy", "accBar", G::shots, G::hits},
        };
        for (const Row& r : rows) {
            setField(r.shotsField, std::to_string(r.shots));
            setField(r.hitsField, std::to_string(r.hits));
            int p = r.shots > 0 ? percentOf(r.hits, r.shots) : 0;
            setField(r.percField, std::to_string(p));
            if (ClipPtr bar = menu_->child(r.bar)) bar->gotoAndStop(std::clamp(r.shots > 0 ? p : 1, 1, bar->totalFrames()));
        }
        setField("kills", std::to_string(G::kills));
    }

    void showBadge(bool on) {
        if (ClipPtr badge = menu_->child("achNewImg")) badge->setVisible(on);
    }
    void hide(const std::string& child) {
        if (ClipPtr c = menu_->child(child)) c->setVisible(false);
    }
    void setField(const std::string& child, const std::string& text) {
        if (ClipPtr c = menu_->child(child)) c->setText(text);
    }

    ClipPtr menu_, transition_;
    std::unique_ptr<achievements> list_;  // the achievements list while its page is open
};

LS_REGISTER_SCREEN(level_selection);

}  // namespace ls
