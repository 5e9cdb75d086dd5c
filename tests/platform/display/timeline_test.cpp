// The timeline rules the level code depends on: when children exist, when playheads move,
// what a go-to does, and the order of the steps of a tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/builder.h"
#include "platform/display/stage.h"

namespace ls {
namespace {

// Builds small clip definitions, puts clips on a stage, drives them with ticks and go-tos, and
// reads back frames, children and play state. A definition comes from ClipBuilder; add() turns it
// into a clip under the root and runs the frame actions that are waiting, so a stop on frame 1 has
// taken hold before the test goes on. Frames count from 1, so a playing clip shows frame n + 1
// after n ticks until it wraps or stops.
ClipDefPtr counter(const std::string& name, int frames) {
    return ClipBuilder(name).frames(frames).build();
}

// A target-like clip: frame 1 idle, 2..4 "death" with a 5-frame `main` that stops.
ClipDefPtr target() {
    // Five frames inside a span of three: after a go-to to frame 2 the pair (target, main) runs
    // (2,1), (3,2), (4,3). The target then stops and main plays on alone to its own stop on 5.
    ClipDefPtr death = ClipBuilder("deathAnim").frames(5).stopAt(5).build();
    ClipDefPtr idle = counter("idleAnim", 3);
    // Both placements use the name "main" on spans that do not overlap, so child("main") gives the
    // idle clip on frame 1 and the death clip on 2 to 4.
    return ClipBuilder("target")
        .frames(4)
        .label("idle", 1)
        .label("death", 2)
        .place("main", idle, 1, 1).done()
        .place("main", death, 2, 4).done()
        .stopAt(1)
        .stopAt(4)
        .build();
}

class Timeline : public ::testing::Test {
protected:
    Stage stage;
    ClipPtr add(const ClipDefPtr& def, const std::string& name = "") {
        ClipPtr c = Clip::create(def, name);
        stage.root().addChild(c);
        // Must follow addChild: it runs the new clip's frame 1 actions now instead of leaving them
        // to the first tick.
        stage.runPendingFrameActions();
        return c;
    }
};

TEST_F(Timeline, PlayheadAdvancesOncePerTickAndWraps) {
    ClipPtr c = add(counter("c", 3));
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        stage.tick();
        seen.push_back(c->currentFrame());
    }
    // Frames are read after each tick, so the starting frame 1 shows up only when the third tick
    // wraps from 3.
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 1, 2}));
}

// Goes round add() so that the stop is still waiting when the tick begins. It has to count before
// the playhead moves, or the clip would show frame 2.
TEST_F(Timeline, AStopOnFrameOneHoldsAClipMadeOutsideAnyHandler) {
    ClipPtr c = Clip::create(ClipBuilder("cover").frames(5).stopAt(1).build());
    stage.root().addChild(c);  // no delivery has run its frame actions yet
    stage.tick();
    EXPECT_EQ(c->currentFrame(), 1);
}

TEST(TimelineWithoutStage, AClipMadeWithNoStageTakesItsFrameOneActionsAtOnce) {
    // A plain TEST has no fixture stage. This guards the precondition, since a stage still alive
    // here would put the clip under the other rule.
    ASSERT_EQ(Stage::current(), nullptr);
    ClipPtr c = Clip::create(ClipBuilder("sheetPicture").frames(5).stopAt(1).build());
    EXPECT_FALSE(c->isPlaying());
}

TEST_F(Timeline, OneFrameClipDoesNotPlayAndStopOnLastHolds) {
    ClipPtr one = add(counter("one", 1));
    ClipPtr held = add(ClipBuilder("held").frames(3).stopAt(3).build());
    // The held clip reaches frame 3 on the second tick; the other three ticks show that it stays
    // there.
    for (int i = 0; i < 5; ++i) stage.tick();
    EXPECT_EQ(one->currentFrame(), 1);
    EXPECT_EQ(held->currentFrame(), 3);
    EXPECT_FALSE(held->isPlaying());
}

TEST_F(Timeline, GotoBuildsTheFramesChildrenAtOnceAtTheirFrameOne) {
    ClipPtr t = add(target());
    EXPECT_EQ(t->child("main")->className(), "idleAnim");
    // No tick follows before the checks, so the change of children and of label must be complete
    // when the go-to returns.
    t->gotoAndPlay("death");
    ClipPtr main = t->child("main");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->className(), "deathAnim");
    EXPECT_EQ(main->currentFrame(), 1);
    EXPECT_EQ(t->currentFrame(), 2);
    EXPECT_EQ(t->currentLabel(), "death");
}

