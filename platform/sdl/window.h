// Playing in a window: the game's session driven by the wall clock, drawn every frame, with
// the mouse, touch, keyboard, gamepad and accelerometer turned into the same input events
// an input script holds (docs/controls.md lists the controls).
//
// The window takes the shared command line: --windowed (else full screen), --seed,
// --deploy, --script (replayed at its ticks; live input is ignored until it has run out),
// --record (every event delivered, as a script the headless runner replays to the same
// run), --ticks, --screenshot, --dump-tree, --dump-state and --trace, as headless.
#pragma once
#include "platform/headless/game.h"
#include "platform/headless/options.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/sdl_sound.h"

namespace ls {

struct WindowConfig {
    // The picture quality until the game asks for one (Session::setRenderQuality).
    RenderQuality quality = RenderQuality::High;
    // Where each named sound's file is; without it the game plays silent.
    SoundFiles soundFiles;
};

// Runs until the game asks to exit, the window is closed or --ticks is reached. Returns
// the exit status: the game's, 2 for bad input (script, deploy, record file), 1 if the
// window could not be opened or an output could not be written, else 0.
int runWindow(const Options& options, Game& game);
int runWindow(const Options& options, Game& game, const WindowConfig& config);

}  // namespace ls
