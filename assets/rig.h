// The figure rig: a side-on skeleton of bones, body poses as plain data (joint angles, body
// offset, how a carried weapon is held), animations as short tables of keyed poses, and the
// solver that turns a pose into a transform per bone.
//
// Coordinates are a figure's local units: y grows downwards, the feet of a standing adult rest
// on y 0 and the head tops out near y -180; the figure faces +x. Angles are degrees.
//
// Angle conventions of a pose, chosen so that poses read naturally:
//   tilt      the whole body about the hip joint, + pitches forward (a fall on the face is +90)
//   torso     the trunk against the hips, + leans forward;  head: against the trunk, + nods
//   shoulder  + swings the upper arm forward (90 points it ahead, 180 straight up)
//   elbow     + bends the forearm forward and up;  wrist: + bends the hand forward
//   hip       + swings the thigh forward (90 is seated);  knee: + bends the shin backwards
//   ankle     + points the toes down
// "N" is the limb on the near side (drawn in front), "F" the far one.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/clip_def.h"

namespace ls {

// Every number of a body pose; all of them interpolate linearly.
#define LS_BODY_POSE_FIELDS(X)                                                              \
    X(x) X(y) X(tilt) X(torso) X(head)                                                      \
    X(shoulderN) X(elbowN) X(wristN) X(shoulderF) X(elbowF) X(wristF)                       \
    X(hipN) X(kneeN) X(ankleN) X(hipF) X(kneeF) X(ankleF)                                   \
    X(gun) X(raise) X(aim) X(recoil) X(holster) X(drop) X(breath) X(turn)

struct BodyPose {
    // x, y: the hip joint's offset from where it stands in the rest pose.
    // gun: 0 the prop follows the near hand as the arm angles put it, 1 a weapon is held at its
    //   mount with the hands on it (the arm angles are then solved, not read).
    // raise: 0 the weapon at the ready (pointing down and ahead), 1 up and aimed.
    // aim: the aimed weapon's angle, + points down.  recoil: how far a shot kicks it back.
    // holster: 1 a pistol sits in its holster at the hip.  drop: 1 the prop lies on the ground.
    // breath: chest swell, 0..1.  turn: past 0.5 the figure faces the other way (a spin).
#define LS_DECLARE_FIELD(name) float name = 0;
    LS_BODY_POSE_FIELDS(LS_DECLARE_FIELD)
#undef LS_DECLARE_FIELD
};

BodyPose mix(const BodyPose& a, const BodyPose& b, float t);

// One keyed pose; `ease` shapes the way towards the next key.
struct PoseKey {
    int frame = 1;
    BodyPose pose;
    Ease ease = Ease::InOut;
};

// A body animation: `frames` frames long (one per tick). A loop closes from its last frame
// back onto its first key, so the frame after the last is frame 1. Otherwise the animation is
// a one-shot that stops on its last frame, or, with `loopFrom` > 1, plays on from that frame
// again (a startle that turns into a run).
struct Animation {
    std::string name;
    int frames = 1;
    std::vector<PoseKey> keys;  // sorted by frame, the first at frame 1
    int loopFrom = 0;           // 0 one-shot, 1 loop, k > 1 jumps back to frame k after the last

    bool loops() const { return loopFrom >= 1; }
    // The pose on a frame (1..frames), eased between keys.
    BodyPose poseAt(int frame) const;
};

// Lengths of the skeleton, from a build (figures.h picks them).
struct Skeleton {
    float hipHeight = 92;  // hip joint above the ground when standing
    float thigh = 44, shin = 42, ankleHeight = 6, footLength = 25;
    float torso = 57;   // hip joint to the base of the neck
    float neck = 7, headRadius = 11.5f;
    float upperArm = 31, forearm = 27, hand = 9;
    float shoulderDrop = 7;  // shoulder joint below the base of the neck
    float scale = 1;         // of the lengths above against an average adult; scales pose offsets
};

enum class Bone : uint8_t {
    Hips, Torso, Head,
    UpperArmN, ForearmN, HandN, UpperArmF, ForearmF, HandF,
    ThighN, ShinN, FootN, ThighF, ShinF, FootF,
    Prop,
    Count
};
constexpr int kBoneCount = int(Bone::Count);
const char* boneName(Bone b);

// Where a bone stands: its joint and its rotation. Limbs point along their local +y; the
// trunk and head along -y; a foot's toes and a prop's muzzle along +x.
struct BoneXform {
    float x = 0, y = 0, rotation = 0;
};
using BodyXforms = std::array<BoneXform, kBoneCount>;

// How a prop is held, in prop space (origin at the near hand's grip, +x forward, -y up).
struct PropHold {
    bool weapon = false;      // takes the `gun` mount
    bool longGun = false;     // shouldered; otherwise aimed at arm's length
    bool twoHanded = false;   // the far hand holds it too when mounted
    Vec2 support;             // where the far hand holds it
    Vec2 butt;                // a long gun's butt, set into the shoulder when raised
    Vec2 ground;              // rest point when dropped: origin lands this far before the hips
};

// Solves every bone of a pose. `hold` may be null (no prop).
void solvePose(const Skeleton& s, const BodyPose& p, const PropHold* hold, BodyXforms& out);

// Two-bone reach: the shoulder (or hip) rotation and the bend that put the end of a chain of
// lengths a and b on `target`, elbow below the line. Angles are bone rotations (limbs along +y).
void reachRotations(Vec2 root, Vec2 target, float a, float b, float& upperRot, float& lowerRot);

}  // namespace ls
