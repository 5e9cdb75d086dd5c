#include "assets/rig.h"

#include <algorithm>
#include <cmath>

namespace ls {

namespace {

constexpr float kDeg = float(M_PI / 180.0);

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Shortest way between two angles, so a blend never spins the long way round.
float lerpAngle(float a, float b, float t) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return a + d * t;
}

// A point rotated by a bone rotation.
Vec2 rot(Vec2 v, float degrees) {
    float r = degrees * kDeg, c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

Vec2 along(const BoneXform& b, Vec2 local) {
    Vec2 v = rot(local, b.rotation);
    return {b.x + v.x, b.y + v.y};
}

BoneXform blend(const BoneXform& a, const BoneXform& b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerpAngle(a.rotation, b.rotation, t)};
}

// The direction angle of a limb bone's +y axis is its rotation + 90.
float limbRotationToward(Vec2 from, Vec2 to) {
    return std::atan2(to.y - from.y, to.x - from.x) / kDeg - 90;
}

}  // namespace

BodyPose mix(const BodyPose& a, const BodyPose& b, float t) {
    BodyPose out;
#define LS_MIX_FIELD(name) out.name = lerp(a.name, b.name, t);
    LS_BODY_POSE_FIELDS(LS_MIX_FIELD)
#undef LS_MIX_FIELD
    return out;
}

BodyPose Animation::poseAt(int frame) const {
    if (keys.empty()) return {};
    frame = std::clamp(frame, 1, std::max(frames, 1));
    size_t k = 0;
    while (k + 1 < keys.size() && keys[k + 1].frame <= frame) ++k;
    const PoseKey& a = keys[k];
    const PoseKey* b = k + 1 < keys.size() ? &keys[k + 1] : nullptr;
    int bFrame = b ? b->frame : 0;
    // A loop's last key eases back into the first key of the looped stretch, which then
    // stands for frame frames + 1.
    if (!b && loops() && keys.size() > 1) {
        for (const PoseKey& k2 : keys)
            if (k2.frame >= loopFrom) { b = &k2; break; }
        if (b == &a) b = nullptr;
        bFrame = frames + 1;
    }
    if (!b || frame <= a.frame || bFrame <= a.frame) return a.pose;
    float t = easeProgress(a.ease, float(frame - a.frame) / float(bFrame - a.frame));
    return mix(a.pose, b->pose, t);
}

const char* boneName(Bone b) {
    static const char* names[kBoneCount] = {
        "hips",   "torso",  "head",  "upperArmN", "forearmN", "handN", "upperArmF", "forearmF",
        "handF",  "thighN", "shinN", "footN",     "thighF",   "shinF", "footF",     "prop"};
    return names[int(b)];
}

void reachRotations(Vec2 root, Vec2 target, float a, float b, float& upperRot, float& lowerRot) {
    Vec2 d = target - root;
    float dist = std::sqrt(d.x * d.x + d.y * d.y);
    dist = std::clamp(dist, std::fabs(a - b) + 0.01f, a + b - 0.01f);
    float toward = std::atan2(d.y, d.x);
    float bend = std::acos(std::clamp((a * a + dist * dist - b * b) / (2 * a * dist), -1.0f, 1.0f));
    // Pointing ahead, a clockwise turn (+) drops the elbow below the line.
    float upperDir = toward + (d.x >= 0 ? bend : -bend);
    Vec2 elbow{root.x + a * std::cos(upperDir), root.y + a * std::sin(upperDir)};
    upperRot = upperDir / kDeg - 90;
    lowerRot = limbRotationToward(elbow, target);
}

