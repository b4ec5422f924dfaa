#include "game/minigame/estimation_minigame_controller.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/object_template.h"
#include "engine/math/quaternion.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/flow/game_controller.h"
#include "game/menus/menu_home.h"
#include "game/minigame/menu_estimation_minigame.h"
#include "game/minigame/minigame_camera.h"
#include "game/trade/player_controller.h"
#include "game/trade/storage_item.h"
#include "toolkit/tessel/tessel.h"
#include "toolkit/virtual_joysticks/virtual_joystick.h"

namespace StorageYard {

using DrovaneTools::Tessel::Tessel;
using Menus::MenuEstimationMinigame;

void EstimationMinigameController::Reflect(engine::TypeBuilder<EstimationMinigameController>& t) {
    t.Field("minigameCamera", &EstimationMinigameController::minigameCamera)
        .Field("joystick", &EstimationMinigameController::joystick)
        .Field("rotator", &EstimationMinigameController::rotator)
        .Field("forwardMultiplier", &EstimationMinigameController::forwardMultiplier)
        .Attr(Tessel::Command(1.0f, 10.0f))
        .Field("rotationSpeed", &EstimationMinigameController::rotationSpeed)
        .Attr(Tessel::Command(0.0f, 360.0f))
        .Method("Close", &EstimationMinigameController::Close)
        .Attr(Tessel::Command("Leave the minigame"));
}

void EstimationMinigameController::OnCreate() {
    Singleton<EstimationMinigameController>::OnCreate();
    MenuEstimationMinigame::OnTargetClicked.Add({this, &EstimationMinigameController::TargetClicked});
    MenuEstimationMinigame::OnCloseClicked.Add({this, &EstimationMinigameController::Close});
}

void EstimationMinigameController::OnDestroy() {
    MenuEstimationMinigame::OnTargetClicked.Remove({this, &EstimationMinigameController::TargetClicked});
    MenuEstimationMinigame::OnCloseClicked.Remove({this, &EstimationMinigameController::Close});
    Singleton<EstimationMinigameController>::OnDestroy();
}

void EstimationMinigameController::Init(StorageItem* storageItem) {
    if (!storageItem) return;
    if (!rotator) {
        engine::Log::Error("EstimationMinigameController: no rotator to put the item on", this);
        return;
    }
    // A copy of the copy on show (the inspector lists it too) is taken from it while it is still shown.
    if (item) RemoveCopy(item.Get() != storageItem);

    const float height = storageItem->height;
    rotator->SetPosition(transform()->position() + transform()->forward() * (height * forwardMultiplier));
    rotator->SetRotation(engine::Quaternion::identity);

    // Centred on the pivot, its front turned toward the camera.
    const engine::Vector3 at = rotator->position() + engine::Vector3::down * (height * 0.5f);
    item =
        engine::Instantiate(*storageItem, at, engine::Quaternion::Euler(0.0f, 180.0f, 0.0f), rotator.Get());
    if (!item) return;
    // Every new item starts as a black storage silhouette; the copy shows the item as it was seen.
    item->SetColor(engine::Color::white, 0.0f);

    const auto& signatures = item->signatures;
    if (!signatures.empty()) {
        target =
            signatures[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(signatures.size())))];
        if (target) target->sceneObject()->SetActive(true);
    }
    SetViewActive(true);
}

void EstimationMinigameController::Close() {
    // Also when no copy made it on show (a broken stage): the menu and the player still come back.
    RemoveCopy();
    SetViewActive(false);
    if (MenuEstimationMinigame* menu = MenuEstimationMinigame::Instance()) {
        menu->HideTarget(0.0f);
        menu->Hide();
    }
    if (GameController* game = GameController::Instance())
        if (game->player) game->player->SetEnabled(true);
}

void EstimationMinigameController::Update() {
    if (!item) return;
    if (joystick && rotator) {
        const engine::Vector2 input = joystick->Input();
        // Sideways turns the item about the vertical, up and down tilts it about the horizontal.
        const engine::Vector3 axis{-input.y, input.x, 0.0f};
        const float angle = axis.magnitude() * rotationSpeed * engine::Time::deltaTime();
        // Normalised, so that turning for minutes does not drift into a scaled rotation.
        rotator->SetRotation((engine::Quaternion::AngleAxis(angle, axis) * rotator->rotation()).normalized());
    }
    SetTargetPosition();
    CheckTargetDisplay();
}

void EstimationMinigameController::SetTargetPosition() {
    if (!target || !minigameCamera) return;
    engine::Vector3 point = minigameCamera->WorldToPicturePoint(target->position());
    point.x += (float(engine::Screen::width()) - MinigameCamera::kPictureWidth) * 0.5f;
    if (MenuEstimationMinigame* menu = MenuEstimationMinigame::Instance())
        menu->UpdateTargetButtonPosition(point);
}

void EstimationMinigameController::CheckTargetDisplay() {
    if (!target) return;
    MenuEstimationMinigame* menu = MenuEstimationMinigame::Instance();
    if (!menu) return;
    if (engine::Vector3::Dot(transform()->forward(), target->forward()) > 0.0f)
        menu->ShowTarget();
    else
        menu->HideTarget();
}

void EstimationMinigameController::TargetClicked() {
    engine::Log::Message("Target clicked!");
}

void EstimationMinigameController::RemoveCopy(bool hide) {
    // Destruction waits for the end of the frame, after drawing: hidden now, it is never drawn again.
    if (item) {
        if (hide) item->sceneObject()->SetActive(false);
        world().Destroy(item->sceneObject());
    }
    item.Reset();
    target.Reset();
}

void EstimationMinigameController::SetViewActive(bool active) {
    if (minigameCamera) minigameCamera->sceneObject()->SetActive(active);
    // The home overlay is about walking the yard (its first-time hint says how); it goes while the
    // view covers the yard and the player cannot walk.
    if (Menus::MenuHome* home = Menus::MenuHome::Instance()) {
        if (active)
            home->Hide();
        else
            home->Show();
    }
}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::EstimationMinigameController);
