// The sheets the tool draws; each returns the process's exit status.
#pragma once
#include <string>

#include "platform/render/stage_renderer.h"

namespace ls::sheets {

// Every clip class whose name starts with `prefix`, and every state of every target:
// OUTDIR/<prefix or "all">_NN.png.
int librarySheets(StageRenderer& renderer, const std::string& outDir, const std::string& prefix);

// The HUD on each of its frames over a stand-in scene, its panels and one-shots, the scope's
// states, the shot marks and the range targets: OUTDIR/hud_*.png, marks.png, targets.png.
int hudSheets(StageRenderer& renderer, const std::string& outDir);

// Every look standing and walking at 0.5 and 1 (rig_lineupN.png), and per look every
// animation at six frames, at `scale` (rig_<look>_N.png).
int rigSheets(StageRenderer& renderer, const std::string& outDir, float scale);

}  // namespace ls::sheets
