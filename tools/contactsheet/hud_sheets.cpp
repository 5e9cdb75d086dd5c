// The shared clips as the screens show them: the HUD on each of its frames over a stand-in
// scene (with the scope or the weapon under it), its panels and one-shots at telling frames,
// the scope's states and the border, each a full stage; then sheets of the shot marks and
// the range targets, enlarged as the zoomed scope shows them.
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "assets/library.h"
#include "platform/display/stage.h"
#include "tools/contactsheet/framing.h"
#include "tools/contactsheet/grid.h"
#include "tools/contactsheet/modes.h"

namespace ls::sheets {

namespace {

// A stand-in scene: desert sky, far hills, ground, a wall, so the HUD is judged over light
// and dark alike.
GraphicPtr standInScene() {
    Graphic g;
    auto add = [&](Path p, Paint paint) {
        Shape s;
        s.path = std::move(p);
        s.fill = std::move(paint);
        g.shapes.push_back(std::move(s));
    };
    Path sky;
    sky.rect(0, 0, 960, 400);
    add(sky, Paint::linear({0, 0}, {0, 400}, {{0, Color::rgb(0x7fb2dd)}, {1, Color::rgb(0xf1dcb4)}}));
    Path hills;
    hills.moveTo(0, 330).cubicTo(200, 260, 320, 300, 480, 280).cubicTo(640, 260, 800, 320, 960, 290)
        .lineTo(960, 420).lineTo(0, 420).close();
    add(hills, Paint::solid(Color::rgb(0xc7a37a)));
    Path ground;
    ground.rect(0, 400, 960, 240);
    add(ground, Paint::linear({0, 400}, {0, 640}, {{0, Color::rgb(0xd8b98a)}, {1, Color::rgb(0x9c7a52)}}));
    Path wall;
    wall.rect(600, 250, 360, 230);
    add(wall, Paint::solid(Color::rgb(0x6e5a48)));
    return std::make_shared<const Graphic>(std::move(g));
}

// A part of a clip by its dotted path; a missing one stops the view with its name.
Clip& part(Clip& root, const char* path) {
    ClipPtr c = root.find(path);
    if (!c) throw std::runtime_error(root.className() + " has no part '" + path + "'");
    return *c;
}

void show(Clip& root, std::initializer_list<const char*> paths, bool visible) {
    for (const char* path : paths) part(root, path).setVisible(visible);
}

// Sample values for text fields, by path.
void setTexts(Clip& root, std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [path, text] : values) part(root, path).setText(text);
}

// One stage: the stand-in scene under whatever a view adds.
struct View {
    Stage stage;
    ClipPtr scene = Clip::picture(standInScene(), "scene");
    View() { stage.root().addChild(scene); }

    // The scene as the zoomed scope shows it, twice its size.
    void zoomScene(float x, float y) {
        scene->setScale(2);
        scene->setPosition(x, y);
    }
    ClipPtr add(const std::string& className) {
        ClipPtr c = AssetLibrary::instance().make(className);
        c->setPosition(480, 320);
        stage.root().addChild(c);
        stage.runPendingFrameActions();
        return c;
    }
    // The HUD on a frame, with the parts that only some moments show hidden (those the frame has).
    Clip& hud(int frame) {
        ClipPtr h = add("hudClip");
        h->gotoAndStop(frame);
        stage.runPendingFrameActions();
        for (const char* n : {"loadScreen", "endWin", "endFail", "chalEnd", "trainDisplay", "bonusDisplay",
                              "chalScore", "chalTimer", "zoomButtons"})
            if (ClipPtr c = h->child(n)) c->setVisible(false);
        return *h;
    }
    // Zoomed in: the scene enlarged at `scenePos`, the scope over it, the HUD on a frame
    // without the rifle and the clock.
    Clip& scopedHud(int frame, Vec2 scenePos) {
        zoomScene(scenePos.x, scenePos.y);
        add("scope");
        Clip& h = hud(frame);
        show(h, {"rifleVision", "timerClip"}, false);
        return h;
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) stage.tick();
    }
};

struct StageShot {
    const char* caption;
    std::function<void(View&)> build;
    float zoom = 1;  // the view's scale round the stage centre
};

