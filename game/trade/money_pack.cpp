/*
 * Carries a pack from its burst to the player. Init registers it in moneyPacks and starts the
 * jump; on landing, Collect starts a homing flight, and Arrive ends it by removing the pack from
 * the list, notifying listeners and returning it to the pool. The collected flag allows one flight
 * per use, and OnReuse clears it for the next.
 */
#include "game/trade/money_pack.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/platform/haptics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_transform.h"
#include "game/flow/game_controller.h"
#include "game/trade/player_controller.h"
#include "game/presentation/game_sounds.h"
#include "toolkit/pooling/pooler.h"

namespace StorageYard {

namespace {

constexpr float kJumpDuration = 0.5f;
constexpr float kFlightDuration = 0.25f;
constexpr float kArrivalScale = 0.5f;
constexpr float kHapticSpacing = 0.1f;  // arrivals closer together than this share one tick

void RemoveFromLive(const MoneyPack* pack) {
    auto& packs = MoneyPack::moneyPacks;
    packs.erase(std::remove_if(packs.begin(), packs.end(), [pack](const auto& p) { return p.Get() == pack; }),
                packs.end());
}

}  // namespace

void MoneyPack::Init(float newValue, engine::Vector2 displacement, float jumpPower) {
    value = newValue;
    moneyPacks.emplace_back(this);
    const engine::Vector3 here = transform()->position();
    // The displacement's y is used as world z, and the landing height is 0. From (4, 1, 6), a
    // displacement of (1.2, 1.6) lands at (5.2, 0, 7.6).
    const engine::Vector3 landing{here.x + displacement.x, 0.0f, here.z + displacement.y};
    engine::DOJump(transform(), landing, jumpPower, 1, kJumpDuration)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self = engine::Ref<MoneyPack>(this)] {
            if (!self) return;
            GameController* controller = GameController::Instance();
            // Without a player the pack stays where it landed, still listed in moneyPacks, until
            // Collect is called on it.
            PlayerController* player = controller ? controller->player.Get() : nullptr;
            if (player) self->Collect(player->transform());
        });
}

void MoneyPack::Collect(engine::Transform* target, std::function<void(float)> onCollected) {
    if (Collected() || !target) return;
    collected = true;
    const engine::Vector3 start = transform()->position();
    engine::Ref<engine::Transform> aim(target);
    engine::Vector3 lastAim = target->position();
    engine::TweenValues::Float(
        0.0f, 1.0f, kFlightDuration,
        [this, start, aim, lastAim](float t) mutable {
            // Homes in on a moving target; a target gone keeps its last spot.
            if (aim) lastAim = aim->position();
            // The start is fixed and the end follows the target, so the pack meets it exactly at t
            // = 1. With InSine, half the flight time covers only about 29 percent of the way.
            transform()->SetPosition(start + (lastAim - start) * engine::Mathf::Clamp01(t));
        })
        .SetEase(engine::Ease::InSine)
        .SetLink(this)
        .OnComplete([this, onCollected = std::move(onCollected)] { Arrive(onCollected); });
    // Shrinks as it flies in, so that it seems to vanish into the player.
    engine::DOScale(transform(), kArrivalScale, kFlightDuration).SetEase(engine::Ease::InSine);
}

void MoneyPack::Arrive(const std::function<void(float)>& onCollected) {
    const float now = engine::Time::time();
    // The gap is measured from the previous arrival, not the previous tick: arrivals at 1.00, 1.06
    // and 1.12 seconds tick only at the first.
    if (now - lastCollect > kHapticSpacing) engine::Haptics::Selection();
    GameSounds::Play(GameSound::PackArrive);
    lastCollect = now;
    // Removed before the event, so a listener that finds moneyPacks empty knows this was the last
    // one.
    RemoveFromLive(this);
    if (onCollected) onCollected(value);
    OnCollected.Invoke();
    DrovaneTools::Pooling::Pooler::Return(sceneObject());
}

void MoneyPack::OnReuse() {
    collected = false;
}

// A pack destroyed before its flight ended (its slot or scene went away) must not hold up the level.
void MoneyPack::OnDestroy() {
    RemoveFromLive(this);
}

SY_REGISTER_TYPE(MoneyPack);

}  // namespace StorageYard