void solvePose(const Skeleton& s, const BodyPose& p, const PropHold* hold, BodyXforms& out) {
    auto at = [&](Bone b) -> BoneXform& { return out[size_t(b)]; };

    BoneXform hips{p.x * s.scale, -s.hipHeight + p.y * s.scale, p.tilt};
    at(Bone::Hips) = hips;
    BoneXform torso{hips.x, hips.y, p.tilt + p.torso};
    at(Bone::Torso) = torso;
    Vec2 neck = along(torso, {0, -s.torso});
    at(Bone::Head) = {neck.x, neck.y, torso.rotation + p.head};

    // Arms hang from the shoulder joints: the far one sits a little behind the near one.
    float lift = -0.8f * p.breath;
    Vec2 shoulderN = along(torso, {1, -(s.torso - s.shoulderDrop) + lift});
    Vec2 shoulderF = along(torso, {-3, -(s.torso - s.shoulderDrop - 1) + lift});
    auto arm = [&](Vec2 shoulder, float sh, float el, float wr, Bone upper) {
        BoneXform ua{shoulder.x, shoulder.y, torso.rotation - sh};
        Vec2 elbow = along(ua, {0, s.upperArm});
        BoneXform fa{elbow.x, elbow.y, ua.rotation - el};
        Vec2 wrist = along(fa, {0, s.forearm});
        BoneXform hd{wrist.x, wrist.y, fa.rotation - wr};
        out[size_t(upper)] = ua;
        out[size_t(upper) + 1] = fa;
        out[size_t(upper) + 2] = hd;
    };
    arm(shoulderN, p.shoulderN, p.elbowN, p.wristN, Bone::UpperArmN);
    arm(shoulderF, p.shoulderF, p.elbowF, p.wristF, Bone::UpperArmF);

    auto leg = [&](float hp, float kn, float an, Bone thigh) {
        BoneXform th{hips.x, hips.y, hips.rotation - hp};
        Vec2 knee = along(th, {0, s.thigh});
        BoneXform sh{knee.x, knee.y, th.rotation + kn};
        Vec2 ankle = along(sh, {0, s.shin});
        out[size_t(thigh)] = th;
        out[size_t(thigh) + 1] = sh;
        out[size_t(thigh) + 2] = {ankle.x, ankle.y, sh.rotation + an};
    };
    leg(p.hipN, p.kneeN, p.ankleN, Bone::ThighN);
    leg(p.hipF, p.kneeF, p.ankleF, Bone::ThighF);

    // The prop: in the near hand (its +x along the hand), at a weapon mount, in the holster
    // or on the ground.
    const float palm = s.hand * 0.45f;
    BoneXform& handN = at(Bone::HandN);
    Vec2 grip = along(handN, {0, palm});
    BoneXform prop{grip.x, grip.y, handN.rotation + 90};
    if (!hold) {
        at(Bone::Prop) = prop;
        return;
    }
    float mount = hold->weapon ? std::clamp(p.gun, 0.0f, 1.0f) : 0;
    if (mount > 0) {
        BoneXform ready, raised;
        float aim = p.aim;
        if (hold->longGun) {
            // At the ready the gun lies across the body, muzzle low; raised, its butt sits in
            // the shoulder and it points along `aim`.
            Vec2 r = along(torso, {13, -(s.torso - 30)});
            ready = {r.x, r.y, torso.rotation + 38};
            Vec2 pocket = along(torso, {4, -(s.torso - s.shoulderDrop - 3)});
            float a = aim - 0.6f * p.recoil;
            Vec2 o = rot(hold->butt, a);
            Vec2 kick = rot({-p.recoil, 0}, a);
            raised = {pocket.x - o.x + kick.x, pocket.y - o.y + kick.y, a};
        } else {
            Vec2 r = along(torso, {12, -(s.torso - 62)});
            ready = {r.x, r.y, torso.rotation + 70};
            float reach = 0.86f * (s.upperArm + s.forearm + palm);
            float a = aim - 2.2f * p.recoil;
            Vec2 d = rot({reach - p.recoil, 0}, aim);
            raised = {shoulderN.x + d.x, shoulderN.y + d.y - 1, a};
        }
        BoneXform mounted = blend(ready, raised, std::clamp(p.raise, 0.0f, 1.0f));
        prop = blend(prop, mounted, mount);
    }
    float holstered = hold->longGun ? 0 : std::clamp(p.holster, 0.0f, 1.0f);
    if (holstered > 0) {
        Vec2 h = along(hips, {4, 6});
        prop = blend(prop, {h.x, h.y, hips.rotation + 100}, holstered);
    }
    float dropped = std::clamp(p.drop, 0.0f, 1.0f);
    if (dropped > 0) {
        // It falls from the hand: ahead of the head when the body lies down.
        float reachOut = 110 * std::sin(p.tilt * kDeg) * s.scale;
        BoneXform ground{hips.x + hold->ground.x * s.scale + reachOut, -hold->ground.y, 0};
        prop = blend(prop, ground, dropped);
    }
    at(Bone::Prop) = prop;

    // Hands on a mounted weapon: the arms are solved to reach it.
    float wN = mount * (1 - dropped);
    float wF = wN * (hold->twoHanded ? 1.0f : 0.0f) * (1 - holstered);
    if (!hold->longGun) wF *= std::clamp(p.raise, 0.0f, 1.0f);
    auto reach = [&](Vec2 shoulder, Vec2 target, float w, Bone upper) {
        if (w <= 0) return;
        float ur, lr;
        reachRotations(shoulder, target, s.upperArm, s.forearm + palm, ur, lr);
        BoneXform& ua = out[size_t(upper)];
        BoneXform& fa = out[size_t(upper) + 1];
        BoneXform& hd = out[size_t(upper) + 2];
        ua.rotation = lerpAngle(ua.rotation, ur, w);
        Vec2 elbow = along(ua, {0, s.upperArm});
        fa = {elbow.x, elbow.y, lerpAngle(fa.rotation, lr, w)};
        Vec2 wrist = along(fa, {0, s.forearm});
        hd = {wrist.x, wrist.y, lerpAngle(hd.rotation, prop.rotation - 90, w)};
    };
    reach(shoulderN, {prop.x, prop.y}, wN, Bone::UpperArmN);
    reach(shoulderF, along(prop, hold->support), wF, Bone::UpperArmF);
}

}  // namespace ls
