// Input events delivered through the display tree.
#pragma once
#include <cstdint>
#include <string>

#include "platform/geom/geom.h"

namespace ls {

class Clip;

enum class EventType : uint8_t {
    TouchBegin, TouchMove, TouchEnd, TouchRollOut,                // per finger
    MouseDown, MouseUp, Click, MouseMove, MouseOut,               // the pointer (finger 0)
};

const char* eventTypeName(EventType t);

struct TouchEvent {
    EventType type = EventType::TouchBegin;
    int finger = 0;
    Vec2 stage;                  // stage coordinates of the finger or pointer
    Clip* target = nullptr;      // the deepest touch target under the point (or the root)
    std::string targetName;      // its instance name: the control that was touched
    Clip* currentTarget = nullptr;  // the clip whose handler is running
};

enum class DeviceKey : uint8_t { Back, Home, Search, Menu };

const char* deviceKeyName(DeviceKey k);

struct KeyEvent {
    DeviceKey key = DeviceKey::Back;
    bool defaultPrevented = false;
    // Swallows the key: the platform does not run its default action.
    void preventDefault() { defaultPrevented = true; }
};

}  // namespace ls
