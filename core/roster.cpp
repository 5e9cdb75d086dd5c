/*
 * Ties each level class to its play screen and to the progress flags involved, through two fixed
 * tables: the campaign slots and the other deploys. deployLevel looks a class up in them, builds
 * the level, leaves it in globalVar.missionArray and asks the shell for the screen. When a
 * campaign level ends it calls back here, and the slot found from its class name says which flags
 * a win sets. Those flags in turn unlock the next slot and some of the other deploys.
 */
#include "core/roster.h"

#include "core/global_var.h"
#include "core/runtime.h"
#include "core/the_game.h"

namespace ls {

namespace {
using G = globalVar;
using P = PlayScreen;
}  // namespace

const std::vector<MissionSlot>& missionRoster() {
    // The number in a level class need not be its slot: bg_mission5 runs in slot 2, and slot 5
    // runs bg_mission3. The flag pointers refer to globalVar members, so winning slot 10 sets
    // practiseM4, the flag practise3_deploy waits for.
    static const std::vector<MissionSlot> roster = {
        {0, "touch_mission0", "training", "touch_mission0_deploy", "bg_mission0", P::Sniper, {}, "highlytrained"},
        {1, "touch_mission1", "blackcar", "touch_mission1_deploy", "bg_mission1", P::Sniper, {}, "firstkill"},
        {2, "touch_mission2", "creekjog", "touch_mission5_deploy", "bg_mission5", P::Sniper, {}, "dietired"},
        {3, "touch_mission3", "briefcase", "touch_mission2_deploy", "bg_mission2", P::Sniper, {&G::practisePistol}, "nochance"},
        {4, "touch_mission4", "hostage", "touch_mission13_deploy", "bg_mission13", P::Pistol, {&G::challengePistol}, ""},
        {5, "touch_mission5", "hospital", "touch_mission3_deploy", "bg_mission3", P::Sniper, {}, ""},
        {6, "touch_mission6", "suicidal", "touch_mission7_deploy", "bg_mission7", P::Sniper, {}, "loudsurprise"},
        {7, "touch_mission7", "thebarn", "touch_mission4_deploy", "bg_mission4", P::Sniper, {}, ""},
        {8, "touch_mission8", "allin", "touch_mission14_deploy", "bg_mission14", P::Pistol, {}, "outoforder, pistolmastery"},
        {9, "touch_mission9", "alaskanbase", "touch_mission10_deploy", "bg_mission10", P::Sniper, {}, ""},
        {10, "touch_mission10", "wintercabin", "touch_mission6_deploy", "bg_mission6", P::Sniper, {&G::practiseM4}, ""},
        {11, "touch_mission11", "thebridge", "touch_mission17_deploy", "bg_mission17", P::Carbine, {&G::challengeM4}, "savior"},
        {12, "touch_mission12", "captainrescue", "touch_mission8_deploy", "bg_mission8", P::Sniper, {}, ""},
        {13, "touch_mission13", "cameroonoutpost", "touch_mission11_deploy", "bg_mission11", P::Sniper, {}, "speedhunter"},
        {14, "touch_mission14", "defensive", "touch_mission16_deploy", "bg_mission16", P::Carbine, {}, "guardian"},
        {15, "touch_mission15", "countersniper", "touch_mission15_deploy", "bg_mission15", P::Sniper, {}, ""},
        {16, "touch_mission16", "theapartment", "touch_mission9_deploy", "bg_mission9", P::Sniper, {}, ""},
        {17, "touch_mission17", "lightningdig", "touch_mission12_deploy", "bg_mission12", P::Sniper,
         {&G::showCredits, &G::gameBeat}, "veskar, orlinveskar"},
    };
    return roster;
}

const std::vector<OtherDeploy>& otherDeploys() {
    // bg_bottle has two rows because two title controls lead to it. A lookup by class cannot tell
    // them apart, so both must agree in screen and practise; the joystick setting decides which
    // training screen is shown.
    static const std::vector<OtherDeploy> deploys = {
        {"practise0_deploy", "practise", nullptr, "bg_practise0", true, P::Sniper},
        {"practise2_deploy", "practise", &G::practisePistol, "bg_practise2", true, P::Pistol},
        {"practise3_deploy", "practise", &G::practiseM4, "bg_practise3", true, P::Carbine},
        {"sniperChal_deploy", "challenges", nullptr, "bg_sniper", false, P::SniperChallenge},
        {"kickUps_deploy", "challenges", &G::challengePistol, "bg_kickUp", false, P::PistolChallenge},
        {"timedAssault_deploy", "challenges", &G::challengeM4, "bg_timedAssault", false, P::CarbineChallenge},
        {"buttonTilt", "title", nullptr, "bg_bottle", false, P::Training},
        {"buttonJoystick", "title", nullptr, "bg_bottle", false, P::Training},
    };
    return deploys;
}

const MissionSlot* slotOfLevel(const std::string& levelClass) {
    for (const MissionSlot& m : missionRoster())
        if (levelClass == m.levelClass) return &m;
    return nullptr;
}

// Slot 3, for example, needs missionWon(2). The range test comes first, so missionWon is never
// called with an index outside 0 to 16; the 18 must follow the size of the roster.
bool slotUnlocked(int slot) { return slot == 0 || (slot > 0 && slot < 18 && G::missionWon(slot - 1)); }

void rosterWin(const Level& level) {
    const MissionSlot* m = slotOfLevel(level.className());
    // A level outside the campaign has no slot and changes nothing, not even the win count. Call
    // this once per win: wins grows on each call, while setting the flags again makes no
    // difference.
    if (!m) return;
    G::wins += 1;
    G::missionWon(m->slot) = true;
    for (bool* flag : m->alsoSets) *flag = true;
    trace("mission won " + level.className() + " slot " + std::to_string(m->slot));
}

// Counts without looking up a slot, so the caller must be a campaign level.
void rosterFail(const Level& level) {
    G::fails += 1;
    trace("mission failed " + level.className());
}

namespace {

// The screen class the shell makes for a play screen kind, by the control setting.
const char* screenClassFor(PlayScreen screen) {
    // The name must match the class the shell will show, since deployLevel tests it before asking
    // the shell. Both sides read globalVar::joystick.
    bool stick = G::joystick;
    switch (screen) {
        case P::Sniper: return stick ? "the_game_itself_joystick" : "the_game_itself";
        case P::Pistol: return "the_game_itself2";
        case P::Carbine: return "the_game_itself3";
        case P::Training: return stick ? "the_game_training_joystick" : "the_game_training";
        case P::SniperChallenge: return stick ? "the_game_sniperChallenge_joystick" : "the_game_sniperChallenge";
        case P::PistolChallenge: return "the_game_pistolChallenge";
        case P::CarbineChallenge: return "the_game_carbineChallenge";
    }
    return "";
}

void askForScreen(the_game& shell, PlayScreen screen) {
    switch (screen) {
        case P::Sniper: shell.play_the_game(); break;
        case P::Pistol: shell.play_the_game2(); break;
        case P::Carbine: shell.play_the_game3(); break;
        case P::Training: shell.play_the_training(); break;
        case P::SniperChallenge: shell.play_challengeSnipe(); break;
        case P::PistolChallenge: shell.play_challengePistol(); break;
        case P::CarbineChallenge: shell.play_challengeCarbine(); break;
    }
}

}  // namespace

bool deployLevel(the_game& shell, const std::string& levelClass) {
    PlayScreen screen;
    bool practise = false;
    if (const MissionSlot* m = slotOfLevel(levelClass)) {
        screen = m->screen;
    } else {
        const OtherDeploy* found = nullptr;
        for (const OtherDeploy& d : otherDeploys())
            if (levelClass == d.levelClass) found = &d;
        if (!found) return false;
        screen = found->screen;
        practise = found->practise;
    }
    // Nothing is built or flagged for a play screen this build does not have yet.
    if (!screenExists(screenClassFor(screen))) {
        makeScreen(screenClassFor(screen), shell);  // logs it once
        return false;
    }
    // Built only once the screen is known to exist, because a level's constructor has effects of
    // its own: bg_bottle sets missionBottle and starts its ambience.
    LevelPtr level = makeLevel(levelClass);
    if (!level) return false;
    // Filled before the screen is asked for, so the screen's constructor can already find its
    // level here.
    G::missionArray = {level};
    if (practise) G::practiseMission = true;
    askForScreen(shell, screen);
    return true;
}

}  // namespace ls
