// SVG pictures as clip definitions: a small, strict subset (docs/assets.md lists it).
//
// Index
//   errors and numbers     line numbers, the number scanner, lengths
//   colours and styles     colour syntax, the cascade of presentation attributes
//   transforms             transform lists, decomposing a child's matrix
//   path data              the d attribute, arcs as cubics, basic shapes
//   gradients              linear and radial gradients with href inheritance
//   the builder            walking the tree into clip definitions
#include "assets/svg.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "assets/library.h"

namespace ls {

namespace {

// ---- errors and numbers ----

class Source {
public:
    // Both arguments are kept as references to the caller's data, not copied, so the text and the
    // file name must outlive the Source. parseSvg meets this by building and using its SvgBuilder
    // within a single call.
    Source(std::string_view text, const std::string& file) : text_(text), file_(file) {}

    int lineAt(ptrdiff_t offset) const {
        if (offset < 0) return 0;
        size_t end = std::min(size_t(offset), text_.size());
        int line = 1;
        for (size_t i = 0; i < end; ++i)
            if (text_[i] == '\n') ++line;
        return line;
    }
    // Callers depend on this not returning: attrLength would otherwise hand back an unset number,
    // and the url case in textDef would run past the end of its switch. Keep it throwing.
    [[noreturn]] void fail(const pugi::xml_node& node, const std::string& what) const {
        std::ostringstream s;
        s << file_ << ":" << lineAt(node.offset_debug()) << ": <" << node.name() << ">: " << what;
        throw AssetError(s.str());
    }
    const std::string& file() const { return file_; }

private:
    std::string_view text_;
    const std::string& file_;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Reads numbers in the SVG grammar: "10-5", "1.5.5" and "1e3" all scan as expected; commas
// and white space separate.
class Scanner {
public:
    explicit Scanner(std::string_view s) : s_(s) {}

    void skipSeparators() {
        while (i_ < s_.size() && (isSpace(s_[i_]) || s_[i_] == ',')) ++i_;
    }
    void skipSpaces() {
        while (i_ < s_.size() && isSpace(s_[i_])) ++i_;
    }
    // atEnd(), peek() and take() step over separators before they look, and the last two report
    // the end of the text as '\0'. rest() does not skip, so straight after number() it shows the
    // character that touches the number. parseLength and parseColor read units and percent signs
    // that way.
    bool atEnd() { skipSeparators(); return i_ >= s_.size(); }
    char peek() { skipSeparators(); return i_ < s_.size() ? s_[i_] : '\0'; }
    char take() { skipSeparators(); return i_ < s_.size() ? s_[i_++] : '\0'; }
    bool startsNumber() {
        char c = peek();
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
    }
    // Finds the extent of the number by hand and moves the position only once a whole number is
    // accepted. On failure only the separators before it have been passed, so the caller can still
    // look at the character that stopped it. A second dot ends the number: "1.5.5" gives 1.5, and
    // the next call gives .5.
    bool number(float& out) {
        skipSeparators();
        size_t start = i_, j = i_;
        if (j < s_.size() && (s_[j] == '+' || s_[j] == '-')) ++j;
        bool digits = false;
        while (j < s_.size() && std::isdigit(uint8_t(s_[j]))) { ++j; digits = true; }
        if (j < s_.size() && s_[j] == '.') {
            ++j;
            while (j < s_.size() && std::isdigit(uint8_t(s_[j]))) { ++j; digits = true; }
        }
        if (!digits) return false;
        // An exponent is taken only when a digit follows the e and its optional sign. In "2em" the
        // number is therefore 2 and "em" is left as a unit, which parseLength then refuses.
        if (j < s_.size() && (s_[j] == 'e' || s_[j] == 'E')) {
            size_t k = j + 1;
            if (k < s_.size() && (s_[k] == '+' || s_[k] == '-')) ++k;
            if (k < s_.size() && std::isdigit(uint8_t(s_[k]))) {
                while (k < s_.size() && std::isdigit(uint8_t(s_[k]))) ++k;
                j = k;
            }
        }
        // strtof needs a terminated string and the view has no terminator of its own, so the exact
        // slice is copied first.
        out = std::strtof(std::string(s_.substr(start, j - start)).c_str(), nullptr);
        i_ = j;
        return true;
    }
    // An arc flag is a single 0 or 1, possibly with no separator after it.
    bool flag(bool& out) {
        // Exactly one character is consumed, where number() would swallow a whole run of digits.
        // In the packed arc data "0110" two flag() calls read 0 and 1, and number() then reads 10.
        char c = peek();
        if (c != '0' && c != '1') return false;
        out = c == '1';
        ++i_;
        return true;
    }
    std::string_view rest() const { return s_.substr(i_); }
    void advance(size_t n) { i_ += n; }

private:
    std::string_view s_;
    size_t i_ = 0;
};

std::string trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// A length: a number with an optional "px" (or "%" of `percentOf`). False if malformed.
bool parseLength(std::string_view text, float percentOf, float& out) {
    // The scanner only views this trimmed copy, so the copy has to live as long as the scanner.
    // `out` is written on success only, which lets readViewBox keep its zero default when an
    // attribute is absent or malformed.
    std::string t = trimmed(text);
    Scanner sc(t);
    float v;
    if (!sc.number(v)) return false;
    std::string unit = trimmed(sc.rest());
    if (unit.empty() || unit == "px") out = v;
    else if (unit == "%") out = v / 100 * percentOf;
    else return false;
    return true;
}

// ---- colours and styles ----

struct NamedColor {
    const char* name;
    uint32_t rgb;
};
constexpr NamedColor kNamedColors[] = {
    {"black", 0x000000},   {"white", 0xffffff},  {"red", 0xff0000},     {"lime", 0x00ff00},
    {"green", 0x008000},   {"blue", 0x0000ff},   {"yellow", 0xffff00},  {"cyan", 0x00ffff},
    {"aqua", 0x00ffff},    {"magenta", 0xff00ff}, {"fuchsia", 0xff00ff}, {"silver", 0xc0c0c0},
    {"gray", 0x808080},    {"grey", 0x808080},   {"maroon", 0x800000},  {"olive", 0x808000},
    {"purple", 0x800080},  {"teal", 0x008080},   {"navy", 0x000080},    {"orange", 0xffa500},
    {"brown", 0xa52a2a},   {"pink", 0xffc0cb},   {"gold", 0xffd700},    {"tan", 0xd2b48c},
    {"darkgray", 0xa9a9a9}, {"darkgrey", 0xa9a9a9}, {"lightgray", 0xd3d3d3},
    {"lightgrey", 0xd3d3d3}, {"darkgreen", 0x006400}, {"darkred", 0x8b0000},
    {"skyblue", 0x87ceeb}, {"beige", 0xf5f5dc},  {"khaki", 0xf0e68c},   {"wheat", 0xf5deb3},
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Parses #rgb, #rrggbb, #rrggbbaa, rgb()/rgba() and the named colours above.
bool parseColor(std::string_view text, Color& out) {
    std::string t = trimmed(text);
    if (t.empty()) return false;
    if (t[0] == '#') {
        std::vector<int> d;
        for (size_t i = 1; i < t.size(); ++i) {
            int h = hexDigit(t[i]);
            if (h < 0) return false;
            d.push_back(h);
        }
        // Multiplying by 17 doubles a hex digit: 8 becomes 136, the same as 0x88, and f becomes
        // 255. A lone digit therefore still reaches the full range.
        if (d.size() == 3) {
            out = {uint8_t(d[0] * 17), uint8_t(d[1] * 17), uint8_t(d[2] * 17), 255};
            return true;
        }
        // Pairs of digits make the bytes, and the fourth pair is alpha, opaque when absent. Any
        // other digit count, four included, is refused.
        if (d.size() == 6 || d.size() == 8) {
            auto byte = [&](size_t i) { return uint8_t(d[i] * 16 + d[i + 1]); };
            out = {byte(0), byte(2), byte(4), d.size() == 8 ? byte(6) : uint8_t(255)};
            return true;
        }
        return false;
    }
    // Both spellings share one path: three channels are required and a fourth is optional under
    // either name. Commas and spaces are interchangeable because the scanner treats them alike.
    if (t.rfind("rgb(", 0) == 0 || t.rfind("rgba(", 0) == 0) {
        size_t open = t.find('('), close = t.rfind(')');
        if (close == std::string::npos || close < open) return false;
        Scanner sc(std::string_view(t).substr(open + 1, close - open - 1));
        // Alpha starts at 1, so a three-channel colour comes out opaque. Colour channels are held
        // on a 0 to 255 scale and alpha on 0 to 1 until the final conversion.
        float ch[4] = {0, 0, 0, 1};
        int n = 0;
        while (n < 4 && sc.number(ch[n])) {
            if (sc.rest().size() && sc.rest()[0] == '%') {
                // A percent sign must touch its number. 100% of a colour channel becomes 255,
                // while 50% alpha becomes 0.5, which suits the different scales of the two.
                ch[n] = n < 3 ? ch[n] * 2.55f : ch[n] / 100;
                sc.advance(1);
            }
            ++n;
        }
        // Leftover text means a malformed colour, not something to ignore. Channels outside the
        // range are accepted and clamped below, so 300 becomes 255.
        if (n < 3 || !sc.atEnd()) return false;
        auto clampByte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f))); };
        out = {clampByte(ch[0]), clampByte(ch[1]), clampByte(ch[2]), clampByte(ch[3] * 255)};
        return true;
    }
    // Names match without regard to case. One that is not in the table returns false, which the
    // callers turn into an error with a line number.
    std::string lower;
    for (char c : t) lower += char(std::tolower(uint8_t(c)));
    for (const NamedColor& nc : kNamedColors)
        if (lower == nc.name) {
            out = Color::rgb(nc.rgb);
            return true;
        }
    return false;
}

