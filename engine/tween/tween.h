#pragma once

// Tweens: values animated over time by the World's tween phase (after the per-frame handlers and
// frame routines, before the after-update handlers). See docs/tweens.md.
//
//   DOMove(transform, {0, 0, 5}, 0.5f).SetEase(Ease::OutBounce).OnComplete([] { ... });
//   Sequence s = Tweens::Sequence();
//   s.Append(DOScale(t, Vector3::one, 0.25f)).AppendInterval(0.5f).AppendCallback([] { ... });
//
// Every tween plays at once (its first step is in the frame after the one it was created in),
// captures its start value when it starts (after its delay), and is killed when it completes.
// The default ease is OutQuad (Linear for sequences). A tween linked to an object (every shortcut
// links to its target) dies with that object without calling anything.

#include <cstdint>
#include <functional>

#include "engine/anim/animation_curve.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/tween/ease.h"
#include "engine/tween/float_callback.h"

namespace engine {

inline constexpr Ease kDefaultEase = Ease::OutQuad;

class Sequence;
namespace internal {
class TweenAccess;
}

// A handle to a tween or a sequence. Copies name the same tween; a handle whose tween has completed
// or been killed reads as inactive, and every call on it does nothing.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const;  // active and not paused

    // Settings: give them before the tween starts, or, for a tween meant for a sequence, before
    // appending it.
    Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetDelay(float seconds);
    // -1 loops forever (not inside a sequence: there it plays once).
    Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    // true: unscaled time, ignoring Time::timeScale.
    Tween& SetUpdate(bool isIndependentUpdate);
    // The tween dies, without calling anything, when the object is destroyed.
    Tween& SetLink(const Object* object);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    void Pause();
    void Play();
    // Without completing: the property stays where it is and no completion runs. With completing:
    // the property jumps to its end value and the completion runs once.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    // Seconds of one loop, or of every loop (-1 loops: infinity); the delay is not included.
    float Duration(bool includeLoops = true) const;
    float Delay() const;
    // Seconds played since the start, the delay excluded.
    float Elapsed() const;
    int CompletedLoops() const;

    bool operator==(const Tween& other) const { return index_ == other.index_ && serial_ == other.serial_; }

protected:
    friend class internal::TweenAccess;
    Tween(uint32_t index, uint64_t serial) : index_(index), serial_(serial) {}
    uint32_t index_ = 0;
    uint64_t serial_ = 0;
};

// A timeline of tweens, pauses and callbacks; itself a tween. Tweens added to it stop playing on
// their own and play at their place on its timeline, with their own delay, ease and loops.
class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& Append(Tween tween);
    // Starts with the tween appended or joined last.
    Sequence& Join(Tween tween);
    Sequence& Insert(float atPosition, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atPosition, std::function<void()> callback);

    Sequence& SetEase(Ease ease, float overshoot = kDefaultOvershoot) {
        Tween::SetEase(ease, overshoot);
        return *this;
    }
    Sequence& SetEase(const AnimationCurve& curve) {
        Tween::SetEase(curve);
        return *this;
    }
    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetLoops(int loops, LoopType loopType = LoopType::Restart) {
        Tween::SetLoops(loops, loopType);
        return *this;
    }
    Sequence& SetUpdate(bool isIndependentUpdate) {
        Tween::SetUpdate(isIndependentUpdate);
        return *this;
    }
    Sequence& SetLink(const Object* object) {
        Tween::SetLink(object);
        return *this;
    }
    Sequence& OnUpdate(std::function<void()> callback) {
        Tween::OnUpdate(std::move(callback));
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }

private:
    friend class internal::TweenAccess;
    Sequence(uint32_t index, uint64_t serial) : Tween(index, serial) {}
};

namespace Tweens {
// A tween of any value read by `getter` and written by `setter`, towards `endValue`.
Tween To(std::function<float()> getter, FloatCallback setter, float endValue, float duration);
Tween To(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
         float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
         float duration);
// Takes the shorter way round.
Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion endValue,
         float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);
// The cheapest form: writes the float in place. Link the tween to the float's owner.
Tween To(float* value, float endValue, float duration);

engine::Sequence Sequence();

// Kills every tween linked to `target`; returns how many.
int Kill(const Object* target, bool complete = false);
void KillAll(bool complete = false);
// Tweens playing or waiting, sequences and their nested tweens counted once each.
int TotalActiveTweens();
}  // namespace Tweens

namespace TweenValues {
Tween Float(float from, float to, float duration, FloatCallback onVirtualUpdate);
Tween Int(int from, int to, float duration, std::function<void(int)> onVirtualUpdate);
// Calls `callback` once after `delay` seconds; by default in unscaled time.
Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);
}  // namespace TweenValues

}  // namespace engine
