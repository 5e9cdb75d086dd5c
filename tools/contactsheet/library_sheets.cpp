// Every clip class of the library in a grid: each cell fits one clip in one state and names
// it. Targets (classes starting with target_, the poppers and the bottle) get a cell per
// state: frame 1, each labelled frame, and a few points along that frame's `main`; the cells
// of one state share one view, so a fall or a run is seen against the same frame.
#include <cstdio>
#include <vector>

#include "assets/library.h"
#include "platform/display/stage.h"
#include "tools/contactsheet/framing.h"
#include "tools/contactsheet/grid.h"
#include "tools/contactsheet/modes.h"

namespace ls::sheets {

namespace {

const GridStyle kStyle{.columns = 6, .cellW = 260, .pictureH = 200};
constexpr int kRows = 5;

// One cell: a class on a frame, its `main` on a frame (0: as it comes), and the part of its
// space to show (empty: what it draws).
struct Cell {
    std::string className;
    int frame = 1;
    int mainFrame = 0;
    std::string caption = "";
    Rect view = {};
};

bool isTarget(const std::string& name) {
    return name.rfind("target_", 0) == 0 || name.find("Popper") != std::string::npos || name == "bottle";
}

// Makes the clip of a cell in the state the cell shows, on `stage`.
ClipPtr makeState(Stage& stage, const Cell& cell) {
    ClipPtr c = AssetLibrary::instance().make(cell.className);
    stage.root().addChild(c);
    c->gotoAndStop(cell.frame);
    stage.runPendingFrameActions();
    if (cell.mainFrame > 0)
        if (ClipPtr main = c->child("main")) {
            main->gotoAndStop(cell.mainFrame);
            stage.runPendingFrameActions();
        }
    return c;
}

// A target's states: frame 1, each labelled frame, and points along each state's `main`.
void addTargetCells(const std::string& name, std::vector<Cell>& cells) {
    ClipDefPtr def = AssetLibrary::instance().clip(name);
    if (!def) return;
    std::vector<std::pair<int, std::string>> states{{1, "frame 1"}};
    for (const auto& [label, frame] : def->labels)
        states.push_back({frame, "\"" + label + "\" (" + std::to_string(frame) + ")"});
    for (const auto& [frame, title] : states) {
        int n = 1;
        bool hasMain = false;
        {
            Stage stage;
            ClipPtr main = makeState(stage, {.className = name, .frame = frame})->child("main");
            hasMain = main != nullptr;
            if (main) n = main->totalFrames();
        }
        std::vector<int> points{1};
        for (int k : {n / 3, 2 * n / 3, n})
            if (k > points.back()) points.push_back(k);
        size_t first = cells.size();
        Rect view;
        for (int k : points) {
            Cell cell{.className = name, .frame = frame, .mainFrame = hasMain ? k : 0, .caption = name + " " + title};
            if (n > 1) cell.caption += " main " + std::to_string(k) + "/" + std::to_string(n);
            Stage stage;
            view.add(cellView(*makeState(stage, cell)));
            cells.push_back(std::move(cell));
        }
        for (size_t i = first; i < cells.size(); ++i) cells[i].view = view;
    }
}

// Any other class: frame 1 as it comes; a clip of a few held frames (the HUD, the scope) gets
// a cell per frame.
void addClassCells(const std::string& name, std::vector<Cell>& cells) {
    Stage stage;
    ClipPtr c = AssetLibrary::instance().make(name);
    stage.root().addChild(c);
    int n = c->totalFrames();
    if (n == 1 || n > 8 || c->isPlaying()) {
        cells.push_back({.className = name, .caption = name});
        return;
    }
    for (int f = 1; f <= n; ++f) cells.push_back({.className = name, .frame = f, .caption = name + " frame " + std::to_string(f)});
}

void drawCell(Grid& grid, int i, const Cell& cell) {
    Stage stage;
    ClipPtr clip = makeState(stage, cell);
    Rect view = cell.view.empty() ? cellView(*clip) : cell.view;
    grid.draw(i, *clip, fitInto(view, float(kStyle.cellW), float(kStyle.pictureH)));
    grid.caption(i, cell.caption);
}

}  // namespace

int librarySheets(StageRenderer& renderer, const std::string& outDir, const std::string& prefix) {
    std::vector<Cell> cells;
    for (const std::string& name : AssetLibrary::instance().clipNames()) {
        if (name.rfind(prefix, 0) != 0) continue;
        if (isTarget(name)) addTargetCells(name, cells);
        else addClassCells(name, cells);
    }
    if (cells.empty()) {
        std::fprintf(stderr, "contactsheet: no clip class starts with '%s'\n", prefix.c_str());
        return 1;
    }
    const std::string stem = outDir + "/" + (prefix.empty() ? "all" : prefix);
    int status = 0;
    forEachPage(int(cells.size()), kStyle.columns * kRows, [&](int first, int count, int page) {
        Grid grid(renderer, kStyle, count);
        for (int i = 0; i < count; ++i) drawCell(grid, i, cells[size_t(first + i)]);
        char number[16];
        std::snprintf(number, sizeof number, "_%02d.png", page);
        if (!grid.write(stem + number)) status = 1;
    });
    return status;
}

}  // namespace ls::sheets
