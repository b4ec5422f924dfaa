#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/data/reflection.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"

namespace DrovaneTools::Cameras {

// A procedural shake of the camera's view: noise on position and rotation, scaled by an envelope that
// eases in and out. Authored as a data asset; the manager plays copies.
class Shake : public engine::Asset {
public:
    static constexpr float TRANSITION_DURATION = 1.0f;
    static constexpr float SEED_RANGE = 1000.0f;

    enum class SmoothTypes { Constant = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3 };
    enum class NoiseTypes { Perlin = 0, Sin = 1 };

    SmoothTypes smooth = SmoothTypes::EaseOut;
    NoiseTypes noise = NoiseTypes::Perlin;
    engine::Vector3 moveExtent = engine::Vector3::zero;
    engine::Vector3 rotateExtent = engine::Vector3::zero;  // degrees
    float speed = 0.0f;
    bool loop = false;
    float duration = 0.0f;
    engine::Vector3 seed = engine::Vector3::zero;  // drawn at start
    float startTime = 0.0f;                        // game time when the envelope started

    // Looping, duration 0.
    static std::unique_ptr<Shake> Create(SmoothTypes _smooth, NoiseTypes _noise, engine::Vector3 _moveExtent,
                                         engine::Vector3 _rotateExtent, float _speed);
    // Not looping, with that duration.
    static std::unique_ptr<Shake> Create(SmoothTypes _smooth, NoiseTypes _noise, engine::Vector3 _moveExtent,
                                         engine::Vector3 _rotateExtent, float _speed, float _duration);
    std::unique_ptr<Shake> Clone() const;

    // Plays a copy through the camera manager; the handle reads null once that copy is done.
    engine::Ref<Shake> Play() const;

    void Initialize();
    void Stop(bool _immediate);
    // The envelope's progress p in 0..1.
    float Progress() const;
    // The offset for now, in the camera's view space.
    engine::Matrix4x4 ComputeMatrix() const;
    bool IsDone() const;

    static void Reflect(engine::TypeBuilder<Shake>& t) {
        t.Field("smooth", &Shake::smooth)
            .Field("noise", &Shake::noise)
            .Field("moveExtent", &Shake::moveExtent)
            .Field("rotateExtent", &Shake::rotateExtent)
            .Field("speed", &Shake::speed)
            .Field("loop", &Shake::loop)
            .Field("duration", &Shake::duration);
    }
    friend void ReflectEnum(engine::EnumBuilder<SmoothTypes>& e) {
        e.Value("Constant", SmoothTypes::Constant)
            .Value("EaseIn", SmoothTypes::EaseIn)
            .Value("EaseOut", SmoothTypes::EaseOut)
            .Value("EaseInOut", SmoothTypes::EaseInOut);
    }
    friend void ReflectEnum(engine::EnumBuilder<NoiseTypes>& e) {
        e.Value("Perlin", NoiseTypes::Perlin).Value("Sin", NoiseTypes::Sin);
    }

private:
    engine::Vector3 Amplitude(engine::Vector3 extent, float p) const;
    engine::Vector3 Noise(engine::Vector3 a, engine::Vector3 amplitude) const;
};

}  // namespace DrovaneTools::Cameras
