/*
 * Runs a pay-to-unlock pad from trigger callbacks. Entry records where and in which frame the wait
 * began, each later stay step passes through CheckUnlock, and holding still long enough ends in
 * Unlock, which takes the money and raises onUnlock. The stay time drives the timer's fill and the
 * ticks, while unlocked_ shuts all three trigger handlers for good. Beside this runs a hint arrow,
 * governed by a stored flag that is static and so shared by the pads.
 */
#include "game/storages/unlock_area.h"

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/platform/haptics.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "toolkit/tessel/tessel.h"
#include "game/presentation/game_sounds.h"

namespace StorageYard {

void UnlockArea::Reflect(engine::TypeBuilder<UnlockArea>& t) {
    t.Field("currency", &UnlockArea::currency)
        .Field("price", &UnlockArea::price)
        .Field("priceText", &UnlockArea::priceText)
        .Field("triggeringLayers", &UnlockArea::triggeringLayers)
        .Field("timerDisplayDuration", &UnlockArea::timerDisplayDuration)
        .Field("timerHideDuration", &UnlockArea::timerHideDuration)
        .Field("unlockDuration", &UnlockArea::unlockDuration)
        .Attr(DrovaneTools::Tessel::Tessel::Command(0.25f, 5.0f))
        .Field("distanceTolerance", &UnlockArea::distanceTolerance)
        .Field("timer", &UnlockArea::timer)
        .Field("timerForeground", &UnlockArea::timerForeground)
        .Field("arrowFTUEShow", &UnlockArea::arrowFTUEShow)
        .Field("onEnter", &UnlockArea::onEnter)
        .Field("onExit", &UnlockArea::onExit)
        .Field("onUnlock", &UnlockArea::onUnlock)
        .Method("Init", &UnlockArea::Init);
}

// Changes price and label together; writing the field alone would leave the old number on show.
void UnlockArea::Init(int newPrice) {
    price = newPrice;
    if (priceText) priceText->SetText(std::to_string(price));
}

void UnlockArea::OnCreate() {
    if (timer) timer->SetLocalScale(engine::Vector3::zero);
    if (arrowFTUEShow) arrowFTUEShow->SetToStartValue();
    unlockAreaFTUEComplete.OnValueUpdated.Add({this, &UnlockArea::UnlockAreaFTUEComplete_OnValueUpdated});
}

// The flag is static and outlives the pad, so a handler left behind would be called on a destroyed
// object.
void UnlockArea::OnDestroy() {
    unlockAreaFTUEComplete.OnValueUpdated.Remove({this, &UnlockArea::UnlockAreaFTUEComplete_OnValueUpdated});
}

void UnlockArea::Update() {
    // The cheap tests first: the flag is a read from the preferences store.
    if (ftueDisplayed_ || !engine::Input::primaryPointer().down || unlockAreaFTUEComplete.Value()) return;
    // Set before playing, so the arrow is shown at most once per pad, on the first press while the
    // flag is still false.
    ftueDisplayed_ = true;
    if (arrowFTUEShow) arrowFTUEShow->Play(true, true);
}

void UnlockArea::UnlockAreaFTUEComplete_OnValueUpdated(bool complete) {
    if (complete && arrowFTUEShow) arrowFTUEShow->PlayBackwards();
}

// With no currency assigned the answer is false, so such a pad never starts a wait.
bool UnlockArea::CanUnlock() const {
    return currency && currency->HasEnough(static_cast<float>(price));
}

bool UnlockArea::Matches(const engine::Collider& other) const {
    const engine::SceneObject* object = other.sceneObject();
    return object && triggeringLayers.Contains(object->layer());
}

void UnlockArea::OnTriggerEnter(engine::Collider& other) {
    if (unlocked_ || !CanUnlock()) return;
    if (!Matches(other)) return;
    stayPosition_ = other.transform()->position();
    stayDuration_ = 0.0f;
    enterFrame_ = engine::Time::frameCount();
    onEnter.Invoke();
    engine::Haptics::Selection();
}

void UnlockArea::OnTriggerStay(engine::Collider& other) {
    // Money is tested again on each step: if it drops below the price mid-wait, the count pauses
    // at its present value rather than restarting. Several physics steps can fall in one frame,
    // and those of the entry frame are all skipped.
    if (unlocked_ || !CanUnlock()) return;
    // The frame of entry never counts.
    if (Matches(other) && enterFrame_ < engine::Time::frameCount()) CheckUnlock(*other.transform());
}

void UnlockArea::OnTriggerExit(engine::Collider& other) {
    // After an unlock, walking off the pad raises no onExit and gives no haptic.
    if (unlocked_) return;
    if (!Matches(other)) return;
    stayDuration_ = 0.0f;
    onExit.Invoke();
    engine::Haptics::Selection();
}

void UnlockArea::CheckUnlock(engine::Transform& other) {
    const engine::Vector3 position = other.position();
    // Measured from where the wait began, so a slow drift adds up and restarts it.
    if (engine::Vector3::Distance(stayPosition_, position) < distanceTolerance) {
        // Stay callbacks come once per physics step, hence the fixed delta. The comparison below
        // is strict: reaching exactly unlockDuration is not yet enough.
        stayDuration_ += engine::Time::fixedDeltaTime();
        ShowTimerIfNeeded();
        RefreshTimer();
        if (stayDuration_ > unlockDuration) Unlock();
    } else {
        // The anchor moves to the new spot. With a tolerance of 0.01 and a drift of 0.004 a step,
        // the distances run 0.004, 0.008, 0.012, so the third step lands here.
        stayPosition_ = position;
        stayDuration_ = 0.0f;
        hapticCount_ = 0;
        HideTimer();
    }
}

void UnlockArea::Unlock() {
    // Set first, so that anything called from the currency change or onUnlock already finds the
    // pad closed and cannot pay twice.
    unlocked_ = true;
    if (currency) currency->SetValue(currency->Value() - static_cast<float>(price));
    GameSounds::Play(GameSound::Unlock);
    onUnlock.Invoke();
    // Written on the first unlock only; the change reaches the pads' handlers, which play their
    // arrows backwards.
    if (!unlockAreaFTUEComplete.Value()) unlockAreaFTUEComplete.SetValue(true);
    HideTimer();
}

void UnlockArea::ShowTimerIfNeeded() {
    if (timerDisplayed_) return;
    // A hide may still be running; two tweens would fight over the same scale.
    timerScaleTween_.Kill();
    if (timer) timerScaleTween_ = engine::DOScale(timer, 1.0f, timerDisplayDuration).SetEase(engine::Ease::OutBack);
    timerDisplayed_ = true;
}

void UnlockArea::HideTimer() {
    if (!timerDisplayed_) return;
    timerScaleTween_.Kill();
    if (timer) timerScaleTween_ = engine::DOScale(timer, 0.0f, timerHideDuration);
    timerDisplayed_ = false;
}

void UnlockArea::RefreshTimer() {
    const float t = stayDuration_ / unlockDuration;
    // Ticks sparse at the start and end of the wait and dense in its middle.
    const float top = 5.0f * unlockDuration;
    // With unlockDuration 2 the top is 10: at t = 0.25 the eased value is about 0.146, so a is
    // 1.46 and the first tick has sounded; at t = 0.5 it is the fifth. The top itself gives no
    // tick, as the unlock has its own sound.
    const float a = engine::EvaluateEase(engine::Ease::InOutSine, t) * top;
    if (a < top) {
        const int n = static_cast<int>(std::floor(a));
        // Several steps share one whole number; only a rise ticks, and a jump over several numbers
        // ticks once.
        if (hapticCount_ < n) {
            hapticCount_ = n;
            engine::Haptics::Selection();
            GameSounds::Play(GameSound::UnlockFill, GameSounds::UnlockFillPitch(t));
        }
    }
    if (timerForeground) timerForeground->fillAmount = engine::EvaluateEase(engine::Ease::InOutQuint, t);
}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::UnlockArea);
