/*
 * Hands the player its joystick and points the camera rig at the player, once, at creation. Each
 * link is made only if both of its ends are set; otherwise the target's fields stay as they were.
 */
#include "game/flow/yard_links.h"

#include "engine/scene/transform.h"
#include "game/trade/camera_system.h"
#include "game/trade/player_controller.h"
#include "toolkit/virtual_joysticks/virtual_joystick.h"

namespace StorageYard {

void YardLinks::Reflect(engine::TypeBuilder<YardLinks>& t) {
    t.Field("player", &YardLinks::player)
        .Field("joystick", &YardLinks::joystick)
        .Field("cameraSystem", &YardLinks::cameraSystem);
}

void YardLinks::OnCreate() {
    if (player && joystick) player->joystick = joystick;
    if (player && cameraSystem) {
        cameraSystem->player = player->transform();
        cameraSystem->target = player->transform();
    }
}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::YardLinks);
