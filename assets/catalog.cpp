// The library's table of contents: every clip family and every sound the game names.
#include "assets/families.h"

namespace ls {

namespace {

using RegisterFn = void (*)(AssetLibrary&);

// One line per family file.
constexpr RegisterFn kFamilies[] = {
    registerBorder,
    registerHud,
    registerScope,
    registerWeapons,
    registerMarks,
    registerRangeProps,
    registerTitle,
    registerMenuArt,
    registerMission0,
    registerMission1,
    registerMission5,
    registerTraining,
    registerPractise,
};

// Every sound the game plays; the files are generated into <asset dir>/sounds/.
constexpr const char* kSounds[] = {
    // weapons and scope
    "r700", "usp", "arShotSound", "pistolReload", "arReloadSound", "gunDrawSound",
    "scopeInSound", "scopeOutSound", "breatheInSound", "breatheOutSound",
    // hits and progress
    "hitGoodSound", "hitBadSound", "chalUpgrade",
    // interface
    "ui_win", "ui_fail", "ui_good", "ui_back", "ui_briefing", "ui_click", "ui_levelselect",
    "ui_message", "ui_start", "ui_tap",
    // training voice lines
    "vo1", "vo2", "vo3", "vo4", "vo5",
    // music
    "menuMusic", "credits",
    // level ambiences
    "ambience_blizzard1", "ambience_boat1", "ambience_challenge", "ambience_city1",
    "ambience_creek1", "ambience_crime1", "ambience_crowd1", "ambience_desert1",
    "ambience_hospital1", "ambience_jungle1", "ambience_music1", "ambience_police1",
    "ambience_rain1", "ambience_room1", "ambience_thunder1", "ambience_traffic1",
    "ambience_winter1",
};

}  // namespace

void registerCatalog(AssetLibrary& library) {
    for (RegisterFn fn : kFamilies) fn(library);
    for (const char* name : kSounds) library.addSound(name);
}

}  // namespace ls
