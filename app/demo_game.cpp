/*
 * Builds a small scene on the stage in code and keeps two counters, taps and elapsed timer ticks.
 * start() does the setup: it puts the pictures and clips under the stage root, then hooks up the
 * touch listener, the key listener and the timer. Those callbacks change the counters later, and
 * globalVar() reports them as JSON. The callbacks reach the session through the pointer that
 * start() stores, so nothing here may use it earlier.
 */
#include "app/demo_game.h"

#include "platform/display/builder.h"
#include "platform/headless/session.h"
#include "platform/time/clock.h"

namespace ls {

namespace {

GraphicPtr filled(Path path, Paint paint) {
    auto g = std::make_shared<Graphic>();
    Shape s;
    s.path = std::move(path);
    s.fill = std::move(paint);
    g->shapes.push_back(std::move(s));
    return g;
}

class DemoGame : public Game {
public:
    void start(Session& session) override {
        // Kept because the listeners below run after start() has returned; the session must
        // outlive their use of it.
        session_ = &session;
        Stage& stage = session.stage();

        Path sky;
        sky.rect(0, 0, 960, 640);
        stage.root().addChild(Clip::picture(
            filled(sky, Paint::linear({0, 0}, {0, 640},
                                      {{0, Color::rgb(0x1d2b44)}, {1, Color::rgb(0xc9855a)}})),
            "sky"));

        TextField title;
        title.text = "Longshot";
        title.box = Rect::of(0, 0, 960, 80);
        title.size = 64;
        title.bold = true;
        title.align = TextField::Align::Center;
        ClipPtr titleClip = Clip::create(ClipBuilder("demoTitle").text(title).build(), "title");
        titleClip->setY(120);
        stage.root().addChild(titleClip);

        Path ring;
        ring.ellipse(0, 0, 60, 60).ellipse(0, 0, 48, 48).rect(-2, -70, 4, 140).rect(-70, -2, 140, 4);
        // 354 degrees over the 59 steps from frame 1 to frame 60 is 6 degrees a frame. Wrapping
        // from 354 back to 0 is also a 6 degree step, so the loop neither stutters nor shows the
        // same angle twice.
        ClipDefPtr spinner = ClipBuilder("demoSpinner")
                                 .frames(60)
                                 .place("reticle", ClipBuilder("demoReticle")
                                                       .graphic(filled(ring, Paint::solid(Color::rgb(0xf2efe6))))
                                                       .build(),
                                        1, 60)
                                 .key(1, {.rotation = 0}, Ease::Linear)
                                 .key(60, {.rotation = 354})
                                 .done()
                                 .build();
        ClipPtr spin = Clip::create(spinner, "spinner");
        spin->setPosition(480, 330);
        stage.root().addChild(spin);

        Path pad;
        // Drawn around the origin (x -110 to 110, y -45 to 45), so setPosition() below places the
        // button by its centre.
        pad.roundRect(-110, -45, 220, 90, 20);
        TextField label;
        label.text = "TAP";
        label.box = Rect::of(-110, -18, 220, 40);
        label.size = 30;
        label.bold = true;
        label.align = TextField::Align::Center;
        ClipDefPtr button = ClipBuilder("demoButton")
                                .graphic(filled(pad, Paint::solid(Color::rgb(0x9b2f2f))))
                                .place("label", ClipBuilder("demoLabel").text(label).build(), 1, 1)
                                .done()
                                .touchTarget()
                                .build();
        ClipPtr tap = Clip::create(button, "buttonTap");
        tap->setPosition(480, 520);
        stage.root().addChild(tap);
        stage.root().addListener(EventType::TouchBegin, "demoTouch", [this](const TouchEvent& e) {
            // The listener sits on the root and hears touches for other clips too; this name must
            // match the one given to Clip::create() above.
            if (e.targetName != "buttonTap") return;
            ++taps_;
            session_->sound().play("ui_tap", 0, 0);
            session_->trace("demo tap " + std::to_string(taps_));
        });
        stage.addKeyListener("demoKeys", [this](KeyEvent& e) {
            if (e.key == DeviceKey::Back || e.key == DeviceKey::Home) session_->requestExit(0);
            else e.preventDefault();
        });

        // Held in a member, since a local timer would be destroyed when start() returns.
        seconds_ = std::make_unique<Timer>(session.clock(), 1000, 0);
        seconds_->setName("demoSeconds");
        seconds_->onTimer([this] { ++secondsCount_; });
        seconds_->start();
    }

    // Refuses every level and names the requested one in the error.
    bool deploy(const std::string& levelClass, std::string& error) override {
        error = "no level '" + levelClass + "': this build has no levels yet";
        return false;
    }

    std::vector<std::string> screens() const override { return {"demo"}; }

    nlohmann::json globalVar() const override {
        return {{"taps", taps_}, {"seconds", secondsCount_}};
    }

    nlohmann::json record() const override { return nullptr; }

private:
    Session* session_ = nullptr;
    int taps_ = 0;
    int secondsCount_ = 0;
    // Declared last and so destroyed first, before the counter its callback writes to.
    std::unique_ptr<Timer> seconds_;
};

}  // namespace

std::unique_ptr<Game> makeDemoGame() { return std::make_unique<DemoGame>(); }

}  // namespace ls
