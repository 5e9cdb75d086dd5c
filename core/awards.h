// The one way to earn an achievement: only while its flag is false, set the flag, mark a
// new achievement for the menu's badge and count it.
#pragma once
#include <string>

namespace ls {

// Returns true if the achievement was earned now.
bool award(bool& flag, const std::string& name);

}  // namespace ls
