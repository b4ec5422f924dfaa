/*
 * Holds the one hub, built on first use, behind EventBus::Get.
 */
#include "toolkit/core/design_patterns/event_bus.h"

namespace DrovaneTools {

EventBus::EventBusHub& EventBus::eventBusHub() {
    static EventBusHub hub;
    return hub;
}

}  // namespace DrovaneTools
