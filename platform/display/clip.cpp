/*
 * Runs a tree of clips whose children come partly from a timeline and partly from code. Creation
 * and playhead moves go through showFrame, which drops children whose span has ended, makes those
 * whose span has begun and then sets the tweened poses. A go-to does not run the new frame's
 * actions itself but queues them with the stage, to be carried out by runFrameActions. Parents own
 * their children through children_, while parent_ and slots_ are raw pointers that must be kept in
 * step with it. Geometry and hit tests compose local matrices along the tree.
 */
#include "platform/display/clip.h"

#include <algorithm>
#include <cmath>

#include "platform/display/stage.h"

namespace ls {

// ---- making clips ----

ClipPtr Clip::create(const ClipDefPtr& def, std::string name) {
    // The constructor is private, so std::make_shared cannot reach it.
    ClipPtr c(new Clip);
    c->name_ = std::move(name);
    if (!def) return c;
    // Finalizing changes the shared definition in place, so it has to come before anything below
    // reads from it.
    if (!def->finalized()) const_cast<ClipDef&>(*def).finalize();
    c->def_ = def;
    c->graphic_ = def->graphic;
    // Each instance gets its own copy, so setText on one clip leaves the definition and its other
    // instances alone.
    if (def->text) c->text_ = std::make_unique<TextField>(*def->text);
    c->touchTarget_ = def->touchTarget;
    c->playing_ = def->totalFrames > 1;
    // Both tables must have their full size before showFrame, which indexes them by placement.
    c->slots_.assign(def->placements.size(), nullptr);
    c->dropped_.assign(def->placements.size(), 0);
    // The member starts at 1, which would make showFrame(1) return early as already shown and
    // build no children.
    c->frame_ = 0;
    c->showFrame(1);
    // With a stage, frame 1's actions run at the next delivery or tick, before any advance;
    // a clip made with no stage (a tool drawing a picture) gets them at once.
    if (Stage::current()) c->queueFrameActions();
    else c->runFrameActions(1);
    // Frame 1's children exist by now, so this code can look them up. With a stage it runs ahead
    // of the queued actions of frame 1; without one it runs after them.
    if (def->onCreate) def->onCreate(*c);
    return c;
}

ClipPtr Clip::container(std::string name) {
    ClipPtr c(new Clip);
    c->name_ = std::move(name);
    c->playing_ = false;
    return c;
}

ClipPtr Clip::picture(GraphicPtr graphic, std::string name) {
    ClipPtr c = container(std::move(name));
    c->graphic_ = std::move(graphic);
    return c;
}

Clip::~Clip() {
    // A child may outlive this clip through another ClipPtr, and its raw parent pointer would then
    // dangle.
    for (ClipPtr& ch : children_) ch->parent_ = nullptr;
    if (!tickKeys_.empty())
        if (Stage* s = Stage::current()) s->forgetClip(this);
}

const std::string& Clip::className() const {
    static const std::string none;
    return def_ ? def_->className : none;
}

// ---- tree ----

ClipPtr Clip::child(std::string_view name) const {
    for (const ClipPtr& c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// Takes one name per pass. For "menuClip.touchYes" the dot is at 8, so the first pass finds
// "menuClip" and strips 9 characters; the second finds no dot and returns the child "touchYes".
ClipPtr Clip::find(std::string_view path) const {
    const Clip* at = this;
    ClipPtr found;
    while (at) {
        size_t dot = path.find('.');
        found = at->child(path.substr(0, dot));
        if (!found || dot == std::string_view::npos) return found;
        path.remove_prefix(dot + 1);
        at = found.get();
    }
    return nullptr;
}

int Clip::childIndex(const Clip* c) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == c) return int(i);
    return -1;
}

void Clip::addChild(const ClipPtr& c) { addChildAt(c, int(children_.size())); }

void Clip::addChildAt(const ClipPtr& c, int index) {
    // Adding a clip to itself or to one of its own descendants would close a loop in the tree, and
    // the walks up parent_ would not end.
    if (!c || c.get() == this || c->contains(this)) return;
    ClipPtr keep = c;  // removal from the old parent must not destroy it
    if (c->parent_) c->parent_->removeChild(c.get());
    // A clip orphaned by its parent's destruction still carries that parent's placement index,
    // which would be misread against this clip's definition.
    c->placement_ = -1;
    // The index counts positions after the removal above. With children A, B, C, adding A at 2
    // gives B, C, A.
    attach(c, size_t(std::clamp(index, 0, int(children_.size()))));
}

void Clip::removeChild(const Clip* c) {
    int i = childIndex(c);
    if (i >= 0) detach(size_t(i));
}

void Clip::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Clip::setChildIndex(const Clip* c, int index) {
    int i = childIndex(c);
    if (i < 0) return;
    ClipPtr keep = children_[size_t(i)];
    // Erasing directly instead of through detach keeps the parent and the timeline slot, so the
    // child still belongs to its placement.
    children_.erase(children_.begin() + i);
    // Clamped to the shortened list: with three children, index 5 becomes 2, the front.
    index = std::clamp(index, 0, int(children_.size()));
    children_.insert(children_.begin() + index, keep);
}

void Clip::swapChildren(const Clip* a, const Clip* b) {
    int i = childIndex(a), j = childIndex(b);
    if (i >= 0 && j >= 0) std::swap(children_[size_t(i)], children_[size_t(j)]);
}

bool Clip::contains(const Clip* c) const {
    for (; c; c = c->parent_)
        if (c == this) return true;
    return false;
}

bool Clip::onStage() const {
    Stage* s = Stage::current();
    return s && s->root().contains(this);
}

void Clip::attach(const ClipPtr& c, size_t at) {
    c->parent_ = this;
    children_.insert(children_.begin() + long(at), c);
}

void Clip::detach(size_t index) {
    // This copy keeps the child alive after the erase, for the writes below.
    ClipPtr c = children_[index];
    children_.erase(children_.begin() + long(index));
    c->parent_ = nullptr;
    int p = c->placement_;
    if (p >= 0 && size_t(p) < slots_.size() && slots_[size_t(p)] == c.get()) {
        slots_[size_t(p)] = nullptr;
        // Taken away by code: the timeline does not bring it back while its span lasts.
        dropped_[size_t(p)] = 1;
    }
    c->placement_ = -1;
}

// ---- timeline ----

int Clip::totalFrames() const { return def_ ? def_->totalFrames : 1; }

const std::string& Clip::currentLabel() const {
    static const std::string none;
    return def_ ? def_->labelAt(frame_) : none;
}

// The order matters: ended spans leave, their dropped marks are cleared, new spans make children,
// and poses come last so that new children get theirs too.
void Clip::showFrame(int frame) {
    frame = std::clamp(frame, 1, totalFrames());
    if (frame == frame_) return;
    frame_ = frame;
    if (!def_ || def_->placements.empty()) return;
    // Children whose span does not cover the new frame leave.
    for (size_t i = children_.size(); i-- > 0;) {
        // The walk runs from the back, so a detach does not shift the children still to be
        // visited. Children added by code have placement -1 and stay across frames.
        int p = children_[i]->placement_;
        if (p < 0) continue;
        const Placement& pl = def_->placements[size_t(p)];
        if (frame < pl.firstFrame || frame > pl.lastFrame) detach(i);
    }
    // This also clears the marks that detach has just set in the loop above. A child with span
    // 1..10 that code removes at frame 4 stays away up to frame 10; once a frame outside the span
    // is shown, re-entering it makes a new one.
    for (size_t p = 0; p < dropped_.size(); ++p) {
        const Placement& pl = def_->placements[p];
        if (frame < pl.firstFrame || frame > pl.lastFrame) dropped_[p] = 0;
    }
    // Spans that start covering it make their child, at its frame 1.
    for (uint16_t p : def_->activeAt(frame)) {
        // A child already in its slot is kept as it is, so its own playhead and state carry on
        // through the span.
        if (slots_[p] || dropped_[p]) continue;
        const Placement& pl = def_->placements[p];
        ClipDefPtr d = pl.def;
        if (!d && !pl.className.empty() && ClipDef::classResolver())
            d = ClipDef::classResolver()(pl.className);
        // An unresolved placement still gives an empty container under its name, so lookups by
        // name and path find something.
        ClipPtr c = d ? Clip::create(d, pl.name) : Clip::container(pl.name);
        // Must be set before insertTimelineChild, which reads the depth through it.
        c->placement_ = p;
        slots_[p] = c.get();
        insertTimelineChild(c);
    }
    applyPoses();
}

// Places a child by depth among the timeline children and skips those added by code. With depths 0
// and 2 present, depth 1 goes in at index 1. If a code child is on top of the last timeline child,
// the new one goes beneath it; with code children alone, it goes to the very back.
void Clip::insertTimelineChild(const ClipPtr& c) {
    int depth = def_->placements[size_t(c->placement_)].depth;
    size_t at = 0;
    for (size_t i = 0; i < children_.size(); ++i) {
        int p = children_[i]->placement_;
        if (p < 0) continue;
        if (def_->placements[size_t(p)].depth > depth) {
            at = i;
            break;
        }
        at = i + 1;
    }
    attach(c, at);
}

void Clip::applyPoses() {
    for (uint16_t p : def_->activeAt(frame_)) {
        Clip* c = slots_[p];
        // The slot is empty if code took the child away. A clip whose transform was set by code
        // keeps all six values, even those the code did not touch.
        if (!c || c->detached_) continue;
        Pose pose = def_->placements[p].poseAt(frame_);
        c->x_ = pose.x;
        c->y_ = pose.y;
        c->scaleX_ = pose.scaleX;
        c->scaleY_ = pose.scaleY;
        c->rotation_ = pose.rotation;
        c->alpha_ = pose.alpha;
    }
}

void Clip::queueFrameActions() {
    if (def_ && def_->hasActions(frame_))
        if (Stage* s = Stage::current()) s->queueFrameActions(this, frame_);
}

bool Clip::advance() {
    if (!playing_ || !def_ || def_->totalFrames <= 1) return false;
    // On a clip of 20 frames, 20 wraps to 1. Passing through showFrame means children whose spans
    // cover both frames survive the wrap.
    showFrame(frame_ >= def_->totalFrames ? 1 : frame_ + 1);
    queueFrameActions();
    return true;
}

void Clip::gotoAndPlay(int frame) {
    int before = frame_;
    showFrame(frame);
    playing_ = true;
    // Compares the frame after clamping: on the last frame, a go-to past the end changes nothing
    // and queues no actions.
    if (frame_ != before) queueFrameActions();
}

void Clip::gotoAndStop(int frame) {
    int before = frame_;
    showFrame(frame);
    playing_ = false;
    if (frame_ != before) queueFrameActions();
}

namespace {
int labelFrame(const Clip& c, std::string_view label) {
    // Frames count from 1, so 0 is free to mean that the label was not found.
    int f = c.def() ? c.def()->frameOfLabel(label) : 0;
    if (f == 0)
        if (Stage* s = Stage::current())
            s->reportError("clip '" + c.className() + "' (instance '" + c.name() +
                           "') has no frame label '" + std::string(label) + "'");
    return f;
}
}  // namespace

void Clip::gotoAndPlay(std::string_view label) {
    int f = labelFrame(*this, label);
    if (f) gotoAndPlay(f);
    else play();
}

void Clip::gotoAndStop(std::string_view label) {
    int f = labelFrame(*this, label);
    if (f) gotoAndStop(f);
    else stop();
}

void Clip::nextFrame() { gotoAndStop(std::min(frame_ + 1, totalFrames())); }
void Clip::prevFrame() { gotoAndStop(std::max(frame_ - 1, 1)); }

// Runs the frame's actions in list order. A go-to to this same frame leaves frame_ unchanged, so
// the actions after it still run.
void Clip::runFrameActions(int frame) {
    if (!def_) return;
    // A code action may drop the last outside reference to this clip; the loop still reads its
    // members afterwards.
    ClipPtr keep = shared_from_this();
    for (const auto& [f, a] : def_->actions) {
        if (f != frame) continue;
        switch (a.kind) {
            case FrameAction::Kind::Stop: stop(); break;
            case FrameAction::Kind::Play: play(); break;
            case FrameAction::Kind::GotoAndPlay:
                a.label.empty() ? gotoAndPlay(a.frame) : gotoAndPlay(a.label);
                break;
            case FrameAction::Kind::GotoAndStop:
                a.label.empty() ? gotoAndStop(a.frame) : gotoAndStop(a.label);
                break;
            case FrameAction::Kind::Code:
                if (a.code) a.code(*this);
                break;
        }
        if (frame_ != frame) break;  // a go-to moved on: this frame's later actions are void
    }
}

// ---- transform ----

void Clip::setRotation(float degrees) {
    // fmod keeps the sign and leaves a value between -360 and 360, so one turn of correction is
    // enough: 270 becomes -90, -190 becomes 170, and 540 stays at 180.
    float r = std::fmod(degrees, 360.0f);
    if (r > 180) r -= 360;
    if (r < -180) r += 360;
    rotation_ = r;
    detached_ = true;
}

Matrix Clip::stageMatrix() const {
    Matrix m = localMatrix();
    // Each ancestor multiplies from the left, so a point passes through this clip's own matrix
    // first and the topmost one last. Off the stage, the result is the space around the topmost
    // ancestor.
    for (const Clip* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

ColorTransform Clip::stageColorTransform() const {
    ColorTransform ct = color_;
    for (const Clip* p = parent_; p; p = p->parent_) ct = p->color_ * ct;
    return ct;
}

float Clip::stageAlpha() const {
    float a = alpha_;
    for (const Clip* p = parent_; p; p = p->parent_) a *= p->alpha_;
    return a;
}

Vec2 Clip::globalToLocal(Vec2 p) const { return stageMatrix().inverted().apply(p); }
Vec2 Clip::localToGlobal(Vec2 p) const { return stageMatrix().apply(p); }

Rect Clip::boundsIn(const Matrix& m) const {
    Rect r;
    if (graphic_) r.add(m.applyRect(graphic_->bounds()));
    if (text_) r.add(m.applyRect(text_->box));
    // The child's matrix is folded in on the way down, so each box is mapped once, directly from
    // its own space to the target.
    for (const ClipPtr& c : children_) r.add(c->boundsIn(m * c->localMatrix()));
    return r;
}

Rect Clip::localBounds() const { return boundsIn(Matrix{}); }
Rect Clip::stageBounds() const { return boundsIn(stageMatrix()); }

namespace {
// Takes the point in the clip's own space and converts it for each child in turn. Text boxes do
// not count as hits.
bool hitLocal(const Clip& c, Vec2 local) {
    if (const GraphicPtr& g = c.graphic(); g && g->contains(local)) return true;
    for (int i = c.numChildren(); i-- > 0;) {
        const Clip& ch = *c.childAt(i);
        Matrix m = ch.localMatrix();
        if (m.determinant() == 0) continue;  // squashed flat: covers nothing
        if (hitLocal(ch, m.inverted().apply(local))) return true;
    }
    return false;
}
}  // namespace

bool Clip::hitTestPoint(Vec2 stagePoint) const {
    Matrix m = stageMatrix();
    // A zero scale on this clip or an ancestor leaves no inverse to bring the point back with.
    if (m.determinant() == 0) return false;
    return hitLocal(*this, m.inverted().apply(stagePoint));
}

// ---- content ----

void Clip::setText(std::string text) {
    if (!text_) text_ = std::make_unique<TextField>();
    text_->text = std::move(text);
}

const std::string& Clip::text() const {
    static const std::string none;
    return text_ ? text_->text : none;
}

// ---- listeners ----

void Clip::addListener(EventType type, std::string key, TouchHandler handler) {
    for (const Listener& l : listeners_)
        if (l.type == type && l.key == key) return;
    // The handler is held by shared_ptr so that a snapshot in dispatch keeps it alive even if it
    // removes its own listener.
    listeners_.push_back({type, std::move(key), std::make_shared<TouchHandler>(std::move(handler))});
}

void Clip::removeListener(EventType type, std::string_view key) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.type == type && l.key == key; });
}