// A fill or stroke as written: none, a colour, the current colour or a url(#id) reference.
struct PaintValue {
    // Current and Url stay unresolved here, because what they mean depends on the shape being
    // painted: its own `color`, its bounds and its matrix. makePaint settles them for each shape.
    // For Url, `url` holds the id without the '#'.
    enum class Kind : uint8_t { None, Color, Current, Url };
    Kind kind = Kind::None;
    Color color;
    std::string url;
};

// The inherited properties in force at an element.
struct Style {
    // These are the values at the top of the document before an element sets anything: black fill
    // and no stroke. The struct is copied at each level of the walk, so a change made by one
    // element reaches its descendants but not its siblings.
    PaintValue fill{PaintValue::Kind::Color, Color::rgb(0x000000), {}};
    PaintValue stroke;
    Color currentColor = Color::rgb(0x000000);
    float fillOpacity = 1, strokeOpacity = 1;
    StrokeStyle strokeStyle;
    FillRule fillRule = FillRule::NonZero;
    bool hidden = false;  // visibility: hidden
    float fontSize = 16;
    bool bold = false;
    TextField::Align anchor = TextField::Align::Left;
};

// Properties of one element: presentation attributes, overridden by its style="" entries.
using Properties = std::map<std::string, std::string, std::less<>>;

// Only these names are read as plain attributes. Entries of a style="" attribute are stored
// whatever their name, and those nobody looks up have no effect.
constexpr const char* kPropertyNames[] = {
    "fill", "stroke", "stroke-width", "stroke-linecap", "stroke-linejoin", "stroke-miterlimit",
    "fill-rule", "opacity", "fill-opacity", "stroke-opacity", "display", "visibility", "color",
    "font-size", "font-weight", "text-anchor", "stop-color", "stop-opacity", "clip-path", "mask",
    "filter", "stroke-dasharray", "marker-start", "marker-mid", "marker-end", "marker"};

// Attributes go into the map first and style entries are written over them, which gives style=""
// its precedence. Declarations without a colon are skipped, and a missing semicolon after the last
// one is fine.
Properties propertiesOf(const pugi::xml_node& node) {
    Properties props;
    for (const char* name : kPropertyNames)
        if (pugi::xml_attribute a = node.attribute(name)) props[name] = trimmed(a.value());
    std::string_view style = node.attribute("style").value();
    while (!style.empty()) {
        size_t semi = style.find(';');
        std::string_view decl = style.substr(0, semi);
        size_t colon = decl.find(':');
        if (colon != std::string_view::npos) {
            std::string key = trimmed(decl.substr(0, colon));
            for (char& c : key) c = char(std::tolower(uint8_t(c)));
            props[key] = trimmed(decl.substr(colon + 1));
        }
        if (semi == std::string_view::npos) break;
        style.remove_prefix(semi + 1);
    }
    // Dropping "inherit" after both sources are merged leaves the property unset, so the value
    // copied from the parent's style stays in force. It also means that style="fill:inherit"
    // cancels a fill attribute on the same element.
    for (auto it = props.begin(); it != props.end();)
        it = it->second == "inherit" ? props.erase(it) : std::next(it);
    return props;
}

// The pointer refers into the map and is valid only while that map lives. Null means the element
// does not set the property.
const std::string* prop(const Properties& p, std::string_view key) {
    auto it = p.find(key);
    return it == p.end() ? nullptr : &it->second;
}

// ---- transforms ----

Matrix parseTransform(const Source& src, const pugi::xml_node& node, std::string_view text) {
    // Each transform is multiplied on the right, so the last one written acts on a point first.
    // With "translate(10,0) scale(2)", x = 1 is doubled to 2 and then moved to 12. An empty list
    // gives the identity.
    Matrix m;
    Scanner sc(text);
    while (!sc.atEnd()) {
        std::string name;
        while (!sc.rest().empty() && std::isalpha(uint8_t(sc.rest()[0]))) {
            name += sc.rest()[0];
            sc.advance(1);
        }
        sc.skipSpaces();
        if (name.empty() || sc.take() != '(') src.fail(node, "malformed transform '" + std::string(text) + "'");
        std::vector<float> args;
        float v;
        while (sc.number(v)) args.push_back(v);
        if (sc.take() != ')') src.fail(node, "malformed transform '" + std::string(text) + "'");
        auto need = [&](size_t lo, size_t hi) {
            if (args.size() < lo || args.size() > hi)
                src.fail(node, name + "() takes " + std::to_string(lo) +
                                   (lo == hi ? "" : " to " + std::to_string(hi)) + " numbers");
        };
        Matrix t;
        if (name == "matrix") {
            need(6, 6);
            t = {args[0], args[1], args[2], args[3], args[4], args[5]};
        } else if (name == "translate") {
            need(1, 2);
            t = Matrix::translate(args[0], args.size() > 1 ? args[1] : 0);
        } else if (name == "scale") {
            need(1, 2);
            t = Matrix::scale(args[0], args.size() > 1 ? args[1] : args[0]);
        } else if (name == "rotate") {
            // rotate() takes an angle, or an angle and a full centre. Two numbers fall inside the
            // 1 to 3 range below, so they are sent to a check that cannot pass for them.
            if (args.size() == 2) need(1, 1);
            need(1, 3);
            t = Matrix::rotate(args[0]);
            // Moves the centre to the origin, rotates, and moves it back, so the given point stays
            // where it is.
            if (args.size() == 3)
                t = Matrix::translate(args[1], args[2]) * t * Matrix::translate(-args[1], -args[2]);
        } else if (name == "skewX") {
            need(1, 1);
            t = {1, 0, std::tan(args[0] * float(M_PI / 180)), 1, 0, 0};
        } else if (name == "skewY") {
            need(1, 1);
            t = {1, std::tan(args[0] * float(M_PI / 180)), 0, 1, 0, 0};
        } else {
            src.fail(node, "unknown transform '" + name + "'");
        }
        m = m * t;
    }
    return m;
}

