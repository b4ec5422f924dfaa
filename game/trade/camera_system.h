#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/scene/transform.h"
#include "toolkit/core/design_patterns/singleton.h"

namespace StorageYard {

// The camera rig: each physics step it moves a tenth of the way to its target, the player or the
// sales area's framing point. Only the position follows; the rig never turns.
class CameraSystem : public DrovaneTools::Singleton<CameraSystem> {
public:
    static constexpr DrovaneTools::SingletonAttribute kSingletonAttribute{
        DrovaneTools::KeepAcrossScenesMode::Disable, DrovaneTools::MultipleInstanceMode::Ignore,
        DrovaneTools::AutoCreateMode::Disable, DrovaneTools::DestroyMode::Component};

    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> player;

    void SetTargetToPlayer() { target = player; }

    static void Reflect(engine::TypeBuilder<CameraSystem>& t) {
        t.Field("target", &CameraSystem::target)
            .Field("player", &CameraSystem::player)
            .Method("SetTargetToPlayer", &CameraSystem::SetTargetToPlayer);
    }

protected:
    void PhysicsUpdate() override;
};

}  // namespace StorageYard
