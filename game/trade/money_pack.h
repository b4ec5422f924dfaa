#pragma once

#include <functional>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/vector2.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/scene/world_local.h"

namespace StorageYard {

// A bundle of notes that bursts out of a sales slot, lands beside it and flies into the player. The
// money was credited at the sale; packs show it and tell the level loop when the last one is in.
class MoneyPack : public engine::Component {
public:
    float value = 0.0f;  // this pack's share of the sale

    // Packs initialised and not yet arrived, in creation order.
    static inline engine::WorldLocal<std::vector<engine::Ref<MoneyPack>>> moneyPacks;
    // Game time of the last arrival.
    static inline engine::WorldLocal<float> lastCollect{0.0f};
    // At the end of every flight, after the pack has left moneyPacks.
    static inline engine::WorldLocal<engine::Event<>> OnCollected;

    void Init(float value, engine::Vector2 displacement, float jumpPower);
    // Starts the flight to `target`; a pack already flying ignores it.
    void Collect(engine::Transform* target, std::function<void(float)> onCollected = {});

    static void Reflect(engine::TypeBuilder<MoneyPack>& t) { t.Field("value", &MoneyPack::value); }

protected:
    void OnDestroy() override;
    void OnReuse() override;

private:
    bool Collected() const { return collected; }
    void Arrive(const std::function<void(float)>& onCollected);

    bool collected = false;
};

}  // namespace StorageYard