bool Clip::hasListener(EventType type) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const Listener& l) { return l.type == type; });
}

void Clip::dispatch(const TouchEvent& e) {
    // Handlers may add or remove listeners (or this clip): deliver to a snapshot.
    std::vector<std::shared_ptr<TouchHandler>> snapshot;
    for (const Listener& l : listeners_)
        if (l.type == e.type) snapshot.push_back(l.fn);
    // Uses only locals and the event, not members. A handler removed by an earlier one still gets
    // this event, while one added during delivery waits for the next.
    for (auto& fn : snapshot) (*fn)(e);
}

void Clip::addTickHandler(std::string key, std::function<void()> handler) {
    if (hasTickHandler(key)) return;
    Stage* s = Stage::current();
    // Without a stage nothing is recorded, so hasTickHandler stays false and the same key can be
    // added later.
    if (!s) return;
    // The clip keeps just the key, while the handler goes to the stage. The destructor checks this
    // list to decide whether the stage has to forget the clip.
    tickKeys_.push_back(key);
    s->registerTick(this, key, std::move(handler));
}

void Clip::removeTickHandler(std::string_view key) {
    auto it = std::find(tickKeys_.begin(), tickKeys_.end(), key);
    if (it == tickKeys_.end()) return;
    tickKeys_.erase(it);
    if (Stage* s = Stage::current()) s->unregisterTick(this, key);
}

bool Clip::hasTickHandler(std::string_view key) const {
    return std::find(tickKeys_.begin(), tickKeys_.end(), key) != tickKeys_.end();
}

}  // namespace ls