const std::vector<StageShot>& hudFrames() {
    static const std::vector<StageShot> shots = {
        {"HUD frame 1, tilt sniper not zoomed: rifle, breath and fire, clock and hits", [](View& v) {
             Clip& hud = v.hud(1);
             setTexts(hud, {{"timerClip.mins", "1"}, {"timerClip.secs", "7"}, {"timerClip.milisecs", "42"},
                            {"hitDisplay.hits", "3"}, {"hitDisplay.accuracy", "75"}});
             part(hud, "magDisplay.bullets").gotoAndStop(4);
         }},
        {"HUD frame 1, zoomed with breath held: training caption and arrows", [](View& v) {
             Clip& hud = v.scopedHud(1, {-480, -320});
             show(hud, {"zoomButtons", "trainDisplay"}, true);
             part(hud, "trainDisplay").gotoAndStop(2);
             part(hud, "tunnel").gotoAndStop(90);
             v.ticks(6);
         }},
        {"HUD frame 2, pistol drawn: vehicle health, the stick", [](View& v) {
             v.add("gunClip");
             Clip& hud = v.hud(2);
             part(hud, "humveeHealth.healthBar").gotoAndStop(64);
             setTexts(hud, {{"humveeHealth.enemyCount", "7"}});
             part(hud, "joyStick.knob").setPosition(20, -14);
         }},
        {"HUD frame 2, carbine challenge: magazine, clock and best", [](View& v) {
             v.zoomScene(-480, -320);
             part(*v.add("gunAR"), "gunFlash").gotoAndPlay(2);
             v.stage.tick();
             Clip& hud = v.hud(2);
             show(hud, {"humveeHealth", "chalTimer.zero"}, false);
             show(hud, {"chalTimer", "chalScore"}, true);
             part(hud, "magDisplay").gotoAndStop(2);
             v.stage.runPendingFrameActions();
             part(hud, "magDisplay.bullets").gotoAndStop(23);
             setTexts(hud, {{"chalTimer.secs", "12"}, {"chalTimer.mils", "80"}, {"chalTimer.minsBest", "1"},
                            {"chalTimer.secsBest", "9"}, {"chalTimer.milsBest", "5"}});
         }},
        {"HUD frame 3, joystick sniper zoomed: the sniper challenge's bonus", [](View& v) {
             Clip& hud = v.scopedHud(3, {-200, -200});
             show(hud, {"bonusDisplay"}, true);
             setTexts(hud, {{"bonusDisplay.bonus", "812"}});
         }},
    };
    return shots;
}

const std::vector<StageShot>& hudPanels() {
    static const std::vector<StageShot> shots = {
        {"endWin: hits, shots and accuracy", [](View& v) {
             Clip& h = v.hud(1);
             show(h, {"endWin"}, true);
             setTexts(h, {{"endWin.hits", "3"}, {"endWin.hits2", "3"}, {"endWin.shots", "4"}, {"endWin.shots2", "4"},
                          {"endWin.accuracy", "75"}, {"endWin.accuracy2", "75"}});
         }},
        {"endFail after deathClip, HUD frame 2", [](View& v) {
             Clip& h = v.hud(2);
             part(h, "deathClip").gotoAndPlay(2);
             v.ticks(85);
             show(h, {"endFail"}, true);
         }},
        {"chalEnd, sniper challenge: score, bonus, accuracy, highest", [](View& v) {
             Clip& h = v.hud(3);
             show(h, {"chalEnd"}, true);
             setTexts(h, {{"chalEnd.score", "609"}, {"chalEnd.bonus", "812"}, {"chalEnd.accuracy", "75"},
                          {"chalEnd.highest", "733"}});
         }},
        {"chalEnd, timed challenge: time and best", [](View& v) {
             Clip& h = v.hud(2);
             show(h, {"chalEnd"}, true);
             show(h, {"chalEnd.zero", "chalEnd.zeroBest"}, false);
             setTexts(h, {{"chalEnd.mins", "2"}, {"chalEnd.secs", "31"}, {"chalEnd.mils", "4"},
                          {"chalEnd.minsBest", "1"}, {"chalEnd.secsBest", "58"}, {"chalEnd.milsBest", "77"}});
         }},
        {"menuClip, 20 ticks after opening", [](View& v) {
             part(v.hud(1), "menuClip").gotoAndPlay(2);
             v.ticks(20);
         }},
        {"deathClip, tick 20", [](View& v) {
             part(v.hud(1), "deathClip").gotoAndPlay(2);
             v.ticks(20);
         }},
        {"loadScreen, frame 4", [](View& v) {
             part(v.hud(1), "loadScreen").setVisible(true);
             v.ticks(3);
         }},
        {"loadScreen, frame 50", [](View& v) {
             part(v.hud(1), "loadScreen").setVisible(true);
             v.ticks(49);
         }},
    };
    return shots;
}

// The scope on a frame, zoomed over the scene, a number of ticks into it.
StageShot scopeShot(const char* caption, int frame, int ticks) {
    return {caption, [frame, ticks](View& v) {
                v.zoomScene(-480, -320);
                ClipPtr scope = v.add("scope");
                scope->gotoAndStop(frame);
                v.stage.runPendingFrameActions();
                v.add("scopeFade")->gotoAndStop(12);
                v.ticks(ticks);
            }};
}

const std::vector<StageShot>& scopeAndBorder() {
    static const std::vector<StageShot> shots = {
        scopeShot("scope frame 2, tick 2", 2, 2),
        scopeShot("scope frame 3, tick 8", 3, 8),
        scopeShot("scope frame 4, tick 30", 4, 30),
        {"movieBorder over the stage, seen at 0.8", [](View& v) { v.add("movieBorder"); }, 0.8f},
    };
    return shots;
}

