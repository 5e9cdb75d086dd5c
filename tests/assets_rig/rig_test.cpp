// The figure rig: animation clips (lengths, stops, loops), pose interpolation, joints that
// stay joined between keys, hands on weapons, mirroring and the look's determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "assets/figures.h"
#include "platform/display/clip.h"
#include "platform/display/stage.h"

namespace ls {
namespace {

// Turns figure looks and animations into clips and checks the results from two sides. Static
// checks read a clip definition directly: its frame count, its frame actions and the pose each
// placement has on a given frame. Playback checks go through play, which puts an instance on a
// stage and records the frame shown after each tick. A few tests go below the clip level and look
// at solved bone transforms or at the outfit derived from a look. The table of named animations
// feeds the tests that must hold for the whole set, and the name becomes the trace label when one
// of them fails.
struct Case {
    const char* name;
    Animation anim;
};

std::vector<Case> allAnimations() {
    using namespace anim;
    return {{"idle", idle()},           {"walk", walk()},
            {"jog", jog()},             {"sprint", sprint()},
            {"cower", cower()},         {"handsUp", handsUp()},
            {"handsTied", handsTied()}, {"kneelBound", kneelBound()},
            {"seated", seated()},       {"prone", prone()},
            {"phoneCall", phoneCall()}, {"aimLoop", aimLoop()},
            {"startled", startled()},   {"drawAndFire", drawAndFire()},
            {"aimAndFire", aimAndFire()}, {"fireOnce", fireOnce()},
            {"proneFire", proneFire()}, {"deathCrumple", deathCrumple()},
            {"deathBackward", deathBackward()}, {"deathSpin", deathSpin()},
            {"deathSeated", deathSeated()}, {"deathProne", deathProne()},
            {"panicRun", panicRun()}};
}

// The rifle and the pistol look between them cover both weapon holds checked below; the seeds are
// fixed so that outfits do not change between runs.
const FigureLook kGuard{.dress = Dress::Guard, .seed = 3, .prop = Prop::Rifle};
const FigureLook kGunman{.dress = Dress::Gunman, .seed = 2, .prop = Prop::Pistol};

// Matches on frame and kind together, so an action of the right kind on another frame does not
// count.
bool hasAction(const ClipDef& d, int frame, FrameAction::Kind kind) {
    for (const auto& [f, a] : d.actions)
        if (f == frame && a.kind == kind) return true;
    return false;
}

// Returns a reference into d, so the definition must outlive the result. An unknown name records a
// failure without stopping the test and falls back to the first placement, which requires d to
// have at least one.
const Placement& placement(const ClipDef& d, const std::string& name) {
    for (const Placement& p : d.placements)
        if (p.name == name) return p;
    ADD_FAILURE() << "no placement " << name;
    return d.placements.front();
}

// Plays a clip on a stage for n ticks and returns the frames it showed.
std::vector<int> play(const ClipDefPtr& def, int ticks) {
    Stage stage;
    ClipPtr c = Clip::create(def);
    stage.root().addChild(c);
    // The starting frame is recorded before any tick, so index i holds the frame shown after i
    // ticks and the result has ticks + 1 entries.
    std::vector<int> shown{c->currentFrame()};
    for (int i = 0; i < ticks; ++i) {
        stage.tick();
        shown.push_back(c->currentFrame());
    }
    return shown;
}

TEST(FigureAnimation, EveryAnimationBuildsWithItsLengthAndEnding) {
    for (const auto& [name, a] : allAnimations()) {
        SCOPED_TRACE(name);
        ClipDefPtr d = figureAnimation(kGuard, a, name);
        bool jumpsBack = a.loopFrom > 1;
        // A loop that returns to a frame after the first needs one closing frame to carry the
        // jump. An animation of 40 frames with loopFrom 10 gives a clip of 41; with loopFrom 1 or
        // less it stays at 40.
        EXPECT_EQ(d->totalFrames, a.frames + (jumpsBack ? 1 : 0));
        if (!a.loops()) {
            EXPECT_TRUE(hasAction(*d, d->totalFrames, FrameAction::Kind::Stop));
        } else if (!jumpsBack) {
            // A loop back to frame 1 needs no action, because a clip's timeline wraps from its
            // last frame to its first by itself.
            EXPECT_TRUE(d->actions.empty());
        }
        // Every frame is shown once, in order, from frame 1.
        std::vector<int> shown = play(d, d->totalFrames + 1);
        // The last frame is left out because in a clip that jumps back it is never seen: the jump
        // happens within the same tick.
        for (int f = 1; f < d->totalFrames; ++f) EXPECT_EQ(shown[size_t(f - 1)], f);
    }
}

TEST(FigureAnimation, LoopsComeBackAndOneShotsRest) {
    ClipDefPtr walk = figureAnimation(kGuard, anim::walk(), "walk");
    // From frame 1, totalFrames - 1 ticks reach the last frame and one more tick wraps.
    std::vector<int> w = play(walk, walk->totalFrames);
    EXPECT_EQ(w.back(), 1) << "the frame after a loop's last is its first";

    ClipDefPtr death = figureAnimation(kGuard, anim::deathCrumple(), "death");
    // The ten extra ticks would show a wrap or a drift if the stop on the last frame did not hold.
    std::vector<int> d = play(death, death->totalFrames + 10);
    EXPECT_EQ(d.back(), death->totalFrames);

    // The startle plays once, then the sprint repeats without the startle.
    Animation pr = anim::panicRun();
    ClipDefPtr run = figureAnimation(kGuard, pr, "panicRun");
    // With a clip of 41 frames and loopFrom 10, r[40] is the tick that enters the closing frame
    // and must read 10, and r[41] must read 11.
    std::vector<int> r = play(run, run->totalFrames + 3);
    // The closing frame jumps back within its own tick; the tick after shows the next one.
    EXPECT_EQ(r[size_t(run->totalFrames) - 1], pr.loopFrom);
    EXPECT_EQ(r[size_t(run->totalFrames)], pr.loopFrom + 1);
}

TEST(FigureAnimation, BoneRotationHalfwayBetweenKeysLiesBetween) {
    BodyPose a = anim::standPose(), b = a;
    b.hipN = 60;
    b.shoulderN = 90;
    // Keys on frames 1 and 21 put frame 11 exactly halfway, (11 - 1) / (21 - 1) = 0.5, and linear
    // easing keeps that fraction unchanged.
    Animation two{"swing", 21, {{1, a, Ease::Linear}, {21, b, Ease::Linear}}, 0};
    ClipDefPtr d = figureAnimation({}, two, "swing");
    for (const char* bone : {"thighN", "upperArmN"}) {
        SCOPED_TRACE(bone);
        const Placement& p = placement(*d, bone);
        float r0 = p.poseAt(1).rotation, r1 = p.poseAt(21).rotation, mid = p.poseAt(11).rotation;
        EXPECT_NE(r0, r1);
        // The two bounds leave the middle 40% of the swing, whichever way the bone turns. For
        // rotations 0 and -60 the middle must lie between -42 and -18. The slack is there because
        // this reads the clip's tween, not the body pose itself.
        EXPECT_GT(mid, std::min(r0, r1) + 0.3f * std::fabs(r1 - r0));
        EXPECT_LT(mid, std::max(r0, r1) - 0.3f * std::fabs(r1 - r0));
    }
    // The body pose is interpolated before any bones are solved, so here the joint angle must be
    // the plain average, within rounding.
    BodyPose half = two.poseAt(11);
    EXPECT_NEAR(half.hipN, (a.hipN + b.hipN) / 2, 0.01f);
}

// Between the kept keys the tween must still put each part's joint at the end of its parent.
TEST(FigureAnimation, JointsStayJoinedOnEveryFrame) {
    const FigureLook look = kGuard;
    Skeleton s = skeletonOf(look);
    struct Link {
        const char* parent;
        const char* child;
        // Distance from the parent's joint to its far end, where the child's joint has to sit.
        float length;
    };
    const Link links[] = {{"upperArmN", "forearmN", s.upperArm}, {"forearmN", "handN", s.forearm},
                          {"upperArmF", "forearmF", s.upperArm}, {"thighN", "shinN", s.thigh},
                          {"shinN", "footN", s.shin},            {"thighF", "shinF", s.thigh}};
    for (const auto& [name, a] : allAnimations()) {
        SCOPED_TRACE(name);
        ClipDefPtr d = figureAnimation(look, a, name);
        for (const Link& l : links) {
            const Placement& p = placement(*d, l.parent);
            const Placement& c = placement(*d, l.child);
            // Walks every frame, not just the keys, because position and rotation are tweened
            // separately and a joint can drift apart between two keys that are both correct.
            for (int f = 1; f <= d->totalFrames; ++f) {
                Pose pp = p.poseAt(f), cp = c.poseAt(f);
                float r = pp.rotation * float(M_PI / 180);
                // A bone at rotation 0 hangs straight down, towards larger y, and a positive
                // rotation swings its end towards smaller x. With length 40, rotation 0 ends at
                // (x, y + 40) and rotation 90 at (x - 40, y).
                float ex = pp.x - std::sin(r) * l.length, ey = pp.y + std::cos(r) * l.length;
                ASSERT_NEAR(cp.x, ex, 0.5f) << l.child << " frame " << f;
                ASSERT_NEAR(cp.y, ey, 0.5f) << l.child << " frame " << f;
            }
        }
    }
}

TEST(FigureAnimation, HandsHoldAnAimedWeapon) {
    for (FigureLook look : {kGuard, kGunman}) {
        SCOPED_TRACE(propName(look.prop));
        const PropHold* hold = propHold(look.prop);
        BodyXforms x;
        // Passing the hold lets the solver place the weapon and fit the hands to it; x receives
        // one transform per bone, indexed by Bone.
        solvePose(skeletonOf(look), anim::aimLoop().poseAt(1), hold, x);
        const BoneXform& prop = x[size_t(Bone::Prop)];
        const BoneXform& hand = x[size_t(Bone::HandN)];
        EXPECT_LT(std::hypot(hand.x - prop.x, hand.y - prop.y), 8.0f);
        EXPECT_NEAR(prop.rotation, 0, 2.0f) << "aimed level";
        // The far hand is at the weapon's support point.
        float r = prop.rotation * float(M_PI / 180);
        // The support point is stored relative to the weapon, so it is rotated with the weapon and
        // then moved to its position. An offset of (30, -4) stays (30, -4) at rotation 0 and
        // becomes (4, 30) at rotation 90.
        Vec2 sup{prop.x + std::cos(r) * hold->support.x - std::sin(r) * hold->support.y,
                 prop.y + std::sin(r) * hold->support.x + std::cos(r) * hold->support.y};
        const BoneXform& far = x[size_t(Bone::HandF)];
        EXPECT_LT(std::hypot(far.x - sup.x, far.y - sup.y), 8.0f);
    }
}

TEST(FigureAnimation, StandingAdultIsAbout180TallOnTheGroundAndFacingLeftMirrors) {
    FigureLook look{.dress = Dress::Civilian, .seed = 4};
    ClipPtr right = Clip::create(figureAnimation(look, anim::idle(), "r"));
    Rect b = right->localBounds();
    // y grows downwards, so y1 is the lower edge of the bounds and the body stands at negative y.
    EXPECT_NEAR(b.y1, 0, 1.5f) << "feet on y 0";
    EXPECT_GT(b.height(), 170);
    EXPECT_LT(b.height(), 192);
    EXPECT_LT(std::fabs((b.x0 + b.x1) / 2), 15) << "centred on x 0";

    look.facingLeft = true;
    ClipPtr left = Clip::create(figureAnimation(look, anim::idle(), "l"));
    Rect m = left->localBounds();
    // Mirroring about x 0 swaps and negates the edges: bounds from -20 to 26 become -26 to 20.
    EXPECT_NEAR(m.x0, -b.x1, 0.5f);
    EXPECT_NEAR(m.x1, -b.x0, 0.5f);
    EXPECT_LT(left->child("head")->scaleX(), 0);
}

TEST(FigureLook, SameSeedSameColoursAndSeedsVary) {
    FigureLook a{.dress = Dress::Civilian, .seed = 42};
    Outfit o1 = outfitOf(a), o2 = outfitOf(a);
    EXPECT_EQ(o1.top, o2.top);
    EXPECT_EQ(o1.legs, o2.legs);
    EXPECT_EQ(o1.skin, o2.skin);
    EXPECT_EQ(o1.hair, o2.hair);
    std::set<uint32_t> tops;
    // A set keeps distinct colours only, so its size is the number of different tops among the
    // twenty seeds.
    for (uint32_t seed = 1; seed <= 20; ++seed) tops.insert(outfitOf({.dress = Dress::Civilian, .seed = seed}).top);
    EXPECT_GE(tops.size(), 5u) << "a crowd is not one colour";

    // The same look builds the same clip.
    ClipDefPtr d1 = figureAnimation(a, anim::walk(), "w"), d2 = figureAnimation(a, anim::walk(), "w");
    // The sizes are asserted, not just expected, because the loop indexes both lists with the same
    // i.
    ASSERT_EQ(d1->placements.size(), d2->placements.size());
    for (size_t i = 0; i < d1->placements.size(); ++i) {
        ASSERT_EQ(d1->placements[i].keys.size(), d2->placements[i].keys.size());
        // Compares the part handles themselves, so two equal but separately built parts would
        // fail.
        EXPECT_EQ(d1->placements[i].def, d2->placements[i].def) << "parts are shared";
        for (int f = 1; f <= d1->totalFrames; ++f)
            EXPECT_EQ(d1->placements[i].poseAt(f).rotation, d2->placements[i].poseAt(f).rotation);
    }
}

TEST(FigureLook, DressesDifferWhereTheyShould) {
    EXPECT_EQ(outfitOf({.dress = Dress::Soldier}).headwear, Headwear::Helmet);
    EXPECT_EQ(outfitOf({.dress = Dress::Guard}).headwear, Headwear::Cap);
    EXPECT_TRUE(outfitOf({.dress = Dress::Jogger}).shorts);
    // Headwear named in the look must come through to the outfit.
    EXPECT_EQ(outfitOf({.dress = Dress::Hostage, .headwear = Headwear::Hood}).headwear, Headwear::Hood);
}

// Drawing cost: a figure stays a few dozen shapes, shared by every frame.
TEST(FigureLook, PartsStayModest) {
    for (FigureLook look : {kGuard, FigureLook{.dress = Dress::Soldier, .prop = Prop::Rifle},
                            FigureLook{.silhouette = Silhouette::Female, .dress = Dress::Civilian, .seed = 6}}) {
        ClipDefPtr d = figureAnimation(look, anim::idle(), "i");
        size_t shapes = 0;
        // Counts the shapes of each placement once, however many keys it has, since keys only move
        // a part.
        for (const Placement& p : d->placements) shapes += p.def->graphic->shapes.size();
        EXPECT_LE(shapes, 40u);
        // The lower bound catches a figure that has lost parts, which the upper bound alone would
        // let through.
        EXPECT_GE(shapes, 16u);
    }
}

}  // namespace
}  // namespace ls
