// The requirement checks themselves: each fault a clip can have is caught, with a message
// that says what is wrong, and a sound clip passes.
#include "tests/assets/clip_requirements.h"

#include <gtest/gtest.h>

#include "assets/builder.h"
#include "assets/library.h"

namespace ls::req {
namespace {

// Builds a graphic of one grey rectangle with its top-left corner at (x, y). An alpha of 0 draws
// nothing visible but leaves the shape in the clip's bounds and hit area, which is how target()
// makes its near-miss zone.
GraphicPtr box(float x, float y, float w, float h, float alpha = 1) {
    auto g = std::make_shared<Graphic>();
    Shape s;
    s.path.rect(x, y, w, h);
    s.fill = Paint::solid(Color::rgb(0x808080));
    s.opacity = alpha;
    g->shapes.push_back(std::move(s));
    return g;
}

// A one-frame clip. The default 100 x 100 is above the 80 x 80 a control needs, so the case that
// passes it to control() fails for the missing touch target and not for its size.
ClipDefPtr still(float w = 100, float h = 100) { return ClipBuilder("zz_test_still").graphic(box(0, 0, w, h)).build(); }

// With stopAtEnd the clip rests on its last frame. Without it the timeline wraps to frame 1 and
// plays on, which the looping, should-rest and never-ending cases rely on.
ClipDefPtr animation(int frames, bool stopAtEnd) {
    ClipBuilder b("zz_test_anim");
    b.frames(frames).graphic(box(0, 0, 10, 10));
    if (stopAtEnd) b.stopAt(frames);
    return b.build();
}

// A target: frame 1 standing (stop), "death" 2..6 then back to 1, "panic" on 7 (stop).
ClipDefPtr target(bool zone, bool rises) {
    // The zone is 200 x 200 around a 100 x 100 body, twice its size where nearMissZone() asks for
    // 1.5. The body spans x from -50 to 50, so a point just beyond either edge still lies in the
    // zone, which reaches -100 and 100.
    ClipBuilder b("zz_test_target");
    b.frames(7).label("death", 2).label("panic", 7);
    if (zone) b.graphic(box(-100, -100, 200, 200, 0));
    b.placeAll("main", ClipBuilder("zz_test_body").graphic(box(-50, -50, 100, 100)).build());
    b.stopAt(1).stopAt(7);
    // This last frame of "death" decides the popper cases: sent back to 1 the target stands again,
    // while a stop on 6 leaves it down and returnsToFrame1() must say so.
    if (rises) b.gotoAndStopAt(6, 1);
    else b.stopAt(6);
    return b.build();
}

// One row of the table: a clip, one check to run on it and the outcome. The clip comes as a maker,
// not a finished definition, because the test hands it to the library to build on request.
struct Case {
    const char* what;
    std::function<ClipDefPtr()> make;
    Check check;
    const char* expected;  // part of the failure message; "" when the clip is sound
};

// GoogleTest finds this by argument-dependent lookup and names a case by its description;
// otherwise it would fall back to dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// To cover another fault, add a row here; the suite below turns each row into a test. onFrame()
// and afterPlaying() return a list, so rows using them take element [0], which carries the set-up
// step with it.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"a one-shot that stops", [] { return animation(10, true); }, runsAndStops("", 1, 10), ""},
        {"a one-shot that loops", [] { return animation(10, false); }, runsAndStops("", 1, 10),
         "does not stop on frame 10"},
        {"an animation too short", [] { return animation(5, true); }, runs("", 1, 10), "never reaches frame 10"},
        {"an animation that skips frames",
         [] { return ClipBuilder("zz_test_skip").frames(10).gotoAndPlayAt(4, 6).build(); }, runs("", 1, 10),
         "one per tick, but showed 1, 2, 3, 6"},
        {"a missing child", [] { return ClipBuilder("zz_test_p").place("a", still(), 1, 1).done().build(); },
         child("a.b"), "no child 'b' in 'a'"},
        {"a child only on some frames",
         [] { return ClipBuilder("zz_test_p").frames(3).place("a", still(), 1, 1).done().build(); },
         Check{onFrame(3, {child("a")})[0]}, "no child 'a'"},
        {"a child made anew on a later frame",
         [] {
             // Two placements share the name "arrow", one on frame 1 and one on frames 2 to 3. The
             // name is found on all three frames, but the second placement brings another
             // instance, and sameInstance() has to tell the two apart.
             return ClipBuilder("zz_test_p").frames(3).place("arrow", still(), 1, 1).done()
                 .place("arrow", still(), 2, 3).done().stopAt(1).build();
         },
         sameInstance("", "arrow", {1, 2, 3}), "new instance on frame 2"},
        {"one instance across frames",
         [] { return ClipBuilder("zz_test_p").frames(3).place("arrow", still(), 1, 3).done().build(); },
         sameInstance("", "arrow", {1, 2, 3}), ""},
        {"a control too small",
         [] { return ClipBuilder("zz_test_p").place("b", ClipBuilder("zz_test_b").graphic(box(0, 0, 40, 90)).touchTarget().build(), 1, 1).done().build(); },
         control("b"), "40 x 90 stage pixels"},
        {"a control that is not a touch target",
         [] { return ClipBuilder("zz_test_p").place("b", still(), 1, 1).done().build(); }, control("b"),
         "not a touch target"},
        {"a scaled-up control is big enough",
         [] {
             // The 40 x 40 box placed at scale 2 covers exactly 80 x 80 stage pixels, so this row
             // pins two things: size is measured on the stage, and the limit itself passes.
             return ClipBuilder("zz_test_p").place("b", ClipBuilder("zz_test_b").graphic(box(0, 0, 40, 40)).touchTarget().build(), 1, 1)
                 .at(0, 0, 2).done().build();
         },
         control("b"), ""},
        {"text too small",
         [] {
             // Placed unscaled, size 12 stays 12.0 on the stage, below the minimum of 18.
             TextField f;
             f.size = 12;
             return ClipBuilder("zz_test_p").place("t", ClipBuilder("zz_test_t").text(f).build(), 1, 1).done().build();
         },
         text("t"), "12.0"},
        {"a picture, not a text field",
         [] { return ClipBuilder("zz_test_p").place("t", still(), 1, 1).done().build(); }, text("t"),
         "is not a text field"},
        {"a clip that should rest but plays", [] { return animation(5, false); }, idleOn("", 1), "should rest on frame 1"},
        {"an effect that never ends", [] { return animation(5, false); }, settles("", 1, 100), "still plays"},
        {"a popper that stays down", [] { return target(true, false); }, returnsToFrame1("", "death", 100),
         "not back on frame 1"},
        {"a popper that rises again", [] { return target(true, true); }, returnsToFrame1("", "death", 100), ""},
        {"a target without a near-miss zone", [] { return target(false, true); }, nearMissZone(), "no near-miss zone"},
        {"a target with a near-miss zone", [] { return target(true, true); }, nearMissZone(), ""},
        {"a label on the wrong frame", [] { return target(true, true); }, label("death", 3), "is on frame 2, not 3"},
        {"a missing label", [] { return target(true, true); }, label("shot", 0), "no frame labelled \"shot\""},
        {"a frame the clip lacks", [] { return animation(2, true); }, Check{onFrame(4, {child("")})[0]},
         "has no frame 4"},
        {"a menu that does not move",
         [] { return ClipBuilder("zz_test_menu").frames(20).graphic(box(0, 0, 100, 100)).stopAt(1).stopAt(15).build(); },
         Check{afterPlaying("", 2, {movedFrom("", 1)})[0]}, "looks the same on frame 15 as on frame 1"},
        {"a menu that slides",
         [] {
             // The panel holds its place through frame 2, then slides to x = -200 by frame 15.
             // Played from 2, the clip stops on 15 with the panel spanning -200 to -100 instead of
             // 0 to 100, so its bounds differ from frame 1.
             return ClipBuilder("zz_test_menu").frames(20).stopAt(1).stopAt(15)
                 .placeAll("panel", still()).key(1, {}).key(2, {}, Ease::Linear).key(15, {.x = -200}).done().build();
         },
         Check{afterPlaying("", 2, {movedFrom("", 1), frameWithin("", 2, 15)})[0]}, ""},
    };
    return all;
}

