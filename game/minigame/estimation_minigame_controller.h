#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/scene/transform.h"
#include "toolkit/core/design_patterns/singleton.h"

namespace DrovaneTools::VirtualJoysticks {
class VirtualJoystick;
}

namespace StorageYard {

class MinigameCamera;
class StorageItem;

// Shows one item from close up: a copy of it sits on a pivot in front of the minigame camera, the
// joystick turns the pivot, and one of the copy's signature marks is shown, with the menu's target
// button kept over it while it faces the camera.
class EstimationMinigameController : public DrovaneTools::Singleton<EstimationMinigameController> {
public:
    engine::Ref<MinigameCamera> minigameCamera;  // looks along the controller's forward
    engine::Ref<DrovaneTools::VirtualJoysticks::VirtualJoystick> joystick;
    engine::Ref<engine::Transform> rotator;  // the pivot that carries the copy
    float forwardMultiplier = 4.0f;          // the pivot's distance in front, in item heights
    float rotationSpeed = 10.0f;             // degrees per second at full deflection

    // Puts a copy of `storageItem` on show, replacing the one on show.
    void Init(StorageItem* storageItem);
    // Leaves the minigame: removes the copy, hides the view and the menu, and gives the player its
    // movement back.
    void Close();

    StorageItem* Item() const { return item.Get(); }
    engine::Transform* Target() const { return target.Get(); }

    static void Reflect(engine::TypeBuilder<EstimationMinigameController>& t);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;

private:
    void TargetClicked();
    void SetTargetPosition();
    void CheckTargetDisplay();
    void RemoveCopy(bool hide = true);
    void SetViewActive(bool active);

    engine::Ref<StorageItem> item;          // the copy on show
    engine::Ref<engine::Transform> target;  // its signature on show
};

}  // namespace StorageYard
