// The headless runner's contract: script lines, the order of a tick, dumps and exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/display/builder.h"
#include "platform/headless/runner.h"
#include "platform/headless/session.h"
#include "platform/headless/tree_dump.h"

namespace ls {
namespace {

namespace fs = std::filesystem;

// Checks script parsing on its own, then whole headless runs of a small probe game, then option
// parsing. A run takes its script and output paths from Options, feeds the events to the game's
// stage tick by tick, and leaves an exit status, dump files and the game's log to compare. The log
// pairs touches and tilts with the frame of a clip that starts on 1 and moves once a tick, so each
// entry also shows when it arrived.
TEST(Script, MalformedLinesNameTheLine) {
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {"1 down 10", "script:1: down needs X Y [FINGER]"},
        {"# comment\n\n3 jump 1 2", "script:3: unknown event 'jump' (down, move, up, tilt or key)"},
        {"x down 1 2", "script:1: tick 'x' is not a whole number >= 0"},
        {"-1 up 1 2", "script:1: tick '-1' is not a whole number >= 0"},
        {"2 key pause", "script:1: unknown key 'pause' (back, home, search or menu)"},
        {"2 tilt 0.1", "script:1: tilt needs X Z"},
        {"2 down 1 2 12", "script:1: FINGER must be a whole number from 0 to 9"},
        {"2 move nan 2", "script:1: X and Y must be numbers"},
        {"5 down 1 2\n4 up 1 2", "script:2: tick 4 comes before the previous line's tick 5"},
    };
    for (const Case& c : cases) {
        ScriptError error;
        EXPECT_FALSE(parseScript(c.text, &error)) << c.text;
        EXPECT_EQ(error.message, c.message);
    }
}

TEST(Script, RecordedLinesReadBackToTheSameEvents) {
    // Covers a trailing comment, a finger given and left out, fractions, and two events on one
    // tick, which is allowed because only going back is refused.
    const char* text = "0 tilt 0.125 -0.9\n4 down 480.25 320 0   # fire\n4 down 10 20 3\n9 up 480 321\n12 key back\n";
    auto events = parseScript(text, nullptr);
    ASSERT_TRUE(events);
    ASSERT_EQ(events->size(), 5u);
    std::string again;
    for (const ScriptEvent& e : *events) again += formatScriptEvent(e) + "\n";
    auto reparsed = parseScript(again, nullptr);
    ASSERT_TRUE(reparsed);
    for (size_t i = 0; i < events->size(); ++i) {
        EXPECT_EQ(formatScriptEvent((*events)[i]), formatScriptEvent((*reparsed)[i]));
        // Compared exactly rather than nearly: the written text must carry enough digits to give
        // back the same number.
        EXPECT_EQ((*events)[i].x, (*reparsed)[i].x);
    }
    EXPECT_EQ((*events)[2].finger, 3);
    EXPECT_EQ(formatScriptEvent((*events)[0]), "0 tilt 0.125 -0.9") << "shortest round-trip numbers";
    EXPECT_EQ((*events)[4].key, DeviceKey::Back);
}

// A game with one control that records on which tick (and at which frame of a playing clip)
// it was touched, and exits on "back".
class ProbeGame : public Game {
public:
    std::vector<std::string> log;
    void start(Session& s) override {
        // A borrowed pointer, kept so that the key handler can ask for the exit later.
        session = &s;
        auto g = std::make_shared<Graphic>();
        Shape shape;
        shape.path.rect(0, 0, 100, 100);
        shape.fill = Paint::solid(Color::rgb(0xffffff));
        g->shapes.push_back(shape);
        ClipPtr button = Clip::picture(g, "button");
        button->setTouchTarget(true);
        s.stage().root().addChild(button);
        // Far more frames than a run here has ticks, so the counter does not wrap and each frame
        // stands for one tick.
        counter = Clip::create(ClipBuilder("counter").frames(1000).build(), "counter");
        s.stage().root().addChild(counter);
        // Listening on the root catches touches that bubble up from the button and also those that
        // hit nothing, which are logged with an empty name.
        s.stage().root().addListener(EventType::TouchBegin, "probe", [this](const TouchEvent& e) {
            log.push_back(e.targetName + "@" + std::to_string(counter->currentFrame()));
        });
        s.stage().addKeyListener("keys", [this](KeyEvent& e) {
            if (e.key == DeviceKey::Back) session->requestExit(0);
        });
        s.stage().accelerometer().setRequestedUpdateInterval(100);
        s.stage().accelerometer().addListener("tilt", [this](float x, float z) {
            // Scaled and cut to a whole number to keep the log text simple: 0.5 becomes "5".
            log.push_back("tilt " + std::to_string(int(x * 10)) + "@" + std::to_string(counter->currentFrame()));
        });
    }
    bool deploy(const std::string& c, std::string& error) override {
        // The runner prints this text after "deploy: ", as the bad input test expects.
        error = "no level " + c;
        return false;
    }
    std::vector<std::string> screens() const override { return {"probe"}; }
    nlohmann::json globalVar() const override { return {{"touches", log.size()}}; }
    nlohmann::json record() const override { return nullptr; }
    Session* session = nullptr;
    ClipPtr counter;
};

class Runner : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("ls_runner_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    // With no text it only makes up a path, for output that the runner will write; with text it
    // also creates the file.
    std::string file(const std::string& name, const std::string& text = "") {
        std::string path = (dir / name).string();
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the runner opens it.
        if (!text.empty()) std::ofstream(path) << text;
        return path;
    }
    nlohmann::json readJson(const std::string& path) {
        std::ifstream in(path);
        // Parsing throws on a missing or broken file, which fails the test.
        return nlohmann::json::parse(in);
    }
};

TEST_F(Runner, EventsArriveAtTheStartOfTheirTickAndTheRunEndsOneTickAfterTheLast) {
    Options o;
    o.headless = true;
    // No tick count is set, so the last event decides the length: tick 7 plus one gives the 8
    // checked below. The point (50, 50) is on the button and (500, 500) is off it. With no tilt
    // before tick 3, the first reading is 0; the 0.5 then stays in force and is delivered again at
    // tick 6.
    o.script = file("s.txt", "0 down 50 50\n3 down 500 500 1\n3 tilt 0.5 -0.9\n7 down 50 50 2\n");
    o.dumpState = file("state.json");
    ProbeGame game;
    EXPECT_EQ(runHeadless(o, game), 0);
    // Tick t's events and readings come while the counter still shows frame t (it moves on
    // during tick t); readings are due every 100 ms: ticks 1, 3, 6.
    EXPECT_EQ(game.log, (std::vector<std::string>{"button@1", "tilt 0@1", "@3", "tilt 5@3", "tilt 5@6", "button@7"}));
    nlohmann::json state = readJson(o.dumpState);
    EXPECT_EQ(state["tick"], 8);
    EXPECT_EQ(state["screens"], nlohmann::json::array({"probe"}));
    EXPECT_TRUE(state["record"].is_null());
}

TEST_F(Runner, TreeDumpAtATickAndExitOnBack) {
    Options o;
    o.headless = true;
    o.script = file("s.txt", "20 key back\n");
    o.ticks = 100;
    // The dump shows the tree after tick 10 has run: the counter has moved ten times from frame 1,
    // hence 11 below.
    o.dumpTrees.push_back({10, file("tree.json")});
    o.dumpState = file("state.json");
    ProbeGame game;
    EXPECT_EQ(runHeadless(o, game), 0);
    nlohmann::json tree = readJson(o.dumpTrees[0].file);
    // Children come out in the order start() added them, button first and then the counter.
    ASSERT_EQ(tree["children"].size(), 2u);
    EXPECT_EQ(tree["children"][0]["instance"], "button");
    EXPECT_EQ(tree["children"][0]["bounds"], nlohmann::json::array({0, 0, 100, 100}));
    EXPECT_EQ(tree["children"][1]["frame"], 11);
    // The key arrives at the start of tick 20, before that tick is counted, and the exit also cuts
    // short the 100 ticks asked for.
    EXPECT_EQ(readJson(o.dumpState)["tick"], 19) << "back at tick 20 ends the run before it";
}

TEST_F(Runner, BadInputStopsWithStatusTwo) {
    ProbeGame game;
    Options o;
    o.headless = true;
    o.script = file("bad.txt", "1 down 1 1\n2 wiggle\n");
    // Capturing must begin before the run, and reading the text ends it, so the second run needs a
    // capture of its own.
    testing::internal::CaptureStderr();
    EXPECT_EQ(runHeadless(o, game), 2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "script:2: unknown event 'wiggle' (down, move, up, tilt or key) (in " + o.script + ")\n");

    // Fresh options, so that the bad script is not met again before the deploy.
    Options d;
    d.headless = true;
    d.deploy = "bg_nowhere";
    testing::internal::CaptureStderr();
    EXPECT_EQ(runHeadless(d, game), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "deploy: no level bg_nowhere\n");
}

TEST(Options, ParsesTheContractAndRejectsWhatItDoesNotKnow) {
    std::vector<std::string> args = {"longshot", "--headless", "--seed", "7", "--ticks", "60",
                                     "--dump-tree", "30:t.json", "--screenshot", "5:a.png",
                                     "--screenshot", "9:b.png", "--size", "1920x1280"};
    std::vector<char*> argv;
    // Taken by reference because argv keeps pointers into these strings; pointers into loop copies
    // would dangle. For the same reason args must not change until parsing is done.
    for (auto& a : args) argv.push_back(a.data());
    Options o;
    std::string error;
    ASSERT_TRUE(parseOptions(int(argv.size()), argv.data(), o, error)) << error;
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(*o.ticks, 60);
    // A repeated option adds to the list in the order given instead of replacing the earlier one.
    EXPECT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[1].file, "b.png");
    EXPECT_EQ(o.width, 1920);
    // In turn: a negative count, a size that is not WxH, a dump without its tick, an unknown
    // option, and an option whose value is missing.
    for (std::vector<std::string> bad : {std::vector<std::string>{"longshot", "--ticks", "-4"},
                                         {"longshot", "--size", "big"},
                                         {"longshot", "--dump-tree", "t.json"},
                                         {"longshot", "--frobnicate"},
                                         {"longshot", "--seed"}}) {
        std::vector<char*> v;
        for (auto& a : bad) v.push_back(a.data());
        // New for each case, like the argument list, so nothing carries over from the case before.
        Options x;
        EXPECT_FALSE(parseOptions(int(v.size()), v.data(), x, error)) << bad[1];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace ls
