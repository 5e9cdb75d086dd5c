/*
 * Turns event and key enum values into text by using them as array indices, so each table must
 * keep the order of its enum.
 */
#include "platform/display/events.h"

namespace ls {

const char* eventTypeName(EventType t) {
    static const char* const names[] = {"touchBegin", "touchMove", "touchEnd", "touchRollOut",
                                        "mouseDown",  "mouseUp",   "click",    "mouseMove",
                                        "mouseOut"};
    return names[size_t(t)];
}

const char* deviceKeyName(DeviceKey k) {
    static const char* const names[] = {"back", "home", "search", "menu"};
    return names[size_t(k)];
}

}  // namespace ls