TEST_F(Timeline, ChildMadeThisTickFirstAdvancesNextTick) {
    ClipPtr t = add(target());
    t->gotoAndPlay(2);
    stage.tick();  // t moves to 3; its main (made at the go-to) moves to 2
    EXPECT_EQ(t->currentFrame(), 3);
    EXPECT_EQ(t->child("main")->currentFrame(), 2);

    // A child made by the parent's own advance does not move in that tick.
    ClipDefPtr late = ClipBuilder("late").frames(2).place("kid", counter("k", 9), 2, 2).done().build();
    ClipPtr p = add(late);
    stage.tick();
    // Stops the test here if the parent is elsewhere, because outside frame 2 there is no kid and
    // the next line would follow a null pointer.
    ASSERT_EQ(p->currentFrame(), 2);
    EXPECT_EQ(p->child("kid")->currentFrame(), 1);
}

TEST_F(Timeline, SameInstanceAcrossItsSpanNewInstanceOnANewSpan) {
    ClipPtr t = add(target());
    t->gotoAndPlay(2);
    // Holding the old instance keeps it alive after the timeline drops it, so a later clip cannot
    // reuse its address and the comparison below means something.
    ClipPtr first = t->child("main");
    stage.tick();
    stage.tick();
    EXPECT_EQ(t->child("main"), first) << "one span 2..4 is one instance";
    EXPECT_EQ(first->currentFrame(), 3);
    t->gotoAndStop(1);
    EXPECT_EQ(t->child("main")->className(), "idleAnim");
    t->gotoAndStop(2);
    EXPECT_NE(t->child("main"), first) << "coming back makes a new instance";
    // Leaving the span detached the old instance; only the test still refers to it.
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(t->child("main")->currentFrame(), 1);
}

TEST_F(Timeline, GotoToTheShownFrameOnlyChangesPlayStop) {
    ClipPtr t = add(target());
    t->gotoAndPlay("death");
    stage.tick();
    stage.tick();
    ClipPtr main = t->child("main");
    // After two ticks the target is on 4 and main on 3, short of its own stop on 5, so the last
    // tick can still show it moving.
    int mainFrame = main->currentFrame();
    t->gotoAndStop(t->currentFrame());
    EXPECT_EQ(t->child("main"), main);
    EXPECT_EQ(main->currentFrame(), mainFrame);
    EXPECT_FALSE(t->isPlaying());
    stage.tick();
    EXPECT_EQ(main->currentFrame(), mainFrame + 1) << "the running main keeps running";
}

TEST_F(Timeline, OutOfRangeFramesClampAndUnknownLabelsOnlyChangePlayStop) {
    ClipPtr c = add(counter("c", 5));
    struct Case { int go; int expect; };
    // Frames below 1 become 1 and frames past the end become the last. The final case leaves the
    // clip stopped on 3, which the unknown label check below starts from.
    for (Case k : {Case{0, 1}, Case{-3, 1}, Case{9, 5}, Case{3, 3}}) {
        c->gotoAndStop(k.go);
        EXPECT_EQ(c->currentFrame(), k.expect) << "go-to " << k.go;
    }
    std::string reported;
    stage.tracer = [&](const std::string& line) { reported = line; };
    c->gotoAndPlay("nowhere");
    EXPECT_EQ(c->currentFrame(), 3);
    EXPECT_TRUE(c->isPlaying());
    // Only the label is looked for, so the rest of the traced line may change freely.
    EXPECT_NE(reported.find("nowhere"), std::string::npos);
}

TEST_F(Timeline, TickOrderAdvanceThenHandlersThenFrameActions) {
    std::vector<std::string> log;
    ClipDefPtr def = ClipBuilder("c")
                         .frames(3)
                         .codeAt(2, [&](Clip& c) { log.push_back("action@" + std::to_string(c.currentFrame())); })
                         .build();
    ClipPtr c = add(def);
    // Captures by reference: a copied ClipPtr would make the clip own a handler that owns the
    // clip.
    c->addTickHandler("watch", [&] { log.push_back("handler@" + std::to_string(c->currentFrame())); });
    stage.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"handler@2", "action@2"}));
}

