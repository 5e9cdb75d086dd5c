/*
 * Turns shortcut presses into touches on the HUD's controls. controlPoint looks a control up by
 * name in the stage's tree and finds a point where a touch really lands on it; ShortcutPresser
 * turns that point into Down, Move and Up events, which it returns for the caller to deliver. For
 * held shortcuts it remembers where the finger is, so movePad and release work only after a press
 * that found its control.
 */
#include "platform/sdl/shortcuts.h"

#include <cmath>

namespace ls {

namespace {

bool onStage(Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x < kStageWidth && p.y < kStageHeight; }

// The topmost visible touch target named `name` under `c`, searching the top of the
// stacking order first.
const Clip* findControl(const Clip& c, std::string_view name) {
    // An invisible clip ends the search for its whole subtree, so a match has only visible
    // ancestors.
    if (!c.visible()) return nullptr;
    for (int i = c.numChildren(); i-- > 0;)
        if (const Clip* found = findControl(*c.childAt(i), name)) return found;
    if (c.name() == name && c.touchTarget()) return &c;
    return nullptr;
}

bool reaches(const Stage& stage, const Clip* control, Vec2 p) {
    if (!onStage(p)) return false;
    const Clip* hit = stage.touchTargetAt(p);
    // The hit may be a part nested inside the control, so walk up its parents; a clip covering the
    // control leads up a chain without it.
    for (; hit; hit = hit->parent())
        if (hit == control) return true;
    return false;
}

ScriptEvent touch(ScriptEvent::Kind kind, Vec2 p, int finger) {
    ScriptEvent e;
    e.kind = kind;
    e.x = p.x;
    e.y = p.y;
    e.finger = finger;
    return e;
}

}  // namespace

std::optional<Vec2> controlPoint(const Stage& stage, std::string_view name) {
    const Clip* control = findControl(*stage.rootPtr(), name);
    if (!control) return std::nullopt;
    Rect b = control->stageBounds();
    if (b.empty()) return std::nullopt;
    Vec2 centre{std::round((b.x0 + b.x1) / 2), std::round((b.y0 + b.y1) / 2)};
    if (reaches(stage, control, centre)) return centre;
    std::optional<Vec2> best;
    float bestDistance = 0;
    constexpr int kGrid = 9;
    for (int j = 0; j < kGrid; ++j) {
        for (int i = 0; i < kGrid; ++i) {
            // Samples the middle of each cell: bounds from 0 to 90 give 5, 15, and so on to 85.
            Vec2 p{std::round(b.x0 + (b.x1 - b.x0) * (i + 0.5f) / kGrid),
                   std::round(b.y0 + (b.y1 - b.y0) * (j + 0.5f) / kGrid)};
            float d = std::hypot(p.x - centre.x, p.y - centre.y);
            // The cheap distance test runs before the hit test, and on a tie the earlier point
            // stays.
            if ((!best || d < bestDistance) && reaches(stage, control, p)) {
                best = p;
                bestDistance = d;
            }
        }
    }
    return best;
}

const std::vector<ShortcutInfo>& shortcutTable() {
    static const std::vector<ShortcutInfo> table = {
        {Shortcut::Fire, "buttonRight", 9, true},
        {Shortcut::Breath, "buttonLeft", 8, true},
        {Shortcut::Pad, "touchPad", 7, true},
        {Shortcut::ZoomOut, "buttonZoomOut", 6, false},
        {Shortcut::Menu, "menuClip", 6, false},
    };
    return table;
}

const ShortcutInfo& shortcutInfo(Shortcut s) {
    for (const ShortcutInfo& info : shortcutTable())
        if (info.shortcut == s) return info;
    return shortcutTable().front();
}

std::vector<ScriptEvent> ShortcutPresser::press(Shortcut s, const Stage& stage) {
    const ShortcutInfo& info = shortcutInfo(s);
    Held& h = held_[int(s)];
    if (h.down) return {};
    std::optional<Vec2> p = controlPoint(stage, info.control);
    // The shortcut stays not held, so the matching release sends no stray Up.
    if (!p) return {};
    if (!info.hold)
        return {touch(ScriptEvent::Kind::Down, *p, info.finger), touch(ScriptEvent::Kind::Up, *p, info.finger)};
    h.down = true;
    h.origin = h.at = *p;
    if (s == Shortcut::Pad) {
        // Cannot be null here: controlPoint has just found the same control on the same stage.
        const Clip* pad = findControl(*stage.rootPtr(), info.control);
        // The smaller side counts, so a pad of 100 by 120 gives a radius of 45.
        Rect b = pad->stageBounds();
        // A little inside the pad's edge, so a full push keeps the finger on it.
        h.radius = std::min(b.width(), b.height()) / 2 * 0.9f;
    }
    return {touch(ScriptEvent::Kind::Down, *p, info.finger)};
}

std::vector<ScriptEvent> ShortcutPresser::release(Shortcut s) {
    Held& h = held_[int(s)];
    if (!h.down) return {};
    h.down = false;
    return {touch(ScriptEvent::Kind::Up, h.at, shortcutInfo(s).finger)};
}

std::vector<ScriptEvent> ShortcutPresser::movePad(Vec2 deflection) {
    Held& h = held_[int(Shortcut::Pad)];
    if (!h.down) return {};
    float len = std::hypot(deflection.x, deflection.y);
    // Only longer vectors are shortened: (1, 1) becomes about (0.71, 0.71), while a half push
    // stays a half push.
    if (len > 1) deflection = deflection * (1 / len);
    Vec2 p{std::round(h.origin.x + deflection.x * h.radius), std::round(h.origin.y + deflection.y * h.radius)};
    // Points are rounded to whole units, so small changes in deflection often send nothing.
    if (p == h.at) return {};
    h.at = p;
    return {touch(ScriptEvent::Kind::Move, p, shortcutInfo(Shortcut::Pad).finger)};
}

std::vector<ScriptEvent> ShortcutPresser::releaseAll() {
    std::vector<ScriptEvent> out;
    for (const ShortcutInfo& info : shortcutTable())
        for (const ScriptEvent& e : release(info.shortcut)) out.push_back(e);
    return out;
}

bool ShortcutPresser::held(Shortcut s) const { return held_[int(s)].down; }

}  // namespace ls
