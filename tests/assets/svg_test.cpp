/*
 * Checks the SVG parser by feeding it small documents and examining the clip definition or the
 * error that comes back. Most tests wrap a fragment in a 200 by 200 document, parse it, and then
 * probe the result: points inside and outside the shapes, paint values, or the placements of named
 * children. Two of them also build a live clip from the definition, to see that visibility and
 * text carry over. The error tests go the other way, turning a thrown AssetError into its message
 * and comparing that with the expected text. No state is shared between tests.
 */
#include "assets/svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/display/clip.h"
#include "platform/display/stage.h"

namespace ls {
namespace {

// The viewBox starts at the origin and is 200 units wide and high, so coordinates in a fragment
// can be compared directly with the points tested.
std::string svg(const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 200 200\">" + body + "</svg>";
}

// For documents expected to parse: an AssetError thrown here is not caught and fails the calling
// test.
ClipDefPtr parse(const std::string& body) { return parseSvg(svg(body), "test.svg", "testClip"); }

// The message of the AssetError a document throws, or "" if it parses.
std::string errorOf(const std::string& text) {
    // Only AssetError is turned into text. An exception of another type leaves the function and
    // fails the test, so the parser has to report its problems as AssetError.
    try {
        parseSvg(text, "art/broken.svg", "broken");
    } catch (const AssetError& e) {
        return e.what();
    }
    return "";
}

// Looks at direct children only; a nested child is reached through the definition of its parent,
// as the knob is through the panel. The pointer refers into def, which must outlive it.
const Placement* placement(const ClipDef& def, std::string_view name) {
    for (const Placement& p : def.placements)
        if (p.name == name) return &p;
    return nullptr;
}

// ---- geometry: points inside and outside the picture ----

struct GeometryCase {
    // Names the case in failure messages, since the generated test names carry only an index.
    const char* what;
    const char* body;
    // Points in the coordinates of the document. Either list may be empty, as outside is for the
    // non-zero fill case.
    std::vector<Vec2> inside, outside;
};

// Prints the short description in place of the raw bytes googletest would show for an unknown
// struct.
void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.what; }

class SvgGeometry : public testing::TestWithParam<GeometryCase> {};

// Each point is tested with EXPECT, so one run reports all the points that are wrong. The graphic
// is checked with ASSERT first, because the loops dereference it.
TEST_P(SvgGeometry, HitPointsMatchTheDrawing) {
    const GeometryCase& c = GetParam();
    ClipDefPtr def = parse(c.body);
    ASSERT_TRUE(def->graphic) << c.what;
    for (Vec2 p : c.inside) EXPECT_TRUE(def->graphic->contains(p)) << c.what << " at " << p.x << "," << p.y;
    for (Vec2 p : c.outside) EXPECT_FALSE(def->graphic->contains(p)) << c.what << " at " << p.x << "," << p.y;
}

// The points sit close to the edges they test. With rx 30 the corner's centre is (30,30): (15,15)
// is about 21 away and inside, (2,2) about 40 away and cut off. A stroke of width 10 reaches 5 to
// each side of y 50, so 54 hits and 57 misses. In the compact arc, "0150" reads as the flags 0 and
// 1 and then x 50; that shallow arc rises about 6.7 above its chord, so (75,99) is inside and
// (75,60) is not. The ~ in the raw string delimiters is needed because a body may contain )"
// itself.
const GeometryCase kGeometry[] = {
    {"rect", R"~(<rect x="10" y="20" width="50" height="30"/>)~",
     {{11, 21}, {59, 49}}, {{9, 21}, {61, 30}, {30, 51}}},
    {"rounded rect cuts its corners", R"~(<rect x="0" y="0" width="100" height="100" rx="30"/>)~",
     {{50, 1}, {1, 50}, {15, 15}}, {{2, 2}, {98, 98}}},
    {"circle", R"~(<circle cx="100" cy="100" r="40"/>)~",
     {{100, 100}, {138, 100}, {100, 62}}, {{130, 130}, {142, 100}}},
    {"ellipse", R"~(<ellipse cx="100" cy="100" rx="80" ry="20"/>)~",
     {{175, 100}, {100, 118}}, {{100, 125}, {185, 100}}},
    {"polygon", R"~(<polygon points="0,0 100,0 0,100"/>)~", {{10, 10}, {45, 45}}, {{60, 60}}},
    {"relative path with H V", R"~(<path d="m10 10 h50 v50 h-50 z"/>)~", {{30, 30}}, {{5, 30}, {65, 30}}},
    {"compact numbers: 10-5 is two numbers", R"~(<path d="M0,0L100-0L100 100L.5.5Z"/>)~",
     {{90, 10}}, {{10, 90}}},
    // A half circle of radius 50 around (100,100), drawn as an arc from (50,100) to (150,100)
    // sweeping through the top.
    {"arc path", R"~(<path d="M50 100 A50 50 0 0 1 150 100 Z"/>)~",
     {{100, 55}, {60, 95}, {140, 95}}, {{100, 45}, {100, 105}, {60, 60}}},
    {"relative arc with compact flags", R"~(<path d="M50 100 a50 50 0 0150 0z"/>)~",
     {{75, 99}}, {{75, 60}}},
    {"cubic and smooth cubic", R"~(<path d="M0 100 C0 0 100 0 100 100 S200 200 200 100 Z"/>)~",
     {{50, 60}}, {{50, 20}}},
    {"quadratic", R"~(<path d="M0 100 Q100 0 200 100 Z"/>)~", {{100, 70}}, {{100, 30}}},
    {"rotated rect (group transform)~",
     R"~(<g transform="rotate(45 100 100)"><rect x="50" y="90" width="100" height="20"/></g>)~",
     {{100, 100}, {130, 130}, {70, 70}}, {{140, 100}, {60, 100}}},
    {"translate then scale", R"~(<g transform="translate(100 0) scale(2)"><rect width="10" height="10"/></g>)~",
     {{119, 19}}, {{99, 5}, {121, 5}}},
    {"skewX", R"~(<rect width="10" height="100" transform="skewX(45)"/>)~", {{95, 95}}, {{5, 95}}},
    {"even-odd hole", R"~(<path fill-rule="evenodd" d="M0 0H100V100H0Z M25 25H75V75H25Z"/>)~",
     {{10, 10}}, {{50, 50}}},
    {"non-zero keeps a same-direction hole filled", R"~(<path d="M0 0H100V100H0Z M25 25H75V75H25Z"/>)~",
     {{50, 50}}, {}},
    {"a line is its stroke", R"~(<line x1="0" y1="50" x2="100" y2="50" stroke="red" stroke-width="10"/>)~",
     {{50, 54}}, {{50, 57}}},
    {"hidden drawing is dropped", R"~(<rect width="10" height="10"/><rect x="50" width="10" height="10" display="none"/>)~",
     {{5, 5}}, {{55, 5}}},
};

// No name generator is given: the descriptions contain spaces and colons, which test names may
// not.
INSTANTIATE_TEST_SUITE_P(Shapes, SvgGeometry, testing::ValuesIn(kGeometry));

// ---- paints ----

TEST(SvgPaint, ColoursOpacitiesAndStrokesFromAttributesAndStyle) {
    // The cases cover the colour notations and the order of precedence: a style declaration beats
    // the attribute of the same name, so #123456 wins over red even though the attribute is
    // written last.
    struct Case {
        const char* body;
        Color fill;
        // The opacity of the shape, kept apart from the alpha of the fill. A fill-opacity of 0.5
        // turns the alpha into 128 and leaves this at 1, while opacity on the element or its group
        // lands here and leaves the alpha at 255.
        float opacity;
    } cases[] = {
        {R"~(<rect width="1" height="1" fill="#f00"/>)~", {255, 0, 0, 255}, 1},
        {R"~(<rect width="1" height="1" fill="#00ff80"/>)~", {0, 255, 128, 255}, 1},
        {R"~(<rect width="1" height="1" fill="rgb(10, 20, 30)"/>)~", {10, 20, 30, 255}, 1},
        {R"~(<rect width="1" height="1" fill="navy" fill-opacity="0.5"/>)~", {0, 0, 128, 128}, 1},
        {R"~(<rect width="1" height="1" style="fill: #123456; opacity: .25" fill="red"/>)~", {0x12, 0x34, 0x56, 255}, 0.25f},
        {R"~(<g fill="lime" opacity="0.5"><rect width="1" height="1"/></g>)~", {0, 255, 0, 255}, 0.5f},
    };
    for (const Case& c : cases) {
        ClipDefPtr def = parse(c.body);
        ASSERT_TRUE(def->graphic) << c.body;
        // The reference points into def, which lives until the end of this pass of the loop.
        const Shape& s = def->graphic->shapes.at(0);
        EXPECT_EQ(s.fill.kind, Paint::Kind::Solid) << c.body;
        EXPECT_EQ(s.fill.color, c.fill) << c.body;
        EXPECT_FLOAT_EQ(s.opacity, c.opacity) << c.body;
    }
}

TEST(SvgPaint, StrokeStyleAndScaledWidth) {
    // Mixes the sources on purpose: the stroke colour comes from an attribute, the other stroke
    // settings from style, and the scale from the group.
    ClipDefPtr def = parse(R"~(<g transform="scale(3)"><path d="M0 0L10 10" fill="none" stroke="blue"
        style="stroke-width:2;stroke-linecap:round;stroke-linejoin:bevel;stroke-miterlimit:7"/></g>)~");
    const Shape& s = def->graphic->shapes.at(0);
    EXPECT_FALSE(s.fill.visible());
    EXPECT_EQ(s.stroke.color, Color::rgb(0x0000ff));
    // The group's scale is applied to the width, 2 * 3 = 6. The miter limit below is a ratio, so
    // it stays 7.
    EXPECT_FLOAT_EQ(s.strokeStyle.width, 6);
    EXPECT_EQ(s.strokeStyle.cap, LineCap::Round);
    EXPECT_EQ(s.strokeStyle.join, LineJoin::Bevel);
    EXPECT_FLOAT_EQ(s.strokeStyle.miterLimit, 7);
}

TEST(SvgPaint, LinearGradientStopsUnitsAndHrefInheritance) {
    // Neither sky nor user has stops of its own; both take those of base, one through href and the
    // other through xlink:href.
    ClipDefPtr def = parse(R"~(
      <defs>
        <linearGradient id="base"><stop offset="0" stop-color="#000"/>
          <stop offset="50%" style="stop-color:#fff;stop-opacity:0.5"/><stop offset="0.2" stop-color="red"/></linearGradient>
        <linearGradient id="sky" href="#base" x1="0" y1="0" x2="0" y2="1" spreadMethod="reflect"/>
        <linearGradient id="user" xlink:href="#base" gradientUnits="userSpaceOnUse" x1="10" y1="0" x2="110" y2="0"/>
      </defs>
      <rect x="20" y="40" width="100" height="50" fill="url(#sky)"/>
      <rect width="10" height="10" fill="url(#user)"/>)~");
    const Shape& sky = def->graphic->shapes.at(0);
    ASSERT_EQ(sky.fill.kind, Paint::Kind::Linear);
    ASSERT_EQ(sky.fill.stops.size(), 3u);
    EXPECT_EQ(sky.fill.stops[1].color, (Color{255, 255, 255, 128}));
    EXPECT_FLOAT_EQ(sky.fill.stops[1].offset, 0.5f);
    // The third stop asks for 0.2 after one at 0.5, so it is raised to 0.5.
    EXPECT_FLOAT_EQ(sky.fill.stops[2].offset, 0.5f) << "offsets never go backwards";
    EXPECT_EQ(sky.fill.spread, Paint::Spread::Reflect);
    // Bounding-box units: the gradient's (0,0)-(0,1) spans the rect's top to bottom.
    Vec2 top = sky.fill.gradientTransform.apply(sky.fill.p0);
    // The rect starts at (20,40) and is 50 high, so the end point (0,1) lands on (20,90).
    Vec2 bottom = sky.fill.gradientTransform.apply(sky.fill.p1);
    EXPECT_NEAR(top.x, 20, 1e-3); EXPECT_NEAR(top.y, 40, 1e-3);
    EXPECT_NEAR(bottom.x, 20, 1e-3); EXPECT_NEAR(bottom.y, 90, 1e-3);

    // In user space units the end points keep their own coordinates, 10 and 110, although the rect
    // they fill is only 10 wide.
    const Shape& user = def->graphic->shapes.at(1);
    EXPECT_NEAR(user.fill.gradientTransform.apply(user.fill.p0).x, 10, 1e-3);
    EXPECT_NEAR(user.fill.gradientTransform.apply(user.fill.p1).x, 110, 1e-3);
}

// Three coordinate steps have to combine: the gradient's own numbers, its gradientTransform and
// the transform of the group around the circle.
TEST(SvgPaint, RadialGradientWithTransformAndFocus) {
    ClipDefPtr def = parse(R"~(
      <radialGradient id="glow" gradientUnits="userSpaceOnUse" cx="50" cy="60" r="30" fx="55" fy="60"
          gradientTransform="translate(10 0)">
        <stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#fff" stop-opacity="0"/>
      </radialGradient>
      <g transform="translate(100 100)"><circle r="40" fill="url(#glow)"/></g>)~");
    const Paint& p = def->graphic->shapes.at(0).fill;
    ASSERT_EQ(p.kind, Paint::Kind::Radial);
    EXPECT_FLOAT_EQ(p.radius, 30);
    // p0 is the centre and p1 the focus. The x of the centre is 50 + 10 + 100 = 160 and its y is
    // 60 + 100 = 160; the focus, 5 further right, comes to 165.
    Vec2 centre = p.gradientTransform.apply(p.p0), focus = p.gradientTransform.apply(p.p1);
    EXPECT_NEAR(centre.x, 160, 1e-3); EXPECT_NEAR(centre.y, 160, 1e-3);
    EXPECT_NEAR(focus.x, 165, 1e-3);
    EXPECT_EQ(p.stops[1].color.a, 0);
}

// ---- named children, text fields, controls ----

TEST(SvgChildren, IdsBecomeNamedChildrenWithDecomposedPoses) {
    // Holds each kind of content in one document: plain drawing before and after the children, a
    // named group with a named child inside it, and a named rect inside a group without an id.
    ClipDefPtr def = parse(R"~(
      <rect width="200" height="200" fill="#333"/>
      <g id="panel" transform="translate(40 30) rotate(90) scale(2 3)" opacity="0.5">
        <rect width="10" height="10" fill="red"/>
        <circle id="knob" cx="5" cy="5" r="2" data-touch="1"/>
      </g>
      <g transform="translate(5 5)"><rect id="mirror" width="4" height="4" transform="scale(-1 1)"/></g>
      <rect x="100" y="100" width="10" height="10" fill="blue"/>)~");
    ASSERT_TRUE(def->graphic);
    EXPECT_EQ(def->graphic->shapes.size(), 1u) << "only the drawing before the first child is the picture";

    const Placement* panel = placement(*def, "panel");
    ASSERT_TRUE(panel);
    // The chain of translate, rotate and scale splits exactly into the fields of a pose, so each
    // number of the attribute comes back unchanged.
    const Pose& p = panel->keys.at(0).pose;
    EXPECT_NEAR(p.x, 40, 1e-4); EXPECT_NEAR(p.y, 30, 1e-4);
    EXPECT_NEAR(p.scaleX, 2, 1e-4); EXPECT_NEAR(p.scaleY, 3, 1e-4);
    EXPECT_NEAR(p.rotation, 90, 1e-3);
    // The opacity of a named group goes into its pose, where it can be changed on the live clip.
    EXPECT_FLOAT_EQ(p.alpha, 0.5f);
    // The child's own content is in its own space, untransformed.
    EXPECT_TRUE(panel->def->graphic->contains({9, 9}));
    // The rect is 10 wide in the child's space. If the scale of 2 had been applied to the shapes
    // as well as the pose, x 11 would be inside.
    EXPECT_FALSE(panel->def->graphic->contains({11, 9}));
    // The knob belongs to the panel, not to the root, so it is looked up in the panel's
    // definition.
    const Placement* knob = placement(*panel->def, "knob");
    ASSERT_TRUE(knob);
    EXPECT_TRUE(knob->def->touchTarget);
    EXPECT_TRUE(knob->def->graphic->contains({5, 5}));

    const Placement* mirror = placement(*def, "mirror");
    ASSERT_TRUE(mirror);
    // The group around the mirror has no id and makes no child of its own; its translation has to
    // end up in this pose.
    Pose m = mirror->keys.at(0).pose;
    // A mirror decomposes into scale and rotation that map the same way.
    Matrix back = Matrix::trs(m.x, m.y, m.scaleX, m.scaleY, m.rotation);
    // A mirror can be split in more than one way, for example as a negative x scale, or a negative
    // y scale with a half turn. So a mapped point is compared instead of the fields: (1,2) mirrors
    // to (-1,2), and moving it by (5,5) gives (4,7).
    Vec2 q = back.apply({1, 2});
    EXPECT_NEAR(q.x, 4, 1e-4); EXPECT_NEAR(q.y, 7, 1e-4);

    // The blue rect after the children stays in front: an unnamed child placed last.
    ASSERT_EQ(def->placements.size(), 3u);
    // The three placements are the panel, the mirror and this one, which wraps the blue rect.
    // Drawn into the root picture, the rect would lie behind the children.
    EXPECT_EQ(def->placements.back().name, "");
    EXPECT_TRUE(def->placements.back().def->graphic->contains({105, 105}));
}

TEST(SvgChildren, SkewIsBakedIntoTheChild) {
    // A pose has position, scale and rotation but no skew, so the shear has to go into the child's
    // shapes while the translation stays in the pose.
    ClipDefPtr def = parse(R"~(<g id="sheared" transform="translate(10 0) skewX(45)"><rect width="10" height="100"/></g>)~");
    const Placement* p = placement(*def, "sheared");
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->keys[0].pose.x, 10);
    EXPECT_FLOAT_EQ(p->keys[0].pose.rotation, 0);
    // skewX(45) moves a point right by its y, so at y 95 the rect covers x 95 to 105 and no longer
    // contains x 5.
    EXPECT_TRUE(p->def->graphic->contains({95, 95}));
    EXPECT_FALSE(p->def->graphic->contains({5, 95}));
}

TEST(SvgChildren, HiddenElementsBecomeInvisibleChildrenThatStillExist) {
    // Covers three ways to be hidden: display on the element itself, visibility inherited from a
    // group, and display inherited from a group. Code can look up each child by name and show it
    // later, so none may be dropped the way unnamed hidden drawing is.
    ClipDefPtr def = parse(R"~(
      <g id="endWin" display="none"><rect width="10" height="10"/></g>
      <g visibility="hidden"><rect id="flash" width="5" height="5"/></g>
      <g display="none"><rect id="inner" width="5" height="5"/></g>
      <rect id="shown" width="5" height="5"/>)~");
    Stage stage;
    ClipPtr c = Clip::create(def);
    for (const char* name : {"endWin", "flash", "inner"}) {
        ClipPtr child = c->child(name);
        ASSERT_TRUE(child) << name;
        EXPECT_FALSE(child->visible()) << name;
    }
    EXPECT_TRUE(c->child("shown")->visible());
    EXPECT_TRUE(c->child("endWin")->hitTestPoint({5, 5})) << "an invisible child keeps its shapes";
}

TEST(SvgChildren, TextBecomesATextField) {
    // The three fields differ in anchor, in how bold is written, and in where the size comes from:
    // an attribute, a style, or nothing at all.
    ClipDefPtr def = parse(R"~(
      <text id="hits" x="100" y="50" font-size="24" font-weight="bold" fill="#ff0" text-anchor="middle">  Hits:
         0 </text>
      <text id="lines" x="10" y="100" style="font-size:20px" data-width="150"><tspan x="10">one</tspan><tspan x="10" dy="24">two</tspan></text>
      <text id="right" x="190" y="20" text-anchor="end" font-weight="700" fill-opacity="0.5">9</text>)~");
    const Placement* hits = placement(*def, "hits");
    ASSERT_TRUE(hits && hits->def->text);
    const TextField& f = *hits->def->text;
    // The line break and the runs of spaces collapse to one space, and those at the ends are
    // dropped.
    EXPECT_EQ(f.text, "Hits: 0");
    EXPECT_FLOAT_EQ(f.size, 24);
    EXPECT_TRUE(f.bold);
    EXPECT_EQ(f.color, Color::rgb(0xffff00));
    EXPECT_EQ(f.align, TextField::Align::Center);
    // The anchor becomes the position of the child, so the box is measured from it: centred text
    // has its box evenly on both sides of 0, and right-aligned text ends at 0.
    EXPECT_FLOAT_EQ(hits->keys[0].pose.x, 100);
    EXPECT_FLOAT_EQ(hits->keys[0].pose.y, 50);
    EXPECT_NEAR((f.box.x0 + f.box.x1) / 2, 0, 1e-4) << "a centred box straddles the anchor";
    // The y of an SVG text is its baseline, so the box has to begin above it.
    EXPECT_LT(f.box.y0, 0);

    const TextField& l = *placement(*def, "lines")->def->text;
    // Each tspan that moves down starts a new line of the same field.
    EXPECT_EQ(l.text, "one\ntwo");
    // data-width turns wrapping on and sets the width of the box.
    EXPECT_TRUE(l.wrap);
    EXPECT_FLOAT_EQ(l.box.width(), 150);

    const TextField& r = *placement(*def, "right")->def->text;
    EXPECT_EQ(r.align, TextField::Align::Right);
    EXPECT_NEAR(r.box.x1, 0, 1e-4);
    EXPECT_TRUE(r.bold);
    EXPECT_EQ(r.color.a, 128);

    Stage stage;
    ClipPtr c = Clip::create(def);
    // The live clip starts with the text of the definition.
    EXPECT_EQ(c->child("hits")->text(), "Hits: 0");
}

TEST(SvgChildren, ViewBoxOriginIsNotMoved) {
    // The rect sits in the top left corner of a viewBox that starts at (-100,-50). If the parser
    // shifted that corner to the origin, the point (-95,-45) would miss it.
    ClipDefPtr def = parseSvg(R"~(<svg viewBox="-100 -50 200 100"><rect x="-100" y="-50" width="10" height="10"/></svg>)~",
                              "t.svg", "t");
    EXPECT_TRUE(def->graphic->contains({-95, -45}));
    EXPECT_EQ(def->className, "t");
    EXPECT_EQ(def->totalFrames, 1);
}

// ---- errors ----

TEST(SvgErrors, NameTheFileTheLineAndTheProblem) {
    struct Case {
        std::string text;
        // A part of the message, not the whole of it, so the wording around it may change.
        std::string expected;
    } cases[] = {
        {"<svg viewBox=\"0 0 1 1\">\n<rect width=\"1\"\n</svg>", "art/broken.svg:3: XML does not parse"},
        {"<svg>\n<g>\n  <image href=\"x.png\"/></g></svg>", "art/broken.svg:3: <image>: unsupported element"},
        {"<svg>\n<rect fill=\"url(#nowhere)\" width=\"1\" height=\"1\"/></svg>",
         "art/broken.svg:2: <rect>: fill refers to unknown gradient 'nowhere'"},
        {"<svg>\n\n<rect clip-path=\"url(#c)\"/></svg>", "art/broken.svg:3: <rect>: clip-path is not supported"},
        {"<svg><g style=\"filter:url(#blur)\"/></svg>", "art/broken.svg:1: <g>: filter is not supported"},
        {"<svg><rect mask=\"url(#m)\"/></svg>", "<rect>: mask is not supported"},
        {"<svg><path d=\"M 0 0 L 10\"/></svg>", "<path>: bad path data"},
        {"<svg><path d=\"10 10\"/></svg>", "<path>: bad path data: it must start with a command"},
        {"<svg><rect fill=\"chartreuse-ish\"/></svg>", "unknown colour 'chartreuse-ish'"},
        {"<svg><g transform=\"spin(3)\"/></svg>", "<g>: unknown transform 'spin'"},
        {"<svg><g transform=\"rotate(1 2)\"/></svg>", "rotate() takes"},
        {"<svg><rect data-touch=\"1\"/></svg>", "a control (data-touch) needs an id"},
        {"<svg><rect id=\"a\"/><rect id=\"a\"/></svg>", "duplicate id 'a'"},
        {"<svg><linearGradient id=\"g\" href=\"#missing\"/><rect fill=\"url(#g)\" width=\"1\" height=\"1\"/></svg>",
         "href refers to unknown gradient 'missing'"},
        {"<svg><linearGradient id=\"a\" href=\"#b\"/><linearGradient id=\"b\" href=\"#a\"/>"
         "<rect fill=\"url(#a)\" width=\"1\" height=\"1\"/></svg>", "href chain loops"},
        {"<svg><style>rect{fill:red}</style></svg>", "<style>: unsupported element"},
        {"<svg><use href=\"#a\"/></svg>", "<use>: unsupported element"},
        {"<html/>", "the document must be an <svg>"},
        {"<svg><path d=\"M0 0\" stroke-dasharray=\"4 2\"/></svg>", "stroke-dasharray is not supported"},
    };
    for (const Case& c : cases) {
        std::string msg = errorOf(c.text);
        EXPECT_NE(msg.find(c.expected), std::string::npos) << "document: " << c.text << "\nmessage: " << msg;
        // Many rows leave the file name out of expected, so this checks for each of them that the
        // message begins with it.
        EXPECT_EQ(msg.rfind("art/broken.svg:", 0), 0u) << msg;
    }
}

TEST(SvgErrors, EditorExtrasAndDefinitionsAreIgnored) {
    // A clipPath inside defs is ignored and clip-path="none" is accepted, because neither changes
    // the picture; a clip-path that refers to something is rejected in the test above.
    EXPECT_EQ(errorOf(R"~(<svg xmlns:inkscape="x"><title>t</title><desc/><metadata/>
        <inkscape:namedview/><defs><clipPath id="c"><rect/></clipPath></defs>
        <rect width="1" height="1" fill="none" clip-path="none"/></svg>)~"), "");
}

TEST(SvgErrors, MissingFileThrows) {
    try {
        loadSvg("no/such/picture.svg", "x");
        // Reached only if loadSvg returns. FAIL records the failure and leaves the test without
        // throwing, so the handler below does not see it.
        FAIL() << "no error";
    } catch (const AssetError& e) {
        // The path must be in the message, so that the missing picture can be found from the error
        // alone.
        EXPECT_NE(std::string(e.what()).find("no/such/picture.svg"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace ls