// A matrix without skew as a display pose; false when it skews (columns not perpendicular).
bool decompose(const Matrix& m, Pose& pose) {
    // `sx` is the length of the transformed x axis and `len2` that of the y axis. Their dot
    // product is compared with the product of the lengths, so the tolerance is on the angle
    // between the axes and does not depend on the scale. When this returns false the pose is
    // untouched.
    float sx = std::sqrt(m.a * m.a + m.b * m.b);
    float len2 = std::sqrt(m.c * m.c + m.d * m.d);
    float dot = m.a * m.c + m.b * m.d;
    if (sx > 0 && len2 > 0 && std::fabs(dot) > 1e-4f * sx * len2) return false;
    float rot = sx > 0 ? std::atan2(m.b, m.a) : 0.0f;
    float cs = std::cos(rot), sn = std::sin(rot);
    pose.x = m.tx;
    pose.y = m.ty;
    pose.scaleX = sx;
    // Turning the y axis back by the rotation leaves its signed length, so a mirror shows up as a
    // negative scaleY. scale(-1,1) becomes a rotation of 180 degrees with scaleX 1 and scaleY -1,
    // which is the same mapping.
    pose.scaleY = cs * m.d - sn * m.c;
    pose.rotation = rot * float(180 / M_PI);
    return true;
}

// ---- path data ----

// Appends an elliptical arc from `from` as cubic curves (the endpoint parameterisation of
// the SVG arc, split into pieces of at most 90 degrees).
void arcTo(Path& p, Vec2 from, float rx, float ry, float phiDeg, bool large, bool sweep, Vec2 to) {
    // An arc that ends where it starts draws nothing. The centre formulas need two distinct
    // points, so this case has to leave first.
    if (from.x == to.x && from.y == to.y) return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // With a zero radius there is no ellipse, and the arc becomes a straight line. This also keeps
    // the divisions by the radii below away from zero.
    if (rx == 0 || ry == 0) {
        p.lineTo(to.x, to.y);
        return;
    }
    double phi = phiDeg * M_PI / 180, cp = std::cos(phi), sp = std::sin(phi);
    double dx = (from.x - to.x) / 2.0, dy = (from.y - to.y) / 2.0;
    double x1 = cp * dx + sp * dy, y1 = -sp * dx + cp * dy;
    // `lambda` above 1 means the radii are too short to span the two points, and both are then
    // enlarged by its square root. From (0,0) to (20,0) with radius 5, x1 is -10 and lambda is 4,
    // so the radius becomes 10, just enough for a half circle.
    double lambda = (x1 * x1) / (double(rx) * rx) + (y1 * y1) / (double(ry) * ry);
    double Rx = rx, Ry = ry;
    if (lambda > 1) {
        Rx *= std::sqrt(lambda);
        Ry *= std::sqrt(lambda);
    }
    double num = Rx * Rx * Ry * Ry - Rx * Rx * y1 * y1 - Ry * Ry * x1 * x1;
    double den = Rx * Rx * y1 * y1 + Ry * Ry * x1 * x1;
    // Rounding can push the quotient slightly below zero when the radii only just fit, so it is
    // held at zero before the root. Two ellipses pass through both points, and the sign of `co`
    // picks the centre that matches the two flags.
    double co = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    if (large == sweep) co = -co;
    double cxp = co * Rx * y1 / Ry, cyp = -co * Ry * x1 / Rx;
    double cx = cp * cxp - sp * cyp + (from.x + to.x) / 2.0;
    double cy = sp * cxp + cp * cyp + (from.y + to.y) / 2.0;
    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    double th1 = angle(1, 0, (x1 - cxp) / Rx, (y1 - cyp) / Ry);
    // The angle between the two end directions comes back between -180 and 180 degrees. The next
    // two lines add or remove a full turn so that its sign follows `sweep`, which is also how the
    // long way round is reached.
    double dth = angle((x1 - cxp) / Rx, (y1 - cyp) / Ry, (-x1 - cxp) / Rx, (-y1 - cyp) / Ry);
    if (!sweep && dth > 0) dth -= 2 * M_PI;
    if (sweep && dth < 0) dth += 2 * M_PI;
    // The small subtraction stops rounding from adding a piece: a half circle is 2 quarter turns,
    // and a quotient a hair above 2 must not become 3. At least one piece is made even for a tiny
    // angle.
    int pieces = std::max(1, int(std::ceil(std::fabs(dth) / (M_PI / 2) - 1e-9)));
    // `k` is the length of the control handles relative to the radius for a cubic that follows one
    // piece. For a quarter turn it is 4/3 * tan(22.5 degrees), about 0.5523. It takes the sign of
    // `step`, so the handles point the right way for either direction.
    double step = dth / pieces, k = 4.0 / 3.0 * std::tan(step / 4);
    auto point = [&](double t, double ox, double oy) {
        // A point on the ellipse at angle t, offset along the tangent by (ox, oy) in the
        // ellipse's own axes, rotated into user space.
        double ex = Rx * std::cos(t) + ox, ey = Ry * std::sin(t) + oy;
        return Vec2{float(cp * ex - sp * ey + cx), float(sp * ex + cp * ey + cy)};
    };
    double t = th1;
    for (int i = 0; i < pieces; ++i) {
        double t2 = t + step;
        Vec2 c1 = point(t, -k * Rx * std::sin(t), k * Ry * std::cos(t));
        Vec2 c2 = point(t2, k * Rx * std::sin(t2), -k * Ry * std::cos(t2));
        // The last piece ends on the exact point given, not the computed one, so rounding leaves
        // no gap before the next segment.
        Vec2 e = i + 1 == pieces ? to : point(t2, 0, 0);
        p.cubicTo(c1.x, c1.y, c2.x, c2.y, e.x, e.y);
        t = t2;
    }
}

