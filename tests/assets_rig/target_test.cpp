// Target clips made from figures: state frames, labels, `main` lengths and the near-miss zone.
#include <gtest/gtest.h>

#include "assets/figures.h"
#include "platform/display/clip.h"
#include "platform/display/stage.h"

namespace ls {
namespace {

// Builds targets in which each frame of an outer clip is a state holding two children: `main`, the
// animated body, and `nearMiss`, a larger invisible zone around it. The outer clip stays on its
// frame until it is sent elsewhere, while stage ticks advance the `main` inside it. The tests
// therefore choose a state with gotoAndStop first and only then look up the children, which belong
// to the frame being shown. Hits are told from near misses by asking `main` and the zone
// separately.
ClipDefPtr jogger() {
    FigureLook look{.dress = Dress::Jogger, .seed = 5};
    // A state gives its frame, label and animation, then optionally the least length of `main` and
    // a look of its own. The final 3 is the number of frames in the outer clip.
    return targetClip("target_test_jogger", look,
                      {{1, "", anim::jog(), 95},
                       {2, "panic", anim::sprint()},
                       {3, "death", anim::deathCrumple(), 60}},
                      3);
}

TEST(TargetClip, FramesLabelsAndStops) {
    ClipDefPtr t = jogger();
    EXPECT_EQ(t->totalFrames, 3);
    EXPECT_EQ(t->frameOfLabel("panic"), 2);
    EXPECT_EQ(t->frameOfLabel("death"), 3);
    Stage stage;
    ClipPtr c = Clip::create(t);
    stage.root().addChild(c);
    // Five ticks on three frames would end on frame 3 if the clip ran freely, so frame 1 can only
    // mean that it was stopped.
    for (int i = 0; i < 5; ++i) stage.tick();
    EXPECT_EQ(c->currentFrame(), 1) << "a target rests on its frame until sent";
}

TEST(TargetClip, MainRunsAtLeastAsLongAsAskedAndRestartsOnEachFrame) {
    Stage stage;
    ClipPtr c = Clip::create(jogger());
    stage.root().addChild(c);
    // If one cycle were 30 frames, asking for 95 would give four cycles, 120 frames, so that the
    // loop never breaks off in mid-stride.
    EXPECT_GE(c->child("main")->totalFrames(), 95) << "a loop repeats whole cycles";
    // Moves the first state's `main` off frame 1, so that reading 1 after the jump shows a fresh
    // start.
    for (int i = 0; i < 7; ++i) stage.tick();
    c->gotoAndStop("death");
    ClipPtr main = c->child("main");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->currentFrame(), 1);
    EXPECT_GE(main->totalFrames(), 60);
    // One frame per tick, none skipped, resting at the end.
    for (int f = 2; f <= 60; ++f) {
        stage.tick();
        ASSERT_EQ(c->child("main")->currentFrame(), f);
    }
    // With the 59 ticks above this makes 99, enough to reach the end of a `main` of up to 100
    // frames.
    for (int i = 0; i < 40; ++i) stage.tick();
    EXPECT_EQ(c->child("main")->currentFrame(), c->child("main")->totalFrames());
}

TEST(TargetClip, NearMissZoneOnEveryFrameAroundButNotPartOfTheBody) {
    Stage stage;
    ClipPtr c = Clip::create(jogger());
    stage.root().addChild(c);
    // Away from the origin, so a mix-up of local and stage coordinates would show.
    c->setPosition(400, 300);
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        c->gotoAndStop(frame);
        ClipPtr zone = c->child("nearMiss"), main = c->child("main");
        ASSERT_TRUE(zone);
        ASSERT_TRUE(main);
        EXPECT_FALSE(main->child("nearMiss")) << "the zone is not in the body";
        EXPECT_EQ(zone->alpha(), 0);
        Rect body = main->stageBounds(), around = zone->stageBounds();
        EXPECT_GE(around.width(), 1.8f * body.width());
        EXPECT_GE(around.height(), 1.8f * body.height());
        // Two opposite corners are enough, since both rectangles are axis-aligned.
        EXPECT_TRUE(around.contains({body.x0, body.y0}) && around.contains({body.x1, body.y1}));
        // Just beside the body: a near miss, not a hit.
        Vec2 beside{body.x1 + 12, (body.y0 + body.y1) / 2};
        EXPECT_TRUE(zone->hitTestPoint(beside));
        // The outer clip counts the zone as part of itself, so a hit on it alone does not prove
        // that the body was struck.
        EXPECT_TRUE(c->hitTestPoint(beside));
        EXPECT_FALSE(main->hitTestPoint(beside));
        // The chest is a hit.
        Rect head = main->child("torso")->stageBounds();
        // Despite its name, head holds the bounds of the torso, and the point tested is their
        // centre.
        EXPECT_TRUE(main->hitTestPoint({(head.x0 + head.x1) / 2, (head.y0 + head.y1) / 2}));
    }
}

TEST(TargetClip, FramesWithoutAStateRepeatTheOneBeforeAndStatesMayTurn) {
    FigureLook look{.dress = Dress::Guard, .prop = Prop::Rifle};
    FigureLook left = look;
    left.facingLeft = true;
    ClipDefPtr t = targetClip("target_test_patrol", look,
                              {{1, "", anim::idle()},
                               {3, "death", anim::deathBackward()},
                               {4, "", anim::walk(), 0, left}},
                              6);
    EXPECT_EQ(t->totalFrames, 6);
    ClipPtr c = Clip::create(t);
    // Frame 2 has no state and shows the one from frame 1; with no least length asked, `main` is a
    // single idle cycle.
    c->gotoAndStop(2);
    EXPECT_EQ(c->child("main")->totalFrames(), anim::idle().frames);
    // Frame 5 repeats frame 4 together with that state's own look, hence the mirrored head.
    c->gotoAndStop(5);
    ASSERT_TRUE(c->child("main"));
    EXPECT_LT(c->child("main")->child("head")->scaleX(), 0) << "walks to the left";
    EXPECT_TRUE(c->child("nearMiss"));
}

TEST(TargetClip, NearMissRectIsTwiceTheBody) {
    // The body spans -30 to 30 and -180 to 0. Doubled about its centre (0, -90), it spans -60 to
    // 60 and -270 to 90.
    Rect r = nearMissRect(Rect::of(-30, -180, 60, 180));
    EXPECT_FLOAT_EQ(r.width(), 120);
    EXPECT_FLOAT_EQ(r.height(), 360);
    EXPECT_FLOAT_EQ((r.y0 + r.y1) / 2, -90);
}

}  // namespace
}  // namespace ls
