// A small builder for clip timelines written in code: frames, labels, children per frame with
// tweened keyframes, frame actions and code run on creation.
//
//   ClipDefPtr def = ClipBuilder("targetPopper")
//       .frames(20).label("death", 2)
//       .graphic(standing)
//       .place("main", mainDef, 1, 20).key(1, {.y = 0}, Ease::Linear).key(10, {.y = 40}).done()
//       .stopAt(1).stopAt(20)
//       .build();
#pragma once
#include <functional>
#include <string>

#include "platform/display/clip_def.h"

namespace ls {

class ClipBuilder;

// Keyframes of one placement; `done()` returns to the clip's builder.
class PlacementBuilder {
public:
    // Pose from `frame` on; `ease` says how it moves towards the next keyframe.
    PlacementBuilder& key(int frame, Pose pose, Ease ease = Ease::Hold);
    // A single pose for the whole span.
    PlacementBuilder& at(float x, float y, float scale = 1, float rotation = 0);
    ClipBuilder& done() { return owner_; }

private:
    friend class ClipBuilder;
    PlacementBuilder(ClipBuilder& owner, size_t index) : owner_(owner), index_(index) {}
    ClipBuilder& owner_;
    size_t index_;
};

class ClipBuilder {
public:
    explicit ClipBuilder(std::string className);

    ClipBuilder& frames(int total);
    ClipBuilder& label(std::string name, int frame);
    ClipBuilder& graphic(GraphicPtr g);
    ClipBuilder& text(TextField field);
    ClipBuilder& touchTarget(bool on = true);
    ClipBuilder& onCreate(std::function<void(Clip&)> code);

    // A child on frames from..to (inclusive), one instance across them. Depth defaults to
    // the order of placing (later is in front).
    PlacementBuilder place(std::string name, ClipDefPtr def, int from, int to);
    PlacementBuilder place(std::string name, std::string libraryClass, int from, int to);
    // The same, on every frame of the clip (call after frames()).
    PlacementBuilder placeAll(std::string name, ClipDefPtr def);

    ClipBuilder& stopAt(int frame);
    ClipBuilder& playAt(int frame);
    ClipBuilder& gotoAndPlayAt(int frame, int target);
    ClipBuilder& gotoAndPlayAt(int frame, std::string label);
    ClipBuilder& gotoAndStopAt(int frame, int target);
    ClipBuilder& gotoAndStopAt(int frame, std::string label);
    ClipBuilder& codeAt(int frame, std::function<void(Clip&)> code);

    // Finalizes and hands over the definition; the builder is spent.
    ClipDefPtr build();
    ClipDef& def() { return *def_; }

private:
    friend class PlacementBuilder;
    std::shared_ptr<ClipDef> def_;
    int nextDepth_ = 0;
};

}  // namespace ls
