/*
 * Computes a camera shake as an offset matrix, worked out afresh from the clock on each call.
 * Create or Clone makes the shake and Play passes it to the camera manager. Initialize has to run
 * before playback, since it sets the start time and seeds that Progress and ComputeMatrix read.
 * ComputeMatrix scales noise by the faded extents until IsDone reports the end, and Stop brings in
 * a fade-out.
 */
#include "toolkit/camera_manager/shake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/gradient_noise.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "toolkit/camera_manager/camera_manager.h"

namespace DrovaneTools::Cameras {

using engine::Vector3;

SY_REGISTER_TYPE(Shake);

std::unique_ptr<Shake> Shake::Create(SmoothTypes _smooth, NoiseTypes _noise, Vector3 _moveExtent,
                                     Vector3 _rotateExtent, float _speed) {
    auto s = std::make_unique<Shake>();
    s->smooth = _smooth;
    s->noise = _noise;
    s->moveExtent = _moveExtent;
    s->rotateExtent = _rotateExtent;
    s->speed = _speed;
    s->loop = true;
    s->duration = 0.0f;
    return s;
}

std::unique_ptr<Shake> Shake::Create(SmoothTypes _smooth, NoiseTypes _noise, Vector3 _moveExtent,
                                     Vector3 _rotateExtent, float _speed, float _duration) {
    auto s = Create(_smooth, _noise, _moveExtent, _rotateExtent, _speed);
    s->loop = false;
    s->duration = _duration;
    return s;
}

// Start time and seed are copied too, so a clone moves in step with its source until Initialize
// runs on it.
std::unique_ptr<Shake> Shake::Clone() const {
    auto s = std::make_unique<Shake>();
    s->SetName(GetName());
    s->smooth = smooth;
    s->noise = noise;
    s->moveExtent = moveExtent;
    s->rotateExtent = rotateExtent;
    s->speed = speed;
    s->loop = loop;
    s->duration = duration;
    s->seed = seed;
    s->startTime = startTime;
    return s;
}

engine::Ref<Shake> Shake::Play() const {
    CameraManager* manager = CameraManager::Instance();
    return manager ? manager->ShakePlay(*this) : engine::Ref<Shake>();
}

void Shake::Initialize() {
    startTime = engine::Time::time();
    seed.x = engine::Random::Range(0.0f, SEED_RANGE);
    seed.y = engine::Random::Range(0.0f, SEED_RANGE);
    seed.z = engine::Random::Range(0.0f, SEED_RANGE);
    if (loop) {
        duration = TRANSITION_DURATION;
        // A looping shake only eases in: it has no end to ease out toward until it is stopped.
        if (smooth == SmoothTypes::EaseInOut)
            smooth = SmoothTypes::EaseIn;
        else if (smooth == SmoothTypes::EaseOut)
            smooth = SmoothTypes::Constant;
    }
}

// A timed shake no longer than the fade is left to run out. The same test makes a second Stop
// return early, so the fade is not restarted.
void Shake::Stop(bool _immediate) {
    if (!loop && duration <= TRANSITION_DURATION) return;
    loop = false;
    smooth = SmoothTypes::EaseOut;
    duration = TRANSITION_DURATION;
    const float now = engine::Time::time();
    // Backdating the start by the whole fade puts Progress at its end at once.
    startTime = _immediate ? now - TRANSITION_DURATION : now;
}

float Shake::Progress() const {
    // A zero duration has nothing to play: it is over at once rather than dividing by zero.
    const float elapsed = engine::Time::time() - startTime;
    const float fraction = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
    // Rises fast, then levels off: half the time already gives sin(45°), about 0.71.
    return engine::Mathf::Sin(fraction * engine::Mathf::PI / 2.0f);
}

bool Shake::IsDone() const {
    return !loop && Progress() >= 1.0f;
}

Vector3 Shake::Amplitude(Vector3 extent, float p) const {
    switch (smooth) {
        case SmoothTypes::Constant:
            return extent;
        case SmoothTypes::EaseIn:
            return extent * p;
        case SmoothTypes::EaseOut:
            return extent * (1.0f - p);
        case SmoothTypes::EaseInOut:
            // Both sides give 0.5 at p = 0.5, so there is no jump. The peak is half the extent,
            // reached after a third of the duration, as sin(30°) is 0.5.
            return p < 0.5f ? extent * p : extent * (1.0f - p);
    }
    return extent;
}

Vector3 Shake::Noise(Vector3 a, Vector3 m) const {
    if (noise == NoiseTypes::Sin) return {m.x * engine::Mathf::Sin(a.x), m.y * engine::Mathf::Sin(a.y), m.z * engine::Mathf::Sin(a.z)};
    // Sampling on the diagonal makes a one-dimensional curve of the 2D noise. Subtracting 0.5 and
    // doubling turns a sample of 0.75 with an extent of 2 into 1.
    auto perlin = [](float v) { return engine::GradientNoise::Sample2D(v, v); };
    return {2.0f * m.x * (perlin(a.x) - 0.5f), 2.0f * m.y * (perlin(a.y) - 0.5f),
            2.0f * m.z * (perlin(a.z) - 0.5f)};
}

engine::Matrix4x4 Shake::ComputeMatrix() const {
    const float now = engine::Time::time();
    const float p = Progress();
    // The phase follows the clock, not startTime, so Stop changes only the fade and the motion
    // runs on without a jump in phase.
    const Vector3 a{(seed.x + now) * speed, (seed.y + now) * speed, (seed.z + now) * speed};
    Vector3 position = Vector3::zero;
    if (moveExtent != Vector3::zero) position = Noise(a, Amplitude(moveExtent, p));
    engine::Quaternion rotation = engine::Quaternion::identity;
    if (rotateExtent != Vector3::zero)
        rotation = engine::Quaternion::Euler(Noise(a, Amplitude(rotateExtent, p)));
    return engine::Matrix4x4::TRS(position, rotation, Vector3::one);
}

}  // namespace DrovaneTools::Cameras
