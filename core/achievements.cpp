/*
 * Holds the achievement list and judges the awards that depend on lifetime totals. Catalogue
 * entries point straight at the globalVar flags, so a reader of the list sees the current state
 * without copying anything. The menu's checks read the shot, hit and kill counters and pass those
 * that are met to award(), which changes the flag and the count.
 */
#include "core/achievements.h"

#include <cmath>

#include "core/awards.h"
#include "core/global_var.h"

namespace ls {

namespace {
using G = globalVar;
}  // namespace

const std::vector<Achievement>& achievementCatalogue() {
    static const std::vector<Achievement> catalogue = {
        {"highlytrained", "Highly Trained", "Score 14 hits or more in Range Training.", &G::highlytrained},
        {"firstkill", "First Kill", "Make your first kill at the black car.", &G::firstkill},
        {"extraaccurate", "Extra Accurate", "Win a sniper mission with more hits than shots.", &G::extraaccurate},
        {"nochance", "No Chance", "Drop the briefcase man far down the street.", &G::nochance},
        {"loudsurprise", "Loud Surprise", "Shoot the rooftop gun while it is raised.", &G::loudsurprise},
        {"dietired", "Die Tired", "Win Creek Jog after the jogger breaks into a run.", &G::dietired},
        {"savior", "Savior", "Win The Bridge with all four of our men alive.", &G::savior},
        {"speedhunter", "Speed Hunter", "Clear the jungle outpost within 29 seconds.", &G::speedhunter},
        {"outoforder", "Out Of Order", "In All In, drop the other three before the first.", &G::outoforder},
        {"guardian", "Guardian", "Win Defensive with the vehicle at 80 health or more.", &G::guardian},
        {"m4mastery", "Carbine Mastery", "Win a carbine mission without missing a shot.", &G::m4mastery},
        {"pistolmastery", "Pistol Mastery", "Win All In without missing a shot.", &G::pistolmastery},
        {"headhunter", "Headhunter", "Reach 100 kills in the campaign.", &G::headhunter},
        {"bloodthirsty", "Bloodthirsty", "Reach 300 kills in the campaign.", &G::bloodthirsty},
        {"sharpshooter", "Sharpshooter", "Fire 25 shots or more and never miss.", &G::sharpshooter},
        {"marksman", "Marksman", "Fire 100 shots or more and never miss.", &G::marksman},
        {"veskar", "Veteran", "Win Lightning Dig and finish the campaign.", &G::veskar},
        {"orlinveskar", "Flawless Veteran", "Finish the campaign without a miss or a failure.", &G::orlinveskar},
    };
    return catalogue;
}

// Compares the text of the keys, not their pointers. The result points into the static catalogue,
// so it stays valid and must not be freed.
const Achievement* findAchievement(const std::string& key) {
    for (const Achievement& a : achievementCatalogue())
        if (key == a.key) return &a;
    return nullptr;
}

// Has no upper limit: 3 hits from 2 shots give 150.
int percentOf(double part, double whole) {
    if (whole == 0) return 0;
    // Kept as a separate step because the order shows in the result: 29 / 100 * 100 falls just
    // under 29 and floors to 28, while multiplying first would give 29.
    double quotient = part / whole;
    return int(std::floor(quotient * 100));
}

int menuEntryAwards() {
    struct Check {
        // A reference, so that award() sets the globalVar member itself and not a copy.
        bool& flag;
        const char* key;
        bool earned;
    };
    // Conditions are worked out here, before any award is made. Hits may exceed shots, hence >=
    // and not ==; 100 shots with 100 hits meet both accuracy checks.
    const Check checks[] = {
        {G::sharpshooter, "sharpshooter", G::shots >= 25 && G::hits >= G::shots},
        {G::marksman, "marksman", G::shots >= 100 && G::hits >= G::shots},
        {G::headhunter, "headhunter", G::kills >= 100},
        {G::bloodthirsty, "bloodthirsty", G::kills >= 300},
    };
    int earned = 0;
    // award() returns false for a flag already set, so later menu entries add nothing. With 300
    // kills and neither kill award held, both are earned in one call.
    for (const Check& c : checks)
        if (c.earned && award(c.flag, c.key)) ++earned;
    return earned;
}

}  // namespace ls
