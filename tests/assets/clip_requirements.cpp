/*
 * Turns requirements on library clips into checks and runs them against real clips on a stage. A
 * builder such as `child` or `runs` touches no stage: it returns a `Check` with a description, a
 * test closure and a list of set-up steps, which `onFrame` and `afterPlaying` put steps in front
 * of. `checkRequirement` later carries out the steps and then the test. Tests find their clip by
 * dotted path and report through a string, where empty means success and anything else is the
 * message. Ticks and frame jumps can replace a child, so code that ticks looks its path up again
 * before it uses the clip.
 */
#include "tests/assets/clip_requirements.h"

#include <cmath>
#include <sstream>

#include "assets/library.h"

namespace ls::req {

namespace {

// The clip at a dotted path below `root`, sending "name@N" segments to frame N; null and a
// message naming the missing part when there is none.
Clip* resolve(Stage& stage, Clip& root, const std::string& path, std::string& error) {
    Clip* at = &root;
    size_t start = 0;
    while (start < path.size()) {
        size_t dot = path.find('.', start);
        std::string seg = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        int frame = 0;
        // A segment without "@N" leaves `frame` at 0, which means the clip stays on the frame it
        // is on. The number must be readable, because `std::stoi` throws on text without one.
        if (size_t atSign = seg.find('@'); atSign != std::string::npos) {
            frame = std::stoi(seg.substr(atSign + 1));
            seg = seg.substr(0, atSign);
        }
        ClipPtr next = at->child(seg);
        if (!next) {
            // `start - 1` cuts the path just before the dot, so the message names the parent. In
            // "a.b.c" with c missing, `start` is 4 and the parent reads "a.b".
            error = "no child '" + seg + "' in '" + (start == 0 ? root.className() : path.substr(0, start - 1)) +
                    "' (on its frame " + std::to_string(at->currentFrame()) + ")";
            return nullptr;
        }
        // The plain pointer outlives `next`, so it is the display tree that has to keep the clip.
        // Callers use it until the next tick or jump and then resolve again.
        at = next.get();
        if (frame > 0) {
            if (frame > at->totalFrames()) {
                error = "'" + seg + "' has no frame " + std::to_string(frame) + " (it has " +
                        std::to_string(at->totalFrames()) + ")";
                return nullptr;
            }
            at->gotoAndStop(frame);
            // The frame's pending actions run before the next segment is looked up, so the search
            // sees the clip as its frame code leaves it. Resolving the same path again repeats the
            // jump, which holds an "@N" clip on frame N through a test that ticks.
            stage.runPendingFrameActions();
        }
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return at;
}

// How a path reads in messages; the empty path, which stands for the checked clip itself, has no
// name to quote.
std::string name(const std::string& path) { return path.empty() ? "the clip" : "'" + path + "'"; }

// A check whose test needs the clip at `path`.
Check onClip(std::string what, std::string path, std::function<std::string(Stage&, Clip&, Clip&)> fn) {
    // The path is resolved when the test runs, after the set-up steps, so it sees the children of
    // the frame those steps left. A missing part becomes the check's failure and `fn` is not
    // called. The empty braces are the set-up list, which `withStep` fills.
    return {std::move(what), [path, fn](Stage& stage, Clip& root) -> std::string {
                std::string error;
                Clip* c = resolve(stage, root, path, error);
                if (!c) return error;
                return fn(stage, root, *c);
            }, {}};
}

// Adds one step to the front of every inner check's set-up. Builders nest from the inside out, so
// the outermost step runs first: `afterPlaying("x", 5, onFrame(3, ...))` gives the list "play x
// from 5, show frame 3".
Checks withStep(Step step, Checks inner) {
    for (Check& c : inner) c.setup.insert(c.setup.begin(), step);
    return inner;
}

// Carries out one set-up step and returns an empty string, or the reason it could not. The frame
// is range-checked here so that a wrong number is reported as such and not as a puzzling result of
// the test that follows.
std::string applyStep(Stage& stage, Clip& root, const Step& step) {
    std::string error;
    Clip* c = resolve(stage, root, step.path, error);
    if (!c) return error;
    int frame = 0;
    if (const int* n = std::get_if<int>(&step.frame)) {
        frame = *n;
        if (frame < 1 || frame > c->totalFrames())
            return name(step.path) + " has no frame " + std::to_string(frame) + " (it has " +
                   std::to_string(c->totalFrames()) + ")";
    } else {
        const std::string& label = std::get<std::string>(step.frame);
        // 0 stands for "no such label", also for a clip without a definition; real frames count
        // from 1.
        frame = c->def() ? c->def()->frameOfLabel(label) : 0;
        if (frame == 0) return name(step.path) + " has no frame labelled \"" + label + "\"";
    }
    if (step.mode == Step::Mode::ShowFrame) {
        c->gotoAndStop(frame);
        stage.runPendingFrameActions();
        return "";
    }
    c->gotoAndPlay(frame);
    stage.runPendingFrameActions();
    // Looks before each tick, so a clip whose start frame already stops it costs no tick. The
    // limit of 600 keeps a looping clip from hanging the tests.
    for (int t = 0; t < 600; ++t) {
        c = resolve(stage, root, step.path, error);
        if (!c) return error + " while it played from frame " + std::to_string(frame);
        // A clip of one frame has nowhere to go, so it counts as stopped even while it is flagged
        // as playing.
        if (!c->isPlaying() || c->totalFrames() == 1) return "";
        stage.tick();
    }
    return name(step.path) + " played from frame " + std::to_string(frame) + " does not stop within 600 ticks";
}

// Keeps the last 12 frames, since a failed run goes wrong at its end. With 15 frames `from` is 3,
// and the text is "..., " followed by the entries 3 to 14.
std::string frameList(const std::vector<int>& frames) {
    std::ostringstream s;
    size_t from = frames.size() > 12 ? frames.size() - 12 : 0;
    if (from) s << "..., ";
    for (size_t i = from; i < frames.size(); ++i) s << (i > from ? ", " : "") << frames[i];
    return s.str();
}

// Plays the clip at `path` from `from` (0: as it is) and records the frame it shows at the
// start and after each tick, until it has shown `to` or `ticks` ticks have passed.
std::string record(Stage& stage, Clip& root, const std::string& path, int from, int to, int ticks,
                   std::vector<int>& frames) {
    std::string error;
    Clip* c = resolve(stage, root, path, error);
    if (!c) return error;
    if (from > 0) {
        if (from > c->totalFrames())
            return name(path) + " has no frame " + std::to_string(from) + " (it has " +
                   std::to_string(c->totalFrames()) + ")";
        c->gotoAndPlay(from);
        stage.runPendingFrameActions();
    }
    // The start frame is recorded before any tick, so a full recording holds `ticks` + 1 entries:
    // 10 ticks give 11.
    frames.push_back(c->currentFrame());
    // `to` 0 matches no frame and therefore records for all the ticks. Otherwise the loop ends as
    // soon as `to` is shown and leaves the clip there, which `runsAndStops` builds on.
    for (int t = 0; t < ticks && (to == 0 || frames.back() != to); ++t) {
        stage.tick();
        c = resolve(stage, root, path, error);
        if (!c) return error + " after " + std::to_string(t + 1) + " ticks";
        frames.push_back(c->currentFrame());
    }
    return "";
}

// Demands that the clip advances by exactly one frame per tick until it shows `to`. With `from` 0
// it starts from wherever the set-up left the clip.
std::string checkRun(Stage& stage, Clip& root, const std::string& path, int from, int to) {
    std::string error;
    Clip* c = resolve(stage, root, path, error);
    if (!c) return error;
    if (c->totalFrames() < to)
        return name(path) + " has " + std::to_string(c->totalFrames()) + " frames: it never reaches frame " +
               std::to_string(to);
    std::vector<int> frames;
    // Two ticks more than the distance are allowed. From 5 to 9 that is 6 ticks, though a good run
    // reaches 9 after 4 and stops recording there.
    if (std::string e = record(stage, root, path, from, to, std::abs(to - from) + 2, frames); !e.empty()) return e;
    int start = frames.front();
    // The frame's own actions may have sent the clip elsewhere on arrival, so the first recorded
    // frame is compared with the one asked for.
    if (from > 0 && start != from)
        return name(path) + " sent to frame " + std::to_string(from) + " shows " + std::to_string(start);
    // A pause, a jump and a loop back all break the step of one. The message lists the frames up
    // to and including the first wrong one.
    for (size_t i = 1; i < frames.size(); ++i)
        if (frames[i] != frames[i - 1] + 1)
            return name(path) + " should show frames " + std::to_string(start) + " to " + std::to_string(to) +
                   " one per tick, but showed " + frameList({frames.begin(), frames.begin() + long(i) + 1});
    // Reached by a clip that steps correctly but began beyond `to`: with `from` 0 and `to` 5, a
    // long clip standing on frame 8 plays seven ticks to 15 and never shows 5.
    if (frames.back() != to)
        return name(path) + " never reaches frame " + std::to_string(to) + ": " + frameList(frames);
    return "";
}

}  // namespace

// ---- set-up ----

Checks onFrame(int frame, Checks inner) { return withStep({Step::Mode::ShowFrame, "", frame}, std::move(inner)); }
// The label is looked up when the step is applied, so an unknown one shows up as a failed check,
// not while the requirements are being built.
Checks onFrame(std::string label, Checks inner) {
    return withStep({Step::Mode::ShowFrame, "", std::move(label)}, std::move(inner));
}
// The check sees the clip after its animation has come to rest; an animation that does not stop
// fails the set-up and the inner test is not run.
Checks afterPlaying(std::string path, int frame, Checks inner) {
    return withStep({Step::Mode::PlayUntilStopped, std::move(path), frame}, std::move(inner));
}

// ---- structure ----

Check child(std::string path) {
    // The test itself has nothing to do: finding the path in `onClip` is the whole check.
    return onClip("has " + name(path), path, [](Stage&, Clip&, Clip&) { return std::string(); });
}

Check minFrames(std::string path, int n) {
    return onClip(name(path) + " has at least " + std::to_string(n) + " frames", path,
                  [path, n](Stage&, Clip&, Clip& c) {
                      return c.totalFrames() >= n ? std::string()
                                                  : name(path) + " has " + std::to_string(c.totalFrames()) +
                                                        " frames, needs " + std::to_string(n);
                  });
}

Check label(std::string labelName, int frame) {
    // Looks at the checked clip's own timeline. `frame` 0 accepts the label on any frame.
    return {"label \"" + labelName + "\"" + (frame ? " on frame " + std::to_string(frame) : ""),
            [labelName, frame](Stage&, Clip& root) -> std::string {
                int at = root.def() ? root.def()->frameOfLabel(labelName) : 0;
                if (at == 0) return "no frame labelled \"" + labelName + "\"";
                if (frame && at != frame)
                    return "\"" + labelName + "\" is on frame " + std::to_string(at) + ", not " + std::to_string(frame);
                return "";
            }, {}};
}

Check text(std::string path) {
    return onClip(name(path) + " is a text field", path, [path](Stage&, Clip&, Clip& c) -> std::string {
        const TextField* f = c.textField();
        if (!f) return name(path) + " is not a text field";
        Matrix m = c.stageMatrix();
        // The square root of the determinant is the mean scale of the field on the stage, whatever
        // its rotation; `fabs` is for mirrored clips, whose determinant is negative. Size 12
        // stretched 2 by 1.5 gives 12 * sqrt(3), about 20.8.
        float size = f->size * std::sqrt(std::fabs(m.determinant()));
        // The half pixel below 18 absorbs rounding in the scales, as 79.5 does for the 80 pixels
        // of a control.
        if (size < 17.5f) return name(path) + " has text of " + std::to_string(size) + " stage pixels; at least 18 are needed";
        return "";
    });
}

Check control(std::string path) {
    return onClip(name(path) + " is a control", path, [path](Stage&, Clip&, Clip& c) -> std::string {
        if (!c.touchTarget()) return name(path) + " is not a touch target";
        // Bounds are taken on the stage, so the scale of every parent counts towards the size a
        // finger meets.
        Rect b = c.stageBounds();
        if (b.width() < 79.5f || b.height() < 79.5f)
            return name(path) + " is " + std::to_string(int(b.width())) + " x " + std::to_string(int(b.height())) +
                   " stage pixels; a control needs at least 80 x 80";
        return "";
    });
}

Check notControl(std::string path) {
    // A missing clip fails this check too, because the path has to resolve first.
    return onClip(name(path) + " is not a touch target", path, [path](Stage&, Clip&, Clip& c) {
        return c.touchTarget() ? name(path) + " is a touch target" : std::string();
    });
}

Check centredAt(std::string path, float x, float y, float tolerance) {
    return onClip(name(path) + " is centred on (" + std::to_string(int(x)) + ", " + std::to_string(int(y)) + ")", path,
                  [path, x, y, tolerance](Stage&, Clip&, Clip& c) -> std::string {
                      // Measures the middle of the drawn bounds, not the clip's own origin. The
                      // result is in stage coordinates, so it depends on the position the
                      // requirement row gives the instance. Each axis may be off by up to
                      // `tolerance`.
                      Rect b = c.stageBounds();
                      float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
                      if (std::fabs(cx - x) > tolerance || std::fabs(cy - y) > tolerance)
                          return name(path) + " is centred on (" + std::to_string(int(cx)) + ", " +
                                 std::to_string(int(cy)) + "), not (" + std::to_string(int(x)) + ", " +
                                 std::to_string(int(y)) + ")";
                      return "";
                  });
}

Check sameInstance(std::string parent, std::string childName, std::vector<int> frames) {
    std::string path = parent.empty() ? childName : parent + "." + childName;
    return onClip(name(path) + " stays the same instance across frames", parent,
                  [path, childName, frames](Stage& stage, Clip&, Clip& p) -> std::string {
                      ClipPtr first;  // held, so a new instance cannot reuse its address
                      // The frames are visited by jumps in the order given, and each later child
                      // is compared with the one found on the first. With {1, 5, 9}, the children
                      // on 5 and on 9 must both be the one from frame 1.
                      for (int f : frames) {
                          p.gotoAndStop(f);
                          stage.runPendingFrameActions();
                          ClipPtr c = p.child(childName);
                          if (!c) return "no " + name(path) + " on frame " + std::to_string(f);
                          if (!first) first = c;
                          else if (c != first)
                              return name(path) + " is a new instance on frame " + std::to_string(f) +
                                     "; code that hid or moved it loses that";
                      }
                      return "";
                  });
}

// ---- playback ----

Check idleOn(std::string path, int frame) {
    return onClip(name(path) + " rests on frame " + std::to_string(frame), path,
                  [path, frame](Stage& stage, Clip& root, Clip&) -> std::string {
                      std::vector<int> frames;
                      // Takes the clip as it is and watches it for ten ticks, 11 samples with the
                      // start, so a clip that merely passes through `frame` is caught.
                      if (std::string e = record(stage, root, path, 0, 0, 10, frames); !e.empty()) return e;
                      for (int f : frames)
                          if (f != frame)
                              return name(path) + " should rest on frame " + std::to_string(frame) +
                                     " but shows " + frameList(frames);
                      return "";
                  });
}

Check runs(std::string path, int from, int to) {
    std::string what = name(path) + " shows frames " + (from ? std::to_string(from) : "1") + " to " + std::to_string(to);
    return {what, [path, from, to](Stage& stage, Clip& root) { return checkRun(stage, root, path, from, to); }, {}};
}

Check runsAndStops(std::string path, int from, int to) {
    std::string what = name(path) + " shows frames " + (from ? std::to_string(from) : "1") + " to " +
                       std::to_string(to) + " and stops there";
    return {what, [path, from, to](Stage& stage, Clip& root) -> std::string {
                // The order matters: `checkRun` leaves the clip on `to`, and only then do ten more
                // ticks show whether it stays. A clip that plays on fails at the first of them.
                if (std::string e = checkRun(stage, root, path, from, to); !e.empty()) return e;
                std::vector<int> frames;
                if (std::string e = record(stage, root, path, 0, 0, 10, frames); !e.empty()) return e;
                for (int f : frames)
                    if (f != to) return name(path) + " does not stop on frame " + std::to_string(to) + ": " + frameList(frames);
                return "";
            }, {}};
}

Check settles(std::string path, int from, int maxTicks) {
    return onClip(name(path) + " played from " + std::to_string(from) + " stops by itself", path,
                  [path, from, maxTicks](Stage& stage, Clip& root, Clip& c) -> std::string {
                      if (from > c.totalFrames())
                          return name(path) + " has no frame " + std::to_string(from);
                      c.gotoAndPlay(from);
                      stage.runPendingFrameActions();
                      std::string error;
                      // Looks before the first tick and once more after the last, so a stop made
                      // by tick `maxTicks` still counts. Where the clip stops does not matter
                      // here.
                      for (int t = 0; t <= maxTicks; ++t) {
                          Clip* now = resolve(stage, root, path, error);
                          if (!now) return error;
                          if (!now->isPlaying() || now->totalFrames() == 1) return "";
                          stage.tick();
                      }
                      return name(path) + " still plays " + std::to_string(maxTicks) + " ticks after frame " +
                             std::to_string(from) + "; a one-shot animation ends with a stop";
                  });
}

Check returnsToFrame1(std::string path, std::string labelName, int maxTicks) {
    return onClip(name(path) + " comes back to frame 1 after \"" + labelName + "\"", path,
                  [path, labelName, maxTicks](Stage& stage, Clip& root, Clip& c) -> std::string {
                      int at = c.def() ? c.def()->frameOfLabel(labelName) : 0;
                      if (!at) return name(path) + " has no frame labelled \"" + labelName + "\"";
                      c.gotoAndPlay(at);
                      stage.runPendingFrameActions();
                      std::string error;
                      for (int t = 0; t < maxTicks; ++t) {
                          // Ticks before looking, so what is found on frame 1 is a return and not
                          // the jump to the label.
                          stage.tick();
                          Clip* now = resolve(stage, root, path, error);
                          if (!now) return error;
                          // Touching frame 1 is not enough: the clip has to stay there for ten
                          // more ticks, or a looping timeline would pass.
                          if (now->currentFrame() == 1) {
                              std::vector<int> frames;
                              if (std::string e = record(stage, root, path, 0, 0, 10, frames); !e.empty()) return e;
                              for (int f : frames)
                                  if (f != 1) return name(path) + " does not rest on frame 1 again: " + frameList(frames);
                              return "";
                          }
                      }
                      return name(path) + " sent to \"" + labelName + "\" is not back on frame 1 within " +
                             std::to_string(maxTicks) + " ticks";
                  });
}

Check frameWithin(std::string path, int lo, int hi) {
    return onClip(name(path) + " shows a frame from " + std::to_string(lo) + " to " + std::to_string(hi), path,
                  [path, lo, hi](Stage&, Clip&, Clip& c) -> std::string {
                      int f = c.currentFrame();
                      if (f < lo || f > hi) return name(path) + " shows frame " + std::to_string(f);
                      return "";
                  });
}

Check movedFrom(std::string path, int frame) {
    return onClip(name(path) + " differs from its frame " + std::to_string(frame), path,
                  [path, frame](Stage& stage, Clip&, Clip& c) -> std::string {
                      // Measured before the jump, because the set-up has put the clip in the state
                      // to be compared. The test leaves the clip on `frame`, which disturbs no
                      // other check since each has its own instance.
                      Rect now = c.stageBounds();
                      int was = c.currentFrame();
                      c.gotoAndStop(frame);
                      stage.runPendingFrameActions();
                      Rect then = c.stageBounds();
                      // The largest shift of any one edge decides, so growth around a fixed centre
                      // is noticed as well as movement. Edges moving by 0, 0, 5 and 0 give 5 and
                      // pass; a change of colour alone moves no edge and fails.
                      float d = std::max({std::fabs(now.x0 - then.x0), std::fabs(now.y0 - then.y0),
                                          std::fabs(now.x1 - then.x1), std::fabs(now.y1 - then.y1)});
                      if (d < 4)
                          return name(path) + " looks the same on frame " + std::to_string(was) + " as on frame " +
                                 std::to_string(frame) + " (bounds move " + std::to_string(d) + " px)";
                      return "";
                  });
}

// ---- targets ----

Check nearMissZone() {
    // A shot on `main` kills and one on the rest of the clip is a near miss, so the clip must
    // reach well beyond the body. The sizes are compared first, then the places just beside the
    // body are probed.
    return onClip("a near-miss zone around 'main'", "main", [](Stage&, Clip& root, Clip& main) -> std::string {
        Rect body = main.stageBounds(), all = root.stageBounds();
        if (body.empty()) return "'main' draws nothing";
        // Both directions must reach one and a half times the body: a body of 40 x 100 needs a
        // clip of at least 60 x 150.
        if (all.width() < 1.5f * body.width() || all.height() < 1.5f * body.height())
            return "the clip (" + std::to_string(int(all.width())) + " x " + std::to_string(int(all.height())) +
                   ") is not much larger than 'main' (" + std::to_string(int(body.width())) + " x " +
                   std::to_string(int(body.height())) + "): no near-miss zone";
        // The probes lie at half the body's height, a tenth of its width plus half a pixel outside
        // each edge: 4.5 pixels for a body 40 wide. The half pixel keeps them off the edge of a
        // very narrow body.
        float y = (body.y0 + body.y1) / 2, margin = body.width() * 0.1f + 0.5f;
        for (Vec2 p : {Vec2{body.x0 - margin, y}, Vec2{body.x1 + margin, y}}) {
            if (main.hitTestPoint(p)) continue;  // an odd body shape; the other side decides
            if (!root.hitTestPoint(p))
                return "a shot just beside 'main' at (" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) +
                       ") misses the clip: the near-miss zone does not surround the body";
        }
        return "";
    });
}

// Returns one line for each failed check, or an empty string when the row holds. A failure does
// not end the loop, so one run reports everything wrong with the clip. A class missing from the
// library returns at once, as no check could be made.
std::string checkRequirement(const ClipRequirement& row) {
    AssetLibrary& lib = AssetLibrary::instance();
    if (!lib.hasClip(row.className)) return "class '" + row.className + "' is not in the library\n";
    std::string out;
    for (const Check& check : row.checks) {
        // A new stage and a new instance for each check: tests jump, play and tick, and none of
        // that may leak into the next one.
        Stage stage;
        ClipPtr instance = lib.make(row.className);
        // The instance is placed and on the stage before any step runs, because ticks, pending
        // frame actions and stage bounds work through the stage.
        instance->setPosition(row.at.x, row.at.y);
        stage.root().addChild(instance);
        std::string error;
        for (const Step& step : check.setup) {
            error = applyStep(stage, *instance, step);
            // The first step that fails ends the set-up, and its message takes the place of the
            // test's, which would otherwise judge a clip in the wrong state.
            if (!error.empty()) break;
        }
        if (error.empty()) error = check.test(stage, *instance);
        if (!error.empty()) {
            std::string where;
            // The steps are spelled out in the order they run, so the line tells how to reach the
            // failing state: a check under `onFrame(3, ...)` reads "frame 3: " before its
            // description.
            for (const Step& step : check.setup) {
                std::string f = std::holds_alternative<int>(step.frame) ? std::to_string(std::get<int>(step.frame))
                                                                         : "\"" + std::get<std::string>(step.frame) + "\"";
                where += step.mode == Step::Mode::ShowFrame
                             ? (step.path.empty() ? "frame " + f : name(step.path) + " on " + f) + ": "
                             : "after " + name(step.path) + " played from " + f + ": ";
            }
            out += row.className + ": " + where + check.what + ": " + error + "\n";
        }
    }
    return out;
}

}  // namespace ls::req
