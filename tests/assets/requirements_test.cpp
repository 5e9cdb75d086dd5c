// What the play screens, the training and the ranges require of the shared clips, one row
// per class, checked against the library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assets/library.h"
#include "tests/assets/clip_requirements.h"

namespace ls {
namespace req {
// googletest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of ClipRequirement. Failure output then shows a row as its class name.
void PrintTo(const ClipRequirement& row, std::ostream* os) { *os << row.className; }
}  // namespace req

namespace {

using namespace req;

// Takes the left list by value, so the rows can chain lists without changing the lists they are
// built from. The order is kept: the checks of a come first, then those of b.
Checks operator+(Checks a, const Checks& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Joins parent and each name with a dot, so texts("endWin", {"hits"}) yields one check on
// "endWin.hits". The parent may carry a frame, as "chalEnd@1" does below.
Checks texts(const std::string& parent, std::initializer_list<const char*> names) {
    Checks out;
    for (const char* n : names) out.push_back(text(parent + "." + n));
    return out;
}

// ---- the HUD, member by member ----

// The in-game menu: controls to open, close and quit; slides out from 2, back from 16.
Checks menu() {
    // The buttons differ by state: touchOut is required at rest and again after playing from 16,
    // touchIn and touchYes only after playing from 2. The screens rely on these start frames, so
    // the numbers must move together with the clip.
    return Checks{child("menuClip"), idleOn("menuClip", 1), control("menuClip.touchOut")} +
           afterPlaying("menuClip", 2,
                        {frameWithin("menuClip", 2, 15), control("menuClip.touchIn"),
                         control("menuClip.touchYes"), movedFrom("menuClip", 1)}) +
           afterPlaying("menuClip", 16, {control("menuClip.touchOut")});
}

Checks endPanels() {
    // auto deduces an initializer_list here, which is what texts takes. Its array lives as long as
    // six does, so both calls can use it.
    const auto six = {"hits", "hits2", "shots", "shots2", "accuracy", "accuracy2"};
    return texts("endWin", six) + texts("endFail", six);
}

Checks deathClip() {
    return Checks{idleOn("deathClip", 1), runs("deathClip", 2, 80), settles("deathClip", 2, 600)};
}

// The pad and the stick share the centre (180, 518), the pad within 12 and the stick within 20. A
// change to one centre needs the same change to the other.
Checks joystick() {
    return {control("touchPad"), centredAt("touchPad", 180, 518, 12), control("touchPadOver"),
            child("joyStick.knob"), centredAt("joyStick", 180, 518, 20)};
}

// One clock layout serves both chalTimer and chalEnd: the running time, the best time and a
// separate zero for each.
Checks clockFields(const std::string& parent) {
    return texts(parent, {"mins", "secs", "mils", "minsBest", "secsBest", "milsBest"}) +
           Checks{child(parent + ".zero"), child(parent + ".zeroBest")};
}

// The members of the sniper HUD frames (1: tilt, 3: joystick).
Checks sniperHud() {
    // Each arrow gets two checks. Frames 1 to 7 are listed for keeping one instance, while
    // trainDisplay must have at least 8 frames, so nothing is asked of the arrows on the eighth.
    Checks arrows;
    for (const char* a : {"arrowLeft", "arrowRight", "arrowUp", "arrowDown"}) {
        arrows.push_back(sameInstance("trainDisplay", a, {1, 2, 3, 4, 5, 6, 7}));
        arrows.push_back(notControl(std::string("trainDisplay.") + a));
    }
    // A bare braced list cannot be an operand of +, so the first list is spelled out as
    // Checks{...} for the chain to compile.
    return Checks{runsAndStops("loadScreen", 1, 80), child("rifleVision"), control("buttonRight"),
                  minFrames("magDisplay.bullets", 6), child("timerClip.zero"), minFrames("trainDisplay", 8)} +
           menu() + deathClip() + texts("timerClip", {"mins", "secs", "milisecs"}) +
           texts("hitDisplay", {"hits", "accuracy"}) + endPanels() + texts("bonusDisplay", {"bonus"}) +
           texts("chalEnd@1", {"highest", "score", "bonus", "accuracy"}) + arrows;
}

// Builds on sniperHud, so a check added there applies to HUD frames 1 and 3 alike; only what
// belongs to frame 1 alone goes here.
Checks tiltHud() {
    return sniperHud() + Checks{control("zoomButtons.buttonZoomOut"), control("buttonLeft"),
                                minFrames("tunnel", 150), idleOn("tunnel", 1)};
}

// Each of the two magDisplay frames has its own bullets clip with its own least length: 13 frames
// on the first and 31 on the second.
Checks pistolAndCarbineHud() {
    return Checks{control("buttonRight"), minFrames("magDisplay", 2), minFrames("magDisplay@1.bullets", 13),
                  minFrames("magDisplay@2.bullets", 31), minFrames("humveeHealth.healthBar", 100),
                  text("humveeHealth.enemyCount")} +
           menu() + joystick() + deathClip() + endPanels() + texts("chalScore", {"hits", "best"}) +
           clockFields("chalTimer") + clockFields("chalEnd");
}

// ---- targets of the training and the ranges ----

Checks targetStates() {
    // The common contract of the bottle and both poppers. The body and the zone around it are
    // required in the idle, death and panic states alike, so a shot can be told from a near miss
    // in each of them.
    Checks out{idleOn("", 1), label("death", 0), label("panic", 0)};
    out = out + onFrame(1, {child("main"), nearMissZone()});
    out = out + onFrame("death", {child("main"), nearMissZone()});
    out = out + onFrame("panic", {child("main"), nearMissZone()});
    return out;
}

// A popper knocked down rises again, so the ranges can re-arm it; a startled one stands up
// again too, or it would never patrol again.
Checks popper() {
    return targetStates() + Checks{returnsToFrame1("", "death", 600), returnsToFrame1("", "panic", 600)};
}

// One check shared by the six short effect clips: played from frame 1, they must come to rest
// within the limit of 300.
Checks marks() { return {settles("", 1, 300)}; }

// The flash has to wait on frame 1 until a shot plays it from frame 2, and then come to rest by
// itself.
Checks weapon() {
    return {child("main"), child("gunFlash"), idleOn("gunFlash", 1), settles("gunFlash", 2, 120)};
}

// The table is built on the first call and kept for the whole run, so the returned reference stays
// valid. Only the hudClip row fills the third member; the other rows leave it at its default.
const std::vector<ClipRequirement>& sharedClips() {
    static const std::vector<ClipRequirement> rows = {
        {"movieBorder", {child("")}},
        {"hudClip", Checks{minFrames("", 3), idleOn("", 1)} + onFrame(1, tiltHud()) + onFrame(2, pistolAndCarbineHud()) +
                        onFrame(3, sniperHud() + joystick()),
         {480, 320}},
        {"scope", Checks{minFrames("", 4)} + onFrame(1, {child("main")}) + onFrame(2, {runs("main", 0, 30)}) +
                      onFrame(3, {runs("main", 0, 30)}) + onFrame(4, {runs("main", 0, 90)})},
        {"scopeFade", marks()},
        {"shotTracerClip", marks()},
        {"shotHitImpact", marks()},
        {"glassHitImpact", marks()},
        {"shotHitDust", marks()},
        {"impactChal", marks()},
        {"gunClip", weapon()},
        {"gunAR", weapon()},
        // The bottle's shatter: the level wins once `main` on "death" reaches 65 and holds.
        {"bottle", targetStates() + Checks{label("death", 2)} +
                       onFrame("death", {runs("main", 0, 65), settles("main", 1, 600)})},
        {"targetPopper", popper()},
        {"targetPopperRed", popper()},
    };
    return rows;
}

// Adds nothing to the googletest base; it exists to give the parameterized suite its name and
// parameter type.
class SharedClip : public testing::TestWithParam<ClipRequirement> {};

TEST_P(SharedClip, MeetsWhatTheGameRequires) {
    const ClipRequirement& row = GetParam();
    // The capture has to start before checkRequirement builds and plays the clip, and be fetched
    // right after it. Both results are then checked with EXPECT, so an unmet requirement does not
    // hide an error message, or the reverse.
    testing::internal::CaptureStderr();
    std::string failures = checkRequirement(row);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(failures, "");
    EXPECT_EQ(errors, "") << "building and playing " << row.className << " reported errors";
}

// Class names become test names, so each row needs a different class, spelled with characters
// googletest accepts in a name.
INSTANTIATE_TEST_SUITE_P(Library, SharedClip, testing::ValuesIn(sharedClips()),
                         [](const testing::TestParamInfo<ClipRequirement>& info) { return info.param.className; });

// ---- the library as a whole ----

bool testOnly(const std::string& name) { return name.rfind("zz_test_", 0) == 0; }

TEST(LibraryContents, EveryClassBuildsAndPlaysWithoutErrors) {
    AssetLibrary& lib = AssetLibrary::instance();
    for (const std::string& name : lib.clipNames()) {
        if (testOnly(name)) continue;
        // A fresh capture for each class ties a message to the class that caused it.
        testing::internal::CaptureStderr();
        {
            // The inner block destroys the stage and the clip before the capture is read, so
            // messages from tearing them down count too.
            Stage stage;
            ClipPtr c = lib.make(name);
            stage.root().addChild(c);
            EXPECT_EQ(c->className(), name) << "the class builds a clip of another name";
            for (int i = 0; i < 100; ++i) stage.tick();
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "class " << name;
    }
}

TEST(LibraryContents, EverySoundHasItsGeneratedFile) {
    AssetLibrary& lib = AssetLibrary::instance();
    std::string index = lib.assetDir() + "/sounds/index.txt";
    // The index stands for the whole generated set: without it the test is skipped, but once it
    // exists each sound that lacks its file is a failure.
    if (!std::filesystem::exists(index)) GTEST_SKIP() << "the sounds have not been generated into " << index;
    for (const std::string& name : lib.soundNames()) {
        if (testOnly(name)) continue;
        EXPECT_TRUE(std::filesystem::exists(lib.soundFile(name))) << lib.soundFile(name);
    }
}

}  // namespace
}  // namespace ls
