/*
 * Defines the steps a sequence is made of: addMethod selects the kind, and with it which of the
 * other fields count.
 */
#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/data/scene_event.h"
#include "toolkit/tween_animations/tween_animation.h"

namespace DrovaneTools::TweenAnimations {

// Append starts where the timeline ends so far, Insert at a given time. With an appended tween of
// 1 s, an interval of 0.5 s and another appended tween, the last starts at 1.5 s; one inserted at
// 0.25 s overlaps the first.
enum class AddMethod : uint8_t { Append = 0, Insert = 1, AppendInterval = 2, AppendCallback = 3 };

inline void ReflectEnum(engine::EnumBuilder<AddMethod>& e) {
    e.Value("Append", AddMethod::Append)
        .Value("Insert", AddMethod::Insert)
        .Value("AppendInterval", AddMethod::AppendInterval)
        .Value("AppendCallback", AddMethod::AppendCallback);
}

// One step of a DOSequence.
struct SequencePart {
    AddMethod addMethod = AddMethod::Append;
    float insertAtPosition = 0.0f;          // seconds on the sequence's timeline (Insert)
    engine::Ref<TweenAnimation> animation;  // Append and Insert
    float intervalDuration = 0.0f;          // AppendInterval
    engine::SceneEvent callback;            // AppendCallback

    static void Reflect(engine::TypeBuilder<SequencePart>& t) {
        t.Field("addMethod", &SequencePart::addMethod)
            .Field("insertAtPosition", &SequencePart::insertAtPosition)
            .Field("animation", &SequencePart::animation)
            .Field("intervalDuration", &SequencePart::intervalDuration)
            .Field("callback", &SequencePart::callback);
    }
};

}  // namespace DrovaneTools::TweenAnimations
