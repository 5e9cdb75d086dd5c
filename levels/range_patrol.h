// What the practise ranges share: their placement tables, re-arming and the poppers that
// patrol.
//
// A patrolling popper steps back and forth along one axis while it stands (frame 1). The
// turn tests are strict and run whatever frame it shows, so it overshoots each bound by up
// to one step before turning, and one placed on its upper bound heading up turns after its
// first step. Its direction is the target's own `moveLeft` (x) or `moveUp` (y) member.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "core/level.h"

namespace ls::range {

// One row of a range's placement table.
struct Placement {
    int number;             // the target's number: its place in `targets`
    const char* className;  // targetPopper or targetPopperRed
    float x, y, scale, rotation;
};

// One row of a range's patrol table.
struct Patrol {
    enum class Axis : uint8_t { X, Y };
    int number;
    Axis axis;
    double step, lower, upper;
    bool towardSmaller;  // the direction it starts in (`moveLeft` / `moveUp` true)
};

// Places a range's targets in `order` (a later one is drawn over an earlier one) and returns
// them by number. `place` is the level's own placing call.
template <class PlaceFn>
std::vector<ClipPtr> placeTargets(std::span<const Placement> table, std::span<const int> order, PlaceFn&& place) {
    std::vector<ClipPtr> byNumber(table.size());
    for (int n : order) {
        const Placement& r = table[size_t(n - 1)];
        ClipPtr t = place(r.className, r.x, r.y, "targets" + std::to_string(n));
        t->setScale(r.scale);
        if (r.rotation != 0) t->setRotation(r.rotation);
        byNumber[size_t(n - 1)] = t;
    }
    return byNumber;
}

// Arms again every target that stands (frame 1) while its flag still says it was hit, so it
// can be knocked down once more.
inline void rearm(const std::vector<ClipPtr>& targets, std::optional<bool> (*flag)(const Clip&),
                  void (*setFlag)(Clip&, bool)) {
    for (const ClipPtr& t : targets)
        if (t->currentFrame() == 1 && flag(*t) == true) setFlag(*t, false);
}

inline const char* directionFlag(Patrol::Axis axis) { return axis == Patrol::Axis::X ? "moveLeft" : "moveUp"; }

// The patrols of one range, walked once per tick in table order.
class Patrols {
public:
    // `byNumber[n - 1]` is target n.
    Patrols(std::span<const Patrol> table, const std::vector<ClipPtr>& byNumber) {
        for (const Patrol& p : table) {
            Clip& t = *byNumber[size_t(p.number - 1)];
            setTargetVar(t, directionFlag(p.axis), p.towardSmaller ? 1 : 0);
            walkers_.push_back({&p, byNumber[size_t(p.number - 1)], p.axis == Patrol::Axis::X ? t.x() : t.y()});
        }
    }

    void step() {
        for (Walker& w : walkers_) {
            const Patrol& p = *w.patrol;
            Clip& t = *w.target;
            const char* flag = directionFlag(p.axis);
            if (t.currentFrame() == 1) {
                w.at += targetVar(t, flag) != 0 ? -p.step : p.step;
                if (p.axis == Patrol::Axis::X) t.setX(float(w.at)); else t.setY(float(w.at));
            }
            if (w.at < p.lower) setTargetVar(t, flag, 0);
            if (w.at > p.upper) setTargetVar(t, flag, 1);
        }
    }

private:
    struct Walker {
        const Patrol* patrol;
        ClipPtr target;
        double at;  // the coordinate in full precision; the clip holds it rounded
    };
    std::vector<Walker> walkers_;
};

}  // namespace ls::range
