// The definition of a clip class: its timeline (frames, labels, the children each frame shows
// with their tweened poses, frame actions), its picture and text, and code run on creation.
// Definitions are immutable once finalized and shared by every instance.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geom/paint.h"
#include "platform/geom/shape.h"

namespace ls {

class Clip;
class ClipDef;
using ClipDefPtr = std::shared_ptr<const ClipDef>;

// A text field's content and layout box, in the owning clip's local coordinates.
struct TextField {
    enum class Align : uint8_t { Left, Center, Right };
    std::string text;
    Rect box = Rect::of(0, 0, 100, 24);
    float size = 18;  // font size in local units
    Color color = Color::rgb(0xffffff);
    Align align = Align::Left;
    bool bold = false;
    bool wrap = true;
};

// Where a timeline child stands on one keyframe.
struct Pose {
    float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
};

enum class Ease : uint8_t { Linear, In, Out, InOut, Hold };

// How far along (0..1) an eased move is at time t (0..1); Hold stays at 0.
float easeProgress(Ease e, float t);

struct Keyframe {
    int frame = 1;
    Pose pose;
    Ease ease = Ease::Hold;  // how the pose moves towards the next keyframe
};

// One instance on a timeline: the same child clip from firstFrame to lastFrame inclusive.
struct Placement {
    std::string name;       // instance name, may be empty
    ClipDefPtr def;         // what the child is; if null, `className` is looked up
    std::string className;  // a library class, resolved when the child is first made
    int firstFrame = 1, lastFrame = 1;
    int depth = 0;               // stacking among timeline children: higher is in front
    std::vector<Keyframe> keys;  // sorted by frame; the first is at firstFrame

    Pose poseAt(int frame) const;
};

struct FrameAction {
    enum class Kind : uint8_t { Stop, Play, GotoAndPlay, GotoAndStop, Code };
    Kind kind = Kind::Stop;
    int frame = 0;       // go-to target by number (when `label` is empty)
    std::string label;   // go-to target by label
    std::function<void(Clip&)> code;
};

class ClipDef {
public:
    std::string className;
    int totalFrames = 1;
    std::vector<std::pair<std::string, int>> labels;  // label -> frame
    GraphicPtr graphic;                               // drawn beneath the children
    std::optional<TextField> text;                    // a text field clip
    std::vector<Placement> placements;
    std::vector<std::pair<int, FrameAction>> actions;  // frame -> action, in order
    std::function<void(Clip&)> onCreate;               // run when an instance is made
    bool touchTarget = false;                          // a control: touches report its name

    // Computes the per-frame lookups; call once after filling the members.
    void finalize();

    // The frame of a label, or 0 when the clip has no such label.
    int frameOfLabel(std::string_view label) const;
    // The label of the frame itself or of the nearest labelled frame before it ("" if none).
    const std::string& labelAt(int frame) const;
    // Placements present on a frame (indices into `placements`), in depth order.
    const std::vector<uint16_t>& activeAt(int frame) const { return active_[frame - 1]; }
    bool hasActions(int frame) const { return !actionsAt_.empty() && actionsAt_[frame - 1]; }
    bool finalized() const { return !active_.empty(); }

    // Resolves `Placement::className`; the asset library installs it.
    static std::function<ClipDefPtr(const std::string&)>& classResolver();

private:
    std::vector<std::vector<uint16_t>> active_;
    std::vector<uint8_t> actionsAt_;
    std::vector<int> labelIndexAt_;  // per frame: index into labels, -1 for none
};

}  // namespace ls
