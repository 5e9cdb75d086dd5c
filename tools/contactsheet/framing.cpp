/*
 * Measures what a clip and its children draw as one box in the clip's own space, then builds the
 * matrix that centres such a box in a cell.
 */
#include "tools/contactsheet/framing.h"

#include <algorithm>

#include "platform/display/stage.h"

namespace ls::sheets {

namespace {

Rect visibleIn(const Clip& clip, const Matrix& m) {
    Rect out;
    // Returning the empty box here drops the whole subtree, so children of a hidden clip add
    // nothing.
    if (!clip.visible() || clip.alpha() <= 0) return out;
    if (clip.graphic()) out.add(m.applyRect(clip.graphic()->bounds()));
    if (clip.textField() && !clip.textField()->text.empty()) out.add(m.applyRect(clip.textField()->box));
    for (int i = 0; i < clip.numChildren(); ++i) {
        const Clip& child = *clip.childAt(i);
        out.add(visibleIn(child, m * child.localMatrix()));
    }
    return out;
}

}  // namespace

Rect visibleBounds(const Clip& clip) { return visibleIn(clip, Matrix{}); }

Rect cellView(const Clip& clip) {
    Rect b = visibleBounds(clip);
    // One oversized side is enough to crop both axes to the stage window.
    if (b.width() > 2 * kStageWidth || b.height() > 2 * kStageHeight) {
        const Rect stage{-kStageWidth / 2, -kStageHeight / 2, kStageWidth / 2, kStageHeight / 2};
        b = {std::max(b.x0, stage.x0), std::max(b.y0, stage.y0), std::min(b.x1, stage.x1), std::min(b.y1, stage.y1)};
    }
    return b;
}

Matrix fitInto(const Rect& view, float w, float h, float margin, float maxScale) {
    if (view.empty() || view.width() <= 0 || view.height() <= 0) return Matrix::translate(w / 2, h / 2);
    // The tightest limit wins: a 400 x 100 view in 260 x 200 with margin 10 gives min(0.6, 1.8, 4)
    // = 0.6.
    float s = std::min({(w - 2 * margin) / view.width(), (h - 2 * margin) / view.height(), maxScale});
    return Matrix::translate(w / 2, h / 2) * Matrix::scale(s, s) *
           Matrix::translate(-(view.x0 + view.x1) / 2, -(view.y0 + view.y1) / 2);
}

}  // namespace ls::sheets
