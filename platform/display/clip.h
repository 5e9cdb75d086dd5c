// The display tree: clips with timelines, children by instance name, transforms, colour,
// shapes and text, per-clip input listeners. The stage (stage.h) owns the tree's root, runs
// the ticks and delivers input.
//
// Index
//   Clip::create / Clip::container   making clips
//   tree                             parent, children, names, stacking
//   timeline                         play, stop, go-to, frames and labels
//   transform and colour             x, y, scale, rotation, alpha, visible, colour transform
//   geometry                         matrices, coordinate conversion, bounds, hit tests
//   content                          picture and text field
//   listeners                        touch, pointer and tick handlers
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/clip_def.h"
#include "platform/display/events.h"

namespace ls {

class Clip;
using ClipPtr = std::shared_ptr<Clip>;
using TouchHandler = std::function<void(const TouchEvent&)>;

class Clip : public std::enable_shared_from_this<Clip> {
public:
    // ---- making clips ----
    // An instance of a class definition, at its frame 1, with onCreate already run.
    static ClipPtr create(const ClipDefPtr& def, std::string name = "");
    // An empty container (no timeline, no picture).
    static ClipPtr container(std::string name = "");
    // A clip showing a picture.
    static ClipPtr picture(GraphicPtr graphic, std::string name = "");
    ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& className() const;
    const ClipDefPtr& def() const { return def_; }

    // ---- tree ----
    Clip* parent() const { return parent_; }
    int numChildren() const { return int(children_.size()); }
    const ClipPtr& childAt(int i) const { return children_[size_t(i)]; }
    // The first child with this instance name, or null.
    ClipPtr child(std::string_view name) const;
    // A descendant by a dotted path of instance names ("menuClip.touchYes"), or null.
    ClipPtr find(std::string_view path) const;
    int childIndex(const Clip* c) const;  // -1 if not a child
    // Adds on top (or at an index); a clip that has a parent is moved here.
    void addChild(const ClipPtr& c);
    void addChildAt(const ClipPtr& c, int index);
    // Removing a clip that is not a child does nothing.
    void removeChild(const Clip* c);
    void removeFromParent();
    void setChildIndex(const Clip* c, int index);
    void swapChildren(const Clip* a, const Clip* b);
    bool contains(const Clip* c) const;  // c is this clip or a descendant
    bool onStage() const;                // under the current stage's root

    // ---- timeline ----
    int currentFrame() const { return frame_; }
    int totalFrames() const;
    // The label of the current frame, or of the nearest labelled frame before it.
    const std::string& currentLabel() const;
    bool isPlaying() const { return playing_; }
    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    // Go-to takes effect at once: the target frame's children exist when it returns. A go-to
    // to the frame already shown only changes play/stop. Numbers clamp to 1..totalFrames; an
    // unknown label is reported and changes only play/stop.
    void gotoAndPlay(int frame);
    void gotoAndStop(int frame);
    void gotoAndPlay(std::string_view label);
    void gotoAndStop(std::string_view label);
    void nextFrame();  // one frame on and stop (stays on the last)
    void prevFrame();  // one frame back and stop (stays on the first)

