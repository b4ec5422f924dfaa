/*
 * Turns the calls made on tween handles into work on the slots of the current World's
 * TweenManager, and builds new tweens. A handle is only an index and a serial, so each call looks
 * its slot up again, and one whose tween has ended finds nothing to change. Setters use a lookup
 * that also takes the tween out of the hot set, write to the slot or its cold half, and return the
 * handle for chaining; queries and plain controls use the bare lookup. Factories create a slot,
 * fill in what its kind needs and wrap index and serial in a handle.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/tween/internal/value_target.h"

namespace engine {

using internal::TweenAccess;
using internal::TweenCold;
using internal::TweenKind;
using internal::TweenManager;
using internal::TweenSlot;

namespace {

// Null covers every way a handle can fail to name a tween: no manager, a serial that no longer
// matches, or a tween already dead. The pointer is good for the current call only, since a
// reclaimed slot goes to another tween.
TweenSlot* Resolve(const Tween& t) {
    TweenManager* m = TweenManager::Existing();
    return m ? m->Find(TweenAccess::Index(t), TweenAccess::Serial(t)) : nullptr;
}

// Settings and callbacks given to a tween that has already ended would silently never apply or
// run, so that is a bug in the caller. A handle that never named a tween (its creation failed and
// said why) is left alone, as are the plain controls (Kill, Complete, Pause, Play, IsActive), which
// do nothing on an ended tween by design.
// A running tween leaves the hot set first, so that its new settings take effect from its next step.
TweenSlot* Configurable(const Tween& t) {
    TweenSlot* s = Resolve(t);
    SY_ASSERT(s || TweenAccess::Serial(t) == 0,
              "configuring a tween that has already completed or been killed: its settings and "
              "callbacks would never take effect");
    // Evicting writes the time read from the hot clock back into the slot and lists it for the
    // slow pass, which admits it again if the new settings still allow that.
    if (s && s->Has(TweenSlot::kHot)) TweenManager::Existing()->Evict(TweenAccess::Index(t));
    return s;
}

// The cold half of a tween that Resolve found.
TweenCold& Cold(const Tween& t) {
    // Has no null check of its own: call it only after Resolve or Configurable has returned a slot
    // for the same handle.
    return TweenManager::Existing()->cold(TweenAccess::Index(t));
}

Tween NoWorld() {
    SY_ASSERT(false, "tweens need a running World");
    Log::Error("Tweens need a running World");
    return {};
}

}  // namespace

namespace internal {

// Goes through angle and axis: a quarter turn taken 3 times becomes three quarters of a turn about
// the same axis. Mix uses it to put the whole increments of earlier loops in front of the current
// rotation.
Quaternion Power(Quaternion q, int times) {
    float angle = 0.0f;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    return Quaternion::AngleAxis(angle * static_cast<float>(times), axis);
}

Tween MakeTargetTween(std::unique_ptr<TweenTarget> target, float duration, const Object* link) {
    TweenManager* m = TweenManager::Get();
    if (!m) return NoWorld();
    const uint32_t index = m->Create(TweenKind::Target, duration);
    TweenSlot& s = m->slot(index);
    TweenCold& c = m->cold(index);
    // The cold half owns the target and the slot keeps a bare pointer for stepping. get() has to
    // come before the move, which empties `target`.
    s.target = target.get();
    c.target = std::move(target);
    Tween t = TweenAccess::Make(index, c.serial);
    if (link) t.SetLink(link);
    return t;
}

}  // namespace internal

bool Tween::IsActive() const {
    return Resolve(*this) != nullptr;
}

bool Tween::IsPlaying() const {
    const TweenSlot* s = Resolve(*this);
    return s && !s->Has(TweenSlot::kPaused);
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (TweenSlot* s = Configurable(*this)) {
        s->ease = ease;
        s->overshoot = overshoot;
        // Eased looks at kCurve before the ease, so a flag left from an earlier curve would hide
        // the new ease.
        s->flags &= ~TweenSlot::kCurve;
        Cold(*this).curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (TweenSlot* s = Configurable(*this)) {
        if (curve.empty()) {
            Log::Warning("A tween was given an empty curve as its ease; it eases linearly");
            s->ease = Ease::Linear;
            s->flags &= ~TweenSlot::kCurve;
            Cold(*this).curve.reset();
        } else {
            // Eased reads the curve without a null check, so the flag is set only together with a
            // curve, which the tween copies and owns. The flag also keeps the tween out of the hot
            // set.
            s->ease = Ease::Unset;
            s->flags |= TweenSlot::kCurve;
            Cold(*this).curve = std::make_unique<AnimationCurve>(curve);
        }
    }
    return *this;
}

// Negative, infinite and NaN delays all become 0, so the time that Render gets by subtracting the
// delay stays a usable number.
Tween& Tween::SetDelay(float seconds) {
    if (TweenSlot* s = Configurable(*this))
        s->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType loopType) {
    if (TweenSlot* s = Configurable(*this)) {
        // Any negative count is stored as -1 and 0 is raised to 1: SetLoops(-5) gives -1,
        // SetLoops(0) gives 1.
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = loopType;
        if (s->loops < 0 && s->Has(TweenSlot::kNested)) {
            Log::Warning("A tween looping forever plays once inside a sequence");
            s->loops = 1;
        }
    }
    return *this;
}

Tween& Tween::SetUpdate(bool isIndependentUpdate) {
    if (TweenSlot* s = Configurable(*this)) {
        if (isIndependentUpdate)
            s->flags |= TweenSlot::kUnscaled;
        else
            s->flags &= ~TweenSlot::kUnscaled;
    }
    return *this;
}

Tween& Tween::SetLink(const Object* object) {
    if (TweenSlot* s = Configurable(*this)) {
        TweenCold& c = Cold(*this);
        // The old lifetime's count goes down before linkHold is overwritten; otherwise a relinked
        // tween would stay counted there.
        if (c.linkHold) --c.linkHold->watchers;
        c.linkObject = object;
        c.linkHold = object ? object->GetLifetime() : nullptr;
        if (c.linkHold) ++c.linkHold->watchers;
        // A bare copy, so that the check each frame needs no cold data; linkHold is what holds the
        // lifetime.
        s->link = c.linkHold.get();
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenSlot* s = Configurable(*this)) {
        // The flag lets Render skip the cold half when there is no callback, and keeps a tween
        // that has one out of the hot set, whose loops do not run onUpdate.
        if (callback)
            s->flags |= TweenSlot::kHasUpdate;
        else
            s->flags &= ~TweenSlot::kHasUpdate;
        Cold(*this).onUpdate = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (Configurable(*this)) Cold(*this).onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (Configurable(*this)) Cold(*this).onKill = std::move(callback);
    return *this;
}

void Tween::Pause() {
    if (TweenSlot* s = Resolve(*this)) {
        // Evicting first saves the elapsed time in the slot; in the hot set it follows the shared
        // clock, which a pause does not stop.
        TweenManager::Existing()->Evict(index_);
        s->flags |= TweenSlot::kPaused;
    }
}

void Tween::Play() {
    // The tween stayed in the slow list while paused, so clearing the flag is enough for the next
    // pass to go on with it.
    if (TweenSlot* s = Resolve(*this)) s->flags &= ~TweenSlot::kPaused;
}

void Tween::Kill(bool complete) {
    if (Resolve(*this)) TweenManager::Existing()->Kill(index_, complete);
}

// A loop of 0.5 s played 4 times gives 2 s with loops and 0.5 s without.
float Tween::Duration(bool includeLoops) const {
    const TweenSlot* s = Resolve(*this);
    if (!s) return 0.0f;
    if (!includeLoops) return s->duration;
    if (s->loops < 0) return std::numeric_limits<float>::infinity();
    return s->duration * static_cast<float>(s->loops);
}

float Tween::Delay() const {
    const TweenSlot* s = Resolve(*this);
    return s ? s->delay : 0.0f;
}

float Tween::Elapsed() const {
    const TweenSlot* s = Resolve(*this);
    if (!s) return 0.0f;
    const double elapsed = TweenManager::Existing()->Elapsed(index_);
    // The stored time includes the delay: with a delay of 1 and 0.4 counted so far, the result is
    // 0 rather than -0.6.
    return static_cast<float>(std::max(0.0, elapsed - s->delay));
}

int Tween::CompletedLoops() const {
    const TweenSlot* s = Resolve(*this);
    if (!s || s->duration <= 0.0f) return 0;
    const double elapsed = TweenManager::Existing()->Elapsed(index_);
    // With a delay of 1, a duration of 0.5 and 2.2 s elapsed, 1.2 / 0.5 = 2.4 gives 2 whole loops.
    // The duration check above keeps this from dividing by zero.
    const int loops = static_cast<int>(std::floor(std::max(0.0, elapsed - s->delay) / s->duration));
    return s->loops < 0 ? loops : std::min(loops, s->loops);
}

// --- sequences ----------------------------------------------------------------------------------

Sequence& Sequence::Append(Tween tween) {
    // The current duration is the end of the timeline, so the tween starts there; `true` makes
    // that start the point the next Join lines up with.
    if (TweenSlot* s = Configurable(*this); s && Configurable(tween))
        TweenManager::Existing()->Append(index_, s->duration, TweenAccess::Index(tween), true);
    return *this;
}

// Passes `false`, so the append point stays put and several joins in a row all start with the same
// appended tween.
Sequence& Sequence::Join(Tween tween) {
    if (Configurable(*this) && Configurable(tween))
        TweenManager::Existing()->Append(index_, Cold(*this).sequence->lastAppendStart,
                                         TweenAccess::Index(tween), false);
    return *this;
}

Sequence& Sequence::Insert(float atPosition, Tween tween) {
    if (Configurable(*this) && Configurable(tween))
        TweenManager::Existing()->Append(index_, atPosition, TweenAccess::Index(tween), false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenSlot* s = Configurable(*this)) {
        // Checked here because the duration is changed directly, without the manager methods that
        // refuse a started sequence. Only the duration grows: after 2 s of tweens and an interval
        // of 0.5, the next Append starts at 2.5.
        if (s->Has(TweenSlot::kStarted)) {
            Log::Error("A sequence that has started cannot be changed");
        } else if (std::isfinite(seconds)) {
            s->duration += std::max(0.0f, seconds);
        }
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    // A non-finite value would spread to the start of every child, so it is dropped here;
    // ShiftSequence raises a negative one to 0.
    if (Configurable(*this) && std::isfinite(seconds))
        TweenManager::Existing()->ShiftSequence(index_, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // Leaves the append point alone, so a Join after the callback still starts with the last
    // appended tween.
    if (TweenSlot* s = Configurable(*this))
        TweenManager::Existing()->AppendCallback(index_, s->duration, std::move(callback), false);
    return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
    if (Configurable(*this))
        TweenManager::Existing()->AppendCallback(index_, atPosition, std::move(callback), false);
    return *this;
}

// --- factories ----------------------------------------------------------------------------------

namespace Tweens {

// The getter is only stored here and runs when the tween starts. No link is given, so the tween
// ends with an object only if the caller links it.
template <class V>
static Tween ToValue(std::function<V()> getter, internal::SetterOf<V> setter, V endValue, float duration) {
    return internal::MakeTargetTween(
        std::make_unique<internal::ValueTarget<V>>(std::move(getter), std::move(setter), endValue), duration,
        nullptr);
}

Tween To(std::function<float()> getter, FloatCallback setter, float endValue, float duration) {
    return ToValue<float>(std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration) {
    return ToValue<int>(std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
         float duration) {
    return ToValue<Vector2>(std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
         float duration) {
    return ToValue<Vector3>(std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion endValue,
         float duration) {
    return ToValue<Quaternion>(std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration) {
    return ToValue<Color>(std::move(getter), std::move(setter), endValue, duration);
}

Tween To(float* value, float endValue, float duration) {
    if (!value) {
        Log::Error("Tweens::To: no value to tween");
        return {};
    }
    TweenManager* m = TweenManager::Get();
    if (!m) return NoWorld();
    const uint32_t index = m->Create(TweenKind::FloatPointer, duration);
    TweenSlot& s = m->slot(index);
    s.value = value;
    // Only the end is stored; the start is read through the pointer on the first step after the
    // delay. The float must therefore outlive the tween.
    s.to = endValue;
    return TweenAccess::Make(index, m->cold(index).serial);
}

engine::Sequence Sequence() {
    TweenManager* m = TweenManager::Get();
    if (!m) {
        // Called for its report alone: it returns a Tween, and an empty Sequence is needed here.
        NoWorld();
        return {};
    }
    // Starts with no length; each append, insert or interval extends it.
    const uint32_t index = m->Create(TweenKind::Sequence, 0.0f);
    return TweenAccess::MakeSequence(index, m->cold(index).serial);
}

// Uses the existing manager only: without one there is nothing to kill, and a null target matches
// nothing, so both give 0.
int Kill(const Object* target, bool complete) {
    TweenManager* m = TweenManager::Existing();
    return m && target ? m->KillLinked(target, complete) : 0;
}

void KillAll(bool complete) {
    if (TweenManager* m = TweenManager::Existing()) m->KillAll(complete);
}

int TotalActiveTweens() {
    TweenManager* m = TweenManager::Existing();
    return m ? m->ActiveCount() : 0;
}

}  // namespace Tweens

namespace TweenValues {

Tween Float(float from, float to, float duration, FloatCallback onVirtualUpdate) {
    return internal::MakeTargetTween(
        std::make_unique<internal::VirtualTarget<float>>(from, to, std::move(onVirtualUpdate)), duration,
        nullptr);
}

Tween Int(int from, int to, float duration, std::function<void(int)> onVirtualUpdate) {
    return internal::MakeTargetTween(
        std::make_unique<internal::VirtualTarget<int>>(from, to, std::move(onVirtualUpdate)), duration,
        nullptr);
}

Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    TweenManager* m = TweenManager::Get();
    if (!m) return NoWorld();
    // Has no value and no duration: the delay is the whole wait, and the callback is its
    // onComplete. Kill() therefore drops the callback, while Complete() runs it early.
    const uint32_t index = m->Create(TweenKind::Callback, 0.0f);
    Tween t = TweenAccess::Make(index, m->cold(index).serial);
    t.SetDelay(delay).SetUpdate(ignoreTimeScale).OnComplete(std::move(callback));
    return t;
}

}  // namespace TweenValues

}  // namespace engine
