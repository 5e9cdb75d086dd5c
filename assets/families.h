// The clip families of the library: each family file registers its classes with the library.
#pragma once
#include "assets/library.h"

namespace ls {

void registerBorder(AssetLibrary& library);      // movieBorder
void registerHud(AssetLibrary& library);         // hudClip
void registerScope(AssetLibrary& library);       // scope, scopeFade
void registerWeapons(AssetLibrary& library);     // gunClip, gunAR
void registerMarks(AssetLibrary& library);       // tracer and impact marks
void registerRangeProps(AssetLibrary& library);  // bottle, targetPopper, targetPopperRed
void registerTitle(AssetLibrary& library);       // splashClip and the title screen's panels
void registerMenuArt(AssetLibrary& library);    // mission_selecter, magTransition, statBar, achievements_list
void registerMission0(AssetLibrary& library);    // bg_mission0_scene, bg_mission0_cover1
void registerMission1(AssetLibrary& library);    // bg_mission1_scene, bg_m1c1, target_m1t1, target_m1t2
void registerMission5(AssetLibrary& library);    // bg_mission5_scene, bg_m5c1, target_m5t1
void registerTraining(AssetLibrary& library);    // bg_bottle_scene
void registerPractise(AssetLibrary& library);    // bg_practise0/2/3_scene, p01_c, p01_noHit, p02_c, p03_c

}  // namespace ls