TEST_F(Timeline, FrameActionOfAGotoFromAHandlerRunsInTheSameTick) {
    ClipPtr held = add(ClipBuilder("held").frames(4).stopAt(3).build());
    // Parks the clip on frame 1. Otherwise the tick would advance it to 2 before the handler ran,
    // and the handler's test for frame 1 would fail.
    held->stop();
    held->addTickHandler("go", [&] {
        if (held->currentFrame() == 1) held->gotoAndPlay(3);
    });
    stage.tick();
    EXPECT_EQ(held->currentFrame(), 3);
    EXPECT_FALSE(held->isPlaying()) << "the stop on frame 3 ran at the end of the tick";
}

TEST_F(Timeline, TweensMoveChildrenUntilCodeSetsThem) {
    ClipDefPtr dot = counter("dot", 1);
    ClipDefPtr def = ClipBuilder("mover")
                         .frames(11)
                         .place("dot", dot, 1, 11)
                         .key(1, {.x = 0, .alpha = 0}, Ease::Linear)
                         .key(11, {.x = 100, .alpha = 1})
                         .done()
                         .build();
    ClipPtr m = add(def);
    // Five ticks reach frame 6, which is (6 - 1) / (11 - 1) = 0.5 of the way between the keys, so
    // x is 50 and alpha 0.5.
    for (int i = 0; i < 5; ++i) stage.tick();
    ClipPtr d = m->child("dot");
    EXPECT_FLOAT_EQ(d->x(), 50);
    EXPECT_FLOAT_EQ(d->alpha(), 0.5f);
    // Setting one property takes the whole child off the tween. On frame 7 the tween would have
    // given x 60 and alpha 0.6.
    d->setX(7);
    stage.tick();
    EXPECT_FLOAT_EQ(d->x(), 7);
    EXPECT_FLOAT_EQ(d->alpha(), 0.5f) << "a detached child keeps every property";
}

TEST_F(Timeline, ChildRemovedByCodeStaysGoneForTheRestOfItsSpan) {
    ClipDefPtr def = ClipBuilder("p").frames(4).place("kid", counter("k", 1), 1, 3).done().build();
    ClipPtr p = add(def);
    p->removeChild(p->child("kid").get());
    // Frame 2 is still inside the span 1 to 3, where the timeline must not put the kid back.
    stage.tick();
    EXPECT_FALSE(p->child("kid"));
    stage.tick();
    stage.tick();  // frame 4: the span ended
    stage.tick();  // frame 1: a new span run makes it again
    EXPECT_TRUE(p->child("kid"));
}

TEST_F(Timeline, OnCreateRunsWithChildrenInPlace) {
    std::string seen;
    ClipDefPtr def = ClipBuilder("picker")
                         .frames(5)
                         .place("main", counter("m", 2), 1, 5).done()
                         .onCreate([&](Clip& c) {
                             // "none" tells a callback that ran too early from one that never ran,
                             // which would leave the string empty.
                             seen = c.child("main") ? "main" : "none";
                             c.gotoAndStop(4);
                         })
                         .build();
    ClipPtr c = add(def);
    EXPECT_EQ(seen, "main");
    EXPECT_EQ(c->currentFrame(), 4);
    stage.tick();
    EXPECT_EQ(c->currentFrame(), 4);
}

TEST_F(Timeline, StoppingAParentLeavesItsChildrenPlaying) {
    ClipDefPtr def = ClipBuilder("p").frames(2).placeAll("kid", counter("k", 6)).done().build();
    ClipPtr p = add(def);
    p->stop();
    stage.tick();
    stage.tick();
    EXPECT_EQ(p->currentFrame(), 1);
    // Two ticks take the kid from 1 to 3, whatever its parent does.
    EXPECT_EQ(p->child("kid")->currentFrame(), 3);
}

TEST_F(Timeline, InvisibleAndOffStageClips) {
    ClipPtr hidden = add(counter("h", 4));
    hidden->setVisible(false);
    hidden->setAlpha(0);
    ClipPtr offStage = Clip::create(counter("o", 4));
    int calls = 0;
    // The handler is reached although the clip has no parent, so handler calls do not depend on a
    // walk down the tree.
    offStage->addTickHandler("count", [&] { ++calls; });
    stage.tick();
    EXPECT_EQ(hidden->currentFrame(), 2) << "invisible clips still play";
    EXPECT_EQ(offStage->currentFrame(), 1) << "clips off the stage do not play";
    EXPECT_EQ(calls, 1) << "but their tick handlers run";
}

}  // namespace
}  // namespace ls