// Reads commands one at a time while keeping the current point, the start of the subpath and the
// last control point. Each case reads its numbers before it draws, and malformed data throws, so a
// partly read path is not returned.
Path parsePathData(const Source& src, const pugi::xml_node& node, std::string_view d) {
    Path p;
    Scanner sc(d);
    Vec2 cur, start, lastCtrl;
    char cmd = 0, prevCmd = 0;
    bool open = false;  // a subpath has been started since the last close
    auto bad = [&](const std::string& why) { src.fail(node, "bad path data: " + why); };
    auto num = [&]() {
        float v;
        if (!sc.number(v)) bad(std::string("expected a number after '") + cmd + "'");
        return v;
    };
    // After a close, a drawing command may follow without a move. The path then needs a new
    // subpath at the current point, which Z has set to the old start. At the beginning of the data
    // the current point is (0,0).
    auto ensureStart = [&]() {
        if (!open) {
            p.moveTo(cur.x, cur.y);
            start = cur;
            open = true;
        }
    };
    while (!sc.atEnd()) {
        // A number where a command could stand repeats the previous command. "M0 0 10 0 10 10" is
        // one move and two lines, because M changes to L for the extra pairs, and m to l.
        if (std::isalpha(uint8_t(sc.peek()))) {
            cmd = sc.take();
        } else if (cmd == 0) {
            bad("it must start with a command");
        } else if (cmd == 'M') {
            cmd = 'L';  // coordinates after a move are line-tos
        } else if (cmd == 'm') {
            cmd = 'l';
        } else if (cmd == 'Z' || cmd == 'z') {
            bad("numbers after 'Z'");
        }
        // Relative commands add their numbers to the current point as it was before the command.
        // In a curve the control points and the end point therefore share one base.
        bool rel = std::islower(uint8_t(cmd));
        Vec2 base = rel ? cur : Vec2{0, 0};
        char up = char(std::toupper(uint8_t(cmd)));
        switch (up) {
            case 'M': {
                // The numbers are read in separate declarators because those run left to right.
                // Calls to num() placed directly among function arguments could run in another
                // order and swap x and y.
                float x = num(), y = num();
                cur = {base.x + x, base.y + y};
                p.moveTo(cur.x, cur.y);
                start = cur;
                open = true;
                break;
            }
            case 'L': {
                float x = num(), y = num();
                ensureStart();
                cur = {base.x + x, base.y + y};
                p.lineTo(cur.x, cur.y);
                break;
            }
            case 'H': {
                float x = num();
                ensureStart();
                cur.x = base.x + x;
                p.lineTo(cur.x, cur.y);
                break;
            }
            case 'V': {
                float y = num();
                ensureStart();
                cur.y = base.y + y;
                p.lineTo(cur.x, cur.y);
                break;
            }
            case 'C': case 'S': {
                Vec2 c1;
                char prevUp = char(std::toupper(uint8_t(prevCmd)));
                if (up == 'C') {
                    float x = num(), y = num();
                    c1 = {base.x + x, base.y + y};
                } else {
                    // A smooth curve mirrors the last control point through the current point:
                    // with the current point at (10,10) and the control at (8,6) it gives (12,14).
                    // If the command before was not a cubic, `lastCtrl` is stale or belongs to
                    // another kind of curve, and the current point is used.
                    c1 = (prevUp == 'C' || prevUp == 'S') ? cur * 2 - lastCtrl : cur;
                }
                float x2 = num(), y2 = num(), x = num(), y = num();
                ensureStart();
                Vec2 c2{base.x + x2, base.y + y2}, e{base.x + x, base.y + y};
                p.cubicTo(c1.x, c1.y, c2.x, c2.y, e.x, e.y);
                lastCtrl = c2;
                cur = e;
                break;
            }
            case 'Q': case 'T': {
                Vec2 c;
                char prevUp = char(std::toupper(uint8_t(prevCmd)));
                if (up == 'Q') {
                    float x = num(), y = num();
                    c = {base.x + x, base.y + y};
                } else {
                    // The mirrored point is stored as `lastCtrl` below, so a row of T commands
                    // keeps reflecting from one to the next.
                    c = (prevUp == 'Q' || prevUp == 'T') ? cur * 2 - lastCtrl : cur;
                }
                float x = num(), y = num();
                ensureStart();
                Vec2 e{base.x + x, base.y + y};
                p.quadTo(c.x, c.y, e.x, e.y);
                lastCtrl = c;
                cur = e;
                break;
            }
            case 'A': {
                float rx = num(), ry = num(), phi = num();
                bool large, sweep;
                if (!sc.flag(large) || !sc.flag(sweep)) bad("arc flags must be 0 or 1");
                float x = num(), y = num();
                ensureStart();
                Vec2 e{base.x + x, base.y + y};
                arcTo(p, cur, rx, ry, phi, large, sweep, e);
                cur = e;
                break;
            }
            case 'Z': {
                // A second Z in a row finds no open subpath and adds nothing. The current point
                // returns to the start, so a relative command after it measures from there.
                if (open) p.close();
                cur = start;
                open = false;
                break;
            }
            default:
                bad(std::string("unknown command '") + cmd + "'");
        }
        // Holds the command that really ran, including an L implied by extra pairs after M. The S
        // and T cases depend on it to decide whether there is a control point to mirror.
        prevCmd = cmd;
    }
    return p;
}

// A rectangle with corners of radii rx, ry (already clamped to half the sides).
Path roundedRect(float x, float y, float w, float h, float rx, float ry) {
    Path p;
    // A missing or negative radius on either axis gives square corners.
    if (rx <= 0 || ry <= 0) return p.rect(x, y, w, h), p;
    // The handle length, relative to the radius, with which one cubic follows a quarter of an
    // ellipse.
    const float k = 0.5522847498f;
    float kx = rx * k, ky = ry * k;
    p.moveTo(x + rx, y);
    p.lineTo(x + w - rx, y);
    p.cubicTo(x + w - rx + kx, y, x + w, y + ry - ky, x + w, y + ry);
    p.lineTo(x + w, y + h - ry);
    p.cubicTo(x + w, y + h - ry + ky, x + w - rx + kx, y + h, x + w - rx, y + h);
    p.lineTo(x + rx, y + h);
    p.cubicTo(x + rx - kx, y + h, x, y + h - ry + ky, x, y + h - ry);
    p.lineTo(x, y + ry);
    p.cubicTo(x, y + ry - ky, x + rx - kx, y, x + rx, y);
    p.close();
    return p;
}

// Reads to the end of the attribute and fails on anything that is not a number, so a typo is not
// taken for a shorter list. A missing attribute gives an empty list, and the caller decides
// whether that is acceptable.
std::vector<float> numberList(const Source& src, const pugi::xml_node& node, const char* attr) {
    std::vector<float> out;
    std::string_view text = node.attribute(attr).value();
    Scanner sc(text);
    float v;
    while (sc.number(v)) out.push_back(v);
    if (!sc.atEnd()) src.fail(node, std::string("malformed ") + attr + " '" + std::string(text) + "'");
    return out;
}

// ---- gradients ----

// ---- the builder ----

// What is being filled in for one clip definition.
struct ClipUnderConstruction {
    std::shared_ptr<ClipDef> def;
    std::vector<Shape> shapes;          // the current run of anonymous drawing
    bool runIsGraphic = true;           // no child placed yet: the run is the clip's picture
    int unnamedRuns = 0;
    std::set<std::string, std::less<>> names;
};

// The walk's state within one clip: the matrix from the element's user space to the clip's
// local space, the opacity of anonymous groups since the clip, the inherited style.
struct Context {
    Matrix ctm;
    float groupAlpha = 1;
    Style style;
};

// Anonymous shapes gather in the current clip's run, while elements with an id and text fields
// become child clips. The builder holds state for one document, including the gradient table and
// the parsed tree that the table points into.
class SvgBuilder {
public:
    SvgBuilder(std::string_view text, const std::string& file) : text_(text), src_(text, file) {}

    // The order matters: the view size is the base for percentages, and the gradient table has to
    // be complete before the first style is read, because parsePaint rejects an unknown id at
    // once. The root's own properties form the style its children inherit.
    ClipDefPtr build(const std::string& className) {
        pugi::xml_parse_result r =
            doc_.load_buffer(text_.data(), text_.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!r) {
            std::ostringstream s;
            s << src_.file() << ":" << src_.lineAt(r.offset) << ": XML does not parse: "
              << r.description();
            throw AssetError(s.str());
        }
        pugi::xml_node root = doc_.document_element();
        if (std::strcmp(root.name(), "svg") != 0) src_.fail(root, "the document must be an <svg>");
        readViewBox(root);
        collectGradients(root);
        ClipUnderConstruction top;
        top.def = std::make_shared<ClipDef>();
        top.def->className = className;
        if (root.attribute("data-touch").as_int() == 1) top.def->touchTarget = true;
        Context ctx;
        applyStyle(root, ctx, propertiesOf(root));
        for (pugi::xml_node c : root.children()) walk(c, ctx, top, className);
        return finish(top);
    }

private:
    // ---- document ----
    void readViewBox(const pugi::xml_node& root) {
        // Only the width and height are kept, as the base for percentage lengths. Without a
        // viewBox the root's own size serves instead, and a percentage there resolves against 0.
        if (pugi::xml_attribute vb = root.attribute("viewBox")) {
            std::vector<float> v = numberList(src_, root, "viewBox");
            if (v.size() != 4 || v[2] < 0 || v[3] < 0) src_.fail(root, "viewBox needs x y width height");
            viewW_ = v[2];
            viewH_ = v[3];
        } else {
            parseLength(root.attribute("width").value(), 0, viewW_);
            parseLength(root.attribute("height").value(), 0, viewH_);
        }
    }

    // Searches the whole tree, not just defs, so a shape may refer to a gradient written after it.
    // If an id is repeated, the later gradient replaces the earlier one.
    void collectGradients(const pugi::xml_node& n) {
        for (pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            std::string_view name = c.name();
            if ((name == "linearGradient" || name == "radialGradient") && c.attribute("id"))
                gradients_[c.attribute("id").value()] = c;
            collectGradients(c);
        }
    }

