/*
 * Builds tweens that drive a Transform's position, rotation or scale, in world or local space.
 * Each public function rejects a null transform, then wraps the end value in a target object and
 * hands it to MakeTargetTween with the duration and the transform. Plain values go through
 * ValueTarget with a getter and setter pair, while rotations by Euler angles and jumps have target
 * classes of their own. Those classes read the starting pose in Start and compute each pose from
 * it in Apply, so Start has to run before the first Apply.
 */
#include "engine/tween/tween_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/tween/internal/value_target.h"

namespace engine {
namespace {

using internal::MakeTargetTween;
using internal::ValueTarget;

// Logs the failure under the caller's name and returns a default-constructed Tween, so a null
// transform yields a value and not a crash.
Tween NoTransform(const char* what) {
    Log::Error(std::string(what) + ": no transform to tween");
    return {};
}

// Callers must spell out V, as in Make<Vector3>, because it can't be deduced from a lambda passed
// as a std::function.
template <class V>
Tween Make(Transform* t, std::function<V()> getter, internal::SetterOf<V> setter, V end, float duration,
           bool snapping) {
    return MakeTargetTween(
        std::make_unique<ValueTarget<V>>(std::move(getter), std::move(setter), end, snapping), duration, t);
}

Tween MoveAxis(Transform* t, int axis, bool local, float end, float duration, bool snapping) {
    auto get = [t, axis, local] { return (local ? t->localPosition() : t->position())[axis]; };
    // Reads the whole position again on every write and replaces one component, so changes made to
    // the other two axes while the tween runs are kept. Tweens on X and Y of one transform can
    // therefore overlap.
    auto set = [t, axis, local](float v) {
        Vector3 p = local ? t->localPosition() : t->position();
        p[axis] = v;
        if (local)
            t->SetLocalPosition(p);
        else
            t->SetPosition(p);
    };
    return Make<float>(t, get, set, end, duration, snapping);
}

// Rotates by Euler angles. Fast blends between two quaternions, which can't hold full turns; the
// other modes scale the angles first and convert afterwards, so a 720 degree change really spins
// twice.
class RotateTarget final : public internal::TweenTarget {
public:
    RotateTarget(Transform* t, bool local, Vector3 end, RotateMode mode)
        : t_(t), local_(local), end_(end), mode_(mode) {}

    void Start() override {
        // Taken here and not in the constructor, so the rotation begins from the pose the
        // transform has when Start is called.
        from_ = local_ ? t_->localRotation() : t_->rotation();
        switch (mode_) {
            case RotateMode::Fast:
                to_ = Quaternion::Euler(end_);
                break;
            case RotateMode::FastBeyond360:
                fromEuler_ = from_.eulerAngles();
                // The raw difference per axis, not wrapped to the shortest way: from 90 to 450
                // gives 360, a full turn that passes 180 a quarter of the way through.
                change_ = end_ - fromEuler_;
                break;
            case RotateMode::WorldAxisAdd:
            case RotateMode::LocalAxisAdd:
                change_ = end_;
                break;
        }
    }

    void Apply(float e, int loop, bool atEnd) override {
        // Progress counted in whole changes, so later loops carry on from where the last one
        // ended: loop 1 at e = 0.5 gives 1.5 times the change.
        const float k = static_cast<float>(loop) + e;
        Quaternion q;
        switch (mode_) {
            case RotateMode::Fast:
                q = internal::ValueAt(from_, to_, e, loop, atEnd);
                break;
            case RotateMode::FastBeyond360:
                // The first loop ends on end_ itself, which avoids rounding error from adding the
                // scaled difference back to the start.
                q = Quaternion::Euler(atEnd && loop == 0 ? end_ : fromEuler_ + change_ * k);
                break;
            case RotateMode::WorldAxisAdd:
                // Multiplying on the left turns about the fixed axes of the space in use, which
                // are the parent's when local_ is set; the right-hand product below turns about
                // the object's own starting axes.
                q = Quaternion::Euler(change_ * k) * from_;
                break;
            case RotateMode::LocalAxisAdd:
                q = from_ * Quaternion::Euler(change_ * k);
                break;
        }
        if (local_)
            t_->SetLocalRotation(q);
        else
            t_->SetRotation(q);
    }

private:
    // Not owned, and dereferenced without a check in Start and Apply, so it must be alive whenever
    // either is called.
    Transform* t_;
    bool local_;
    Vector3 end_;
    RotateMode mode_;
    // to_ is set only for Fast, fromEuler_ only for FastBeyond360, and change_ for every mode but
    // Fast.
    Quaternion from_, to_;
    Vector3 fromEuler_, change_;
};

// Moves in a straight line to the end point and adds a row of equal hops to y.
class JumpTarget final : public internal::TweenTarget {
public:
    JumpTarget(Transform* t, bool local, Vector3 end, float power, int jumps, bool snapping)
        : t_(t), local_(local), end_(end), power_(power), jumps_(std::max(1, jumps)), snapping_(snapping) {}

    void Start() override { from_ = local_ ? t_->localPosition() : t_->position(); }

