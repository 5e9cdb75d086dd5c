// The three practise ranges built directly and run on a headless stage: their contract
// members, targets and draw order, patrols with their strict turns and overshoot, re-arming,
// and what endCode releases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/global_var.h"
#include "tests/levels_training/range_fixture.h"

namespace ls {
namespace {

using test::LevelOnStage;

// Each row builds its own level, so the knockdowns of one range cannot colour the next. A range
// offers its poppers through one of two lists: in each row either `targets` or `targetArray` is
// zero, and that choice also picks the flag used to knock them down.
TEST(PractiseRanges, ContractMembers) {
    struct Case {
        const char* level;
        bool hitDisplay, timed;
        int zoomNum;
        double impactScale, bgScale;
        size_t targets, targetArray;
    } cases[] = {
        {"bg_practise0", true, false, 4, 0.4, 0.5, 20, 0},
        {"bg_practise2", false, false, 0, 0, 0, 14, 0},
        {"bg_practise3", false, false, 0, 0, 0, 0, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelOnStage r(c.level);
        ASSERT_TRUE(r.level);
        EXPECT_EQ(r.level->hitDisplay, c.hitDisplay);
        EXPECT_EQ(r.level->timed, c.timed);
        EXPECT_EQ(r.level->zoomNum, c.zoomNum);
        EXPECT_DOUBLE_EQ(r.level->impactScale, c.impactScale);
        EXPECT_DOUBLE_EQ(r.level->bgScale, c.bgScale);
        EXPECT_FALSE(r.level->humveeDisplay);
        EXPECT_EQ(r.level->targets().size(), c.targets);
        EXPECT_EQ(r.level->targetArray.size(), c.targetArray);
        // Placing the range's poppers leaves this counter at zero, even though one of the two
        // lists above is already full.
        EXPECT_EQ(r.level->targetsPlaced, 0);
        EXPECT_FALSE(r.level->endCodeCalled);
        // Its own desert ambience, started while it is built.
        EXPECT_EQ(r.played("ambience_desert1", 99), 1);
        // The scene's shapes are drawn parts, not empty stand-ins.
        EXPECT_GT(r.level->hitter->localBounds().width(), 1000);
        EXPECT_GT(r.level->glass->localBounds().width(), 10);
        // The ranges are untimed, so there is no clock object at all; code that starts the timers
        // must check for null first.
        EXPECT_FALSE(r.level->secTimer);
        // Never ends by itself, whatever is shot.
        for (const ClipPtr& t : r.level->targets().empty() ? r.level->targetArray : r.level->targets())
            r.knockDown(*t, c.targetArray ? "died" : "dead");
        // The whole range has just been shot down, so these 200 ticks let the range's rules run on
        // fallen poppers before the outcome flags are read.
        r.ticks(200);
        EXPECT_FALSE(r.level->win || r.level->fail || r.level->dead);
    }
}

// Target numbers and draw order differ in two places: 4 is drawn before 3 and 10 before 9. A
// change that places the poppers in plain number order would alter which of them overlaps the
// other.
TEST(PractiseRanges, TargetsInNumberOrderDrawnInPlacementOrderUnderTheCover) {
    struct Case {
        const char* level;
        const char* cover;
        std::vector<int> drawOrder;
    } cases[] = {
        {"bg_practise0", "p01_c", {1, 2, 4, 3, 5, 6, 7, 8, 10, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"bg_practise2", "p02_c", {1, 2, 4, 3, 5, 6, 7, 8, 10, 9, 11, 12, 13, 14}},
        {"bg_practise3", "p03_c", {1, 2, 4, 3, 5, 6, 7, 8, 10, 9, 11, 12, 13, 14, 15, 16, 17, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelOnStage r(c.level);
        Clip& scene = *r.level->clip();
        std::vector<int> drawn;
        // Child index 0 is the rearmost clip, so walking upward collects the numbers from back to
        // front.
        for (int i = 0; i < scene.numChildren(); ++i) {
            const std::string& n = scene.childAt(i)->name();
            // `rfind` with position 0 is a prefix test, and `substr(7)` skips the seven letters of
            // "targets": "targets10" gives 10. `std::stoi` throws on a name with no number after
            // the prefix.
            if (n.rfind("targets", 0) == 0) drawn.push_back(std::stoi(n.substr(7)));
        }
        EXPECT_EQ(drawn, c.drawOrder);
        ClipPtr cover = scene.child("cover");
        ASSERT_TRUE(cover);
        EXPECT_EQ(cover->className(), c.cover);
        EXPECT_EQ(scene.childIndex(cover.get()), scene.numChildren() - 1);  // over every target
        EXPECT_EQ(scene.childIndex(scene.child("scene").get()), 0);          // under every target
        // targets: number order; targetArray: placement order.
        std::vector<ClipPtr> list = r.level->targetArray.empty() ? r.level->targets() : r.level->targetArray;
        // Must stop the test on a mismatch, as the loop below indexes `drawOrder` by the list's
        // positions.
        ASSERT_EQ(list.size(), c.drawOrder.size());
        for (size_t i = 0; i < list.size(); ++i) {
            // For example, entry 2 is target 3 on bg_practise0, whose list goes by number, but
            // target 4 on bg_practise3, whose list goes by placement.
            int expected = r.level->targetArray.empty() ? int(i + 1) : c.drawOrder[i];
            EXPECT_EQ(list[i], r.target(expected)) << "entry " << i;
        }
    }
}

TEST(PractiseRanges, TargetsListIsFreshEachTime) {
    LevelOnStage r("bg_practise2");
    std::vector<ClipPtr> a = r.level->targets(), b = r.level->targets();
    a.clear();
    EXPECT_EQ(b.size(), 14u);
    EXPECT_EQ(r.level->targets(), b);
}

// The flags have three states: unset, false and true. Unset and false must not be confused, since
// a near miss panics a target only when `dead` is exactly false.
TEST(PractiseRanges, FlagsAtPlacement) {
    // The sniper range leaves `dead` unset (a near miss never panics); the pistol range arms
    // every popper with `dead` false; the carbine range with `died` false.
    LevelOnStage sniper("bg_practise0");
    for (const ClipPtr& t : sniper.level->targets()) {
        EXPECT_FALSE(targetDead(*t).has_value()) << t->name();
        EXPECT_EQ(t->currentFrame(), 1);
    }
    LevelOnStage pistol("bg_practise2");
    // An empty optional does not equal false, so this also fails for a popper whose flag was never
    // set.
    for (const ClipPtr& t : pistol.level->targets()) EXPECT_EQ(targetDead(*t), false) << t->name();
    LevelOnStage carbine("bg_practise3");
    for (const ClipPtr& t : carbine.level->targetArray) {
        EXPECT_EQ(targetDied(*t), false) << t->name();
        EXPECT_FALSE(targetDead(*t).has_value()) << t->name();
    }
}

// Positions are read before any tick, because some of these poppers patrol and would have left
// their starting point: target 17 of bg_practise0 begins at x 470 and moves from the first tick.
TEST(PractiseRanges, PlacementsScaleAndLean) {
    struct Case {
        const char* level;
        int target;
        float x, y, scale, rotation;
    } cases[] = {
        {"bg_practise0", 6, -494, 35, 0.55f, 0},   {"bg_practise0", 17, 470, 25, 0.4f, -10},
        {"bg_practise0", 18, 469, 26, 0.4f, -15},  {"bg_practise0", 3, -344, -48, 0.6f, 0},
        {"bg_practise2", 7, 215, 102, 0.8f, 0},    {"bg_practise2", 14, -325, 68, 0.7f, 0},
        {"bg_practise3", 18, 383, 30, 0.4f, -15},  {"bg_practise3", 13, 57, 8, 0.3f, 0},
    };
    for (const Case& c : cases) {
        LevelOnStage r(c.level);
        ClipPtr t = r.target(c.target);
        SCOPED_TRACE(std::string(c.level) + " target " + std::to_string(c.target));
        EXPECT_FLOAT_EQ(t->x(), c.x);
        EXPECT_FLOAT_EQ(t->y(), c.y);
        EXPECT_FLOAT_EQ(t->scaleX(), c.scale);
        EXPECT_FLOAT_EQ(t->scaleY(), c.scale);
        EXPECT_FLOAT_EQ(t->rotation(), c.rotation);
    }
    LevelOnStage r("bg_practise3");
    EXPECT_EQ(r.target(3)->className(), "targetPopperRed");
    EXPECT_EQ(r.target(9)->className(), "targetPopperRed");
    EXPECT_EQ(r.target(10)->className(), "targetPopper");
}

// ---- patrols ----

double coord(const Clip& t, bool vertical) { return vertical ? t.y() : t.x(); }

// The target is placed on its upper bound, 465, and the turn test is strict. It therefore takes
// one more step to 465.5, turns there, and is back at 465.0 a tick later.
TEST(Patrols, PistolTargetFiveTurnsAfterItsFirstStepPastTheUpperBound) {
    LevelOnStage r("bg_practise2");
    Clip& t = *r.target(5);
    // The last argument is what comes back when the variable is missing. With -1 an unset
    // direction cannot pass for 0, which means travel toward larger x.
    EXPECT_EQ(targetVar(t, "moveLeft", -1), 0);
    r.ticks();
    EXPECT_FLOAT_EQ(t.x(), 465.5f);
    EXPECT_EQ(targetVar(t, "moveLeft"), 1);
    r.ticks();
    EXPECT_FLOAT_EQ(t.x(), 465.0f);
    // From then on it travels between about 339.5 and 465.5.
    double lo = 1e9, hi = -1e9;
    // One way is 126 units, or 252 steps of 0.5, so a round trip takes 504 ticks and 1200 ticks
    // see both ends at least twice.
    for (int i = 0; i < 1200; ++i) {
        r.ticks();
        lo = std::min(lo, double(t.x()));
        hi = std::max(hi, double(t.x()));
    }
    EXPECT_NEAR(lo, 339.5, 1e-3);
    EXPECT_NEAR(hi, 465.5, 1e-3);
}

TEST(Patrols, CarbineTargetTenFirstTurnsWhenItPassesMinus330) {
    LevelOnStage r("bg_practise3");
    Clip& t = *r.target(10);
    // If the flag began at 0 the loop below would not run at all and the tick count would say
    // nothing.
    ASSERT_EQ(targetVar(t, "moveLeft"), 1);
    int ticks = 0;
    // After 83 steps the target is at -329.8, still inside the bound, and the 84th takes it to
    // -330.4. The cap of 500 keeps a target that never turns from hanging the test.
    while (targetVar(t, "moveLeft") == 1 && ticks < 500) {
        r.ticks();
        ++ticks;
    }
    // 84 steps of 0.6 from -280: the first position below -330.
    EXPECT_EQ(ticks, 84);
    EXPECT_NEAR(t.x(), -330.4, 1e-3);
    r.ticks();
    EXPECT_NEAR(t.x(), -329.8, 1e-3);
}

TEST(Patrols, EachPatrolTurnsWithinOneStepPastItsBounds) {
    struct Case {
        const char* level;
        int target;
        bool vertical;
        double step, lower, upper;
        // True expects the direction flag to be 1 and the first step to be negative; for a
        // vertical patrol that means `moveUp` and a falling y.
        bool startsTowardSmaller;
    } cases[] = {
        {"bg_practise0", 5, false, 0.2, -405, -360, false}, {"bg_practise0", 6, true, 0.2, 25, 35, true},
        {"bg_practise0", 8, false, 0.4, -130, -40, false},  {"bg_practise0", 10, false, 0.6, -130, -40, true},
        {"bg_practise0", 14, false, 0.4, 205, 230, false},  {"bg_practise0", 17, false, 0.25, 470, 485, false},
        {"bg_practise0", 20, false, 0.25, 625, 690, false}, {"bg_practise2", 5, false, 0.5, 340, 465, false},
        {"bg_practise2", 8, false, 0.5, 51, 142, false},    {"bg_practise2", 14, false, 0.5, -400, -325, false},
        {"bg_practise3", 5, false, 0.2, -120, -96, false},  {"bg_practise3", 8, false, 0.4, -330, -265, false},
        {"bg_practise3", 10, false, 0.6, -330, -265, true}, {"bg_practise3", 14, false, 0.5, 340, 400, false},
        {"bg_practise3", 17, false, 0.3, 400, 430, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " target " + std::to_string(c.target));
        LevelOnStage r(c.level);
        Clip& t = *r.target(c.target);
        const char* flag = c.vertical ? "moveUp" : "moveLeft";
        EXPECT_EQ(targetVar(t, flag, -1), c.startsTowardSmaller ? 1 : 0);
        double start = coord(t, c.vertical);
        r.ticks();
        EXPECT_NEAR(coord(t, c.vertical), start + (c.startsTowardSmaller ? -c.step : c.step), 1e-4);
        // The axis it does not patrol stays put.
        float other = c.vertical ? t.x() : t.y();
        double lo = 1e9, hi = -1e9;
        int turns = 0;
        // Read after the first tick, so a turn made on that very step, as by target 5 of
        // bg_practise2, is not counted among the turns.
        double last = targetVar(t, flag);
        // Ticks for one round trip, with one step of overshoot at each end and four to spare.
        // Bounds 340 and 465 with step 0.5 give 2 x 126 / 0.5 + 4 = 508. The loop runs two such
        // spans, which leaves room for the three turns asked for below wherever the patrol starts.
        int span = int(2 * (c.upper - c.lower + 2 * c.step) / c.step) + 4;
        for (int i = 0; i < 2 * span; ++i) {
            r.ticks();
            lo = std::min(lo, coord(t, c.vertical));
            hi = std::max(hi, coord(t, c.vertical));
            if (targetVar(t, flag) != last) ++turns, last = targetVar(t, flag);
        }
        // It reaches each bound and passes it by at most one step. (Where a bound is a whole
        // number of steps away, the sum of 64-bit steps may land a hair to either side of it.)
        EXPECT_LE(lo, c.lower + 1e-4);
        EXPECT_GE(lo, c.lower - c.step - 1e-4);
        EXPECT_GE(hi, c.upper - 1e-4);
        EXPECT_LE(hi, c.upper + c.step + 1e-4);
        EXPECT_GE(turns, 3);
        // Compared exactly, without a tolerance: the patrol must not write this coordinate at all.
        EXPECT_EQ(c.vertical ? t.x() : t.y(), other);
    }
}

// These thirteen numbers and the seven bg_practise0 rows of the patrol table make up the range's
// twenty targets. A popper that gains or loses a patrol has to change sides in both lists.
TEST(Patrols, NonPatrollingTargetsStayPutAndCarryNoDirection) {
    LevelOnStage r("bg_practise0");
    std::vector<int> still = {1, 2, 3, 4, 7, 9, 11, 12, 13, 15, 16, 18, 19};
    std::vector<std::pair<float, float>> at;
    for (int n : still) at.push_back({r.target(n)->x(), r.target(n)->y()});
    r.ticks(300);
    for (size_t i = 0; i < still.size(); ++i) {
        Clip& t = *r.target(still[i]);
        EXPECT_EQ(std::make_pair(t.x(), t.y()), at[i]) << still[i];
        // Looks for the key itself rather than its value, since a direction of 0 is a valid patrol
        // toward larger coordinates.
        EXPECT_FALSE(t.vars.count("moveLeft") || t.vars.count("moveUp")) << still[i];
    }
}

TEST(Patrols, AKnockedDownPopperStopsAndResumesInItsDirection) {
    LevelOnStage r("bg_practise2");
    Clip& t = *r.target(8);  // 51 -> 142, toward larger x
    // Ten steps of 0.5 cover 5 units, far short of the bound at 142, so no turn can mix with the
    // stop and restart.
    r.ticks(10);
    float at = t.x();
    r.knockDown(t, "dead");
    r.ticks(20);
    EXPECT_EQ(t.x(), at);  // lying flat: still
    EXPECT_EQ(targetDead(t), true);
    ASSERT_TRUE(r.game.tickUntil([&] { return t.currentFrame() == 1; }, 200));  // springs up by itself
    float up = t.x();
    // The tick that brings frame 1 back does not move the popper yet; its first step comes with
    // the next tick.
    EXPECT_EQ(up, at);
    r.ticks();
    EXPECT_FLOAT_EQ(t.x(), up + 0.5f);
}

TEST(Patrols, ABoundTurnsAPopperEvenWhileItIsDown) {
    // The turn tests run whatever frame the target shows.
    LevelOnStage r("bg_practise2");
    Clip& t = *r.target(5);  // placed on its upper bound
    // Knocked down before the first tick, so it lies exactly on the bound and has not taken the
    // step that would carry it past.
    r.knockDown(t, "dead");
    r.ticks();
    EXPECT_EQ(t.x(), 465.0f);                 // no step while down...
    EXPECT_EQ(targetVar(t, "moveLeft"), 0);   // ...and 465 is not above 465
    r.game.tickUntil([&] { return t.currentFrame() == 1; }, 200);
    r.ticks();
    EXPECT_FLOAT_EQ(t.x(), 465.5f);
    EXPECT_EQ(targetVar(t, "moveLeft"), 1);
}

// ---- re-arming ----

TEST(Rearming, APopperIsArmedAgainOnceItStandsUp) {
    struct Case {
        const char* level;
        int target;
        const char* flag;
        bool rearms;
    } cases[] = {
        {"bg_practise2", 1, "dead", true},   {"bg_practise2", 5, "dead", true},
        {"bg_practise3", 9, "died", true},   {"bg_practise3", 17, "died", true},
        {"bg_practise0", 12, "dead", false},  // the sniper range keeps a hit popper marked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " target " + std::to_string(c.target));
        LevelOnStage r(c.level);
        Clip& t = *r.target(c.target);
        // Reads the flag anew at each call and keeps it optional, so an unset flag is told apart
        // from a false one.
        auto flag = [&] { return std::string(c.flag) == "died" ? targetDied(t) : targetDead(t); };
        r.knockDown(t, c.flag);
        r.ticks();
        EXPECT_EQ(flag(), true);  // still down
        // Starts at 1 because one tick has already run since the knockdown.
        int down = 1;
        while (t.currentFrame() != 1 && down < 300) {
            EXPECT_EQ(flag(), true) << "tick " << down;
            r.ticks();
            ++down;
        }
        ASSERT_EQ(t.currentFrame(), 1) << "the popper did not stand up again";
        // Re-arming is asked for only one tick after frame 1 is back, so the flag is not checked
        // at the moment the popper stands up.
        r.ticks();
        EXPECT_EQ(flag(), c.rearms ? std::optional<bool>(false) : std::optional<bool>(true));
    }
}

TEST(Rearming, AWobblingPopperKeepsItsFlag) {
    // A near miss on the pistol range leaves `dead` false through the wobble and after it.
    LevelOnStage r("bg_practise2");
    Clip& t = *r.target(2);
    // Only the frame is changed here; the flag stays as placement left it, so a rule that touched
    // it during the wobble would show.
    t.gotoAndStop("panic");
    r.ticks(60);
    EXPECT_EQ(t.currentFrame(), 1);
    EXPECT_EQ(targetDead(t), false);
}

// ---- endCode ----

TEST(EndCode, ReleasesTheRangeRules) {
    for (const char* level : {"bg_practise0", "bg_practise2", "bg_practise3"}) {
        SCOPED_TRACE(level);
        LevelOnStage r(level);
        ClipPtr cover = r.level->clip()->child("cover");
        // Target 5 patrols on all three ranges, so its standing still after `endCode` means the
        // patrol has ended.
        ClipPtr walker = r.target(5);
        ASSERT_TRUE(cover->hasTickHandler("coverUpdate"));
        r.level->endCode();
        EXPECT_FALSE(cover->hasTickHandler("coverUpdate"));
        float x = walker->x();
        r.ticks(30);
        EXPECT_EQ(walker->x(), x);  // patrols have stopped
    }
}

// Unlike the carbine range, these two still list their targets after `endCode`, and both the clips
// and the cover remain children of the level.
TEST(EndCode, SniperAndPistolRangesLeaveTheirTargetsInPlace) {
    for (const char* level : {"bg_practise0", "bg_practise2"}) {
        LevelOnStage r(level);
        r.level->endCode();
        for (const ClipPtr& t : r.level->targets()) EXPECT_TRUE(r.level->clip()->contains(t.get())) << level;
        EXPECT_TRUE(r.level->clip()->child("cover")) << level;
    }
}

TEST(EndCode, CarbineRangeEmptiesItsListAndTakesItsTargetsOff) {
    LevelOnStage r("bg_practise3");
    std::vector<ClipPtr> held = r.level->targetArray;  // what the screen would still hold
    // A reference to the level's own list, so it shows the list being emptied, while `held` is a
    // copy that still names the removed clips.
    const std::vector<ClipPtr>& live = r.level->targetArray;
    // Shot just before `endCode`, so a re-arming would still be due; the flag must stay true
    // through the 120 ticks below.
    r.knockDown(*held[0], "died");
    r.level->endCode();
    EXPECT_TRUE(live.empty());
    for (const ClipPtr& t : held) EXPECT_FALSE(r.level->clip()->contains(t.get())) << t->name();
    r.ticks(120);  // no re-arming after endCode, and nothing crashes on the removed clips
    EXPECT_EQ(targetDied(*held[0]), true);
    // Running `endCode` does not set this member, so it cannot be used to tell whether the range
    // has been released.
    EXPECT_FALSE(r.level->endCodeCalled);
    EXPECT_TRUE(r.level->clip()->child("cover"));
}

}  // namespace
}  // namespace ls
