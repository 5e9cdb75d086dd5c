// What the game requires of a clip class, as data, and the checks that hold the library to it.
//
// A row names a class and lists checks. Each check runs on a fresh instance on a fresh stage,
// after its set-up steps (show a frame of the class, or play a child until it stops). Paths
// name children by instance name, dotted; "name@N" sends that child to its frame N (stopped)
// before going further down: "magDisplay@2.bullets".
//
//   {"scope", {minFrames("", 4),
//              onFrame(2, {runs("main", 0, 30)}),
//              onFrame(4, {runs("main", 0, 90)})}}
//
// Levels add their own rows (one per target or cover class) in their own test files and run
// them with checkRequirement().
#pragma once
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/display/clip.h"
#include "platform/display/stage.h"

namespace ls::req {

// A set-up step before a check: the clip at `path` ("" is the instance itself) goes to a
// frame (by number or label) and stops there, or plays from it until it stops by itself.
struct Step {
    enum class Mode : uint8_t { ShowFrame, PlayUntilStopped };
    Mode mode = Mode::ShowFrame;
    std::string path;
    std::variant<int, std::string> frame = 1;
};

struct Check {
    std::string what;  // "loadScreen shows frames 1 to 80 and stops", for messages
    // Returns "" when the requirement holds, else what is wrong.
    std::function<std::string(Stage&, Clip& instance)> test;
    std::vector<Step> setup;
};
using Checks = std::vector<Check>;

struct ClipRequirement {
    std::string className;
    Checks checks;
    Vec2 at;  // where the game places an instance on the stage (the HUD: the stage centre)
};

// ---- set-up ----
// The instance shows frame `frame` (stopped) before the checks.
Checks onFrame(int frame, Checks inner);
Checks onFrame(std::string label, Checks inner);
// The clip at `path` plays from `frame` until it stops by itself (at most 600 ticks).
Checks afterPlaying(std::string path, int frame, Checks inner);

// ---- structure ----
Check child(std::string path);
Check minFrames(std::string path, int n);
Check label(std::string name, int frame);  // frame 0: anywhere
// A text field of at least 18 stage pixels.
Check text(std::string path);
// A touch target at least 80 x 80 stage pixels.
Check control(std::string path);
Check notControl(std::string path);
// The clip's stage bounds are centred within `tolerance` of the stage point (x, y).
Check centredAt(std::string path, float x, float y, float tolerance);
// The same instance (not a new one) is shown across these frames of the clip at `parent`.
Check sameInstance(std::string parent, std::string childName, std::vector<int> frames);

// ---- playback ----
// As set up, the clip stays on `frame` (stopped, or a one-frame clip).
Check idleOn(std::string path, int frame);
// Sent to `from` with play (0: as it is), the clip shows every frame from..to, one per tick.
Check runs(std::string path, int from, int to);
// As runs(), then it stays on `to`.
Check runsAndStops(std::string path, int from, int to);
// Played from `from`, it stops by itself within `maxTicks` ticks.
Check settles(std::string path, int from, int maxTicks);
// Sent to `label` with play, it comes back to frame 1 within `maxTicks` and stays there.
Check returnsToFrame1(std::string path, std::string label, int maxTicks);
// It shows a frame in lo..hi.
Check frameWithin(std::string path, int lo, int hi);
// Its stage bounds on its current frame differ from those on `frame` (it has slid).
Check movedFrom(std::string path, int frame);

// ---- targets ----
// Around `main` lies a near-miss zone: the clip's bounds are at least 1.5 times main's in
// width and height, and points just left and right of main (at its middle height) hit the
// clip but not main.
Check nearMissZone();

// Runs every check of a row; returns one line per failure ("" when all hold).
std::string checkRequirement(const ClipRequirement& row);

}  // namespace ls::req