class RequirementChecks : public testing::TestWithParam<Case> {};

TEST_P(RequirementChecks, CatchTheFault) {
    const Case& c = GetParam();
    // The counter lives across the parameter runs, giving every case a fresh class name. The
    // library is shared and keeps the first class registered under a name, so a reused name would
    // test an earlier case's clip.
    static int serial = 0;
    std::string name = "zz_test_case" + std::to_string(++serial);
    AssetLibrary::instance().addClip(name, c.make);
    std::string failures = checkRequirement({name, {c.check}});
    // A sound clip must give exactly no output. A faulty one is matched on part of the message,
    // which leaves the rest of the wording free to change.
    if (*c.expected == 0) {
        EXPECT_EQ(failures, "") << c.what;
    } else {
        EXPECT_NE(failures.find(c.expected), std::string::npos) << c.what << "\ngot: " << failures;
        // Searching backwards from position 0 can match at the very start alone, so this tests for
        // a prefix.
        EXPECT_EQ(failures.rfind(name + ": ", 0), 0u) << "a failure names the class: " << failures;
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, RequirementChecks, testing::ValuesIn(cases()));

// The class is deliberately not registered. Exact equality also shows that the row's check adds no
// second line once the class is found missing.
TEST(RequirementChecks, AMissingClassIsReported) {
    EXPECT_EQ(checkRequirement({"zz_test_nowhere", {child("")}}), "class 'zz_test_nowhere' is not in the library\n");
}

}  // namespace
}  // namespace ls::req
