#pragma once

// Property targets of the tween engine: a value read once at the start through a getter and written
// at every step through a setter.

#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/tween/float_callback.h"
#include "engine/tween/internal/tween_manager.h"

namespace engine::internal {

inline float Mix(float a, float b, float k) {
    return a + (b - a) * k;
}
inline Vector2 Mix(Vector2 a, Vector2 b, float k) {
    return {Mix(a.x, b.x, k), Mix(a.y, b.y, k)};
}
inline Vector3 Mix(Vector3 a, Vector3 b, float k) {
    return {Mix(a.x, b.x, k), Mix(a.y, b.y, k), Mix(a.z, b.z, k)};
}
inline Color Mix(Color a, Color b, float k) {
    return {Mix(a.r, b.r, k), Mix(a.g, b.g, k), Mix(a.b, b.b, k), Mix(a.a, b.a, k)};
}
inline int Mix(int a, int b, float k) {
    return static_cast<int>(std::llround(static_cast<double>(a) + (static_cast<double>(b) - a) * k));
}
// `times` turns of the rotation q.
Quaternion Power(Quaternion q, int times);
inline Quaternion Mix(Quaternion a, Quaternion b, float k, int loop) {
    Quaternion q = Quaternion::SlerpUnclamped(a, b, k);
    if (loop > 0) q = Power(b * Quaternion::Inverse(a), loop) * q;
    return q;
}

inline float Snap(float v) {
    return std::round(v);
}
inline Vector2 Snap(Vector2 v) {
    return {std::round(v.x), std::round(v.y)};
}
inline Vector3 Snap(Vector3 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}

// Value at eased progress e of loop `loop`; exactly `to` at the end of the first loop.
template <class V>
V ValueAt(const V& from, const V& to, float e, int loop, bool atEnd) {
    if constexpr (std::is_same_v<V, Quaternion>) {
        return atEnd && loop == 0 ? to : Mix(from, to, e, loop);
    } else {
        return atEnd && loop == 0 ? to : Mix(from, to, static_cast<float>(loop) + e);
    }
}

// Float setters take a FloatCallback, so that the hot set can call them straight from its arrays.
template <class V>
using SetterOf = std::conditional_t<std::is_same_v<V, float>, FloatCallback, std::function<void(V)>>;

template <class V>
class ValueTarget final : public TweenTarget {
public:
    ValueTarget(std::function<V()> getter, SetterOf<V> setter, V to, bool snapping = false)
        : getter_(std::move(getter)), setter_(std::move(setter)), to_(to), snapping_(snapping) {}

    void Start() override {
        if (getter_) from_ = getter_();
    }
    void Apply(float e, int loop, bool atEnd) override {
        V v = ValueAt(from_, to_, e, loop, atEnd);
        if constexpr (requires { Snap(v); }) {
            if (snapping_) v = Snap(v);
        }
        if (setter_) setter_(v);
    }
    bool AsFloatSink(FloatSink& out) const override {
        if constexpr (std::is_same_v<V, float>) {
            if (snapping_ || !setter_) return false;
            out = {setter_.call(), from_, to_};
            return true;
        } else {
            return false;
        }
    }

private:
    std::function<V()> getter_;
    SetterOf<V> setter_;
    V from_{};
    V to_{};
    bool snapping_ = false;
};

// A value that exists only for its update callback.
template <class V>
class VirtualTarget final : public TweenTarget {
public:
    VirtualTarget(V from, V to, SetterOf<V> onUpdate)
        : from_(from), to_(to), onUpdate_(std::move(onUpdate)) {}
    void Start() override {}
    void Apply(float e, int loop, bool atEnd) override {
        if (onUpdate_) onUpdate_(ValueAt(from_, to_, e, loop, atEnd));
    }
    bool AsFloatSink(FloatSink& out) const override {
        if constexpr (std::is_same_v<V, float>) {
            if (!onUpdate_) return false;
            out = {onUpdate_.call(), from_, to_};
            return true;
        } else {
            return false;
        }
    }

private:
    V from_, to_;
    SetterOf<V> onUpdate_;
};

// Makes a tween with the given target; returns an empty handle when no World runs.
Tween MakeTargetTween(std::unique_ptr<TweenTarget> target, float duration, const Object* link);

}  // namespace engine::internal
