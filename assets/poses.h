// The body animations people perform, and ways to put them together. Every animation works
// for any look: weapon fields (gun, raise, aim) only move figures that carry a weapon.
#pragma once
#include "assets/rig.h"

namespace ls {

// The turn field of a pose is not a joint: past 0.5 the figure faces the other way (a spin).
namespace anim {

// ---- loops ----
Animation idle();          // standing, breathing; an armed figure holds its weapon at the ready
Animation walk();          // in place: the level moves the clip
Animation jog();
Animation sprint();
Animation cower();         // crouched, arms over the head, shaking
Animation handsUp();       // a hostage with raised hands
Animation handsTied();     // standing, hands bound behind the back
Animation kneelBound();    // kneeling, hands behind the back
Animation seated();        // on a seat whose top is 46 units above the feet
Animation prone();         // lying on the front, weapon aimed ahead
Animation phoneCall();     // standing, phone at the ear
Animation aimLoop();       // weapon raised and aimed, steady

// ---- one-shots (they stop on their last frame) ----
Animation startled();      // a flinch, hands up before the face
Animation drawAndFire();   // draws (pistol from the holster, long gun from the ready), aims, fires
Animation aimAndFire();    // from the ready straight to the aim, fires twice
Animation fireOnce();      // already aimed: one shot and its recoil
Animation proneFire();     // lying: one shot

// ---- deaths (one-shots ending still on the ground) ----
Animation deathCrumple();  // knees give, falls forward on the face
Animation deathBackward(); // thrown back, lands on the back
Animation deathSpin();     // twists round and drops
Animation deathSeated();   // slumps forward off the seat's edge
Animation deathProne();    // lying: head drops, weapon slips

// ---- putting animations together ----
// The startle, then the sprint looped from there on.
Animation panicRun();
// `first` then `next`; the result loops where `next` loops.
Animation then(const Animation& first, const Animation& next);
// At least `frames` long: a loop repeats whole cycles, a one-shot holds its last pose.
Animation atLeast(const Animation& a, int frames);
// One pose held for `frames` frames (a loop).
Animation hold(const BodyPose& pose, int frames, std::string name = "hold");

// Poses the animations start from.
BodyPose standPose();
BodyPose seatedPose();
BodyPose pronePose();

}  // namespace anim
}  // namespace ls