    void Apply(float e, int loop, bool atEnd) override {
        Vector3 p;
        if (atEnd && loop == 0) {
            p = end_;
        } else {
            p = internal::Mix(from_, end_, static_cast<float>(loop) + e);
            // Each jump is a parabola through its two landing points with its top at `power_`.
            const float f = e * static_cast<float>(jumps_);
            // Position within the current hop, from 0 up to 1. With 2 jumps, e = 0.25 gives 0.5
            // and the full power_ in height, while e = 0.5 gives 0, a landing. Using floor keeps
            // it in range even if easing takes e below 0 or above 1.
            const float frac = f - std::floor(f);
            p.y += power_ * 4.0f * frac * (1.0f - frac);
        }
        // Comes last so that it covers the hop height and the exact end point too.
        if (snapping_) p = internal::Snap(p);
        if (local_)
            t_->SetLocalPosition(p);
        else
            t_->SetPosition(p);
    }

private:
    Transform* t_;
    bool local_;
    Vector3 end_;
    float power_;
    int jumps_;
    bool snapping_;
    Vector3 from_;
};

}  // namespace

// A new mode needs an entry here as well as a case in both switches of RotateTarget.
void ReflectEnum(EnumBuilder<RotateMode>& e) {
    e.Value("Fast", RotateMode::Fast)
        .Value("FastBeyond360", RotateMode::FastBeyond360)
        .Value("WorldAxisAdd", RotateMode::WorldAxisAdd)
        .Value("LocalAxisAdd", RotateMode::LocalAxisAdd);
}

Tween DOMove(Transform* t, Vector3 end, float duration, bool snapping) {
    if (!t) return NoTransform("DOMove");
    return Make<Vector3>(
        t, [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, end, duration, snapping);
}
Tween DOMoveX(Transform* t, float end, float duration, bool snapping) {
    // Only the chosen branch is evaluated, so MoveAxis never receives a null transform.
    return t ? MoveAxis(t, 0, false, end, duration, snapping) : NoTransform("DOMoveX");
}
Tween DOMoveY(Transform* t, float end, float duration, bool snapping) {
    return t ? MoveAxis(t, 1, false, end, duration, snapping) : NoTransform("DOMoveY");
}
Tween DOMoveZ(Transform* t, float end, float duration, bool snapping) {
    return t ? MoveAxis(t, 2, false, end, duration, snapping) : NoTransform("DOMoveZ");
}
Tween DOLocalMove(Transform* t, Vector3 end, float duration, bool snapping) {
    if (!t) return NoTransform("DOLocalMove");
    return Make<Vector3>(
        t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, end, duration,
        snapping);
}
Tween DOLocalMoveX(Transform* t, float end, float duration, bool snapping) {
    return t ? MoveAxis(t, 0, true, end, duration, snapping) : NoTransform("DOLocalMoveX");
}
Tween DOLocalMoveY(Transform* t, float end, float duration, bool snapping) {
    return t ? MoveAxis(t, 1, true, end, duration, snapping) : NoTransform("DOLocalMoveY");
}
Tween DOLocalMoveZ(Transform* t, float end, float duration, bool snapping) {
    return t ? MoveAxis(t, 2, true, end, duration, snapping) : NoTransform("DOLocalMoveZ");
}

Tween DORotate(Transform* t, Vector3 end, float duration, RotateMode mode) {
    if (!t) return NoTransform("DORotate");
    return MakeTargetTween(std::make_unique<RotateTarget>(t, false, end, mode), duration, t);
}
Tween DOLocalRotate(Transform* t, Vector3 end, float duration, RotateMode mode) {
    if (!t) return NoTransform("DOLocalRotate");
    return MakeTargetTween(std::make_unique<RotateTarget>(t, true, end, mode), duration, t);
}
// Takes the end as a quaternion and so needs no RotateMode; it runs through ValueTarget, not
// RotateTarget.
Tween DORotateQuaternion(Transform* t, Quaternion end, float duration) {
    if (!t) return NoTransform("DORotateQuaternion");
    return Make<Quaternion>(
        t, [t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); }, end, duration, false);
}
Tween DOLocalRotateQuaternion(Transform* t, Quaternion end, float duration) {
    if (!t) return NoTransform("DOLocalRotateQuaternion");
    return Make<Quaternion>(
        t, [t] { return t->localRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); }, end, duration,
        false);
}

Tween DOScale(Transform* t, Vector3 end, float duration) {
    if (!t) return NoTransform("DOScale");
    return Make<Vector3>(
        t, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, end, duration, false);
}
Tween DOScale(Transform* t, float end, float duration) {
    // The null check is left to the Vector3 overload, which logs under the same name.
    return DOScale(t, Vector3{end, end, end}, duration);
}

Tween DOJump(Transform* t, Vector3 end, float jumpPower, int numJumps, float duration, bool snapping) {
    if (!t) return NoTransform("DOJump");
    return MakeTargetTween(std::make_unique<JumpTarget>(t, false, end, jumpPower, numJumps, snapping),
                           duration, t);
}
// Here end is in the parent's space, and the hops rise along the parent's y axis instead of the
// world's.
Tween DOLocalJump(Transform* t, Vector3 end, float jumpPower, int numJumps, float duration, bool snapping) {
    if (!t) return NoTransform("DOLocalJump");
    return MakeTargetTween(std::make_unique<JumpTarget>(t, true, end, jumpPower, numJumps, snapping),
                           duration, t);
}

}  // namespace engine
