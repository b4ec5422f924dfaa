#pragma once

#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"
#include "toolkit/effects/size_animation_preset.h"

namespace DrovaneTools::Effects {

// Scales its object by three curves over a run, from its own settings or from presets picked by
// name. The scale it had at creation is its rest size: runs add to it, replace it or multiply it.
class SizeAnimation : public engine::Component {
public:
    using Mode = SizeAnimationPreset::Mode;
    using Curve = SizeAnimationPreset::Curve;

    engine::Ref<SizeAnimationPreset> current;  // reloaded at every play when set
    std::vector<engine::Ref<SizeAnimationPreset>> presets;
    Curve curve;
    float duration = 1.0f;
    bool loop = true;
    Mode mode = Mode::ADD;
    bool playOnCreate = false;
    float intensity = 1.0f;
    float speed = 1.0f;
    bool overrideLoop = false;
    engine::Event<> onAnimationEnd;

    bool IsPlaying() const { return playing; }
    void Play(bool restart);
    void Play(const SizeAnimationPreset& preset);
    void Play(std::string_view name);
    void Load(const SizeAnimationPreset& preset);
    void Pause() { playing = false; }
    void Restart() { timer = 0.0f; }
    void Stop();
    void Clean() { onAnimationEnd.Clear(); }

    engine::Vector3 InitialSize() const { return initialSize; }
    float Timer() const { return timer; }

    static void Reflect(engine::TypeBuilder<SizeAnimation>& t);

protected:
    void OnCreate() override;
    void Update() override;

private:
    bool playing = false;
    engine::Vector3 initialSize = engine::Vector3::one;
    float timer = 0.0f;
};

}  // namespace DrovaneTools::Effects
