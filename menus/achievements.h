// The achievements list screen, class `achievements`: the count of earned achievements and
// the eighteen entries in a list the player drags up and down, each entry covered until it
// is earned. The menu makes it over its achievements page and closes it through the press
// on its `back_starter`.
#pragma once
#include <memory>

#include "platform/display/clip.h"
#include "platform/time/clock.h"

namespace ls {

class achievements {
public:
    // The list's rest positions: it never stands above `kListMin` or below `kListMax`.
    static constexpr float kListMax = 305, kListMin = -350;

    achievements();
    ~achievements();
    achievements(const achievements&) = delete;
    achievements& operator=(const achievements&) = delete;

    // The screen's clip (`achievements_list`): `achGot`, `back_starter` and `list`.
    const ClipPtr& clip() const { return clip_; }
    const ClipPtr& list() const { return list_; }

    // Scrolling state: pointer heights in stage pixels, truncated.
    int touchStart = 0, touchUpdate = 0;
    bool touched = false;
    int moveNum = 0;
    std::unique_ptr<Timer> scrollTimer;  // 200 ms, while the finger is down on the list

private:
    void press(const TouchEvent& e);
    void release();
    void scrollTick();

    ClipPtr clip_, list_;
    int pointerY_ = 0;  // the pointer's current height while it is on the list
};

}  // namespace ls
