/*
 * Evaluates a curve through timed keys by cubic Hermite interpolation, holding the end values
 * outside the key range. Evaluate and AddKey both search by bisection, so they rely on the keys
 * being in ascending time, which the constructor establishes and AddKey keeps. The factory
 * functions only choose keys and tangents; the curve's shape comes from Evaluate.
 */
#include "engine/anim/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The stable sort keeps keys of equal time in the order given, and that order decides which value
// holds on each side of a jump.
AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key strictly after `time`; the segment is the one that ends there.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    // The two checks above leave a time strictly between the first and last key, so next is
    // neither begin nor end and next - 1 exists. With keys at 0, 1, 1 and 2, time 1 starts from
    // the second key at 1.
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float dt = k1.time - k0.time;
    if (!(dt > 0.0f)) return k1.value;
    // An infinite tangent authors a step.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    // Tangents are slopes per unit of time, hence the factor dt below. From value 0 at time 0 to
    // 10 at time 1 with flat tangents, time 0.25 gives h01 = 0.15625 and a result of 1.5625.
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
    auto it = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    // A key at exactly the same time is replaced, not doubled. Otherwise the insertion moves later
    // keys up: adding 1.5 to keys at 0, 1 and 2 returns 2, and the key at 2 moves to index 3.
    if (it != keys.end() && it->time == key.time) {
        *it = key;
    } else {
        it = keys.insert(it, key);
    }
    return static_cast<int>(it - keys.begin());
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // A single key avoids dividing by zero below; the curve then has valueStart everywhere.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
    // Equal slopes at both ends reduce the cubic to a straight line. From 0 at time 0 to 10 at
    // time 2 the slope is 5, and time 1 gives 1.25 + 5 - 1.25 = 5.
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve(
        {Keyframe{timeStart, valueStart, 0.0f, slope}, Keyframe{timeEnd, valueEnd, slope, 0.0f}});
}

// Flat tangents at both ends make the curve start and stop gently, passing the middle value at
// half time.
AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
    return AnimationCurve(
        {Keyframe{timeStart, valueStart, 0.0f, 0.0f}, Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({Keyframe{timeStart, value, 0.0f, 0.0f}, Keyframe{timeEnd, value, 0.0f, 0.0f}});
}

}  // namespace engine

SY_REGISTER_TYPE(engine::Keyframe);
SY_REGISTER_TYPE(engine::AnimationCurve);