    // ---- transform and colour ----
    // Setting any of position, scale, rotation or alpha detaches the clip from its parent's
    // tweens: the timeline no longer moves it.
    float x() const { return x_; }
    float y() const { return y_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float rotation() const { return rotation_; }
    float alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    void setX(float v) { x_ = v; detached_ = true; }
    void setY(float v) { y_ = v; detached_ = true; }
    void setPosition(float px, float py) { x_ = px; y_ = py; detached_ = true; }
    void setScaleX(float v) { scaleX_ = v; detached_ = true; }
    void setScaleY(float v) { scaleY_ = v; detached_ = true; }
    void setScale(float v) { scaleX_ = scaleY_ = v; detached_ = true; }
    // Degrees; kept in -180..180 like the classic player.
    void setRotation(float degrees);
    void setAlpha(float v) { alpha_ = v; detached_ = true; }
    void setVisible(bool v) { visible_ = v; }
    const ColorTransform& colorTransform() const { return color_; }
    void setColorTransform(const ColorTransform& ct) { color_ = ct; }

    // ---- geometry ----
    Matrix localMatrix() const { return Matrix::trs(x_, y_, scaleX_, scaleY_, rotation_); }
    // This clip's local space to stage space (through every ancestor).
    Matrix stageMatrix() const;
    ColorTransform stageColorTransform() const;
    float stageAlpha() const;
    Vec2 globalToLocal(Vec2 stagePoint) const;
    Vec2 localToGlobal(Vec2 localPoint) const;
    // Bounds of the picture, text box and every descendant in this clip's own space, and in
    // stage space. For culling and reports, not for hit tests.
    Rect localBounds() const;
    Rect stageBounds() const;
    Rect boundsIn(const Matrix& toSpace) const;
    // Shape-accurate test of a stage point against this clip's picture and all its
    // descendants' pictures; `visible` and alpha are ignored.
    bool hitTestPoint(Vec2 stagePoint) const;

    // ---- content ----
    const GraphicPtr& graphic() const { return graphic_; }
    void setGraphic(GraphicPtr g) { graphic_ = std::move(g); }
    TextField* textField() { return text_.get(); }
    const TextField* textField() const { return text_.get(); }
    // Sets the text of this clip's text field (making one if it has none).
    void setText(std::string text);
    const std::string& text() const;

    // ---- listeners ----
    // A control: touches on it report its instance name. Clips with touch or pointer
    // listeners are touch targets too.
    bool touchTarget() const { return touchTarget_ || !listeners_.empty(); }
    void setTouchTarget(bool on) { touchTarget_ = on; }
    // One handler per (type, key); adding a key twice keeps the first, like the classic player.
    void addListener(EventType type, std::string key, TouchHandler handler);
    void removeListener(EventType type, std::string_view key);
    bool hasListener(EventType type) const;
    // Delivers to this clip's handlers of the event's type (used by the stage).
    void dispatch(const TouchEvent& e);
    // Tick handlers run once per tick in the order they were registered, whether or not the
    // clip is on the stage, visible or playing. A key is registered once per clip.
    void addTickHandler(std::string key, std::function<void()> handler);
    void removeTickHandler(std::string_view key);
    bool hasTickHandler(std::string_view key) const;

    // Free per-instance values that game code hangs on a clip (a target's `dead`, say).
    std::map<std::string, double, std::less<>> vars;

    // ---- used by the stage ----
    // Moves the playhead one frame if playing (wrapping at the end). Returns true if the
    // frame changed.
    bool advance();
    void runFrameActions(int frame);
    int placementIndex() const { return placement_; }

private:
    Clip() = default;
    void showFrame(int frame);  // builds the children of a frame (no-op if already shown)
    void applyPoses();
    void insertTimelineChild(const ClipPtr& c);
    void attach(const ClipPtr& c, size_t at);
    void detach(size_t index);
    void queueFrameActions();

    std::string name_;
    ClipDefPtr def_;
    Clip* parent_ = nullptr;
    std::vector<ClipPtr> children_;
    std::vector<Clip*> slots_;     // per placement of def_: the child it made, or null
    std::vector<uint8_t> dropped_;  // per placement: its child was taken away by code
    int placement_ = -1;        // which placement of the parent made this clip
    int frame_ = 1;
    bool playing_ = true;
    float x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool detached_ = false;
    bool touchTarget_ = false;
    ColorTransform color_;
    GraphicPtr graphic_;
    std::unique_ptr<TextField> text_;
    struct Listener {
        EventType type;
        std::string key;
        std::shared_ptr<TouchHandler> fn;
    };
    std::vector<Listener> listeners_;
    std::vector<std::string> tickKeys_;
};

}  // namespace ls
