/*
 * Keeps one slot per finger number, the slot's index being the number itself, so lookups are short
 * scans.
 */
#include "platform/sdl/fingers.h"

namespace ls {

int FingerMap::find(int64_t id) const {
    for (int n = 0; n <= kLastTouchFinger; ++n)
        if (slots_[n].used && slots_[n].id == id) return n;
    return -1;
}

int FingerMap::press(int64_t id, bool pointerFree) {
    if (int n = find(id); n >= 0) return n;
    bool anyDown = false;
    for (const Slot& s : slots_) anyDown |= s.used;
    // The first finger of a gesture is the pointer, unless the mouse holds it.
    if (!anyDown && pointerFree) {
        slots_[kPointerFinger] = {true, id};
        return kPointerFinger;
    }
    // Number 0 is not reused in the middle of a gesture: with 0 and 1 down, lifting 0 and pressing
    // another finger gives 2.
    for (int n = kFirstTouchFinger; n <= kLastTouchFinger; ++n) {
        if (!slots_[n].used) {
            slots_[n] = {true, id};
            return n;
        }
    }
    return -1;
}

int FingerMap::release(int64_t id) {
    int n = find(id);
    if (n >= 0) slots_[n] = {};
    return n;
}

bool FingerMap::held(int number) const {
    return number >= 0 && number <= kLastTouchFinger && slots_[number].used;
}

// 0 can also be a real device id, so held() is what tells the two apart.
int64_t FingerMap::idOf(int number) const { return held(number) ? slots_[number].id : 0; }

void FingerMap::clear() { slots_ = {}; }

}  // namespace ls