    // ---- style ----
    PaintValue parsePaint(const pugi::xml_node& node, const std::string& what, const std::string& v) {
        // A new PaintValue has kind None, so "none" and "transparent" simply return it. This
        // replaces an inherited paint, unlike a missing property, which leaves the parent's in
        // place.
        PaintValue p;
        if (v == "none" || v == "transparent") return p;
        if (v == "currentColor") { p.kind = PaintValue::Kind::Current; return p; }
        // The reference may be quoted, as in url('#g'), and anything after the closing bracket is
        // ignored. Only ids within the same document are accepted.
        if (v.rfind("url(", 0) == 0) {
            size_t close = v.find(')');
            std::string ref = trimmed(std::string_view(v).substr(4, close == std::string::npos ? std::string::npos : close - 4));
            if (!ref.empty() && (ref.front() == '\'' || ref.front() == '"')) ref = ref.substr(1, ref.size() - 2);
            if (ref.empty() || ref[0] != '#') src_.fail(node, what + " must refer to '#id': '" + v + "'");
            p.kind = PaintValue::Kind::Url;
            p.url = ref.substr(1);
            // Checking here reports the element that holds the bad reference, and makePaint can
            // then use at() without a further test.
            if (!gradients_.count(p.url))
                src_.fail(node, what + " refers to unknown gradient '" + p.url + "'");
            return p;
        }
        p.kind = PaintValue::Kind::Color;
        if (!parseColor(v, p.color)) src_.fail(node, "unknown colour '" + v + "' in " + what);
        return p;
    }

    // Percentages are taken of 1, so an opacity of 50% reads as 0.5.
    float parseNumberProp(const pugi::xml_node& node, const std::string& what, const std::string& v) {
        float out;
        if (!parseLength(v, 1, out)) src_.fail(node, "malformed " + what + " '" + v + "'");
        return out;
    }

    float parseOpacity(const pugi::xml_node& node, const std::string& what, const std::string& v) {
        return std::clamp(parseNumberProp(node, what, v), 0.0f, 1.0f);
    }

    // Applies the inherited properties of an element to the context's style.
    void applyStyle(const pugi::xml_node& node, Context& ctx, const Properties& props) {
        // `ctx` is already a copy of the parent's context, so only the properties present need
        // writing. Opacity and display are left out because they do not inherit as values; walk()
        // deals with them.
        Style& s = ctx.style;
        // These would change the picture visibly, so they stop the load instead of being dropped
        // without a word. "none" passes because it asks for nothing.
        for (const char* unsupported : {"clip-path", "mask", "filter", "marker-start", "marker-mid",
                                        "marker-end", "marker"})
            if (const std::string* v = prop(props, unsupported); v && *v != "none")
                src_.fail(node, std::string(unsupported) + " is not supported");
        if (const std::string* v = prop(props, "stroke-dasharray"); v && *v != "none")
            src_.fail(node, "stroke-dasharray is not supported");
        if (const std::string* v = prop(props, "color")) {
            if (!parseColor(*v, s.currentColor)) src_.fail(node, "unknown colour '" + *v + "'");
        }
        if (const std::string* v = prop(props, "fill")) s.fill = parsePaint(node, "fill", *v);
        if (const std::string* v = prop(props, "stroke")) s.stroke = parsePaint(node, "stroke", *v);
        if (const std::string* v = prop(props, "fill-opacity")) s.fillOpacity = parseOpacity(node, "fill-opacity", *v);
        if (const std::string* v = prop(props, "stroke-opacity")) s.strokeOpacity = parseOpacity(node, "stroke-opacity", *v);
        if (const std::string* v = prop(props, "stroke-width")) s.strokeStyle.width = std::max(0.0f, parseNumberProp(node, "stroke-width", *v));
        if (const std::string* v = prop(props, "stroke-miterlimit")) s.strokeStyle.miterLimit = std::max(1.0f, parseNumberProp(node, "stroke-miterlimit", *v));
        if (const std::string* v = prop(props, "stroke-linecap")) {
            if (*v == "butt") s.strokeStyle.cap = LineCap::Butt;
            else if (*v == "round") s.strokeStyle.cap = LineCap::Round;
            else if (*v == "square") s.strokeStyle.cap = LineCap::Square;
            else src_.fail(node, "unknown stroke-linecap '" + *v + "'");
        }
        if (const std::string* v = prop(props, "stroke-linejoin")) {
            if (*v == "miter" || *v == "miter-clip" || *v == "arcs") s.strokeStyle.join = LineJoin::Miter;
            else if (*v == "round") s.strokeStyle.join = LineJoin::Round;
            else if (*v == "bevel") s.strokeStyle.join = LineJoin::Bevel;
            else src_.fail(node, "unknown stroke-linejoin '" + *v + "'");
        }
        if (const std::string* v = prop(props, "fill-rule")) {
            if (*v == "nonzero") s.fillRule = FillRule::NonZero;
            else if (*v == "evenodd") s.fillRule = FillRule::EvenOdd;
            else src_.fail(node, "unknown fill-rule '" + *v + "'");
        }
        // Any other value clears the flag, so an element can undo the hidden state it inherited.
        if (const std::string* v = prop(props, "visibility"))
            s.hidden = *v == "hidden" || *v == "collapse";
        if (const std::string* v = prop(props, "font-size")) s.fontSize = parseNumberProp(node, "font-size", *v);
        // Words that are not numbers, such as "normal", read as 0 and so are not bold. Numeric
        // weights count as bold from 600 up.
        if (const std::string* v = prop(props, "font-weight"))
            s.bold = *v == "bold" || *v == "bolder" || std::atoi(v->c_str()) >= 600;
        if (const std::string* v = prop(props, "text-anchor")) {
            if (*v == "start") s.anchor = TextField::Align::Left;
            else if (*v == "middle") s.anchor = TextField::Align::Center;
            else if (*v == "end") s.anchor = TextField::Align::Right;
            else src_.fail(node, "unknown text-anchor '" + *v + "'");
        }
    }

    // ---- paints ----
    // The attribute of a gradient, looked up along its href chain.
    pugi::xml_attribute gradientAttr(pugi::xml_node g, const char* name) {
        // The gradient's own attribute wins, then that of the nearest gradient along the chain. An
        // empty result means nobody sets it, and the caller applies its default. `seen` must last
        // for the whole lookup, since hrefOf uses it to notice a loop.
        std::set<std::string> seen;
        while (g) {
            if (pugi::xml_attribute a = g.attribute(name)) return a;
            g = hrefOf(g, seen);
        }
        return {};
    }

    // The plain href is preferred over xlink:href. An absent or empty one ends the chain with a
    // null node, while a reference to something that is not a known gradient is an error.
    pugi::xml_node hrefOf(const pugi::xml_node& g, std::set<std::string>& seen) {
        const char* href = g.attribute("href") ? g.attribute("href").value()
                                               : g.attribute("xlink:href").value();
        if (!*href) return {};
        if (href[0] != '#') src_.fail(g, std::string("href must refer to '#id': '") + href + "'");
        auto it = gradients_.find(href + 1);
        if (it == gradients_.end()) src_.fail(g, std::string("href refers to unknown gradient '") + (href + 1) + "'");
        // Each target may be entered once per lookup. If a points to b and b to a, the third step
        // tries to insert b again and fails, where the loop would otherwise run for good.
        if (!seen.insert(href + 1).second) src_.fail(g, "href chain loops");
        return it->second;
    }

