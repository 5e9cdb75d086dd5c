// The authored animations: key poses on a few frames, eased in between.
#include "assets/poses.h"

#include <algorithm>
#include <cmath>

namespace ls::anim {

namespace {

// Feet flat: each ankle undoes the slope of its shin.
BodyPose flatFeet(BodyPose p) {
    // Set tilt, hips and knees before calling this, because it overwrites both ankles. With no
    // tilt, a hip of 3 and a knee of 2 give an ankle of -(0 - 3 + 2) = 1.
    p.ankleN = -(p.tilt - p.hipN + p.kneeN);
    p.ankleF = -(p.tilt - p.hipF + p.kneeF);
    return p;
}

// Drops (or lifts) the body so its lowest foot rests on the ground.
BodyPose grounded(BodyPose p) {
    // The pose is solved on a default Skeleton and its feet are measured. Knees, hands and head
    // are not looked at, so poses that rest on something other than the feet set y by hand.
    Skeleton s;
    BodyXforms x;
    // Any earlier offset is cleared before measuring, so a pose can be grounded again after its
    // ankles change. A lift off the ground has to be added after this call or it is lost.
    p.y = 0;
    solvePose(s, p, nullptr, x);
    float lowest = -1e9f;
    for (Bone b : {Bone::FootN, Bone::FootF}) {
        const BoneXform& f = x[size_t(b)];
        // Bone rotations are in degrees, so they are converted for cos and sin.
        float r = f.rotation * float(M_PI / 180), c = std::cos(r), sn = std::sin(r);
        // These are the two ends of the sole, 6 behind the ankle and footLength - 6 ahead of it.
        // Both are tested because a tipped foot touches with its heel or its toe alone.
        for (Vec2 v : {Vec2{-6, s.ankleHeight}, Vec2{s.footLength - 6, s.ankleHeight}})
            lowest = std::max(lowest, f.y + sn * v.x + c * v.y);
    }
    // y grows downwards, so the largest y found is the lowest point, and negating it brings that
    // point to 0.
    p.y = -lowest;
    return p;
}

// The same pose with near and far limbs swapped: the second half of a stride.
BodyPose mirrored(BodyPose p) {
    // Only the six limb pairs change sides. Torso, head, position and weapon values carry over as
    // they are.
    std::swap(p.shoulderN, p.shoulderF);
    std::swap(p.elbowN, p.elbowF);
    std::swap(p.wristN, p.wristF);
    std::swap(p.hipN, p.hipF);
    std::swap(p.kneeN, p.kneeF);
    std::swap(p.ankleN, p.ankleF);
    return p;
}

// A loopFrom of 1 repeats the whole animation, a later frame repeats from there on, and 0 marks
// one that plays once. Keys are expected in rising frame order, counted from 1.
Animation make(std::string name, int frames, std::vector<PoseKey> keys, int loopFrom) {
    Animation a;
    a.name = std::move(name);
    a.frames = frames;
    a.keys = std::move(keys);
    a.loopFrom = loopFrom;
    return a;
}

// A two-step cycle from the keys of one step: the second step mirrors the first.
Animation stride(std::string name, int frames, const std::vector<std::pair<int, BodyPose>>& step,
                 Ease ease = Ease::InOut) {
    // Step keys must lie within 1 to half, or the two runs of keys would overlap. In the walk, 32
    // frames give a half of 16, so keys 1, 5, 9 and 13 return mirrored at 17, 21, 25 and 29.
    std::vector<PoseKey> keys;
    int half = frames / 2;
    for (auto& [f, p] : step) keys.push_back({f, p, ease});
    for (auto& [f, p] : step) keys.push_back({f + half, mirrored(p), ease});
    return make(std::move(name), frames, std::move(keys), 1);
}

// Standing arms: relaxed at the sides.
BodyPose relaxed() {
    // Many other poses start from this one. Those that change only arms, head or torso can keep
    // its grounding, while those that move the legs have to flatten and ground again.
    BodyPose p;
    p.shoulderN = 4; p.elbowN = 12; p.wristN = 4;
    p.shoulderF = -3; p.elbowF = 10; p.wristF = 4;
    p.hipN = 3; p.kneeN = 2; p.hipF = -3; p.kneeF = 2;
    return grounded(flatFeet(p));
}

// Sets just the two weapon values, so the stance and its grounding pass through untouched.
BodyPose armed(BodyPose p, float gun = 1, float raise = 0) {
    p.gun = gun;
    p.raise = raise;
    return p;
}

}  // namespace

// Several one-shot animations, among them the standing deaths, use this as their first key and so
// begin from the same stance.
BodyPose standPose() { return armed(relaxed()); }

Animation idle() {
    BodyPose in = standPose(), out = in;
    in.breath = 1; in.torso = -0.8f; in.head = -1; in.shoulderN += 1.5f; in.shoulderF -= 1;
    out.breath = 0; out.torso = 0.6f; out.head = 1;
    return make("idle", 60, {{1, out, Ease::InOut}, {30, in, Ease::InOut}}, 1);
}

Animation walk() {
    auto p = [](float hN, float kN, float hF, float kF, float sN, float sF, float lift) {
        BodyPose b;
        b.torso = 3; b.head = -2;
        b.hipN = hN; b.kneeN = kN; b.hipF = hF; b.kneeF = kF;
        // An arm swung forward bends more at the elbow: a shoulder at 22 gives 14 + 11 = 25, while
        // one swung back stays at 14.
        b.shoulderN = sN; b.elbowN = 14 + std::max(0.0f, sN) * 0.5f;
        b.shoulderF = sF; b.elbowF = 14 + std::max(0.0f, sF) * 0.5f;
        b.wristN = b.wristF = 6;
        b.gun = 1;
        // Flattening comes first because it replaces the ankles; the toe lift below would vanish
        // if it were applied earlier.
        b = grounded(flatFeet(b));
        b.ankleN -= lift;   // the leading toes come up at the heel strike
        return b;
    };
    BodyPose contact = p(24, 4, -20, 12, -22, 22, 14);
    contact.ankleF += 22;  // trailing toes push off
    // Pushing the trailing toes down moves the lowest point of the feet, so the height is worked
    // out afresh.
    contact = grounded(contact);
    BodyPose down = p(20, 16, -12, 34, -14, 14, 0);
    BodyPose pass = p(4, 6, 6, 48, 0, 0, 0);
    pass.ankleF += 10;
    BodyPose up = p(-10, 4, 22, 24, 12, -12, 0);
    up.ankleN += 8;
    up = grounded(up);
    // The rise of 1.5 follows the grounding, which would otherwise reset it.
    up.y -= 1.5f;
    // Linear easing replaces the default so the walk does not slow down and speed up around each
    // of its eight keys.
    return stride("walk", 32, {{1, contact}, {5, down}, {9, pass}, {13, up}}, Ease::Linear);
}

// One pose of a running stride: the body's lean, head and elbow bend set the gait; legs,
// arms and bounce set the moment of the stride.
struct RunGait {
    float torso, head, elbow;
    BodyPose operator()(float hN, float kN, float hF, float kF, float sN, float sF, float dy) const {
        BodyPose b;
        b.torso = torso; b.head = head;
        b.hipN = hN; b.kneeN = kN; b.hipF = hF; b.kneeF = kF;
        b.shoulderN = sN; b.elbowN = elbow; b.shoulderF = sF; b.elbowF = elbow;
        b.wristN = b.wristF = 10;
        b.gun = 1;
        // Grounding puts the lower foot at ground level, and dy then shifts the body from there. A
        // negative dy lifts it, which is how the flight poses leave the ground.
        b = grounded(flatFeet(b));
        b.y += dy;
        return b;
    }
};

// The ankle changes are made on the finished poses, since the gait flattens the feet itself. For
// push, flattening gives -(18 + 12) = -30, and adding 30 brings the ankle to 0, in line with the
// shin.
Animation jog() {
    const RunGait p{9, -7, 85};
    BodyPose contact = p(30, 14, -22, 40, -30, 30, 0);
    contact.ankleN -= 8;
    BodyPose down = p(14, 34, -8, 70, -14, 14, 0);
    BodyPose push = p(-18, 12, 38, 72, 18, -18, 0);
    push.ankleN += 30;
    BodyPose flight = p(-6, 40, 42, 50, 30, -30, -6);
    flight.ankleN += 20;
    return stride("jog", 20, {{1, contact}, {4, down}, {7, push}, {9, flight}});
}

// Half of 14 is 7, so the keys at 1, 3 and 5 come back mirrored at 8, 10 and 12.
Animation sprint() {
    const RunGait p{20, -16, 95};
    BodyPose contact = p(36, 22, -30, 60, -50, 60, 0);
    contact.ankleN -= 5;
    BodyPose push = p(-24, 14, 60, 100, 50, -45, -2);
    push.ankleN += 40;
    BodyPose flight = p(0, 60, 66, 80, 60, -50, -9);
    flight.ankleN += 25;
    return stride("sprint", 14, {{1, contact}, {3, push}, {5, flight}});
}

// Plays once, with a loopFrom of 0, so that then() can put it in front of a looping run.
Animation startled() {
    BodyPose calm = standPose(), jolt = relaxed(), guard = relaxed();
    jolt.torso = -10; jolt.head = -14; jolt.x = -4;
    jolt.shoulderN = 70; jolt.elbowN = 100; jolt.shoulderF = 55; jolt.elbowF = 110;
    jolt.hipN = 12; jolt.kneeN = 14; jolt.hipF = -10; jolt.kneeF = 10;
    jolt.gun = 1; jolt.raise = 0.5f; jolt.aim = -10;  // an armed figure snaps its weapon up
    jolt = grounded(flatFeet(jolt));
    // A small hop, added after grounding so that it survives.
    jolt.y -= 2;
    // Guard starts from the finished jolt and so keeps its far arm and its gun value. The hop is
    // not kept, because grounding below works out y again.
    guard = jolt;
    guard.torso = 6; guard.head = -4; guard.x = -6;
    guard.hipN = 16; guard.kneeN = 26; guard.hipF = -6; guard.kneeF = 30;
    guard.shoulderN = 95; guard.elbowN = 110;
    guard.raise = 1; guard.aim = 0;
    guard = grounded(flatFeet(guard));
    return make("startled", 16, {{1, calm, Ease::Out}, {5, jolt, Ease::InOut}, {12, guard, Ease::InOut}}, 0);
}

// Two nearly equal crouches alternate over 8 frames, which reads as trembling. The second is not
// grounded again, so its 0.6 of sinking remains.
Animation cower() {
    BodyPose a;
    a.torso = 40; a.head = 20;
    a.hipN = 95; a.kneeN = 135; a.hipF = 70; a.kneeF = 140;
    a.shoulderN = 140; a.elbowN = 115; a.shoulderF = 125; a.elbowF = 120;
    a.x = -10;
    a.gun = 1;
    a = grounded(flatFeet(a));
    a.ankleF += 30;  // up on the far toes
    a = grounded(a);
    BodyPose b = a;
    b.torso += 2; b.shoulderN += 3; b.head += 2; b.y += 0.6f;
    return make("cower", 8, {{1, a, Ease::InOut}, {5, b, Ease::InOut}}, 1);
}

// The 16 frames of the startle play once and the 14 of the sprint follow, 30 in all, with the loop
// starting at frame 17.
Animation panicRun() { return then(startled(), sprint()); }

// Only arms, head and breath differ from the relaxed stance, so the legs and height need no
// further work.
Animation handsUp() {
    BodyPose a = relaxed();
    a.shoulderN = 138; a.elbowN = 44; a.wristN = -10;
    a.shoulderF = 128; a.elbowF = 52; a.wristF = -10;
    a.head = 4;
    BodyPose b = a;
    b.shoulderN -= 4; b.shoulderF -= 3; b.elbowN += 6; b.breath = 1; b.head = 8;
    return make("handsUp", 48, {{1, a, Ease::InOut}, {24, b, Ease::InOut}}, 1);
}

Animation handsTied() {
    BodyPose a = relaxed();
    a.shoulderN = -40; a.elbowN = 42; a.wristN = 10;
    a.shoulderF = -44; a.elbowF = 50; a.wristF = 10;
    a.torso = 4; a.head = 10;
    BodyPose b = a;
    b.breath = 1; b.head = 14; b.torso = 6;
    return make("handsTied", 56, {{1, a, Ease::InOut}, {28, b, Ease::InOut}}, 1);
}

Animation kneelBound() {
    BodyPose a;
    a.torso = 2; a.head = 12;
    a.hipN = 85; a.kneeN = 95; a.hipF = -5; a.kneeF = 95;
    a.shoulderN = -40; a.elbowN = 42; a.shoulderF = -44; a.elbowF = 50;
    a = flatFeet(a);
    // This replaces the far ankle that flattening had just set to -(5 + 95) = -100, so it must
    // come after that call and before the grounding that measures the turned foot.
    a.ankleF = 20;  // kneeling on the far knee, toes tucked
    a = grounded(a);
    BodyPose b = a;
    b.breath = 1; b.head = 16; b.torso = 4;
    return make("kneelBound", 56, {{1, a, Ease::InOut}, {28, b, Ease::InOut}}, 1);
}

// The height comes from the skeleton's hip height, not from the feet, so changing the legs here
// does not raise or lower the body on its seat.
BodyPose seatedPose() {
    BodyPose a;
    a.torso = -4; a.head = 2;
    a.hipN = 88; a.kneeN = 84; a.hipF = 84; a.kneeF = 92;
    a.shoulderN = 22; a.elbowN = 50; a.shoulderF = 16; a.elbowF = 55;
    a = flatFeet(a);
    // Thighs level at seat height: the hip joint sits about 50 above the feet.
    a.y = Skeleton{}.hipHeight - 54;
    return armed(a);
}

Animation seated() {
    BodyPose a = seatedPose(), b = a;
    b.breath = 1; b.torso = -5; b.head = 0;
    return make("seated", 60, {{1, a, Ease::InOut}, {30, b, Ease::InOut}}, 1);
}

BodyPose pronePose() {
    BodyPose a;
    a.tilt = 86; a.torso = -6; a.head = -72;
    a.hipN = -4; a.kneeN = 6; a.hipF = 2; a.kneeF = 10;
    // The ankles are given directly because flattening would turn the soles to the ground as if
    // standing: the near one would become -(86 + 4 + 6) = -96.
    a.ankleN = 70; a.ankleF = 64;
    a.shoulderN = 150; a.elbowN = 40; a.shoulderF = 150; a.elbowF = 40;
    a.gun = 1; a.raise = 1; a.aim = 0;
    a.y = Skeleton{}.hipHeight - 13;
    return a;
}

Animation prone() {
    BodyPose a = pronePose(), b = a;
    b.breath = 1; b.aim = -0.6f; b.head -= 1;
    return make("prone", 70, {{1, a, Ease::InOut}, {35, b, Ease::InOut}}, 1);
}

// The same pose at frames 1 and 8 holds the aim still, the recoil peaks at 10, and the aim is back
// by 20.
Animation proneFire() {
    BodyPose a = pronePose(), kick = a, settle = a;
    kick.recoil = 6; kick.aim = -4; kick.x = -2; kick.head -= 4;
    return make("proneFire", 30, {{1, a, Ease::Linear}, {8, a, Ease::Out}, {10, kick, Ease::InOut},
                                  {20, settle, Ease::InOut}}, 0);
}

// The near arm is the same in both keys and stays raised, while the far arm, head and breath move.
Animation phoneCall() {
    BodyPose a = relaxed();
    a.shoulderN = 42; a.elbowN = 142; a.wristN = 20; a.head = 6;
    a.shoulderF = 10; a.elbowF = 70;
    BodyPose b = a;
    b.head = -3; b.breath = 1; b.shoulderF = 20; b.elbowF = 80;
    return make("phoneCall", 80, {{1, a, Ease::InOut}, {40, b, Ease::InOut}}, 1);
}

// The first key also serves fireOnce, drawAndFire and aimAndFire as their aimed pose, so a change
// to it moves all of them.
Animation aimLoop() {
    BodyPose a = armed(relaxed(), 1, 1);
    a.torso = 4; a.head = 4; a.hipN = 14; a.kneeN = 8; a.hipF = -14; a.kneeF = 8;
    // Spreading the hips to 14 and -14 changes how far down the feet reach, so the relaxed
    // stance's height no longer fits.
    a = grounded(flatFeet(a));
    BodyPose b = a;
    b.breath = 1; b.aim = 0.8f;
    return make("aimLoop", 50, {{1, a, Ease::InOut}, {25, b, Ease::InOut}}, 1);
}

Animation fireOnce() {
    BodyPose a = aimLoop().keys[0].pose, kick = a;
    // The kick arrives one frame after the start and eases back by frame 9, which makes a sharp
    // jolt and a slower recovery.
    kick.recoil = 5; kick.torso = 0; kick.head = 1; kick.x = -1.5f;
    return make("fireOnce", 16, {{1, a, Ease::Linear}, {2, kick, Ease::InOut}, {9, a, Ease::InOut}}, 0);
}

Animation drawAndFire() {
    BodyPose rest = standPose(), reach = rest, up = aimLoop().keys[0].pose, kick = up;
    rest.holster = 1; rest.gun = 0;
    // Reach was copied from rest before rest received its holster and gun values, so it has to set
    // both itself.
    reach.holster = 1; reach.gun = 1; reach.torso = 3; reach.head = 3;
    up.holster = 0;
    kick.holster = 0; kick.recoil = 5; kick.x = -1.5f;
    return make("drawAndFire", 40,
                {{1, rest, Ease::InOut}, {7, reach, Ease::InOut}, {18, up, Ease::Linear},
                 {26, up, Ease::Linear}, {27, kick, Ease::InOut}, {34, up, Ease::InOut}}, 0);
}

// Two shots, with kicks at frames 19 and 31. The repeated aimed keys at 18 and 30 hold the weapon
// steady until the frame before; without them each recoil would creep in from the key before.
Animation aimAndFire() {
    BodyPose rest = standPose(), up = aimLoop().keys[0].pose, kick = up;
    kick.recoil = 5; kick.x = -1.5f;
    return make("aimAndFire", 44,
                {{1, rest, Ease::InOut}, {10, up, Ease::Linear}, {18, up, Ease::Linear},
                 {19, kick, Ease::InOut}, {26, up, Ease::Linear}, {30, up, Ease::Linear},
                 {31, kick, Ease::InOut}, {38, up, Ease::InOut}}, 0);
}

Animation deathCrumple() {
    BodyPose stand = standPose(), hit = stand, buckle = stand, down = stand, flat = stand;
    // Each key is a copy of the standing pose, so any field not set here keeps its standing value.
    // Across the keys gun falls from 1 to 0 while drop rises from 0 to 1.
    hit.torso = -10; hit.head = -18; hit.shoulderN = 20; hit.shoulderF = 30; hit.elbowN = 30;
    buckle.torso = 30; buckle.head = 20; buckle.hipN = 70; buckle.kneeN = 110; buckle.hipF = 50;
    buckle.kneeF = 120; buckle.shoulderN = 10; buckle.shoulderF = -10; buckle.elbowN = 30;
    buckle.gun = 0.5f; buckle.drop = 0.4f;
    buckle = grounded(flatFeet(buckle));
    down.tilt = 60; down.torso = 10; down.head = 10; down.hipN = 40; down.kneeN = 80;
    down.hipF = 30; down.kneeF = 70; down.shoulderN = 60; down.shoulderF = 40; down.elbowN = 40;
    down.ankleN = 40; down.ankleF = 40; down.gun = 0; down.drop = 0.9f;
    // From here on the body is tipped over and the feet no longer tell how high it lies, so y is
    // set by hand.
    down.y = 62;
    flat.tilt = 90; flat.torso = 0; flat.head = -20; flat.hipN = 6; flat.kneeN = 14; flat.hipF = 0;
    flat.kneeF = 8; flat.ankleN = 72; flat.ankleF = 70; flat.shoulderN = 165; flat.elbowN = 20;
    flat.shoulderF = 20; flat.elbowF = 10; flat.gun = 0; flat.drop = 1;
    flat.y = Skeleton{}.hipHeight - 12; flat.x = 2;
    return make("deathCrumple", 44,
                {{1, stand, Ease::Out}, {4, hit, Ease::InOut}, {14, buckle, Ease::In},
                 {24, down, Ease::In}, {30, flat, Ease::Hold}}, 0);
}

// The mirror case of the crumple: tilt goes to -90 instead of 90, x carries the body back to -40,
// and the final ankles take the opposite sign to match.
Animation deathBackward() {
    BodyPose stand = standPose(), hit = stand, fly = stand, flat = stand;
    hit.torso = -22; hit.head = -25; hit.x = -8; hit.shoulderN = 60; hit.shoulderF = 70;
    hit.elbowN = 20; hit.hipN = 20; hit.kneeN = 10; hit.gun = 0.3f;
    hit = grounded(flatFeet(hit));
    fly.tilt = -50; fly.torso = -10; fly.head = -10; fly.x = -30; fly.shoulderN = 150;
    fly.shoulderF = 120; fly.elbowN = 20; fly.hipN = 50; fly.kneeN = 40; fly.hipF = 30;
    fly.kneeF = 30; fly.gun = 0; fly.drop = 0.6f;
    fly.y = 30;
    flat.tilt = -90; flat.torso = 0; flat.head = 8; flat.x = -40; flat.shoulderN = 175;
    flat.elbowN = 10; flat.shoulderF = 130; flat.elbowF = 15; flat.hipN = 8; flat.kneeN = 10;
    flat.hipF = -2; flat.kneeF = 6; flat.ankleN = -60; flat.ankleF = -62; flat.gun = 0; flat.drop = 1;
    flat.y = Skeleton{}.hipHeight - 12;
    return make("deathBackward", 40,
                {{1, stand, Ease::Out}, {4, hit, Ease::InOut}, {14, fly, Ease::In}, {22, flat, Ease::Hold}}, 0);
}

Animation deathSpin() {
    BodyPose stand = standPose(), twist = stand, turned = stand, fall = stand, flat = stand;
    twist.torso = -14; twist.head = -20; twist.shoulderN = 100; twist.shoulderF = -40;
    twist.elbowN = 10; twist.hipN = -10; twist.hipF = 20; twist.gun = 0.2f;
    twist = grounded(flatFeet(twist));
    // The later keys build on one another, so turn and the empty gun value set on this one carry
    // into fall and flat. A value added after the next copy is taken would not.
    turned = twist;
    turned.turn = 1; turned.torso = 20; turned.shoulderN = -30; turned.shoulderF = 90; turned.x = 6;
    turned.hipN = 30; turned.kneeN = 40; turned.kneeF = 60; turned.drop = 0.5f; turned.gun = 0;
    turned = grounded(flatFeet(turned));
    fall = turned;
    fall.tilt = 55; fall.torso = 20; fall.head = 10; fall.y = 55; fall.x = 14;
    fall.shoulderN = 60; fall.shoulderF = 120; fall.drop = 0.9f;
    flat = fall;
    flat.tilt = 90; flat.torso = 0; flat.head = -15; flat.y = Skeleton{}.hipHeight - 12; flat.x = 18;
    flat.hipN = 20; flat.kneeN = 60; flat.hipF = 0; flat.kneeF = 10; flat.ankleN = 50; flat.ankleF = 70;
    flat.shoulderN = 10; flat.elbowN = 20; flat.shoulderF = 160; flat.elbowF = 15; flat.drop = 1;
    return make("deathSpin", 46,
                {{1, stand, Ease::Out}, {6, twist, Ease::InOut}, {12, turned, Ease::InOut},
                 {22, fall, Ease::In}, {30, flat, Ease::Hold}}, 0);
}

// Legs and y stay as the seated pose has them, so the body slumps without leaving its seat.
Animation deathSeated() {
    BodyPose sit = seatedPose(), jolt = sit, slump = sit;
    jolt.torso = -20; jolt.head = -20; jolt.shoulderN = 40; jolt.shoulderF = 50; jolt.gun = 0.3f;
    slump.torso = 55; slump.head = 40; slump.shoulderN = -6; slump.elbowN = 10; slump.shoulderF = 0;
    slump.elbowF = 12; slump.gun = 0; slump.drop = 1;
    return make("deathSeated", 40, {{1, sit, Ease::Out}, {4, jolt, Ease::InOut}, {18, slump, Ease::Hold}}, 0);
}

// Tilt, legs and y are those of the prone pose in all three keys; the head, arms, torso and weapon
// do the work.
Animation deathProne() {
    BodyPose lie = pronePose(), jolt = lie, still = lie;
    jolt.head = -60; jolt.x = -3; jolt.recoil = 3;
    still.head = 10; still.gun = 0; still.drop = 1; still.shoulderN = 165; still.elbowN = 5;
    still.shoulderF = 170; still.elbowF = 10; still.torso = 0;
    return make("deathProne", 36, {{1, lie, Ease::Out}, {3, jolt, Ease::InOut}, {16, still, Ease::Hold}}, 0);
}

Animation then(const Animation& first, const Animation& next) {
    Animation out;
    out.name = first.name + "+" + next.name;
    out.frames = first.frames + next.frames;
    out.keys = first.keys;
    for (PoseKey k : next.keys) {
        // Keys move up by the length of the first animation: after a 16-frame startle, the
        // sprint's key 1 lands on 17. Each key is a copy, so the source animation is unchanged.
        k.frame += first.frames;
        out.keys.push_back(k);
    }
    // Only the second animation can loop in the result; a loop in the first is dropped and it
    // plays through once.
    out.loopFrom = next.loops() ? next.loopFrom + first.frames : 0;
    return out;
}

Animation atLeast(const Animation& a, int frames) {
    if (a.frames >= frames) return a;
    Animation out = a;
    if (!a.loops()) {
        // An animation that plays once gets more frames but no new keys, so a 44-frame crumple
        // asked for 70 still has its last key at 30.
        out.frames = frames;
        return out;
    }
    // Repeat the looped stretch as many whole times as it takes.
    int start = a.loopFrom, cycle = a.frames - start + 1;
    std::vector<PoseKey> stretch;
    for (const PoseKey& k : a.keys)
        if (k.frame >= start) stretch.push_back(k);
    // Whole cycles are added, so the result may run past the request: panicRun has 30 frames and a
    // cycle of 14, and asking for 110 gives 114. loopFrom must not exceed frames, so that each
    // pass adds at least one frame.
    while (out.frames < frames) {
        for (PoseKey k : stretch) {
            // The copies start right after the current end: with 30 frames and a start of 17, key
            // 17 moves to 31. The length therefore grows only once the whole stretch is copied.
            k.frame += out.frames - start + 1;
            out.keys.push_back(k);
        }
        out.frames += cycle;
    }
    // An animation looping from 1 still repeats as a whole. Otherwise the loop moves to the last
    // copy, at 114 - 14 + 1 = 101 in the case above, so the lead-in is not replayed.
    out.loopFrom = a.loopFrom == 1 ? 1 : out.frames - cycle + 1;
    return out;
}

Animation hold(const BodyPose& pose, int frames, std::string name) {
    // Zero or negative lengths become one frame, so the single key at frame 1 lies inside the
    // animation.
    return make(std::move(name), std::max(frames, 1), {{1, pose, Ease::Hold}}, 1);
}

}  // namespace ls::anim
