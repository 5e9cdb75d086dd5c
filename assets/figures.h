// People: how a figure looks (build, silhouette, dress, colours drawn from a seed, what it
// carries), the clip of one body animation, and the target clip that holds a body animation
// as `main` on each state frame with a transparent near-miss zone around it.
//
//   FigureLook jogger{.dress = Dress::Jogger, .seed = 5};
//   ClipDefPtr run = figureAnimation(jogger, anim::jog(), "m5_jog");
//   ClipDefPtr target = targetClip("target_m5t1", jogger,
//       {{1, "", anim::jog()}, {2, "panic", anim::sprint()},
//        {3, "death", anim::deathCrumple(), 60}}, 3);
//
// A standing adult is about 180 units tall, feet on local y 0, centred on x 0, facing +x.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assets/poses.h"
#include "assets/props.h"
#include "assets/rig.h"
#include "platform/display/clip_def.h"

namespace ls {

enum class Build : uint8_t { Slim, Average, Heavy };
enum class Silhouette : uint8_t { Male, Female };
enum class Dress : uint8_t { Civilian, Gunman, Guard, Soldier, Jogger, Hostage, Sniper, Count };
// Auto: the dress's usual headwear, varied by the seed.
enum class Headwear : uint8_t { Auto, None, Balaclava, Cap, Helmet, Headband, Hood, Beanie, Boonie };

struct FigureLook {
    Build build = Build::Average;
    Silhouette silhouette = Silhouette::Male;
    Dress dress = Dress::Civilian;
    uint32_t seed = 1;  // picks colours and styles within the dress
    Prop prop = Prop::None;
    bool facingLeft = false;
    Headwear headwear = Headwear::Auto;
    float height = 1;      // scales the whole figure (0.7 for a youngster)
    bool outline = true;   // a thin dark edge on every part
    std::string propName = "prop";  // instance name of the carried prop inside an animation
};

// The colours and styles a look resolves to; the same look always resolves the same way.
struct Outfit {
    uint32_t skin = 0, hair = 0, top = 0, sleeves = 0, legs = 0, shoes = 0, hat = 0, accent = 0;
    uint32_t hands = 0;             // skin or gloves
    bool shortSleeves = false, shorts = false, skirt = false, longHair = false, bald = false;
    bool camo = false, vest = false, belt = false, stripe = false;
    Headwear headwear = Headwear::None;
};
Outfit outfitOf(const FigureLook& look);
Skeleton skeletonOf(const FigureLook& look);

// The clip of one body animation: a child per body part (and the prop) whose keyframes follow
// the animation frame by frame. One-shots stop on their last frame; loops run on. Parts'
// pictures are shared between every animation of a look.
ClipDefPtr figureAnimation(const FigureLook& look, const Animation& anim, std::string className);

// One state frame of a target clip.
struct TargetState {
    int frame = 1;
    std::string label;          // "" for none
    Animation anim;             // becomes this frame's `main`
    int atLeast = 0;            // `main` runs at least to this frame (loops repeat, one-shots hold)
    std::optional<FigureLook> look;  // this frame's look if not the clip's (another facing, say)
    ClipDefPtr main;            // a ready-made `main` instead of `anim`
};

// A target clip: `totalFrames` frames, each stopped, each holding its own `main` (so moving to
// a frame restarts the body there) and behind it a `nearMiss` zone: alpha 0, twice the size of
// the body on the animation's first frame. A frame without a state repeats the state before it.
ClipDefPtr targetClip(std::string className, const FigureLook& look, std::vector<TargetState> states,
                      int totalFrames);

// The near-miss zone's rectangle for a body's bounds.
Rect nearMissRect(const Rect& body);

}  // namespace ls
