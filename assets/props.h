// Things people carry: weapons and everyday props, drawn in prop space (origin where the near
// hand grips, +x forward or along the muzzle, -y up), with how each one is held.
#pragma once
#include <cstdint>

#include "assets/rig.h"
#include "platform/geom/shape.h"

namespace ls {

enum class Prop : uint8_t { None, Pistol, Rifle, Carbine, ScopedRifle, Phone, Briefcase, Bag, Count };

const char* propName(Prop p);
// How the prop is held; null for Prop::None.
const PropHold* propHold(Prop p);
// The prop's picture (one shared Graphic per kind); null for Prop::None.
GraphicPtr propGraphic(Prop p);
bool isWeapon(Prop p);

}  // namespace ls
