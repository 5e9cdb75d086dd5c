/*
 * Moves the game's lasting state between the globalVar members and the save record, and resets or
 * dumps it. The table from savedMembers() drives loading, saving, both resets and the first part
 * of the dump, so these agree on which members are saved. missionBottle decides whether a record
 * counts: while it is false in the record, loading ignores the other keys.
 */
#include "core/global_var.h"

#include "core/runtime.h"

namespace ls {

namespace {
using G = globalVar;
}  // namespace

// Each row has exactly one non-null pointer, and the loops below rely on it: they test flag and
// otherwise dereference number. A new row is at once loaded, saved, reset and dumped. Changing a
// key cuts that member off from values stored under the old one.
const std::vector<SavedMember>& savedMembers() {
    static const std::vector<SavedMember> members = {
        {"missionBottle", &G::missionBottle, nullptr},
        {"mission0b", &G::mission0b, nullptr},   {"mission1b", &G::mission1b, nullptr},
        {"mission2b", &G::mission2b, nullptr},   {"mission3b", &G::mission3b, nullptr},
        {"mission4b", &G::mission4b, nullptr},   {"mission5b", &G::mission5b, nullptr},
        {"mission6b", &G::mission6b, nullptr},   {"mission7b", &G::mission7b, nullptr},
        {"mission8b", &G::mission8b, nullptr},   {"mission9b", &G::mission9b, nullptr},
        {"mission10b", &G::mission10b, nullptr}, {"mission11b", &G::mission11b, nullptr},
        {"mission12b", &G::mission12b, nullptr}, {"mission13b", &G::mission13b, nullptr},
        {"mission14b", &G::mission14b, nullptr}, {"mission15b", &G::mission15b, nullptr},
        {"mission16b", &G::mission16b, nullptr}, {"mission17b", &G::mission17b, nullptr},
        {"practisePistol", &G::practisePistol, nullptr},
        {"practiseM4", &G::practiseM4, nullptr},
        {"challengePistol", &G::challengePistol, nullptr},
        {"challengeM4", &G::challengeM4, nullptr},
        {"achGot", nullptr, &G::achGot},
        {"highlytrained", &G::highlytrained, nullptr}, {"firstkill", &G::firstkill, nullptr},
        {"extraaccurate", &G::extraaccurate, nullptr}, {"nochance", &G::nochance, nullptr},
        {"loudsurprise", &G::loudsurprise, nullptr},   {"dietired", &G::dietired, nullptr},
        {"savior", &G::savior, nullptr},               {"speedhunter", &G::speedhunter, nullptr},
        {"outoforder", &G::outoforder, nullptr},       {"guardian", &G::guardian, nullptr},
        {"m4mastery", &G::m4mastery, nullptr},         {"pistolmastery", &G::pistolmastery, nullptr},
        {"headhunter", &G::headhunter, nullptr},       {"bloodthirsty", &G::bloodthirsty, nullptr},
        {"sharpshooter", &G::sharpshooter, nullptr},   {"marksman", &G::marksman, nullptr},
        {"veskar", &G::veskar, nullptr},               {"orlinveskar", &G::orlinveskar, nullptr},
        {"gameBeat", &G::gameBeat, nullptr},
        {"shots", nullptr, &G::shots},                 {"sniperShots", nullptr, &G::sniperShots},
        {"sniperHits", nullptr, &G::sniperHits},       {"pistolShots", nullptr, &G::pistolShots},
        {"pistolHits", nullptr, &G::pistolHits},       {"arShots", nullptr, &G::arShots},
        {"arHits", nullptr, &G::arHits},               {"hits", nullptr, &G::hits},
        {"kills", nullptr, &G::kills},
        {"score_kickUps2", nullptr, &G::score_kickUps2}, {"score_towers", nullptr, &G::score_towers},
        {"score_timedMins", nullptr, &G::score_timedMins},
        {"score_timedSecs", nullptr, &G::score_timedSecs},
        {"score_timedMils", nullptr, &G::score_timedMils},
        {"wins", nullptr, &G::wins},                   {"fails", nullptr, &G::fails},
        {"perfectWin", nullptr, &G::perfectWin},
        {"invertX", &G::invertX, nullptr},             {"invertY", &G::invertY, nullptr},
        {"joystick", &G::joystick, nullptr},           {"setupCalled", &G::setupCalled, nullptr},
    };
    return members;
}

namespace {

// Opened by name through the session's store on each call; the reference is not kept between
// calls.
Record& record() { return session().store().open(globalVar::kRecordName); }

// What New Game keeps.
bool keptByNewGame(const SavedMember& m) {
    // Members are recognised by address, not by key. In a Boolean row number is null, so the last
    // comparison cannot match it.
    return m.flag == &G::invertX || m.flag == &G::invertY || m.flag == &G::joystick ||
           m.number == &G::score_towers;
}

// Every saved member starts as false or 0. One with another start value would need its own case
// here.
void setInitial(const SavedMember& m) {
    if (m.flag) *m.flag = false;
    else *m.number = 0;
}

}  // namespace

bool globalVar::recordPresent() { return record().getBool("missionBottle"); }

// Without a valid record the members are overwritten with start values, not left as they were, so
// progress already in memory is lost. Nothing is written back.
void globalVar::loadShared() {
    Record& r = record();
    // Read once before the loop, so all members come either from the record or from their start
    // values, never a mixture.
    bool present = r.getBool("missionBottle");
    for (const SavedMember& m : savedMembers()) {
        if (!present) setInitial(m);
        else if (m.flag) *m.flag = r.getBool(m.key);
        else *m.number = r.getInt(m.key);
    }
}

// missionBottle is written as it stands. If it is false at this point, the next loadShared()
// treats the record as absent and resets everything, settings included.
void globalVar::saveShared() {
    Record& r = record();
    for (const SavedMember& m : savedMembers()) {
        if (m.flag) r.setBool(m.key, *m.flag);
        else r.setInt(m.key, *m.number);
    }
    // Closed after the loop, so one close covers the full set of values.
    r.close();
    trace("record saved");
}

// Changes memory only. achGot returns to 0 together with the achievement flags it counts, while
// transient members such as achNew keep their values.
void globalVar::resetProgress() {
    for (const SavedMember& m : savedMembers())
        if (!keptByNewGame(m)) setInitial(m);
}

// Returns a reference, so callers can set the flag as well as read it. The slot indexes the table
// directly and must be 0 to 17.
bool& globalVar::missionWon(int slot) {
    static bool* const flags[18] = {&mission0b,  &mission1b,  &mission2b,  &mission3b,  &mission4b,
                                    &mission5b,  &mission6b,  &mission7b,  &mission8b,  &mission9b,
                                    &mission10b, &mission11b, &mission12b, &mission13b, &mission14b,
                                    &mission15b, &mission16b, &mission17b};
    return *flags[slot];
}

// Saved members appear under their record keys; the transient ones are added by hand below, so a
// new transient member needs its own line.
nlohmann::json globalVar::dump() {
    nlohmann::json j;
    for (const SavedMember& m : savedMembers()) {
        if (m.flag) j[m.key] = *m.flag;
        else j[m.key] = *m.number;
    }
    j["playMusic"] = playMusic;
    j["musicPlaying"] = musicPlaying;
    j["music"] = music;
    j["musicChannel"] = musicChannel;
    j["introPlayed"] = introPlayed;
    j["showCredits"] = showCredits;
    j["practiseMission"] = practiseMission;
    j["achNew"] = achNew;
    // Only the number of levels is given, as the entries are pointers to live objects.
    j["missionArray"] = missionArray.size();
    j["mshots"] = mshots;
    j["mhits"] = mhits;
    j["chalShots"] = chalShots;
    j["chalHits"] = chalHits;
    j["chalScore"] = chalScore;
    return j;
}

// Unlike resetProgress(), this also clears the settings and score_towers. It changes variables
// only: setting musicPlaying to false stops no sound.
void globalVar::resetAll() {
    for (const SavedMember& m : savedMembers()) setInitial(m);
    // Starts true, so it cannot join the group of false flags below.
    playMusic = true;
    musicPlaying = false;
    musicChannel = kNoChannel;
    introPlayed = showCredits = practiseMission = achNew = false;
    // Drops this list's shared ownership; a level also held elsewhere lives on.
    missionArray.clear();
    mshots = mhits = chalShots = chalHits = chalScore = 0;
}

}  // namespace ls
