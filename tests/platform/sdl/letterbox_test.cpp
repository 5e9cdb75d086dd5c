// Window pixels, HiDPI window points and normalised touches to stage coordinates, and the
// frame size each render quality draws at.
#include <gtest/gtest.h>

#include "platform/sdl/letterbox.h"

namespace ls {
namespace {

// The 960x640 stage is scaled by the smaller of the two side ratios and centred. For 1280x800 that
// is 1.25, giving a 1200 pixel wide picture with 40 pixel bars, so the point (480, 320) becomes
// (440 / 1.25, 320 / 1.25) = (352, 256). Points in the bars are not clamped and come out beyond
// the stage, as -80 does.
TEST(Letterbox, MapsWindowPointsToTheStageThroughTheBars) {
    struct Case {
        const char* what;
        int outW, outH;      // output (drawable) pixels
        // Window points can be coarser than output pixels, and the bars are measured in pixels. In
        // the 2560x1280 case, point 160 is pixel 320, exactly the width of the left bar, so it
        // maps to stage x 0.
        int winW, winH;      // window points
        Vec2 point;          // window point
        Vec2 stage;          // expected stage point
    };
    const Case cases[] = {
        {"exact fit, corner", 960, 640, 960, 640, {0, 0}, {0, 0}},
        {"exact fit, far corner", 960, 640, 960, 640, {960, 640}, {960, 640}},
        {"double size", 1920, 1280, 1920, 1280, {960, 640}, {480, 320}},
        {"wide window: bars left and right", 1280, 640, 1280, 640, {160, 0}, {0, 0}},
        {"wide window: a point in the left bar", 1280, 640, 1280, 640, {80, 320}, {-80, 320}},
        {"wide window: right edge of the stage", 1280, 640, 1280, 640, {1120, 640}, {960, 640}},
        {"tall window: bars above and below", 960, 1280, 960, 1280, {480, 320}, {480, 0}},
        {"tall window: stage centre", 960, 1280, 960, 1280, {480, 640}, {480, 320}},
        {"tall and narrow", 480, 960, 480, 960, {240, 480}, {480, 320}},
        {"HiDPI: 2 pixels per point", 1920, 1280, 960, 640, {480, 320}, {480, 320}},
        {"HiDPI wide: bars in pixels", 2560, 1280, 1280, 640, {160, 0}, {0, 0}},
        {"HiDPI wide: the bar", 2560, 1280, 1280, 640, {80, 0}, {-80, 0}},
        {"HiDPI 1.5x, fractional", 1440, 960, 960, 640, {100.5f, 33}, {100.5f, 33}},
        {"full screen 1280x800", 1280, 800, 1280, 800, {480, 320}, {352, 256}},
    };
    for (const Case& c : cases) {
        Letterbox box = Letterbox::fit(c.outW, c.outH);
        Vec2 s = box.windowToStage(c.point, c.winW, c.winH);
        EXPECT_NEAR(s.x, c.stage.x, 1e-3) << c.what;
        EXPECT_NEAR(s.y, c.stage.y, 1e-3) << c.what;
        // And back out again, in output pixels.
        Vec2 back = box.stageToOutput(s);
        // The way back ends in output pixels, so the original point is scaled up before comparing:
        // 100.5 points at 1.5x is 150.75 pixels.
        EXPECT_NEAR(back.x, c.point.x * float(c.outW) / float(c.winW), 1e-2) << c.what;
        EXPECT_NEAR(back.y, c.point.y * float(c.outH) / float(c.winH), 1e-2) << c.what;
    }
}

TEST(Letterbox, NormalisedTouchesCoverTheWholeWindow) {
    // Touches run from 0 to 1 across the window with its bars, not across the stage: 0.125 * 1280
    // = 160 is the stage's left edge and 0.875 * 1280 = 1120 its right.
    Letterbox wide = Letterbox::fit(1280, 640);  // the stage spans 160..1120
    EXPECT_NEAR(wide.normalizedToStage({0.5f, 0.5f}).x, 480, 1e-3);
    EXPECT_NEAR(wide.normalizedToStage({0.125f, 0}).x, 0, 1e-3);
    EXPECT_NEAR(wide.normalizedToStage({0.875f, 1}).x, 960, 1e-3);
    EXPECT_NEAR(wide.normalizedToStage({0.875f, 1}).y, 640, 1e-3);
    Letterbox tall = Letterbox::fit(960, 1280);  // the stage spans 320..960 down
    EXPECT_NEAR(tall.normalizedToStage({0, 0.25f}).y, 0, 1e-3);
    EXPECT_NEAR(tall.normalizedToStage({1, 0.75f}).y, 640, 1e-3);
}

// Both the output and the window have zero size, so neither the scale nor the pixels per point can
// be divided by directly. The test asks for a finite result and fixes no particular value.
TEST(Letterbox, DegenerateOutputsDoNotDivideByZero) {
    Letterbox box = Letterbox::fit(0, 0);
    Vec2 s = box.windowToStage({0, 0}, 0, 0);
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

// Upper and lower case names are both accepted. The three bad inputs, null among them, come after
// q was set to High, and the last check confirms that none of them wrote to it.
TEST(RenderQuality, ParsesTheGamesNames) {
    RenderQuality q = RenderQuality::High;
    EXPECT_TRUE(parseRenderQuality("LOW", q));
    EXPECT_EQ(q, RenderQuality::Low);
    EXPECT_TRUE(parseRenderQuality("medium", q));
    EXPECT_EQ(q, RenderQuality::Medium);
    EXPECT_TRUE(parseRenderQuality("HIGH", q));
    EXPECT_EQ(q, RenderQuality::High);
    EXPECT_FALSE(parseRenderQuality("BEST", q));
    EXPECT_FALSE(parseRenderQuality("", q));
    EXPECT_FALSE(parseRenderQuality(nullptr, q));
    EXPECT_EQ(q, RenderQuality::High);  // a bad name leaves it alone
}

// Low draws at up to 1.5 times the stage size, Medium at up to 2 times, and High has no limit. The
// smaller side ratio decides: 3840x1600 is 4 times the width but 2.5 times the height, so Low
// shrinks both sides by 1.5 / 2.5 = 0.6 to 2304x960 and keeps the shape. Smaller outputs are not
// enlarged, and an empty output still gives a 1x1 frame.
TEST(RenderQuality, LowerQualitiesDrawHugeOutputsSmaller) {
    struct Case {
        RenderQuality q;
        int w, h;
        int fw, fh;
    };
    const Case cases[] = {
        {RenderQuality::Low, 960, 640, 960, 640},      // small outputs: full size
        {RenderQuality::Low, 1440, 960, 1440, 960},    // exactly 1.5x
        {RenderQuality::Low, 2880, 1920, 1440, 960},   // 3x: halved
        {RenderQuality::Low, 3840, 1600, 2304, 960},   // wide: limited by the height
        {RenderQuality::Medium, 2880, 1920, 1920, 1280},
        {RenderQuality::Medium, 1920, 1280, 1920, 1280},
        {RenderQuality::High, 3840, 2560, 3840, 2560},
        {RenderQuality::High, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        FrameSize f = frameSizeFor(c.q, c.w, c.h);
        EXPECT_EQ(f.width, c.fw) << c.w << "x" << c.h;
        EXPECT_EQ(f.height, c.fh) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace ls
