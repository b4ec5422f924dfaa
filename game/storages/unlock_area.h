#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/data/scene_event.h"
#include "engine/math/vector3.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "game/flow/currency.h"
#include "toolkit/prefs_property/prefs_properties.h"
#include "toolkit/tween_animations/do_fade.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace StorageYard {

// The pad in front of a storage: standing still on it for longer than unlockDuration pays the price
// and raises onUnlock. Any movement restarts the wait.
class UnlockArea : public engine::Component {
public:
    engine::Ref<Currency> currency;
    int price = 10;
    engine::Ref<engine::Text> priceText;
    engine::LayerMask triggeringLayers;
    float timerDisplayDuration = 0.5f;
    float timerHideDuration = 0.25f;
    float unlockDuration = 2.0f;
    float distanceTolerance = 0.01f;
    engine::Ref<engine::Transform> timer;  // scaled 0 (hidden) to 1 (shown)
    engine::Ref<engine::Image> timerForeground;
    engine::Ref<DrovaneTools::TweenAnimations::DOFade> arrowFTUEShow;
    engine::SceneEvent onEnter;
    engine::SceneEvent onExit;
    engine::SceneEvent onUnlock;

    // Set once the player has unlocked a storage.
    static inline DrovaneTools::PrefsProperty::Bool unlockAreaFTUEComplete{"unlockAreaFTUEComplete", false};

    void Init(int price);
    // The storage was bought in an earlier run: the pad is done, and nothing is paid again.
    void MarkUnlocked() { unlocked_ = true; }

    // Read-only views of the wait, for tools and tests.
    bool unlocked() const { return unlocked_; }
    bool timerDisplayed() const { return timerDisplayed_; }
    float stayDuration() const { return stayDuration_; }
    int hapticCount() const { return hapticCount_; }
    bool ftueDisplayed() const { return ftueDisplayed_; }

    // In the source: the UI types stay out of this header, which trigger code includes beside the
    // physics headers.
    static void Reflect(engine::TypeBuilder<UnlockArea>& t);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool CanUnlock() const;
    bool Matches(const engine::Collider& other) const;
    void CheckUnlock(engine::Transform& other);
    void Unlock();
    void ShowTimerIfNeeded();
    void RefreshTimer();
    void HideTimer();
    void UnlockAreaFTUEComplete_OnValueUpdated(bool complete);

    bool unlocked_ = false;
    bool timerDisplayed_ = false;
    engine::Tween timerScaleTween_;
    engine::Vector3 stayPosition_;
    float stayDuration_ = 0.0f;
    uint64_t enterFrame_ = 0;
    int hapticCount_ = 0;
    bool ftueDisplayed_ = false;
};

}  // namespace StorageYard
