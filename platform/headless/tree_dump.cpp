/*
 * Walks the display tree from one clip downwards and builds a nested JSON object, handing each
 * child its matrix to stage space so that bounds need no climb back to the root.
 */
#include "platform/headless/tree_dump.h"

#include <cmath>

namespace ls {

namespace {

// Thousandths keep float noise out of the dumps: 0.3f, which widens to 0.300000012, becomes 0.3.
double rounded(float v) { return std::round(double(v) * 1000.0) / 1000.0; }

nlohmann::json dumpAt(const Clip& c, const Matrix& toStage) {
    nlohmann::json j;
    j["instance"] = c.name();
    j["class"] = c.className();
    j["frame"] = c.currentFrame();
    j["totalFrames"] = c.totalFrames();
    j["label"] = c.currentLabel();
    j["playing"] = c.isPlaying();
    j["visible"] = c.visible();
    j["alpha"] = rounded(c.alpha());
    Rect b = c.boundsIn(toStage);
    if (b.empty()) j["bounds"] = nullptr;
    else j["bounds"] = {rounded(b.x0), rounded(b.y0), rounded(b.x1), rounded(b.y1)};
    if (const TextField* t = c.textField()) j["text"] = t->text;
    nlohmann::json kids = nlohmann::json::array();
    for (int i = 0; i < c.numChildren(); ++i) {
        const Clip& ch = *c.childAt(i);
        // The child's own matrix applies first, then the parent's.
        kids.push_back(dumpAt(ch, toStage * ch.localMatrix()));
    }
    j["children"] = std::move(kids);
    return j;
}

}  // namespace

nlohmann::json dumpTree(const Clip& clip) { return dumpAt(clip, clip.stageMatrix()); }

}  // namespace ls
