/*
 * Builds the controls card as a container with three children, added from back to front: the
 * panel, the title and the body text. Positions are in stage units, worked out from the panel's
 * rectangle.
 */
#include "platform/sdl/help_overlay.h"

#include "platform/display/builder.h"

namespace ls {

const std::vector<std::string>& helpLines() {
    static const std::vector<std::string> lines = {
        "Mouse or finger: touch the screen",
        "Arrow keys / WASD / left stick: tilt to aim",
        "Space / Enter / A / right trigger: fire",
        "Shift / B / left trigger: hold breath",
        "Z / X button: zoom out",
        "M / Start: in-game menu",
        "J held + arrows / right stick: joystick pad",
        "Escape / Back button: back",
        "F11: full screen or window",
        "F1 / Tab: show or hide these controls",
    };
    return lines;
}

ClipPtr makeHelpOverlay() {
    // The panel is centred on the stage: 150 + 660 + 150 = 960 and 140 + 360 + 140 = 640.
    constexpr float kX = 150, kY = 140, kW = 660, kH = 360;
    auto panel = std::make_shared<Graphic>();
    Shape s;
    s.path.roundRect(kX, kY, kW, kH, 18);
    s.fill = Paint::solid(Color::rgb(0x101418, 240));
    panel->shapes.push_back(std::move(s));

    TextField title;
    title.text = "Controls";
    title.box = Rect::of(kX, kY + 18, kW, 40);
    title.size = 30;
    title.bold = true;
    title.align = TextField::Align::Center;
    title.wrap = false;

    TextField body;
    for (const std::string& line : helpLines()) body.text += line + "\n";
    // The box is 270 high, which leaves 27 units for each of the ten lines. Layout neither shrinks
    // nor cuts text, so a longer list or larger size needs a taller panel.
    body.box = Rect::of(kX + 40, kY + 74, kW - 80, kH - 90);
    body.size = 21;
    body.color = Color::rgb(0xe8e4d8);
    body.wrap = false;

    ClipPtr card = Clip::container("helpOverlay");
    card->addChild(Clip::picture(panel, "panel"));
    card->addChild(Clip::create(ClipBuilder("helpTitle").text(title).build(), "title"));
    card->addChild(Clip::create(ClipBuilder("helpBody").text(body).build(), "body"));
    return card;
}

}  // namespace ls
