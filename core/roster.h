// The mission roster: which level runs in each campaign slot and on which play screen, what
// unlocks it and what its win sets; and the other deploys (practise ranges, challenges,
// the training).
#pragma once
#include <string>
#include <vector>

#include "core/level.h"

namespace ls {

class the_game;

enum class PlayScreen : uint8_t { Sniper, Pistol, Carbine, Training, SniperChallenge, PistolChallenge, CarbineChallenge };

struct MissionSlot {
    int slot;
    const char* listControl;    // the mission list's button
    const char* briefing;       // the briefing page's label
    const char* deployControl;  // the briefing's deploy control
    const char* levelClass;
    PlayScreen screen;
    std::vector<bool*> alsoSets;  // flags the win sets besides the slot's own
    const char* awards;           // achievements the level awards, for reference
};

struct OtherDeploy {
    const char* control;
    const char* page;        // where the control is shown
    bool* answersWhen;       // null: always
    const char* levelClass;
    bool practise;           // sets globalVar.practiseMission
    PlayScreen screen;
};

const std::vector<MissionSlot>& missionRoster();
const std::vector<OtherDeploy>& otherDeploys();

// The slot a campaign level class plays in, or null.
const MissionSlot* slotOfLevel(const std::string& levelClass);
// Whether a slot's list control answers: slot 0 always, slot K once slot K-1 is won.
bool slotUnlocked(int slot);

// The win bookkeeping the roster fixes: wins + 1, the slot's progress flag and unlocks.
// Levels call it in the tick they set `win`; the achievements are their own.
void rosterWin(const Level& level);
// A failed campaign mission: fails + 1.
void rosterFail(const Level& level);

// Deploys a level as the menu does: builds it, makes it the only element of
// globalVar.missionArray (setting practiseMission for the practise ranges) and asks the
// shell for its play screen. False if the class is unknown or not in this build.
bool deployLevel(the_game& shell, const std::string& levelClass);

}  // namespace ls
