/*
 * Stores the joystick before calling OnInitialize, so a skin's own setup can already use it.
 */
#include "toolkit/virtual_joysticks/skin.h"

#include "toolkit/virtual_joysticks/virtual_joystick.h"

namespace DrovaneTools::VirtualJoysticks {

void Skin::Initialize(VirtualJoystick* _virtualJoystick) {
    virtualJoystick = _virtualJoystick;
    OnInitialize();
}

}  // namespace DrovaneTools::VirtualJoysticks
