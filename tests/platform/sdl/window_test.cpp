// The whole window loop on SDL's off-screen "dummy" video driver: a script replayed at its
// ticks, the recording of what was delivered, --ticks, screenshots and the game's exit.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "../../support/shapes.h"
#include "platform/display/builder.h"
#include "platform/headless/runner.h"
#include "platform/headless/session.h"
#include "platform/render/png_io.h"
#include "platform/sdl/window.h"

namespace ls {
namespace {

namespace fs = std::filesystem;

// A button in the middle of the stage; back exits with status 3.
class ButtonGame : public Game {
public:
    void start(Session& s) override {
        session = &s;
        button = Clip::picture(box(-50, -50, 100, 100, 0x3366ff), "buttonTap");
        button->setPosition(480, 320);
        button->setTouchTarget(true);
        button->addListener(EventType::Click, "count", [this](const TouchEvent&) { ++clicks; });
        s.stage().root().addChild(button);
        s.stage().addKeyListener("keys", [this](KeyEvent& e) {
            if (e.key == DeviceKey::Back) session->requestExit(3);
        });
    }
    void stop() override {
        if (button) button->removeFromParent();
        button.reset();
    }
    bool deploy(const std::string&, std::string& error) override { return error = "no levels", false; }
    std::vector<std::string> screens() const override { return {"button"}; }
    nlohmann::json globalVar() const override { return {{"clicks", clicks}}; }
    nlohmann::json record() const override { return nullptr; }

    Session* session = nullptr;
    ClipPtr button;
    int clicks = 0;
};

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class WindowRun : public ::testing::Test {
protected:
    // One folder per process: ctest runs the cases of this file side by side.
    fs::path dir = fs::path(::testing::TempDir()) / ("sdl_window_test_" + std::to_string(::getpid()));
    Options o;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no off-screen video driver: " << SDL_GetError();
        SDL_Quit();
        fs::create_directories(dir);
        o.windowed = true;
        o.saveDir = (dir / "save").string();
        o.settingsFile = (dir / "no-settings.txt").string();
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(WindowRun, ReplaysAScriptRecordsItAndExitsWhenTheGameAsks) {
    std::ofstream(dir / "in.txt") << "# a tap, then back\n2 down 480 320 0\n2 up 480 320 0\n5 key back\n9 down 1 1\n";
    o.script = (dir / "in.txt").string();
    o.record = (dir / "out.txt").string();
    o.dumpState = (dir / "state.json").string();
    ButtonGame game;
    EXPECT_EQ(runWindow(o, game), 3);
    EXPECT_EQ(game.clicks, 1);
    EXPECT_EQ(game.button, nullptr);  // stopped before the session went away

    // The recording holds exactly what was delivered, at the same ticks, and nothing
    // after the exit.
    auto recorded = parseScript(readAll(dir / "out.txt"), nullptr);
    ASSERT_TRUE(recorded);
    ASSERT_EQ(recorded->size(), 3u);
    EXPECT_EQ(formatScriptEvent((*recorded)[0]), "2 down 480 320 0");
    EXPECT_EQ(formatScriptEvent((*recorded)[1]), "2 up 480 320 0");
    EXPECT_EQ(formatScriptEvent((*recorded)[2]), "5 key back");
    auto state = nlohmann::json::parse(readAll(dir / "state.json"));
    EXPECT_EQ(state["tick"], 4);  // back came before tick 5 ran
    EXPECT_EQ(state["globalVar"]["clicks"], 1);

    // The headless runner replays the recording to the same end.
    Options h;
    h.headless = true;
    h.saveDir = o.saveDir;
    h.settingsFile = o.settingsFile;
    h.script = o.record;
    h.dumpState = (dir / "headless.json").string();
    ButtonGame again;
    EXPECT_EQ(runHeadless(h, again), 3);
    EXPECT_EQ(nlohmann::json::parse(readAll(dir / "headless.json")), state);
}

TEST_F(WindowRun, StopsAtTicksAndWritesScreenshotsOfThatTick) {
    o.ticks = 4;
    o.screenshots = {{0, (dir / "t0.png").string()}, {3, (dir / "t3.png").string()}};
    o.dumpTrees = {{2, (dir / "tree2.json").string()}};
    o.dumpState = (dir / "state.json").string();
    o.record = (dir / "out.txt").string();
    ButtonGame game;
    EXPECT_EQ(runWindow(o, game), 0);
    EXPECT_EQ(nlohmann::json::parse(readAll(dir / "state.json"))["tick"], 4);
    for (const char* f : {"t0.png", "t3.png"}) {
        std::string png = readAll(dir / f);
        ASSERT_GT(png.size(), 24u) << f;
        EXPECT_EQ(png.substr(1, 3), "PNG") << f;
    }
    EXPECT_NE(readAll(dir / "tree2.json").find("buttonTap"), std::string::npos);
    // With no accelerometer the pretend device reports its rest reading on the first tick.
    auto recorded = parseScript(readAll(dir / "out.txt"), nullptr);
    ASSERT_TRUE(recorded);
    ASSERT_EQ(recorded->size(), 1u);
    EXPECT_EQ((*recorded)[0].kind, ScriptEvent::Kind::Tilt);
    EXPECT_EQ((*recorded)[0].tick, 1);
}

TEST_F(WindowRun, AWindowScreenshotIsTheHeadlessOneOfTheSameTick) {
    std::ofstream(dir / "in.txt") << "1 down 480 320 0\n";
    o.script = (dir / "in.txt").string();
    o.ticks = 3;
    o.screenshots = {{2, (dir / "window.png").string()}};
    ButtonGame game;
    ASSERT_EQ(runWindow(o, game), 0);

    Options h = o;
    h.headless = true;
    h.windowed = false;
    h.screenshots = {{2, (dir / "headless.png").string()}};
    ButtonGame again;
    ASSERT_EQ(runHeadless(h, again), 0);

    Framebuffer a, b;
    std::string error;
    ASSERT_TRUE(readPng((dir / "window.png").string(), a, &error)) << error;
    ASSERT_TRUE(readPng((dir / "headless.png").string(), b, &error)) << error;
    EXPECT_EQ(a.width(), 960);  // the off-screen window is 960 x 640
    EXPECT_EQ(a.height(), 640);
    EXPECT_EQ(a.pixels(), b.pixels());
    EXPECT_EQ(a.pixel(480, 320), (Color{0x33, 0x66, 0xff, 255}));  // the button is drawn
}

TEST_F(WindowRun, BadInputStopsBeforeAWindowOpens) {
    ButtonGame game;
    std::ofstream(dir / "bad.txt") << "1 jump 3 4\n";
    o.script = (dir / "bad.txt").string();
    EXPECT_EQ(runWindow(o, game), 2);
    o.script.clear();
    o.record = (dir / "no-such-dir" / "out.txt").string();
    EXPECT_EQ(runWindow(o, game), 2);
    o.record.clear();
    o.deploy = "bg_nowhere";
    EXPECT_EQ(runWindow(o, game), 2);
}

}  // namespace
}  // namespace ls
