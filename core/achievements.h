// The achievement catalogue: the eighteen achievements in the order of the achievements
// list, each with its key (the globalVar member, the save record key and the instance name
// of its cover in the list), the name the player reads and a line saying how it is earned.
// Awards go through award() of core/awards.h; the menu judges four of them at every entry.
#pragma once
#include <string>
#include <vector>

namespace ls {

struct Achievement {
    const char* key;   // member, record key and cover name, letter for letter the same
    const char* name;  // shown in the list
    const char* how;   // one line: how it is earned
    bool* flag;        // the globalVar member
};

// The eighteen, in list order.
const std::vector<Achievement>& achievementCatalogue();
// The entry of a key, or null.
const Achievement* findAchievement(const std::string& key);

// A percentage as the game shows it: floor((part / whole) * 100), the quotient taken first in
// 64-bit reals (29 of 100 gives 28). 0 when `whole` is 0.
int percentOf(double part, double whole);

// The menu's own checks, run at every menu entry after the save, in this order:
// sharpshooter, marksman, headhunter, bloodthirsty. Returns how many were earned now.
int menuEntryAwards();

}  // namespace ls
