/*
 * Builds one timeline from a list of parts. Play walks them in order: animations contribute the
 * tween from their own Play, intervals a pause, callbacks a call to the part's event. The two
 * setters bypass the timeline and move each part's animation straight to one end, passing over
 * parts without one.
 */
#include "toolkit/tween_animations/do_sequence.h"

#include <string>

#include "engine/core/log.h"

namespace DrovaneTools::TweenAnimations {

SY_REGISTER_TYPE(DOSequence);

engine::Sequence DOSequence::Play() {
    sequence.Kill(false);
    sequence = engine::Tweens::Sequence();
    for (size_t i = 0; i < sequenceParts.size(); ++i) {
        SequencePart& part = sequenceParts[i];
        switch (part.addMethod) {
            case AddMethod::Append:
            case AddMethod::Insert: {
                TweenAnimation* animation = part.animation.Get();
                // A part without an animation is reported and left out; the parts after it are
                // still added.
                if (!animation) {
                    engine::Log::Error("DOSequence part " + std::to_string(i) + " has no animation", this);
                    break;
                }
                // The property jumps to its start value here, while the timeline is being built,
                // not when its turn comes.
                engine::Tween tween = animation->Play(true, true);
                if (part.addMethod == AddMethod::Append)
                    sequence.Append(tween);
                else
                    sequence.Insert(part.insertAtPosition, tween);
                break;
            }
            case AddMethod::AppendInterval:
                sequence.AppendInterval(part.intervalDuration);
                break;
            case AddMethod::AppendCallback: {
                // The sequence may outlive this component; its parts go with it.
                engine::Ref<DOSequence> self = this;
                // The part is looked up by index when the call comes, since the list may have
                // shrunk by then.
                sequence.AppendCallback([self, i] {
                    if (self && i < self->sequenceParts.size()) self->sequenceParts[i].callback.Invoke();
                });
                break;
            }
        }
    }
    return sequence;
}

void DOSequence::SetToStartValue() {
    for (SequencePart& part : sequenceParts)
        if (TweenAnimation* animation = part.animation.Get()) animation->SetToStartValue(true);
}

void DOSequence::SetToEndValue() {
    for (SequencePart& part : sequenceParts)
        if (TweenAnimation* animation = part.animation.Get()) animation->SetToStartValue(false);
}

}  // namespace DrovaneTools::TweenAnimations
