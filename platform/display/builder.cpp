/*
 * Assembles a ClipDef through chained calls that write straight into one shared definition.
 * place() appends a child placement and returns a PlacementBuilder, which holds that placement's
 * index and edits its keyframes. The frame-action calls append pairs of frame and action, which
 * Clip::runFrameActions later carries out. build() finalizes the definition and gives it up, so it
 * has to be the last call.
 */
#include "platform/display/builder.h"

namespace ls {

// Keeps the keys in ascending frame order, one per frame. After place() on frames 1 to 20, which
// seeds a key at 1, key(10, ...) goes in behind it and key(1, ...) overwrites the seed.
PlacementBuilder& PlacementBuilder::key(int frame, Pose pose, Ease ease) {
    // Looked up by index on each call, since a later place() can reallocate the vector and leave a
    // stored reference dangling.
    auto& keys = owner_.def_->placements[index_].keys;
    Keyframe k{frame, pose, ease};
    auto it = keys.begin();
    while (it != keys.end() && it->frame < frame) ++it;
    if (it != keys.end() && it->frame == frame) *it = k;
    else keys.insert(it, k);
    return *this;
}

PlacementBuilder& PlacementBuilder::at(float x, float y, float scale, float rotation) {
    Placement& p = owner_.def_->placements[index_];
    // This lands on the frame that place() seeded, so it replaces the default pose there; keys on
    // later frames stay.
    return key(p.firstFrame, {.x = x, .y = y, .scaleX = scale, .scaleY = scale, .rotation = rotation});
}

ClipBuilder::ClipBuilder(std::string className) : def_(std::make_shared<ClipDef>()) {
    def_->className = std::move(className);
}

ClipBuilder& ClipBuilder::frames(int total) { def_->totalFrames = total; return *this; }
ClipBuilder& ClipBuilder::label(std::string name, int frame) {
    def_->labels.emplace_back(std::move(name), frame);
    return *this;
}
ClipBuilder& ClipBuilder::graphic(GraphicPtr g) { def_->graphic = std::move(g); return *this; }
ClipBuilder& ClipBuilder::text(TextField field) { def_->text = std::move(field); return *this; }
ClipBuilder& ClipBuilder::touchTarget(bool on) { def_->touchTarget = on; return *this; }
ClipBuilder& ClipBuilder::onCreate(std::function<void(Clip&)> code) {
    def_->onCreate = std::move(code);
    return *this;
}

PlacementBuilder ClipBuilder::place(std::string name, ClipDefPtr def, int from, int to) {
    Placement p;
    p.name = std::move(name);
    p.def = std::move(def);
    p.firstFrame = from;
    p.lastFrame = to;
    p.depth = nextDepth_++;
    p.keys.push_back({from, Pose{}, Ease::Hold});
    def_->placements.push_back(std::move(p));
    return PlacementBuilder(*this, def_->placements.size() - 1);
}

PlacementBuilder ClipBuilder::place(std::string name, std::string libraryClass, int from, int to) {
    PlacementBuilder b = place(std::move(name), ClipDefPtr{}, from, to);
    // The placement just pushed is the last one. Its null def makes Clip::showFrame resolve this
    // class name when the child is made.
    def_->placements.back().className = std::move(libraryClass);
    return b;
}

PlacementBuilder ClipBuilder::placeAll(std::string name, ClipDefPtr def) {
    // Reads the frame count at this moment; a later frames() does not widen the span.
    return place(std::move(name), std::move(def), 1, def_->totalFrames);
}

namespace {
FrameAction action(FrameAction::Kind kind, int frame = 0, std::string label = "") {
    FrameAction a;
    a.kind = kind;
    a.frame = frame;
    a.label = std::move(label);
    return a;
}
}  // namespace

ClipBuilder& ClipBuilder::stopAt(int frame) {
    def_->actions.emplace_back(frame, action(FrameAction::Kind::Stop));
    return *this;
}
ClipBuilder& ClipBuilder::playAt(int frame) {
    def_->actions.emplace_back(frame, action(FrameAction::Kind::Play));
    return *this;
}
ClipBuilder& ClipBuilder::gotoAndPlayAt(int frame, int target) {
    def_->actions.emplace_back(frame, action(FrameAction::Kind::GotoAndPlay, target));
    return *this;
}
ClipBuilder& ClipBuilder::gotoAndPlayAt(int frame, std::string label) {
    def_->actions.emplace_back(frame, action(FrameAction::Kind::GotoAndPlay, 0, std::move(label)));
    return *this;
}
ClipBuilder& ClipBuilder::gotoAndStopAt(int frame, int target) {
    def_->actions.emplace_back(frame, action(FrameAction::Kind::GotoAndStop, target));
    return *this;
}
ClipBuilder& ClipBuilder::gotoAndStopAt(int frame, std::string label) {
    def_->actions.emplace_back(frame, action(FrameAction::Kind::GotoAndStop, 0, std::move(label)));
    return *this;
}
ClipBuilder& ClipBuilder::codeAt(int frame, std::function<void(Clip&)> code) {
    FrameAction a = action(FrameAction::Kind::Code);
    a.code = std::move(code);
    def_->actions.emplace_back(frame, std::move(a));
    return *this;
}

ClipDefPtr ClipBuilder::build() {
    def_->finalize();
    // The move leaves def_ null, so neither this builder nor a PlacementBuilder made from it may
    // be used afterwards.
    return std::move(def_);
}

}  // namespace ls