const GridStyle kStageStyle{.columns = 2, .cellW = 960, .pictureH = 640, .captionH = 30, .captionSize = 18,
                            .backdrop = Backdrop::Plain, .colour = Color::rgb(0x202020)};

// Full stages, two a row; a view whose clips lack a part it needs is reported and left blank.
bool stageSheet(StageRenderer& renderer, const std::string& file, const std::vector<StageShot>& shots) {
    Grid grid(renderer, kStageStyle, int(shots.size()));
    bool ok = true;
    for (size_t i = 0; i < shots.size(); ++i) {
        const StageShot& s = shots[i];
        try {
            View v;
            s.build(v);
            float w = kStageWidth / s.zoom, h = kStageHeight / s.zoom;
            Rect view = Rect::of((kStageWidth - w) / 2, (kStageHeight - h) / 2, w, h);
            grid.draw(int(i), v.stage.root(), fitInto(view, kStageWidth, kStageHeight, 0));
            grid.caption(int(i), s.caption);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "contactsheet: %s: %s\n", s.caption, e.what());
            grid.caption(int(i), std::string(s.caption) + " (not drawn: " + e.what() + ")");
            ok = false;
        }
    }
    return grid.write(file) && ok;
}

// A clip a number of ticks into a state frame ("" for as made), drawn at a fixed size.
struct ClipShot {
    const char* className;
    const char* label;
    int ticks;
};

// Each clip twice its size: its origin at `origin` of the cell, or, without one, what it
// draws centred (made smaller only where it would not fit).
bool clipSheet(StageRenderer& renderer, const std::string& file, const GridStyle& style,
               std::optional<Vec2> origin, const std::vector<ClipShot>& shots) {
    Grid grid(renderer, style, int(shots.size()));
    for (size_t i = 0; i < shots.size(); ++i) {
        const ClipShot& s = shots[i];
        Stage stage;
        ClipPtr clip = AssetLibrary::instance().make(s.className);
        stage.root().addChild(clip);
        // A target holds its state frame while that frame's `main` plays.
        if (*s.label) clip->gotoAndStop(s.label);
        stage.runPendingFrameActions();
        for (int t = 0; t < s.ticks; ++t) stage.tick();
        Matrix m = origin ? placeAt(*origin, 2)
                          : fitInto(visibleBounds(*clip), float(style.cellW), float(style.pictureH), 10, 2);
        grid.draw(int(i), *clip, m);
        std::string caption = s.className;
        if (*s.label) caption += std::string(" \"") + s.label + "\"";
        caption += " tick " + std::to_string(s.ticks);
        if (m.a < 2) caption += " (at " + std::to_string(int(m.a * 100)) + "%)";
        grid.caption(int(i), caption);
    }
    return grid.write(file);
}

}  // namespace

int hudSheets(StageRenderer& renderer, const std::string& outDir) {
    bool ok = stageSheet(renderer, outDir + "/hud_frames.png", hudFrames());
    ok = stageSheet(renderer, outDir + "/hud_panels.png", hudPanels()) && ok;
    ok = stageSheet(renderer, outDir + "/hud_scope.png", scopeAndBorder()) && ok;
    // Marks over a wall colour, and targets over sand on one ground line, twice their size.
    const GridStyle marks{.columns = 6, .cellW = 250, .pictureH = 260, .backdrop = Backdrop::Plain,
                          .colour = Color::rgb(0x8a7a66)};
    ok = clipSheet(renderer, outDir + "/marks.png", marks, std::nullopt,
                   {{"shotHitImpact", "", 2}, {"shotHitImpact", "", 8}, {"shotHitImpact", "", 40},
                    {"glassHitImpact", "", 2}, {"glassHitImpact", "", 40}, {"shotHitDust", "", 4},
                    {"shotHitDust", "", 40}, {"shotTracerClip", "", 0}, {"shotTracerClip", "", 3},
                    {"impactChal", "", 2}, {"impactChal", "", 6}}) && ok;
    const GridStyle targets{.columns = 4, .cellW = 400, .pictureH = 260, .backdrop = Backdrop::Plain,
                            .colour = Color::rgb(0xd8c39a)};
    ok = clipSheet(renderer, outDir + "/targets.png", targets, Vec2{200, 220},
                   {{"targetPopper", "", 0}, {"targetPopper", "death", 4}, {"targetPopper", "death", 30},
                    {"targetPopper", "death", 58}, {"targetPopper", "panic", 4}, {"targetPopperRed", "", 0},
                    {"targetPopperRed", "death", 30}, {"bottle", "", 0}, {"bottle", "death", 1},
                    {"bottle", "death", 7}, {"bottle", "death", 20}, {"bottle", "death", 70}}) && ok;
    return ok ? 0 : 1;
}

}  // namespace ls::sheets