    // Stops come from the first gradient in the chain that has some of its own; they are not
    // merged with those further along. An empty result means that nothing is painted.
    std::vector<GradientStop> gradientStops(pugi::xml_node g, float opacity) {
        std::set<std::string> seen;
        while (g && !g.child("stop")) g = hrefOf(g, seen);
        std::vector<GradientStop> stops;
        if (!g) return stops;
        float last = 0;
        for (pugi::xml_node s : g.children("stop")) {
            Properties props = propertiesOf(s);
            GradientStop stop;
            float off = 0;
            std::string offText = s.attribute("offset").value();
            if (!offText.empty() && !parseLength(offText, 1, off))
                src_.fail(s, "malformed offset '" + offText + "'");
            // Offsets may not go backwards, so each is raised to at least the one before. Offsets
            // 0.6 and 0.4 become 0.6 and 0.6, a hard edge.
            stop.offset = std::max(last, std::clamp(off, 0.0f, 1.0f));
            last = stop.offset;
            stop.color = Color::rgb(0x000000);
            if (const std::string* c = prop(props, "stop-color"))
                if (!parseColor(*c, stop.color)) src_.fail(s, "unknown colour '" + *c + "'");
            // The shape's fill or stroke opacity is folded into each stop along with the stop's
            // own, because the finished paint has no separate opacity for it.
            float a = stop.color.a / 255.0f * opacity;
            if (const std::string* o = prop(props, "stop-opacity")) a *= parseOpacity(s, "stop-opacity", *o);
            stop.color.a = uint8_t(std::lround(a * 255));
            stops.push_back(stop);
        }
        return stops;
    }

    // A gradient coordinate: a number, or a fraction/percentage of the box's side.
    float gradientCoord(pugi::xml_node g, const char* name, const char* fallback, bool bbox, float side) {
        pugi::xml_attribute a = gradientAttr(g, name);
        std::string text = a ? a.value() : fallback;
        float v;
        // In bounding-box units a percentage is a fraction of 1, so "50%" and "0.5" mean the same.
        // In user space it is a share of the view: 50% of a width of 200 is 100.
        if (!parseLength(text, bbox ? 1 : side, v)) src_.fail(g, std::string("malformed ") + name + " '" + text + "'");
        return v;
    }

    // The paint of a fill or stroke for a shape whose user-space path has bounds `box`.
    Paint makePaint(const PaintValue& value, const Style& style, float opacity, const Rect& box,
                    const Matrix& ctm) {
        // Multiplies the colour's own alpha by the opacity and rounds: an opaque colour at 0.5
        // gives 127.5, stored as 128.
        auto withAlpha = [&](Color c) {
            c.a = uint8_t(std::lround(c.a * opacity));
            return Paint::solid(c);
        };
        switch (value.kind) {
            case PaintValue::Kind::None: return Paint::none();
            case PaintValue::Kind::Color: return withAlpha(value.color);
            case PaintValue::Kind::Current: return withAlpha(style.currentColor);
            case PaintValue::Kind::Url: break;
        }
        pugi::xml_node g = gradients_.at(value.url);
        std::vector<GradientStop> stops = gradientStops(g, opacity);
        if (stops.empty()) return Paint::none();
        // One stop has nothing to blend towards, so the shape is filled evenly with its colour.
        if (stops.size() == 1) return Paint::solid(stops[0].color);
        std::string units = gradientAttr(g, "gradientUnits").value();
        bool bbox = units != "userSpaceOnUse";
        if (!units.empty() && units != "userSpaceOnUse" && units != "objectBoundingBox")
            src_.fail(g, "unknown gradientUnits '" + units + "'");
        if (bbox && (box.empty() || box.width() == 0 || box.height() == 0))
            return Paint::none();  // a bounding-box gradient on a flat shape paints nothing
        Paint p;
        bool linear = std::strcmp(g.name(), "linearGradient") == 0;
        // A radius belongs to neither axis, so its percentage is taken of this averaged diagonal.
        // For a square view of 100 by 100 it is 100, the same as the side.
        float w = viewW_, h = viewH_, diag = std::sqrt((w * w + h * h) / 2);
        if (linear) {
            p = Paint::linear({gradientCoord(g, "x1", "0%", bbox, w), gradientCoord(g, "y1", "0%", bbox, h)},
                              {gradientCoord(g, "x2", "100%", bbox, w), gradientCoord(g, "y2", "0%", bbox, h)},
                              std::move(stops));
        } else {
            Vec2 c{gradientCoord(g, "cx", "50%", bbox, w), gradientCoord(g, "cy", "50%", bbox, h)};
            p = Paint::radial(c, gradientCoord(g, "r", "50%", bbox, diag), std::move(stops));
            pugi::xml_attribute fx = gradientAttr(g, "fx"), fy = gradientAttr(g, "fy");
            // Without fx or fy the focal point stays on the centre for that axis, so the gradient
            // is symmetrical.
            p.p1 = {fx ? gradientCoord(g, "fx", "", bbox, w) : c.x, fy ? gradientCoord(g, "fy", "", bbox, h) : c.y};
        }
        std::string spread = gradientAttr(g, "spreadMethod").value();
        if (spread == "reflect") p.spread = Paint::Spread::Reflect;
        else if (spread == "repeat") p.spread = Paint::Spread::Repeat;
        else if (!spread.empty() && spread != "pad") src_.fail(g, "unknown spreadMethod '" + spread + "'");
        Matrix gt;
        if (pugi::xml_attribute t = gradientAttr(g, "gradientTransform")) gt = parseTransform(src_, g, t.value());
        // Stretches the unit square over the shape's bounds. For a box from x 10 to 30, a gradient
        // coordinate of 0.5 lands on 20. The full product applies the gradient's own transform
        // first, then the box, then the shape's matrix, so the paint ends up in the same space as
        // the path.
        Matrix boxM = bbox ? Matrix{box.width(), 0, 0, box.height(), box.x0, box.y0} : Matrix{};
        p.gradientTransform = ctm * boxM * gt;
        return p;
    }

    // ---- shapes ----
    void addShape(const pugi::xml_node& node, Path userPath, bool fillable, const Context& ctx,
                  ClipUnderConstruction& clip, float opacity) {
        if (userPath.empty()) return;
        const Style& s = ctx.style;
        Polylines flat;
        userPath.flatten(Matrix{}, 0.05f, flat);
        // The bounds are taken before `ctm` is applied, since bounding-box gradients are defined
        // in the element's own axes. With the transformed outline, a rotated shape would get a
        // wrong box.
        Rect box = flat.bounds;
        Shape shape;
        shape.path.append(userPath, ctx.ctm);
        shape.rule = s.fillRule;
        if (fillable) shape.fill = makePaint(s.fill, s, s.fillOpacity, box, ctx.ctm);
        shape.stroke = s.strokeStyle.width > 0 ? makePaint(s.stroke, s, s.strokeOpacity, box, ctx.ctm)
                                               : Paint::none();
        // The style is copied so that scaling the width leaves the inherited style alone. A matrix
        // that scales by 2 and 8 has determinant 16, so a stroke of width 1 becomes 4.
        shape.strokeStyle = s.strokeStyle;
        // Stroke widths scale with the mean stretch of the matrix.
        shape.strokeStyle.width *= std::sqrt(std::fabs(ctx.ctm.determinant()));
        // Opacity here is the element's own times that of the anonymous groups around it. For a
        // named shape walk() passes 1 with a fresh context, because the pose carries the opacity
        // instead.
        shape.opacity = ctx.groupAlpha * opacity;
        if (!shape.fill.visible() && !shape.stroke.visible()) return;
        clip.shapes.push_back(std::move(shape));
    }

    // A missing attribute is 0 and a malformed one is an error. `percentOf` is the view's side
    // along the axis the attribute belongs to.
    float attrLength(const pugi::xml_node& node, const char* name, float percentOf) {
        pugi::xml_attribute a = node.attribute(name);
        if (!a) return 0;
        float v;
        if (!parseLength(a.value(), percentOf, v))
            src_.fail(node, std::string("malformed ") + name + " '" + a.value() + "'");
        return v;
    }

