// Scene pictures that share drawn parts with the clips placed over them.
//
// A cover stands in front of the targets, so the level places it above them; the shapes that
// stop a kill (`noHit`), take an impact mark (`hitter`) or crack (`glass`) are children of
// the scene picture beneath. withParts() draws a cover's parts into those children as well,
// at the cover's placement, so the scene's shapes are exactly the cover the player sees.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/display/clip.h"
#include "platform/display/clip_def.h"

namespace ls {

struct ScenePart {
    std::string into;  // the scene's named child that gains the part (made if missing)
    ClipDefPtr part;   // drawn in its own coordinates
    float x = 0, y = 0;
};

inline ClipDefPtr withParts(const ClipDefPtr& scene, std::string className, const std::vector<ScenePart>& parts) {
    auto out = std::make_shared<ClipDef>(*scene);
    out->className = std::move(className);
    for (const ScenePart& sp : parts) {
        Placement* target = nullptr;
        for (Placement& p : out->placements)
            if (p.name == sp.into) target = &p;
        if (!target) {
            Placement p;
            p.name = sp.into;
            auto empty = std::make_shared<ClipDef>();
            empty->className = out->className + "." + sp.into;
            empty->finalize();
            p.def = empty;
            p.depth = int(out->placements.size()) + 1000;
            p.keys.push_back({});
            out->placements.push_back(std::move(p));
            target = &out->placements.back();
        }
        auto child = std::make_shared<ClipDef>(*target->def);
        // Only the copy's shape counts here (hit tests ignore visibility): the cover above
        // already draws it, so the copy is not drawn a second time.
        auto shapeOnly = std::make_shared<ClipDef>(*sp.part);
        shapeOnly->onCreate = [created = sp.part->onCreate](Clip& c) {
            if (created) created(c);
            c.setVisible(false);
        };
        shapeOnly->finalize();
        Placement add;
        add.def = shapeOnly;
        add.depth = int(child->placements.size()) + 1000;
        add.keys.push_back(Keyframe{1, Pose{.x = sp.x, .y = sp.y}, Ease::Hold});
        child->placements.push_back(std::move(add));
        child->finalize();
        target->def = child;
    }
    out->finalize();
    return out;
}

}  // namespace ls
