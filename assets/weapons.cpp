// The first-person pistol (`gunClip`) and carbine (`gunAR`).
//
// A weapon clip's origin is its aim point: the screen moves the clip over the stage and
// fires at its origin. `main` is the weapon held in both hands, its sight on the origin;
// the screen slides `main` down to holster it (y 350 or 450) and scales it for the kick.
// `gunFlash` waits empty on frame 1 and plays a muzzle flash from frame 2.
#include <cmath>

#include "assets/clip_art.h"
#include "assets/families.h"

namespace ls {

namespace {

using namespace art;

const Color kSteel = rgb(0x2b2f34), kSteelDark = rgb(0x17191c), kSteelLight = rgb(0x4a5058);
const Color kSkin = rgb(0xd6a27c), kSkinShade = rgb(0xb07e5c), kSleeve = rgb(0x3f4a35);
const Color kSleeveDark = rgb(0x2c3526), kGlove = rgb(0x2a2724);

// A forearm in its sleeve from the wrist (w0, w1) down past the bottom of the view.
void arm(Pic& pic, float wx0, float wy0, float wx1, float wy1, float bx0, float bx1) {
    pic.fill(poly({wx0, wy0, wx1, wy1, bx1, 760, bx0, 760}),
             Paint::linear({wx0, wy0}, {bx0, 760}, {{0, kSleeve}, {1, kSleeveDark}}));
    // Cuff.
    pic.stroke(line(wx0, wy0 + 6, wx1, wy1 + 6), kSleeveDark, 10, LineCap::Butt);
}

GraphicPtr pistolPicture() {
    Pic pic;
    arm(pic, -78, 170, -14, 210, -470, -250);
    arm(pic, 14, 210, 78, 170, 250, 470);
    // Grip and frame under the hands.
    pic.fill(poly({-30, 70, 30, 70, 26, 200, -26, 200}), kSteelDark);
    // Hands: the strong hand round the grip, the support hand wrapped over it.
    pic.fill(round(-70, 92, 140, 104, 40), Paint::linear({0, 92}, {0, 196}, {{0, kSkin}, {1, kSkinShade}}));
    pic.fill(round(-64, 108, 128, 22, 10), Paint::solid(rgb(0x000000, 0.12f)));
    pic.stroke(line(-40, 140, 40, 140), kSkinShade, 3);
    pic.stroke(line(-44, 162, 44, 162), kSkinShade, 3);
    // Thumbs along the frame, pointing at the target.
    pic.fill(round(-50, 52, 22, 66, 11), kSkin);
    pic.fill(round(28, 58, 22, 60, 11), kSkin);
    pic.fill(round(-48, 54, 16, 14, 7), Paint::solid(rgb(0xf0c6a8, 0.8f)));
    // Slide: its rear face, serrations, and the top receding to the front sight.
    pic.fill(poly({-34, 24, 34, 24, 15, -2, -15, -2}), kSteelLight);
    pic.fill(round(-38, 22, 76, 58, 7), Paint::linear({0, 22}, {0, 80}, {{0, kSteelLight}, {0.3f, kSteel}, {1, kSteelDark}}));
    for (int i = 0; i < 5; ++i) {
        float x = -28.0f + 14.0f * float(i);
        pic.stroke(line(x, 46, x, 72), rgb(0x111315), 2.4f, LineCap::Butt);
    }
    // Rear sight with its notch and two white dots.
    pic.fill(rect(-38, 8, 31, 22), kSteelDark);
    pic.fill(rect(7, 8, 31, 22), kSteelDark);
    pic.fill(rect(-38, 22, 76, 8), kSteelDark);
    pic.fill(circle(-22, 16, 3), rgb(0xf2f2ea));
    pic.fill(circle(22, 16, 3), rgb(0xf2f2ea));
    // Front sight in the notch; its lit dot is the aim point.
    pic.fill(rect(-4.5f, -5, 9, 27), kSteelDark);
    pic.fill(circle(0, 0, 3.4f), rgb(0xff5a2c));
    pic.fill(circle(0, 0, 1.4f), rgb(0xffd3a8));
    return pic.done();
}

GraphicPtr carbinePicture() {
    Pic pic;
    arm(pic, -150, 120, -96, 150, -520, -330);
    arm(pic, 96, 250, 160, 230, 300, 520);
    // Receiver and lower, magazine well and grip toward the right hand.
    pic.fill(round(-52, 30, 104, 120, 10), Paint::linear({0, 30}, {0, 150}, {{0, kSteelLight}, {0.25f, kSteel}, {1, kSteelDark}}));
    pic.fill(poly({-20, 140, 36, 140, 52, 300, 4, 300}), kSteelDark);           // magazine
    pic.fill(poly({30, 140, 70, 140, 132, 250, 96, 266}), rgb(0x202326));      // grip
    // Charging handle and rail.
    pic.fill(round(-36, 24, 72, 14, 4), kSteelDark);
    for (int i = 0; i < 7; ++i) {
        float x = -46.0f + 15.0f * float(i);
        pic.fill(rect(x, 44, 9, 6), rgb(0x111315));
    }
    // Support hand on the handguard, strong hand on the grip (gloved).
    pic.fill(round(-128, 52, 92, 92, 34), Paint::linear({0, 52}, {0, 144}, {{0, rgb(0x3b3631)}, {1, kGlove}}));
    pic.stroke(line(-112, 82, -50, 78), rgb(0x15130f), 3);
    pic.stroke(line(-114, 104, -48, 102), rgb(0x15130f), 3);
    pic.fill(round(70, 186, 86, 80, 30), Paint::linear({0, 186}, {0, 266}, {{0, rgb(0x3b3631)}, {1, kGlove}}));
    pic.fill(round(44, 150, 30, 58, 14), rgb(0x3b3631));  // trigger finger along the frame
    // Red-dot sight: mount, housing, tinted window with the dot on the aim point.
    pic.fill(rect(-20, 14, 40, 20), kSteelDark);
    pic.fill(round(-36, -36, 72, 60, 12), Paint::linear({0, -36}, {0, 24}, {{0, kSteelLight}, {1, kSteelDark}}));
    pic.fill(circle(0, -4, 25), rgb(0x0c0e10));
    pic.fill(circle(0, -4, 21), radial(0, -4, 21, {{0, rgb(0x8fb6c8, 0.22f)}, {1, rgb(0x4f7d92, 0.45f)}}));
    Path glint;
    glint.moveTo(-14, -16).quadTo(-6, -22, 4, -22);
    pic.stroke(std::move(glint), rgb(0xffffff, 0.35f), 2.5f);
    pic.fill(circle(0, 0, 4.5f), radial(0, 0, 4.5f, {{0, rgb(0xff4433, 0.9f)}, {1, rgb(0xff2211, 0)}}));
    pic.fill(circle(0, 0, 2.0f), rgb(0xff6a55));
    return pic.done();
}

// Frame 1 empty and held; frames 2 to 6 the flash; frame 7 empty again and held.
ClipDefPtr flashDef(const char* className, float y, float size) {
    Pic pic;
    Path star;
    const int points = 10;
    for (int i = 0; i < points * 2; ++i) {
        float a = float(i) * float(M_PI) / float(points) - float(M_PI) / 2;
        float r = (i % 2 == 0) ? size * ((i / 2) % 2 ? 0.7f : 1.0f) : size * 0.28f;
        float px = std::cos(a) * r, py = std::sin(a) * r * 0.85f;
        if (i == 0) star.moveTo(px, py);
        else star.lineTo(px, py);
    }
    star.close();
    pic.fill(circle(0, 0, size * 1.1f), radial(0, 0, size * 1.1f, {{0, rgb(0xffe9a8, 0.7f)}, {1, rgb(0xff9a2e, 0)}}));
    pic.fill(std::move(star), radial(0, 0, size, {{0, rgb(0xfffbe8)}, {0.5f, rgb(0xffd35c)}, {1, rgb(0xff7a1a, 0.8f)}}));
    pic.fill(circle(0, 0, size * 0.22f), rgb(0xffffff));
    ClipBuilder b(className);
    b.frames(7);
    b.place("flash", still("muzzleFlash", pic.done()), 2, 6)
        .key(2, {.y = y, .scaleX = 1.1f, .scaleY = 1.1f, .rotation = 0, .alpha = 1}, Ease::Out)
        .key(6, {.y = y, .scaleX = 0.5f, .scaleY = 0.5f, .rotation = 25, .alpha = 0});
    holdFirst(b).stopAt(7);
    return b.build();
}

ClipDefPtr weapon(const char* className, GraphicPtr body, const char* flashClass, float flashY,
                  float flashSize) {
    ClipBuilder b(className);
    b.place("main", still(std::string(className) + ".main", std::move(body)), 1, 1);
    b.place("gunFlash", flashDef(flashClass, flashY, flashSize), 1, 1);
    return b.build();
}

ClipDefPtr makePistol() { return weapon("gunClip", pistolPicture(), "gunFlash", -16, 34); }
ClipDefPtr makeCarbine() { return weapon("gunAR", carbinePicture(), "gunARFlash", -52, 44); }

}  // namespace

void registerWeapons(AssetLibrary& library) {
    library.addClip("gunClip", makePistol);
    library.addClip("gunAR", makeCarbine);
}

}  // namespace ls