    // The user-space outline of a basic shape or path; `fillable` is false for lines.
    Path shapePath(const pugi::xml_node& node, std::string_view name, bool& fillable) {
        // An empty path means there is nothing to draw, and addShape skips it. Zero sizes take
        // that way out, while negative ones are errors.
        fillable = true;
        Path p;
        if (name == "path") return parsePathData(src_, node, node.attribute("d").value());
        if (name == "rect") {
            float x = attrLength(node, "x", viewW_), y = attrLength(node, "y", viewH_);
            float w = attrLength(node, "width", viewW_), h = attrLength(node, "height", viewH_);
            if (w < 0 || h < 0) src_.fail(node, "negative width or height");
            if (w == 0 || h == 0) return p;
            bool hasRx = node.attribute("rx"), hasRy = node.attribute("ry");
            float rx = attrLength(node, "rx", viewW_), ry = attrLength(node, "ry", viewH_);
            // A single radius applies to both axes. Each is then limited to half its side, so
            // opposite corners meet but do not overlap.
            if (hasRx && !hasRy) ry = rx;
            if (hasRy && !hasRx) rx = ry;
            return roundedRect(x, y, w, h, std::min(rx, w / 2), std::min(ry, h / 2));
        }
        if (name == "circle" || name == "ellipse") {
            float cx = attrLength(node, "cx", viewW_), cy = attrLength(node, "cy", viewH_);
            float rx = name == "circle" ? attrLength(node, "r", viewW_) : attrLength(node, "rx", viewW_);
            float ry = name == "circle" ? rx : attrLength(node, "ry", viewH_);
            if (rx < 0 || ry < 0) src_.fail(node, "negative radius");
            if (rx == 0 || ry == 0) return p;
            return p.ellipse(cx, cy, rx, ry), p;
        }
        if (name == "line") {
            fillable = false;
            p.moveTo(attrLength(node, "x1", viewW_), attrLength(node, "y1", viewH_));
            p.lineTo(attrLength(node, "x2", viewW_), attrLength(node, "y2", viewH_));
            return p;
        }
        // polyline, polygon
        std::vector<float> v = numberList(src_, node, "points");
        if (v.size() % 2) src_.fail(node, "points needs pairs of numbers");
        for (size_t i = 0; i + 1 < v.size(); i += 2) {
            if (i == 0) p.moveTo(v[0], v[1]);
            else p.lineTo(v[i], v[i + 1]);
        }
        if (name == "polygon" && !p.empty()) p.close();
        return p;
    }

