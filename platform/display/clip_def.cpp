/*
 * Evaluates a clip's timeline. finalize() turns the placement, action and label lists into tables
 * indexed by frame - 1, and the frame queries read those tables, so it must run after the lists
 * are filled and before activeAt or labelAt is used. poseAt works straight from a placement's
 * keyframes and bends the tween through easeProgress.
 */
#include "platform/display/clip_def.h"

#include <algorithm>

namespace ls {

float easeProgress(Ease e, float t) {
    switch (e) {
        case Ease::Linear: return t;
        case Ease::In: return t * t;
        case Ease::Out: return t * (2 - t);
        // The two curves meet at t = 0.5 with value 0.5; 0.25 gives 0.125 and 0.75 gives 0.875.
        case Ease::InOut: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::Hold: return 0;
    }
    return t;
}

namespace {

float mix(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

Pose Placement::poseAt(int frame) const {
    if (keys.empty()) return Pose{};
    size_t k = 0;
    while (k + 1 < keys.size() && keys[k + 1].frame <= frame) ++k;
    const Keyframe& a = keys[k];
    // Past this line a.frame < frame < b.frame holds, so the division below never has a zero
    // divisor.
    if (k + 1 >= keys.size() || a.ease == Ease::Hold || frame <= a.frame) return a.pose;
    const Keyframe& b = keys[k + 1];
    float t = easeProgress(a.ease, float(frame - a.frame) / float(b.frame - a.frame));
    return {mix(a.pose.x, b.pose.x, t),           mix(a.pose.y, b.pose.y, t),
            mix(a.pose.scaleX, b.pose.scaleX, t), mix(a.pose.scaleY, b.pose.scaleY, t),
            mix(a.pose.rotation, b.pose.rotation, t), mix(a.pose.alpha, b.pose.alpha, t)};
}

void ClipDef::finalize() {
    totalFrames = std::max(totalFrames, 1);
    active_.assign(size_t(totalFrames), {});
    for (size_t i = 0; i < placements.size(); ++i) {
        const Placement& p = placements[i];
        // Clamping keeps the table index in range: frames 0 to 50 in a 30-frame clip fill 1 to 30.
        int from = std::max(p.firstFrame, 1), to = std::min(p.lastFrame, totalFrames);
        for (int f = from; f <= to; ++f) active_[size_t(f - 1)].push_back(uint16_t(i));
    }
    // The sort is stable, so placements of equal depth keep their list order.
    for (auto& list : active_)
        std::stable_sort(list.begin(), list.end(), [&](uint16_t a, uint16_t b) {
            return placements[a].depth < placements[b].depth;
        });
    actionsAt_.assign(actions.empty() ? 0 : size_t(totalFrames), 0);
    for (const auto& [frame, action] : actions)
        if (frame >= 1 && frame <= totalFrames) actionsAt_[size_t(frame - 1)] = 1;
    labelIndexAt_.assign(size_t(totalFrames), -1);
    for (size_t i = 0; i < labels.size(); ++i) {
        int f = labels[i].second;
        if (f >= 1 && f <= totalFrames) labelIndexAt_[size_t(f - 1)] = int(i);
    }
    // Carries each label forward: labels on frames 3 and 6 of six give -1, -1, 0, 0, 0, 1.
    int last = -1;
    for (int& idx : labelIndexAt_) {
        if (idx >= 0) last = idx;
        else idx = last;
    }
}

int ClipDef::frameOfLabel(std::string_view label) const {
    for (const auto& [name, frame] : labels)
        if (name == label) return frame;
    return 0;
}

const std::string& ClipDef::labelAt(int frame) const {
    // Static, because the caller receives a reference that must outlive the call.
    static const std::string none;
    if (frame < 1 || frame > int(labelIndexAt_.size())) return none;
    int idx = labelIndexAt_[size_t(frame - 1)];
    return idx < 0 ? none : labels[size_t(idx)].first;
}

std::function<ClipDefPtr(const std::string&)>& ClipDef::classResolver() {
    static std::function<ClipDefPtr(const std::string&)> resolver;
    return resolver;
}

}  // namespace ls
