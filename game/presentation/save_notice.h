#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace StorageYard {

// A small notice under the money counter, shown while the data folder takes no writes (a full or
// read-only disk): the game plays on, but the player should know that what they earn is not kept.
// It goes away as soon as writes work again.
class SaveNotice : public engine::Component {
public:
    engine::Ref<engine::SceneObject> notice;  // active while progress cannot be saved

    static void Reflect(engine::TypeBuilder<SaveNotice>& t);

protected:
    void OnCreate() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();

    uint64_t seen_ = 0;
    bool applied_ = false;
};

}  // namespace StorageYard
