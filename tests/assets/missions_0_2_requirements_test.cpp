// What the first three missions require of their clips: the scenes' shapes, the covers and
// the targets' frames, labels and `main` lengths their rules read.
#include <gtest/gtest.h>

#include "tests/assets/clip_requirements.h"

namespace ls {
namespace {

using namespace req;

Checks operator+(Checks a, const Checks& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Frame 1 at rest, "death" on 2 and "panic" on 3, a body and a near-miss zone on each.
Checks restDeathPanic() {
    Checks c{label("death", 2), label("panic", 3), idleOn("", 1)};
    for (int f = 1; f <= 3; ++f) c = c + onFrame(f, {child("main"), nearMissZone()});
    return c;
}

const ClipRequirement kRows[] = {
    // Slot 0: the poppers themselves are shared range props.
    {"bg_mission0_scene", {child("hitter"), child("noHit")}},
    {"bg_mission0_cover1", {minFrames("", 1)}},
    // Slot 1: the runner fails the mission at 55, the driver's fall wins at 60, his run fails at 80.
    {"target_m1t1", restDeathPanic() + onFrame(3, {runs("main", 0, 55)})},
    {"target_m1t2", restDeathPanic() + onFrame(2, {runs("main", 0, 60)}) + onFrame(3, {runs("main", 0, 80)})},
    {"bg_m1c1", {idleOn("", 1), child("car"), settles("", 1, 300)}},
    {"bg_mission1_scene", {child("hitter"), child("glass"), child("noHit")}},
    // Slot 2: the win needs frame 60 of the fall to be shown.
    {"target_m5t1", Checks{label("panic", 2), label("death", 3), idleOn("", 1)} +
                        onFrame(1, {child("main"), nearMissZone()}) + onFrame(2, {child("main"), nearMissZone()}) +
                        onFrame(3, {runs("main", 0, 60), settles("main", 1, 200), nearMissZone()})},
    {"bg_m5c1", {minFrames("", 1)}},
    {"bg_mission5_scene", {child("hitter"), child("noHit")}},
};

TEST(Missions0to2Clips, MeetWhatTheLevelsRequire) {
    for (const ClipRequirement& row : kRows) EXPECT_EQ(checkRequirement(row), "") << row.className;
}

}  // namespace
}  // namespace ls
