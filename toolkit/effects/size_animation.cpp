/*
 * Advances a timer each frame, turns it into a fraction of the duration and samples the three
 * curves there to set the object's scale. The Play overloads for a preset and for a name both end
 * in Play(bool), which sets the run going. Pause keeps the timer and the scale, so Play(false)
 * resumes from there, while Stop rewinds and restores the rest size.
 */
#include "toolkit/effects/size_animation.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/transform.h"

namespace DrovaneTools::Effects {

void SizeAnimation::Reflect(engine::TypeBuilder<SizeAnimation>& t) {
    t.Field("current", &SizeAnimation::current)
        .Field("presets", &SizeAnimation::presets)
        .Field("curve", &SizeAnimation::curve)
        .Field("duration", &SizeAnimation::duration)
        .Field("loop", &SizeAnimation::loop)
        .Field("mode", &SizeAnimation::mode)
        .Field("playOnCreate", &SizeAnimation::playOnCreate)
        .Field("intensity", &SizeAnimation::intensity)
        .Field("speed", &SizeAnimation::speed)
        .Field("overrideLoop", &SizeAnimation::overrideLoop)
        .Method("Stop", &SizeAnimation::Stop)
        .Method("Pause", &SizeAnimation::Pause);
}

void SizeAnimation::OnCreate() {
    // Captured before any run can change the scale; runs combine with this value and not with the
    // current scale, so they do not build up.
    initialSize = transform()->localScale();
    if (playOnCreate) {
        if (const SizeAnimationPreset* preset = current.Get()) Load(*preset);
        Play(true);
    }
}

void SizeAnimation::Load(const SizeAnimationPreset& preset) {
    curve = preset.curve;
    duration = preset.duration;
    loop = preset.loop;
    mode = preset.mode;
}

void SizeAnimation::Play(bool restart) {
    // A set preset overwrites the component's own curve, duration, loop and mode here.
    if (const SizeAnimationPreset* preset = current.Get()) Load(*preset);
    playing = true;
    if (restart) timer = 0.0f;
}

void SizeAnimation::Play(const SizeAnimationPreset& preset) {
    Load(preset);
    Play(true);
}

void SizeAnimation::Play(std::string_view name) {
    for (const auto& preset : presets) {
        // The first preset with the name wins and empty entries are skipped; without a match the
        // present run goes on untouched.
        if (preset && preset->GetName() == name) {
            Play(*preset);
            return;
        }
    }
    engine::Log::Message("No SizeAnimationPreset with name " + std::string(name) + " found in component.");
}

void SizeAnimation::Stop() {
    playing = false;
    timer = 0.0f;
    transform()->SetLocalScale(initialSize);
}

void SizeAnimation::Update() {
    if (!playing) return;
    // Tested before the timer advances, so the frame that passes the end is still drawn: with
    // duration 1, a timer of 1.01 is shown and the run ends at the next Update.
    if (timer > duration) {
        // Cleared before the event, so handlers already see IsPlaying() as false.
        playing = false;
        onAnimationEnd.Invoke();
        if (loop || overrideLoop) {
            timer = 0.0f;
            Play(false);
        } else {
            transform()->SetLocalScale(initialSize);
        }
        return;
    }
    timer += engine::Time::deltaTime() * speed;
    // A zero duration samples the end of the curves instead of dividing by zero.
    const float u = duration > 0.0f ? timer / duration : 1.0f;
    const engine::Vector3 c{curve.x.Evaluate(u), curve.y.Evaluate(u), curve.z.Evaluate(u)};
    const engine::Vector3& s = initialSize;
    // For a rest size of 2, a curve value of 0.5 and intensity 2, ADD gives 3, APPLY gives 1 and
    // MULTIPLY gives 2.
    switch (mode) {
        case Mode::ADD:
            transform()->SetLocalScale({c.x * intensity + s.x, c.y * intensity + s.y, c.z * intensity + s.z});
            break;
        case Mode::APPLY:
            transform()->SetLocalScale(c * intensity);
            break;
        case Mode::MULTIPLY:
            transform()->SetLocalScale(engine::Vector3{c.x * s.x, c.y * s.y, c.z * s.z} * intensity);
            break;
    }
}

SY_REGISTER_TYPE(SizeAnimation);

}  // namespace DrovaneTools::Effects
