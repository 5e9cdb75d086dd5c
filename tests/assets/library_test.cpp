/*
 * Tests the asset library: classes registered as makers are built on demand, instanced, placed
 * inside one another by name, listed, and reported on stderr when something is wrong. The tests
 * share one library instance, so registrations and remembered errors outlive the test that made
 * them; each test therefore uses class names of its own. Where an error is expected, stderr
 * capture starts before the call that triggers it and the captured text is compared afterwards.
 */
#include "assets/library.h"

#include <gtest/gtest.h>

#include <sstream>

#include "assets/builder.h"
#include "assets/svg.h"
#include "platform/display/stage.h"

namespace ls {
namespace {

// Test classes carry the zz_test_ prefix, which the whole-library checks leave out.
ClipDefPtr box(const std::string& className) {
    // The square spans 0 to 10 both ways from the clip's origin; the hit tests below pick their
    // points from that.
    auto g = std::make_shared<Graphic>();
    Shape s;
    s.path.rect(0, 0, 10, 10);
    s.fill = Paint::solid(Color::rgb(0xff0000));
    g->shapes.push_back(std::move(s));
    return ClipBuilder(className).graphic(g).build();
}

TEST(AssetLibrary, UnknownClassGivesAnEmptyClipAndOneErrorLine) {
    AssetLibrary& lib = AssetLibrary::instance();
    Stage stage;
    // Capture covers both requests, as the point is that the second one stays silent.
    testing::internal::CaptureStderr();
    ClipPtr c = lib.make("zz_test_foo", "thing");
    ClipPtr again = lib.make("zz_test_foo");
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name(), "thing");
    EXPECT_EQ(c->numChildren(), 0);
    EXPECT_FALSE(c->graphic());
    EXPECT_FALSE(lib.clip("zz_test_foo"));
    EXPECT_FALSE(lib.hasClip("zz_test_foo"));
    EXPECT_EQ(err, "assets: unknown clip class 'zz_test_foo'\n") << "one line, not one per request";
}

TEST(AssetLibrary, BuildsAClassOnceOnFirstUse) {
    AssetLibrary& lib = AssetLibrary::instance();
    int builds = 0;
    lib.addClip("zz_test_lazy", [&] { ++builds; return box("zz_test_lazy"); });
    EXPECT_EQ(builds, 0) << "registering builds nothing";
    EXPECT_TRUE(lib.hasClip("zz_test_lazy"));
    Stage stage;
    ClipPtr a = lib.make("zz_test_lazy"), b = lib.make("zz_test_lazy");
    // Two instances came from one run of the maker; the count would be 2 if make() built per
    // instance.
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(a->def(), b->def()) << "instances share one definition";
    EXPECT_TRUE(a->hitTestPoint({5, 5}));
}

TEST(AssetLibrary, TimelinePlacementsByClassNameResolveThroughTheLibrary) {
    AssetLibrary& lib = AssetLibrary::instance();
    lib.addClip("zz_test_part", [] { return box("zz_test_part"); });
    lib.addClip("zz_test_whole", [] {
        // The two children never share a frame: "ghost" is on frame 1 and "part" on frame 2,
        // shifted 100 to the right. Each is looked up by class name in the library.
        return ClipBuilder("zz_test_whole").frames(2).place("part", std::string("zz_test_part"), 2, 2).at(100, 0).done()
            .place("ghost", std::string("zz_test_absent"), 1, 1).done().stopAt(1).build();
    });
    Stage stage;
    testing::internal::CaptureStderr();
    ClipPtr whole = lib.make("zz_test_whole");
    stage.root().addChild(whole);
    ASSERT_TRUE(whole->child("ghost")) << "an unknown class still makes an (empty) instance";
    // The new frame's children exist as soon as this returns; the lookup below runs without a
    // stage tick in between.
    whole->gotoAndStop(2);
    std::string err = testing::internal::GetCapturedStderr();
    ClipPtr part = whole->child("part");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->className(), "zz_test_part");
    // x = 105 is 5 inside the part once its offset of 100 is taken off.
    EXPECT_TRUE(whole->hitTestPoint({105, 5}));
    EXPECT_EQ(err, "assets: unknown clip class 'zz_test_absent'\n");
}

