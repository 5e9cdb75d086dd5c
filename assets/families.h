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

}  // namespace ls
