/*
 * Turns an achievement flag on once; the badge mark and count change only with it.
 */
#include "core/awards.h"

#include "core/global_var.h"
#include "core/runtime.h"

namespace ls {

bool award(bool& flag, const std::string& name) {
    if (flag) return false;
    flag = true;
    globalVar::achNew = true;
    globalVar::achGot += 1;
    trace("award " + name);
    return true;
}

}  // namespace ls
