// The pictures of the training and the ranges: what the levels read of them, that every
// popper stands where its cover hides its foot and shows its plate, and that no view a play
// screen can show reaches past the drawn scene. Set LS_SHOT_DIR to keep the rendered views
// as PNG files for review.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/render/framebuffer.h"
#include "platform/render/png_io.h"
#include "platform/render/stage_renderer.h"
#include "tests/assets/clip_requirements.h"
#include "tests/levels_training/range_fixture.h"

namespace ls {
namespace {

using namespace req;
using test::LevelOnStage;

TEST(TrainingArt, ClipsMeetWhatTheLevelsRequire) {
    // Scenes are placed at the stage centre, as the play screens place the level.
    const Vec2 centre{480, 320};
    const ClipRequirement rows[] = {
        {"bg_bottle_scene",
         {child("hitter"), child("glass"), child("noHit"), child("aimBarLeft"), child("aimBarRight"),
          child("aimBarUp"), child("aimBarDown"), idleOn("", 1)},
         centre},
        {"bg_practise0_scene", {child("hitter"), child("glass"), child("noHit"), idleOn("", 1)}, centre},
        {"bg_practise2_scene", {child("hitter"), child("glass"), idleOn("", 1)}, centre},
        {"bg_practise3_scene", {child("hitter"), child("glass"), idleOn("", 1)}, centre},
        {"p01_c", {idleOn("", 1)}, centre},
        {"p01_noHit", {idleOn("", 1)}, centre},
        {"p02_c", {idleOn("", 1)}, centre},
        {"p03_c", {idleOn("", 1)}, centre},
    };
    for (const ClipRequirement& row : rows) EXPECT_EQ(checkRequirement(row), "") << row.className;
}

TEST(TrainingArt, TheSniperRangesNoHitIsThePlacedCover) {
    LevelOnStage r("bg_practise0");
    ASSERT_EQ(r.level->noHit->className(), "p01_noHit");
    ClipPtr cover = r.level->clip()->child("cover");
    Rect a = r.level->noHit->stageBounds(), b = cover->stageBounds();
    EXPECT_NEAR(a.x0, b.x0, 0.01);
    EXPECT_NEAR(a.y0, b.y0, 0.01);
    EXPECT_NEAR(a.x1, b.x1, 0.01);
    EXPECT_NEAR(a.y1, b.y1, 0.01);
}

// Every popper, wherever its patrol takes it: the cover (and on the sniper range `noHit`)
// hides its foot, its plate's head shows above the cover and is its `main`, and a shot into
// the cover leaves a mark (the scene's `hitter` holds the cover's shapes).
TEST(TrainingArt, CoversHidePopperFeetAndShowTheirPlates) {
    struct Patrol {
        int target;
        bool vertical;
        float lower, upper;
    };
    struct Case {
        const char* level;
        int targets;
        std::vector<Patrol> patrols;
    } cases[] = {
        {"bg_practise0", 20, {{5, false, -405, -360}, {6, true, 25, 35}, {8, false, -130, -40},
                              {10, false, -130, -40}, {14, false, 205, 230}, {17, false, 470, 485},
                              {20, false, 625, 690}}},
        {"bg_practise2", 14, {{5, false, 340, 465}, {8, false, 51, 142}, {14, false, -400, -325}}},
        {"bg_practise3", 18, {{5, false, -120, -96}, {8, false, -330, -265}, {10, false, -330, -265},
                              {14, false, 340, 400}, {17, false, 400, 430}}},
    };
    for (const Case& c : cases) {
        LevelOnStage r(c.level);
        Clip& cover = *r.level->clip()->child("cover");
        const bool sniper = std::string(c.level) == "bg_practise0";
        auto check = [&](Clip& t, const std::string& where) {
            SCOPED_TRACE(std::string(c.level) + " " + t.name() + " " + where);
            Vec2 foot = t.localToGlobal({0, -4});
            Vec2 head = t.localToGlobal({0, -76});
            EXPECT_TRUE(cover.hitTestPoint(foot)) << "foot shows";
            EXPECT_TRUE(r.level->hitter->hitTestPoint(foot));
            EXPECT_FALSE(cover.hitTestPoint(head)) << "plate hidden";
            EXPECT_TRUE(t.child("main")->hitTestPoint(head));
            if (sniper) {
                EXPECT_TRUE(r.level->noHit->hitTestPoint(foot));
                EXPECT_FALSE(r.level->noHit->hitTestPoint(head));
            }
        };
        for (int n = 1; n <= c.targets; ++n) check(*r.target(n), "as placed");
        for (const Patrol& p : c.patrols) {
            Clip& t = *r.target(p.target);
            for (float at : {p.lower - 0.6f, (p.lower + p.upper) / 2, p.upper + 0.6f}) {
                if (p.vertical) t.setY(at); else t.setX(at);
                check(t, "at " + std::to_string(at));
            }
        }
    }
}

// ---- the drawn area ----

const Color kNothing = Color::rgb(0xff00ff);

bool isNothing(Color c) { return c.r > 235 && c.g < 25 && c.b > 235; }

// Renders the level alone at a scale and position (relative to the stage centre) and
// counts the pixels where nothing is drawn.
int uncovered(Level& level, float scale, float x, float y, const std::string& shot) {
    ClipPtr root = Clip::container("root");
    ClipPtr clip = level.clip();
    Clip* home = clip->parent();
    float hx = clip->x(), hy = clip->y();
    clip->removeFromParent();
    ClipPtr screen = Clip::container("screen");
    screen->setPosition(480, 320);
    root->addChild(screen);
    screen->addChild(clip);
    clip->setScale(scale);
    clip->setPosition(x, y);
    StageRenderer::Options o;
    o.background = kNothing;
    StageRenderer renderer(o);
    Framebuffer fb(960, 640);
    renderer.render(*root, fb);
    int n = 0;
    for (int py = 0; py < fb.height(); ++py)
        for (int px = 0; px < fb.width(); ++px) n += isNothing(fb.pixel(px, py));
    if (const char* dir = std::getenv("LS_SHOT_DIR")) {
        std::string error;
        EXPECT_TRUE(writePng(std::string(dir) + "/" + shot + ".png", fb, &error)) << error;
    }
    clip->removeFromParent();
    clip->setScale(1);
    clip->setPosition(hx, hy);
    if (home) home->addChild(clip);
    return n;
}

TEST(TrainingArt, NoViewReachesPastTheDrawnScene) {
    struct View {
        const char* name;
        float scale, x, y;
    };
    // Sniper scenes: the whole scene at bgScale, and zoomed four times panned to the limits
    // (350 and 125 stage pixels per zoom step). Pistol: scale 1, slid 120 x 50. Carbine:
    // zoomed 2x following the carbine at twice its offset, and back at scale 1 while the
    // scene eases home from there.
    struct Case {
        const char* level;
        std::vector<View> views;
    } cases[] = {
        {"bg_bottle", {{"whole", 0.5f, 0, 0}, {"zoomTopLeft", 2, 1400, 500}, {"zoomBottomRight", 2, -1400, -500},
                       {"zoomTopRight", 2, -1400, 500}, {"zoomBottomLeft", 2, 1400, -500}, {"zoomCentre", 2, 36, -10}}},
        {"bg_practise0", {{"whole", 0.5f, 0, 0}, {"zoomTopLeft", 2, 1400, 500}, {"zoomBottomRight", 2, -1400, -500},
                          {"zoomTopRight", 2, -1400, 500}, {"zoomBottomLeft", 2, 1400, -500}, {"zoomLeft", 2, 800, 60}}},
        {"bg_practise2", {{"centre", 1, 0, 0}, {"topLeft", 1, 120, 50}, {"bottomRight", 1, -120, -50},
                          {"topRight", 1, -120, 50}, {"bottomLeft", 1, 120, -50}}},
        {"bg_practise3", {{"centre", 1, 0, 0}, {"zoomCentre", 2, 0, 0}, {"zoomTopLeft", 2, 900, 600},
                          {"zoomBottomRight", 2, -900, -600}, {"easingTopLeft", 1, 900, 550},
                          {"easingBottomRight", 1, -900, -550}, {"easingTopRight", 1, -900, 550},
                          {"easingBottomLeft", 1, 900, -550}}},
    };
    for (const Case& c : cases) {
        LevelOnStage r(c.level);
        if (std::string(c.level) == "bg_bottle") r.level->placeTarget1();
        for (const View& v : c.views)
            EXPECT_EQ(uncovered(*r.level, v.scale, v.x, v.y, std::string(c.level) + "_" + v.name), 0)
                << c.level << " " << v.name;
    }
}

}  // namespace
}  // namespace ls
