// People for review: a lineup of every look standing and walking at the unzoomed 0.5 and at
// 1, and per look every body animation at six frames, a row each, at a chosen scale (3 shows
// the fully zoomed view). Figures stand on a ground line at their true size, not fitted.
#include <algorithm>
#include <vector>

#include "assets/figures.h"
#include "assets/poses.h"
#include "tools/contactsheet/framing.h"
#include "tools/contactsheet/grid.h"
#include "tools/contactsheet/modes.h"

namespace ls::sheets {

namespace {

struct NamedLook {
    const char* name;
    FigureLook look;
};

const std::vector<NamedLook>& looks() {
    static const std::vector<NamedLook> all = {
        {"jogger", {.silhouette = Silhouette::Male, .dress = Dress::Jogger, .seed = 3}},
        {"joggerF", {.build = Build::Slim, .silhouette = Silhouette::Female, .dress = Dress::Jogger, .seed = 8}},
        {"gunman", {.dress = Dress::Gunman, .seed = 2, .prop = Prop::Pistol}},
        {"gunmanRifle", {.build = Build::Heavy, .dress = Dress::Gunman, .seed = 5, .prop = Prop::Carbine}},
        {"guard", {.dress = Dress::Guard, .seed = 1, .prop = Prop::Rifle}},
        {"soldier", {.dress = Dress::Soldier, .seed = 4, .prop = Prop::Rifle}},
        {"civilian", {.dress = Dress::Civilian, .seed = 11, .prop = Prop::Briefcase}},
        {"civilianF", {.silhouette = Silhouette::Female, .dress = Dress::Civilian, .seed = 6, .prop = Prop::Bag}},
        {"civilianHeavy", {.build = Build::Heavy, .dress = Dress::Civilian, .seed = 21, .prop = Prop::Phone}},
        {"hostage", {.dress = Dress::Hostage, .seed = 7}},
        {"hostageHood", {.dress = Dress::Hostage, .seed = 9, .headwear = Headwear::Hood}},
        {"sniper", {.dress = Dress::Sniper, .seed = 3, .prop = Prop::ScopedRifle}},
    };
    return all;
}

struct NamedAnimation {
    const char* name;
    Animation (*make)();
};

const std::vector<NamedAnimation>& animations() {
    using namespace anim;
    static const std::vector<NamedAnimation> all = {
        {"idle", idle}, {"walk", walk}, {"jog", jog}, {"sprint", sprint}, {"startled", startled},
        {"cower", cower}, {"panicRun", panicRun}, {"drawAndFire", drawAndFire}, {"aimAndFire", aimAndFire},
        {"fireOnce", fireOnce}, {"aimLoop", aimLoop}, {"handsUp", handsUp}, {"handsTied", handsTied},
        {"kneelBound", kneelBound}, {"seated", seated}, {"phoneCall", phoneCall}, {"prone", prone},
        {"proneFire", proneFire}, {"deathCrumple", deathCrumple}, {"deathBackward", deathBackward},
        {"deathSpin", deathSpin}, {"deathSeated", deathSeated}, {"deathProne", deathProne},
    };
    return all;
}

constexpr int kLooksPerLineup = 6, kSamples = 6, kAnimationsPerSheet = 6;
constexpr float kGap = 16;  // between the figures of a lineup cell, in figure units

ClipPtr figureOn(const ClipDefPtr& def, int frame) {
    ClipPtr c = Clip::create(def);
    c->gotoAndStop(frame);
    return c;
}

// Figures left to right by what they draw, kGap apart, closer (even overlapping) where the
// row would be wider than `room`; the row centred on x 0, feet on y 0.
ClipPtr sideBySide(const std::vector<ClipPtr>& figures, float room) {
    float total = 0;
    std::vector<Rect> bounds;
    for (const ClipPtr& f : figures) {
        bounds.push_back(visibleBounds(*f));
        total += bounds.back().width();
    }
    float gap = figures.size() < 2 ? 0 : std::min(kGap, (room - total) / float(figures.size() - 1));
    float x = -(total + gap * float(figures.size() - 1)) / 2;
    ClipPtr row = Clip::container();
    for (size_t i = 0; i < figures.size(); ++i) {
        figures[i]->setPosition(x - bounds[i].x0, 0);
        row->addChild(figures[i]);
        x += bounds[i].width() + gap;
    }
    return row;
}

// A look standing (the sniper lies, as it does in the game) and on a walking frame.
ClipPtr standingAndWalking(const FigureLook& look, int walkFrame, float room) {
    Animation stand = look.dress == Dress::Sniper ? anim::prone() : anim::idle();
    return sideBySide({figureOn(figureAnimation(look, stand, "a"), 1),
                       figureOn(figureAnimation(look, anim::walk(), "b"), walkFrame)},
                      room);
}

bool lineups(StageRenderer& renderer, const std::string& outDir) {
    const GridStyle style{.columns = kLooksPerLineup, .cellW = 300, .pictureH = 230,
                          .backdrop = Backdrop::Ground, .colour = Color::rgb(0xdfe8ee), .groundLine = 0.9f};
    const float room = float(style.cellW) - 16;
    bool ok = true;
    const auto& all = looks();
    forEachPage(int(all.size()), kLooksPerLineup, [&](int first, int count, int page) {
        // The first row at the unzoomed 0.5, the second at 1.
        Grid grid(renderer, style, style.columns * 2);
        const Vec2 feet{float(style.cellW) / 2, grid.groundY()};
        for (int i = 0; i < count; ++i) {
            const NamedLook& nl = all[size_t(first + i)];
            grid.draw(i, *standingAndWalking(nl.look, 5, room / 0.5f), placeAt(feet, 0.5f));
            grid.caption(i, std::string(nl.name) + " at 0.5: standing, walk 5");
            grid.draw(style.columns + i, *standingAndWalking(nl.look, 9, room), placeAt(feet, 1));
            grid.caption(style.columns + i, std::string(nl.name) + " at 1: standing, walk 9");
        }
        ok = grid.write(outDir + "/rig_lineup" + std::to_string(page) + ".png") && ok;
    });
    return ok;
}

// The frames a row shows: six spread from the first to the last.
std::vector<int> sampleFrames(int n) {
    std::vector<int> frames;
    for (int s = 0; s < kSamples; ++s) frames.push_back(1 + (n - 1) * s / (kSamples - 1));
    return frames;
}

// Room for the widest fall (about 320 units), the highest raised hands (about 280 above the
// feet) and a weapon dropped below them; a row is centred on what its frames draw together.
bool lookSheets(StageRenderer& renderer, const std::string& outDir, const NamedLook& nl, float scale) {
    const float text = std::max(1.0f, scale);  // captions grow with the figures, never below 12 pixels
    const GridStyle style{.columns = kSamples, .cellW = int(340 * scale), .pictureH = int(330 * scale),
                          .captionH = int(22 * text), .captionSize = 12 * text, .backdrop = Backdrop::Ground, .colour = Color::rgb(0xdfe8ee),
                          .groundLine = 0.87f};
    bool ok = true;
    const auto& anims = animations();
    forEachPage(int(anims.size()), kAnimationsPerSheet, [&](int first, int rows, int page) {
        Grid grid(renderer, style, rows * kSamples);
        for (int r = 0; r < rows; ++r) {
            const NamedAnimation& a = anims[size_t(first + r)];
            ClipDefPtr def = figureAnimation(nl.look, a.make(), nl.name);
            std::vector<int> frames = sampleFrames(def->totalFrames);
            Rect row;
            for (int f : frames) row.add(visibleBounds(*figureOn(def, f)));
            Vec2 feet{float(style.cellW) / 2 - scale * (row.x0 + row.x1) / 2, grid.groundY()};
            for (int s = 0; s < kSamples; ++s) {
                int i = r * kSamples + s;
                grid.draw(i, *figureOn(def, frames[size_t(s)]), placeAt(feet, scale));
                grid.caption(i, std::string(a.name) + " " + std::to_string(frames[size_t(s)]) + "/" +
                                    std::to_string(def->totalFrames));
            }
        }
        ok = grid.write(outDir + "/rig_" + nl.name + "_" + std::to_string(page) + ".png") && ok;
    });
    return ok;
}

}  // namespace

int rigSheets(StageRenderer& renderer, const std::string& outDir, float scale) {
    bool ok = lineups(renderer, outDir);
    for (const NamedLook& nl : looks()) ok = lookSheets(renderer, outDir, nl, scale) && ok;
    return ok ? 0 : 1;
}

}  // namespace ls::sheets