    // ---- text ----
    static void collectText(const pugi::xml_node& n, std::string& out) {
        // Gathers the text in document order and enters tspans only. A break is added only once
        // something visible has been collected, so a first tspan that merely sets its position
        // does not open with an empty line.
        for (pugi::xml_node c : n.children()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                out += c.value();
            } else if (c.type() == pugi::node_element && std::strcmp(c.name(), "tspan") == 0) {
                // A tspan placed on its own (x or dy) starts a new line.
                if (!trimmed(out).empty() && (c.attribute("x") || c.attribute("dy"))) out += kLineBreak;
                collectText(c, out);
            }
        }
    }

    // Marks a line break made by a tspan; source line breaks are only white space.
    static constexpr char kLineBreak = '\x01';

    static std::string collapseSpaces(const std::string& raw) {
        // A space is only remembered when white space is met and written when the next visible
        // character arrives. Runs therefore shrink to one space, and none is left at the start or
        // end of a line. "  a  b " becomes "a b".
        std::string out;
        bool space = false;
        for (char c : raw) {
            if (c == kLineBreak && !out.empty()) {
                while (!out.empty() && out.back() == ' ') out.pop_back();
                out += '\n';
                space = false;
            } else if (isSpace(c)) {
                space = !out.empty() && out.back() != '\n';
            } else {
                if (space) out += ' ';
                space = false;
                out += c;
            }
        }
        while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
        return out;
    }

    // Builds the field around its anchor and hands the anchor's position back, so that walk() can
    // put it into the pose. The caller owns the fresh definition and still has to finalize it.
    ClipDefPtr textDef(const pugi::xml_node& node, const Context& ctx, const std::string& className,
                       float& anchorX, float& anchorY) {
        const Style& s = ctx.style;
        TextField f;
        std::string raw;
        collectText(node, raw);
        f.text = collapseSpaces(raw);
        f.size = s.fontSize;
        f.bold = s.bold;
        f.align = s.anchor;
        switch (s.fill.kind) {
            case PaintValue::Kind::Color: f.color = s.fill.color; break;
            case PaintValue::Kind::Current: f.color = s.currentColor; break;
            case PaintValue::Kind::None: f.color = Color{0, 0, 0, 0}; break;
            case PaintValue::Kind::Url: src_.fail(node, "text must be filled with a colour");
        }
        f.color.a = uint8_t(std::lround(f.color.a * s.fillOpacity));
        anchorX = attrLength(node, "x", viewW_);
        anchorY = attrLength(node, "y", viewH_);
        // The box is in the field's own space, whose origin is the text's anchor on its first
        // baseline; data-width fixes the width and turns on wrapping.
        int lines = 1;
        size_t longest = 0, run = 0;
        for (char c : f.text) {
            if (c == '\n') { ++lines; run = 0; } else longest = std::max(longest, ++run);
        }
        float width;
        if (node.attribute("data-width")) {
            width = attrLength(node, "data-width", viewW_);
            f.wrap = true;
        } else {
            // An estimate, since no font is measured here: 0.62 of the size per character of the
            // longest line, counted in bytes. At size 20, ten characters give 124. The width is at
            // least one font size, so an empty field still has a box.
            width = std::max(f.size, 0.62f * f.size * float(longest));
            f.wrap = false;
        }
        float left = f.align == TextField::Align::Left ? 0 : f.align == TextField::Align::Center ? -width / 2 : -width;
        // The top lies 0.8 of the size above the baseline and each line takes 1.25 of it. At size
        // 20 the box starts at -16, and two lines are 50 high.
        f.box = Rect::of(left, -0.8f * f.size, width, 1.25f * f.size * float(lines));
        auto def = std::make_shared<ClipDef>();
        def->className = className;
        def->text = f;
        return def;
    }

    // ---- walking ----
    void flushRun(ClipUnderConstruction& clip) {
        // Ends the current run of shapes and stores it where it keeps its place in the drawing
        // order. With nothing gathered it does nothing, so neighbouring children do not get empty
        // clips between them.
        if (clip.shapes.empty()) return;
        auto g = std::make_shared<Graphic>();
        g->shapes = std::move(clip.shapes);
        clip.shapes.clear();
        if (clip.runIsGraphic) {
            clip.def->graphic = g;
            return;
        }
        // Drawing that follows a named child stays in front of it: an unnamed child.
        auto def = std::make_shared<ClipDef>();
        def->className = clip.def->className;
        def->graphic = g;
        def->finalize();
        Placement pl;
        pl.def = def;
        // The count of placements so far serves as the depth, so children stack in document order.
        // placeChild numbers from the same count, which keeps runs and named children in one
        // sequence.
        pl.depth = int(clip.def->placements.size());
        pl.keys.push_back(Keyframe{1, Pose{}, Ease::Hold});
        clip.def->placements.push_back(std::move(pl));
    }

    void placeChild(ClipUnderConstruction& clip, const pugi::xml_node& node, std::string name,
                    ClipDefPtr def, const Pose& pose) {
        // Ids need to be unique only within their clip; the same id may appear again inside
        // another named group. Text without an id passes with an empty name.
        if (!name.empty() && !clip.names.insert(name).second)
            src_.fail(node, "duplicate id '" + name + "' in one clip");
        // Shapes gathered so far come before this child in the document, so they must be stored
        // first or they would end up in front of it. Clearing the flag afterwards sends later
        // shapes to unnamed children.
        flushRun(clip);
        clip.runIsGraphic = false;
        Placement pl;
        pl.name = std::move(name);
        pl.def = std::move(def);
        pl.depth = int(clip.def->placements.size());
        pl.keys.push_back(Keyframe{1, pose, Ease::Hold});
        clip.def->placements.push_back(std::move(pl));
    }

    // The last run has no child after it to trigger a flush, so it is stored here before the clip
    // is finalized.
    ClipDefPtr finish(ClipUnderConstruction& clip) {
        flushRun(clip);
        clip.def->finalize();
        return clip.def;
    }

    // These elements either draw nothing themselves or are read elsewhere, as gradients are. A
    // name with a colon belongs to another namespace, such as an editor's own data, and is skipped
    // with its contents.
    static bool ignoredElement(std::string_view name) {
        static const std::set<std::string_view> kIgnored = {
            "defs", "title", "desc", "metadata", "linearGradient", "radialGradient", "symbol",
            "clipPath", "mask", "filter", "marker", "pattern"};
        return kIgnored.count(name) || name.find(':') != std::string_view::npos;
    }

    // An anonymous element adds to `clip` directly, with its transform and opacity folded in on
    // the way down. A named one, or a text field, gets a definition of its own and a pose.
    // `classPath` grows only at ids, so a child's class name is the dotted chain of ids under the
    // root class.
    void walk(const pugi::xml_node& node, const Context& parent, ClipUnderConstruction& clip,
              const std::string& classPath) {
        if (node.type() != pugi::node_element) return;
        std::string_view name = node.name();
        if (ignoredElement(name)) return;
        static const std::set<std::string_view> kShapes = {"path", "rect", "circle", "ellipse",
                                                           "line", "polyline", "polygon"};
        bool isShape = kShapes.count(name) > 0;
        if (!isShape && name != "g" && name != "text" && name != "a")
            src_.fail(node, "unsupported element");

        Properties props = propertiesOf(node);
        Context ctx = parent;
        applyStyle(node, ctx, props);
        Matrix own;
        if (pugi::xml_attribute t = node.attribute("transform")) own = parseTransform(src_, node, t.value());
        float opacity = 1;
        if (const std::string* v = prop(props, "opacity")) opacity = parseOpacity(node, "opacity", *v);
        const std::string* display = prop(props, "display");
        bool displayNone = display && *display == "none";
        // Visibility comes through the style and can be reset by a descendant. display="none"
        // cannot, so groups above that have it are counted in `hiddenDepth_` instead.
        bool hidden = displayNone || ctx.style.hidden || hiddenDepth_ > 0;
        std::string id = node.attribute("id").value();
        bool touch = node.attribute("data-touch").as_int() == 1;
        // An unnamed shape is merged into its clip's picture, which leaves no separate clip to
        // take the touch.
        if (touch && id.empty()) src_.fail(node, "a control (data-touch) needs an id");

        if (id.empty() && name != "text") {
            // Hidden drawing shows nothing (and must not be hit), but named children inside a
            // hidden group still exist, invisible.
            if (hidden && (isShape || !hasNamedDescendant(node))) return;
            // The element's own transform acts first, then those of its ancestors up to the clip.
            ctx.ctm = parent.ctm * own;
            if (isShape) {
                bool fillable;
                Path p = shapePath(node, name, fillable);
                addShape(node, std::move(p), fillable, ctx, clip, opacity);
                return;
            }
            // Group opacity is multiplied into each shape and child, as the group is not a clip
            // that could fade as a whole. Groups at 0.5 inside 0.5 give 0.25.
            ctx.groupAlpha = parent.groupAlpha * opacity;
            if (displayNone) hiddenDepth_++;
            for (pugi::xml_node c : node.children()) walk(c, ctx, clip, classPath);
            if (displayNone) hiddenDepth_--;
            return;
        }

        // A named element (or a text field): a child clip of its own.
        Matrix m = parent.ctm * own;
        Pose pose;
        Matrix inner;  // baked into the child's content when the matrix skews
        // A pose cannot express skew. In that case the pose keeps only the position, and the four
        // linear terms move into the child's content, so the two together still give the full
        // matrix.
        if (!decompose(m, pose)) {
            pose = Pose{};
            pose.x = m.tx;
            pose.y = m.ty;
            inner = Matrix{m.a, m.b, m.c, m.d, 0, 0};
        }
        // Set after the decomposition because the skew branch resets the pose. The child's context
        // starts again at an opacity of 1, so the value is not applied twice.
        pose.alpha = parent.groupAlpha * opacity;
        std::string childClass = id.empty() ? classPath : classPath + "." + id;
        Context childCtx;
        childCtx.style = ctx.style;
        childCtx.style.hidden = false;  // the child clip itself carries its invisibility
        childCtx.ctm = inner;
        std::shared_ptr<ClipDef> def;
        if (name == "text") {
            float ax, ay;
            // textDef created the object as mutable, so removing const here is valid. The field's
            // origin is its anchor, so x and y become part of the placement, inside the element's
            // transform.
            def = std::const_pointer_cast<ClipDef>(textDef(node, childCtx, childClass, ax, ay));
            Matrix at = m * Matrix::translate(ax, ay);
            if (!decompose(at, pose)) {
                // A skewed field keeps only its position, scale and rotation of its x axis.
                Pose p2;
                decompose(Matrix{at.a, at.b, -at.b, at.a, at.tx, at.ty}, p2);
                pose = p2;
            }
            pose.alpha = parent.groupAlpha * opacity;
        } else {
            ClipUnderConstruction sub;
            sub.def = std::make_shared<ClipDef>();
            sub.def->className = childClass;
            // The child clip is hidden as a whole by its onCreate, so its contents are built as if
            // visible. If the count were carried in, anonymous shapes inside would be dropped and
            // the clip would be empty. It is restored afterwards for the siblings that follow.
            int outerHidden = std::exchange(hiddenDepth_, 0);
            if (isShape) {
                bool fillable;
                Path p = shapePath(node, name, fillable);
                addShape(node, std::move(p), fillable, childCtx, sub, 1);
            } else {
                for (pugi::xml_node c : node.children()) walk(c, childCtx, sub, childClass);
            }
            hiddenDepth_ = outerHidden;
            finish(sub);
            def = sub.def;
        }
        def->touchTarget = touch;
        if (hidden) def->onCreate = [](Clip& c) { c.setVisible(false); };
        def->finalize();
        placeChild(clip, node, id, def, pose);
    }

    // Text counts even without an id, because it becomes a child clip too. The search goes through
    // all levels, so a name deep inside keeps its hidden ancestors from being skipped.
    static bool hasNamedDescendant(const pugi::xml_node& n) {
        for (pugi::xml_node c : n.children())
            if (c.type() == pugi::node_element &&
                (c.attribute("id") || std::strcmp(c.name(), "text") == 0 || hasNamedDescendant(c)))
                return true;
        return false;
    }

    std::string_view text_;
    Source src_;
    pugi::xml_document doc_;
    // Handles into `doc_`, valid only while that document lives.
    std::map<std::string, pugi::xml_node, std::less<>> gradients_;
    float viewW_ = 0, viewH_ = 0;
    int hiddenDepth_ = 0;  // inside an anonymous hidden group: named children are invisible
};

}  // namespace

// The result owns its data, so the text and file name are needed only during the call. The file
// name is used just for messages. Malformed XML and unsupported content both throw AssetError.
ClipDefPtr parseSvg(std::string_view svgText, const std::string& fileName,
                    const std::string& className) {
    SvgBuilder b(svgText, fileName);
    return b.build(className);
}

ClipDefPtr loadSvg(const std::string& relPath, const std::string& className) {
    std::string path = AssetLibrary::instance().artFile(relPath);
    // Binary mode keeps the bytes as they are on disk.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(path + ": cannot read the picture (missing or unreadable)");
    std::ostringstream s;
    s << in.rdbuf();
    // A read that breaks off partway sets this flag, and a truncated picture is not parsed. An
    // empty file passes here and is refused by the XML parser.
    if (in.bad()) throw AssetError(path + ": cannot read the picture");
    std::string text = s.str();
    return parseSvg(text, path, className);
}

}  // namespace ls
