// The mission selection menu (stand-in): saves the record on entry and deploys the first
// campaign missions. The full menu with its pages replaces it.
#include "assets/library.h"
#include "core/global_var.h"
#include "core/roster.h"
#include "core/runtime.h"
#include "core/screen.h"
#include "core/the_game.h"
#include "platform/display/builder.h"

namespace ls {

namespace {

GraphicPtr panel(float w, float h, uint32_t rgb) {
    auto g = std::make_shared<Graphic>();
    Shape s;
    s.path.roundRect(-w / 2, -h / 2, w, h, 18);
    s.fill = Paint::solid(Color::rgb(rgb));
    s.stroke = Paint::solid(Color::rgb(0xe8e2cf));
    s.strokeStyle.width = 3;
    g->shapes.push_back(std::move(s));
    return g;
}

ClipDefPtr label(const std::string& text, float w, float size) {
    TextField t;
    t.text = text;
    t.box = Rect::of(-w / 2, -size * 0.7f, w, size * 1.4f);
    t.size = size;
    t.bold = true;
    t.align = TextField::Align::Center;
    t.color = Color::rgb(0xf4f0e4);
    return ClipBuilder("menuLabel").text(t).build();
}

}  // namespace

class level_selection : public Screen {
public:
    explicit level_selection(the_game& shell) : Screen("level_selection", shell) {
        // Entry: save first, then mark the game as started.
        globalVar::saveShared();
        globalVar::missionBottle = true;
        globalVar::missionArray.clear();
        globalVar::mshots = globalVar::mhits = 0;
        globalVar::chalShots = globalVar::chalHits = 0;

        auto bg = std::make_shared<Graphic>();
        Shape s;
        s.path.rect(-480, -320, 960, 640);
        s.fill = Paint::linear({0, -320}, {0, 320}, {{0, Color::rgb(0x26312a)}, {1, Color::rgb(0x111712)}});
        bg->shapes.push_back(std::move(s));
        clip_->addChild(Clip::picture(bg, "background"));
        ClipPtr title = Clip::create(label("SELECT MISSION", 700, 44));
        title->setY(-230);
        clip_->addChild(title);

        const char* names[] = {"1  RANGE TRAINING", "2  THE BLACK CAR", "3  CREEK JOGGER"};
        for (int slot = 0; slot < 3; ++slot) {
            const MissionSlot& m = missionRoster()[size_t(slot)];
            ClipDefPtr def = ClipBuilder(m.deployControl)
                                 .graphic(panel(560, 96, slotUnlocked(slot) ? 0x5a6b3a : 0x3a3f38))
                                 .place("label", label(names[slot], 520, 30), 1, 1).done()
                                 .touchTarget()
                                 .build();
            ClipPtr button = Clip::create(def, m.deployControl);
            button->setPosition(0, -90 + slot * 120.f);
            clip_->addChild(button);
        }
        clip_->addListener(EventType::TouchBegin, "deployTouch", [this](const TouchEvent& e) {
            for (int slot = 0; slot < 3; ++slot) {
                const MissionSlot& m = missionRoster()[size_t(slot)];
                if (e.targetName != m.deployControl || !slotUnlocked(slot)) continue;
                sound().play("ui_start", 0, 0);
                deployLevel(main_class, m.levelClass);
                return;
            }
        });
    }
};

LS_REGISTER_SCREEN(level_selection);

}  // namespace ls