TEST(AssetLibrary, BrokenClassesAreReportedNotThrown) {
    AssetLibrary& lib = AssetLibrary::instance();
    int builds = 0;
    lib.addClip("zz_test_broken", [&]() -> ClipDefPtr {
        ++builds;
        // The newline puts the image element on the second line of the source, hence the ":2:" in
        // the expected message.
        return parseSvg("<svg>\n<image/></svg>", "art/zz.svg", "zz_test_broken");
    });
    lib.addClip("zz_test_self", [&lib] {
        // Asks for the class while it is still being built. The library has to notice the re-entry
        // and report it, or the maker would call itself without end.
        lib.clip("zz_test_self");
        return box("zz_test_self");
    });
    lib.addClip("zz_test_null", [] { return ClipDefPtr(); });
    Stage stage;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(lib.clip("zz_test_broken"));
    EXPECT_FALSE(lib.clip("zz_test_broken"));
    ClipPtr self = lib.make("zz_test_self");
    ClipPtr empty = lib.make("zz_test_null");
    std::string err = testing::internal::GetCapturedStderr();
    // Both requests returned null, yet the maker ran once: a failure is remembered just as a
    // success is.
    EXPECT_EQ(builds, 1) << "a broken class is not rebuilt on every request";
    EXPECT_NE(err.find("assets: art/zz.svg:2: <image>: unsupported element\n"), std::string::npos) << err;
    EXPECT_NE(err.find("assets: clip class 'zz_test_self' contains itself\n"), std::string::npos) << err;
    EXPECT_NE(err.find("assets: clip class 'zz_test_null' could not be built\n"), std::string::npos) << err;
    EXPECT_TRUE(self && empty);
}

TEST(AssetLibrary, ARegisteredNameKeepsItsFirstClass) {
    AssetLibrary& lib = AssetLibrary::instance();
    lib.addClip("zz_test_twice", [] { return box("zz_test_twice"); });
    testing::internal::CaptureStderr();
    // The second maker returns null, so the non-null clip below proves the first one was kept.
    // Capture ends before that clip is requested, so the message must come from registering, not
    // building.
    lib.addClip("zz_test_twice", [] { return ClipDefPtr(); });
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(lib.clip("zz_test_twice"));
    EXPECT_EQ(err, "assets: clip class 'zz_test_twice' registered twice; the first is kept\n");
}

TEST(AssetLibrary, ListsClipsAndSoundsSorted) {
    AssetLibrary& lib = AssetLibrary::instance();
    lib.addClip("zz_test_listed", [] { return box("zz_test_listed"); });
    lib.addSound("zz_test_sound");
    EXPECT_TRUE(lib.hasSound("zz_test_sound"));
    EXPECT_FALSE(lib.hasSound("zz_test_silence"));
    std::vector<std::string> names = lib.clipNames();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    std::ostringstream out;
    listAssets(out);
    std::string text = out.str();
    EXPECT_NE(text.find("clip zz_test_listed\n"), std::string::npos);
    EXPECT_NE(text.find("sound zz_test_sound\n"), std::string::npos);
    // The last "clip " must come before the first "sound ", which rules out any mixing of the two
    // groups.
    EXPECT_LT(text.rfind("clip "), text.find("sound ")) << "clips first, then sounds";
}

TEST(AssetLibrary, FilesLiveUnderTheAssetFolder) {
    AssetLibrary& lib = AssetLibrary::instance();
    // The folder is state of the shared library, so it is put back at the end. The checks in
    // between are EXPECTs, which do not leave the test on failure, so the restore is still
    // reached.
    std::string saved = lib.assetDir();
    if (const char* env = std::getenv("LS_ASSET_DIR")) EXPECT_EQ(saved, env);
    lib.setAssetDir("/tmp/zz_assets");
    // A sound is given by bare name and gains its folder and .wav, while art keeps its own
    // subfolder and extension.
    EXPECT_EQ(lib.soundFile("r700"), "/tmp/zz_assets/sounds/r700.wav");
    EXPECT_EQ(lib.artFile("shared/hud.svg"), "/tmp/zz_assets/art/shared/hud.svg");
    lib.setAssetDir(saved);
}

}  // namespace
}  // namespace ls
