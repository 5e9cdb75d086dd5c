// All state that outlives a screen: progress, unlocks, achievements, lifetime statistics,
// challenge bests, settings, the menu music and the counters of the mission in progress.
// The 64 saved members are mirrored in the save record "MobileVeskar".
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/sound.h"

namespace ls {

class Level;
class KeyValueStore;

struct globalVar {
    // ---- saved: progress ----
    static inline bool missionBottle = false;
    static inline bool mission0b = false, mission1b = false, mission2b = false, mission3b = false,
                       mission4b = false, mission5b = false, mission6b = false, mission7b = false,
                       mission8b = false, mission9b = false, mission10b = false, mission11b = false,
                       mission12b = false, mission13b = false, mission14b = false, mission15b = false,
                       mission16b = false, mission17b = false;
    static inline bool practisePistol = false, challengePistol = false;
    static inline bool practiseM4 = false, challengeM4 = false;
    static inline bool gameBeat = false;

    // ---- saved: achievements ----
    static inline int32_t achGot = 0;
    static inline bool highlytrained = false, firstkill = false, extraaccurate = false,
                       nochance = false, loudsurprise = false, dietired = false, savior = false,
                       speedhunter = false, outoforder = false, guardian = false,
                       m4mastery = false, pistolmastery = false, headhunter = false,
                       bloodthirsty = false, sharpshooter = false, marksman = false,
                       veskar = false, orlinveskar = false;

    // ---- saved: lifetime statistics ----
    static inline int32_t shots = 0, hits = 0, sniperShots = 0, sniperHits = 0;
    static inline int32_t pistolShots = 0, pistolHits = 0, arShots = 0, arHits = 0;
    static inline int32_t kills = 0, wins = 0, fails = 0, perfectWin = 0;

    // ---- saved: challenge bests ----
    static inline int32_t score_towers = 0, score_kickUps2 = 0;
    static inline int32_t score_timedMins = 0, score_timedSecs = 0, score_timedMils = 0;

    // ---- saved: settings ----
    static inline bool invertX = false, invertY = false, joystick = false, setupCalled = false;

    // ---- transient ----
    static inline bool playMusic = true;
    static inline bool musicPlaying = false;
    static inline std::string music = "menuMusic";
    static inline int musicChannel = kNoChannel;
    static inline bool introPlayed = false;
    static inline bool showCredits = false;
    static inline bool practiseMission = false;
    static inline bool achNew = false;
    static inline std::vector<std::shared_ptr<Level>> missionArray;
    static inline double mshots = 0, mhits = 0;
    static inline double chalShots = 0, chalHits = 0, chalScore = 0;

    // The record's name in the key/value store.
    static constexpr const char* kRecordName = "MobileVeskar";

    // Reads the record into the saved members (defaults when it is absent).
    static void loadShared();
    // Writes all 64 saved members into the record and closes it.
    static void saveShared();
    // New Game: every saved member back to its start value except invertX, invertY,
    // joystick and score_towers. The caller clears the record.
    static void resetProgress();
    // The record counts as present only if its missionBottle is true.
    static bool recordPresent();

    // The progress flag of campaign slot 0..17.
    static bool& missionWon(int slot);
    // Every member (transient ones too) for --dump-state.
    static nlohmann::json dump();
    // Every member back to its start value (a fresh run; tests).
    static void resetAll();
};

// One saved member: its key and where it lives.
struct SavedMember {
    const char* key;
    bool* flag;       // a Boolean member, or
    int32_t* number;  // an integer member
};
// The 64 saved members, in the record's order.
const std::vector<SavedMember>& savedMembers();

}  // namespace ls
