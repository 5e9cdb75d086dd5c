// Tree editing, coordinates, colour composition, shape hit tests and re-entrant tick handlers.
#include <gtest/gtest.h>

#include <vector>

#include "../../support/shapes.h"
#include "platform/display/builder.h"
#include "platform/display/stage.h"

namespace ls {
namespace {

// Builds small trees by hand and reads back parents, stacking order, converted points, hits,
// composed colours and handler logs. Parents and ClipPtr variables share ownership of clips, while
// calls that name an existing child take a raw pointer. The later tests run handlers through
// stage.tick() and check a pass that is being changed from within: a removal counts at once, an
// addition waits for the next tick.
class Tree : public ::testing::Test {
protected:
    Stage stage;
};

TEST_F(Tree, AddingMovesAClipAndStackingChanges) {
    ClipPtr a = Clip::container("a"), b = Clip::container("b"), x = Clip::container("x");
    stage.root().addChild(a);
    stage.root().addChild(b);
    a->addChild(x);
    // No removeChild comes first: adding to b has to take x away from a, so that a clip has one
    // parent at a time.
    b->addChild(x);
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(x->parent(), b.get());
    // The root holds a, b. Moving b to index 0 gives b, a, and the swap gives a, b again.
    stage.root().setChildIndex(b.get(), 0);
    EXPECT_EQ(stage.root().childAt(0), b);
    stage.root().swapChildren(a.get(), b.get());
    EXPECT_EQ(stage.root().childAt(0), a);
    // A clip cannot become its own descendant.
    x->addChild(b);
    // x sits inside b, so the add above is refused and b stays where it was. Accepting it would
    // make a loop of parents.
    EXPECT_EQ(b->parent(), &stage.root());
    EXPECT_EQ(stage.root().find("b.x"), x);
    stage.root().removeChild(x.get());  // not a child: nothing happens
    EXPECT_EQ(x->parent(), b.get());
}

TEST_F(Tree, CoordinateConversionsRoundTripThroughNestedTransforms) {
    ClipPtr outer = Clip::container(), inner = Clip::container();
    stage.root().addChild(outer);
    outer->addChild(inner);
    outer->setPosition(480, 320);
    outer->setScaleX(-0.5f);  // mirrored
    outer->setScaleY(0.5f);
    inner->setPosition(100, 40);
    inner->setRotation(90);
    Vec2 g = inner->localToGlobal({10, 0});
    // (10,0) rotated 90 is (0,10); plus (100,40) is (100,50); scaled (-0.5,0.5) plus centre.
    EXPECT_NEAR(g.x, 430, 1e-3);
    // In y this is 320 + 0.5 * 50 = 345, and in x 480 - 0.5 * 100 = 430.
    EXPECT_NEAR(g.y, 345, 1e-3);
    Vec2 back = inner->globalToLocal(g);
    EXPECT_NEAR(back.x, 10, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
    Rect r = inner->stageBounds();
    EXPECT_TRUE(r.empty());  // no picture: no bounds
}

TEST_F(Tree, RotationIsKeptWithinHalfATurn) {
    ClipPtr c = Clip::container();
    struct Case { float set, expect; };
    // The range is above -180 up to and including 180: 270 - 360 = -90, -190 + 360 = 170, 720 -
    // 720 = 0, and 180 itself is kept.
    for (Case k : {Case{270, -90}, Case{-190, 170}, Case{720, 0}, Case{180, 180}}) {
        c->setRotation(k.set);
        EXPECT_FLOAT_EQ(c->rotation(), k.expect) << k.set;
    }
}

TEST_F(Tree, ShapeHitTestsFollowTheShapeNotItsBoxAndIgnoreVisibility) {
    ClipPtr scene = Clip::container();
    ClipPtr hoop = Clip::picture(ring(100, 50), "hoop");
    stage.root().addChild(scene);
    scene->addChild(hoop);
    scene->setPosition(480, 320);
    scene->setScale(2);
    struct Case { Vec2 p; bool hit; };
    // Local points are the stage offset divided by the scale of 2. The third case is (95, 95)
    // locally: inside the 100 box, but about 134 from the centre.
    const Case cases[] = {
        {{480 + 150, 320}, true},   // on the ring (local 75)
        {{480 + 60, 320}, false},   // the hole (local 30)
        {{480 + 190, 320 + 190}, false},  // inside the box, outside the ring
        {{480 + 205, 320}, false},
    };
    for (bool visible : {true, false}) {
        hoop->setVisible(visible);
        hoop->setAlpha(visible ? 1 : 0);
        for (const Case& c : cases)
            EXPECT_EQ(scene->hitTestPoint(c.p), c.hit) << c.p.x << "," << c.p.y << " visible " << visible;
    }
    // This point hit the ring in the loop above. With a scale of 0 the transform has no inverse,
    // so no local point can be found for it.
    hoop->setScaleX(0);
    EXPECT_FALSE(scene->hitTestPoint({480 + 150, 320})) << "a clip squashed flat covers nothing";
}

TEST_F(Tree, ColourTransformsComposeDownTheTree) {
    ClipPtr p = Clip::container(), c = Clip::container();
    p->addChild(c);
    p->setColorTransform({0.5f, 1, 1, 1, 10, 0, 0, 0});
    c->setColorTransform({0.5f, 1, 1, 1, 40, 0, 0, 0});
    // The child's transform applies first: 0.5 * (0.5 * r + 40) + 10 = 0.25 * r + 30. The other
    // order would give an offset of 45.
    ColorTransform ct = c->stageColorTransform();
    EXPECT_FLOAT_EQ(ct.rMul, 0.25f);
    EXPECT_FLOAT_EQ(ct.rOff, 30);  // 0.5 * 40 + 10
    p->setAlpha(0.5f);
    c->setAlpha(0.5f);
    EXPECT_FLOAT_EQ(c->stageAlpha(), 0.25f);
}

TEST_F(Tree, TickHandlersMayEditTheTreeAndTheHandlerListWhileTheyRun) {
    ClipPtr a = Clip::container("a"), b = Clip::container("b");
    stage.root().addChild(a);
    stage.root().addChild(b);
    std::vector<std::string> log;
    // This handler is registered before "second", and the expected log relies on it running first.
    a->addTickHandler("first", [&] {
        log.push_back("a");
        b->removeTickHandler("second");    // removed during the pass: does not run
        a->addTickHandler("late", [&] { log.push_back("late"); });  // runs next tick
        stage.root().removeChild(b.get());
        a->addChild(Clip::container("new"));
    });
    b->addTickHandler("second", [&] { log.push_back("b"); });
    stage.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    log.clear();
    // Without this the next tick would log "a" again beside "late".
    a->removeTickHandler("first");
    stage.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"late"}));
    EXPECT_TRUE(a->child("new"));
}

TEST_F(Tree, AHandlerAddedTwiceUnderOneKeyRunsOnceAndDiesWithItsClip) {
    int calls = 0;
    {
        ClipPtr c = Clip::container();
        c->addTickHandler("h", [&] { ++calls; });
        // The amounts tell the outcomes apart: 1 means the first handler was kept, 100 that it was
        // replaced, 101 that both ran.
        c->addTickHandler("h", [&] { calls += 100; });
        stage.tick();
    }
    stage.tick();  // the clip is gone: its handler must not run (nor crash)
    EXPECT_EQ(calls, 1);
}

TEST_F(Tree, HandlerDestroyingItsOwnClipDuringTheTick) {
    ClipPtr c = Clip::container();
    int calls = 0;
    c->addTickHandler("self", [&] {
        ++calls;
        // Drops the test's only reference while the handler is still running, so the pass must
        // cope with losing the clip in the middle of a call.
        c.reset();
    });
    stage.tick();
    stage.tick();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace ls
