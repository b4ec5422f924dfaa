#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"
#include "engine/scene/world_local.h"
#include "engine/ui/canvas_group.h"

namespace StorageYard {

// One of the yard's tutorial prompts. The game shows and hides a prompt through the canvas group on
// its object (its own fade); these components between them keep at most one prompt on the screen.
// Of the prompts shown (and not fading out), the one of the latest tutorial step wins, then the one
// nearest the player; the others wait behind `gate`, a canvas group below the object, and the
// winner fades in only once every other prompt has faded out. Nothing of the game's own state
// changes: a waiting prompt comes up when the winner goes.
class TutorialPrompt : public engine::Component {
public:
    // After the screen anchors, so the prompts are placed when they are measured.
    static constexpr int kExecutionOrder = 510;

    int step = 0;                      // later tutorial steps win
    engine::Ref<engine::CanvasGroup> gate;
    float fadeDuration = 0.2f;         // of the gate, in and out
    engine::Vector3 worldPoint;        // what "nearest the player" measures from, set by the anchor

    // Effective opacity: the game's fade times the gate.
    float Visibility() const;
    bool Waiting() const { return waiting_; }

    static const std::vector<TutorialPrompt*>& All() { return prompts_; }

    static void Reflect(engine::TypeBuilder<TutorialPrompt>& t) {
        t.Field("step", &TutorialPrompt::step).Field("gate", &TutorialPrompt::gate).Field("fadeDuration", &TutorialPrompt::fadeDuration);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void AfterUpdate() override;

private:
    float OwnAlpha() const;
    bool Measure();  // updates the trend of the game's fade; true while the prompt is wanted
    static void Arbitrate(float dt);

    float lastAlpha_ = 0.0f;
    bool wanted_ = false;
    bool waiting_ = false;
    static inline engine::WorldLocal<std::vector<TutorialPrompt*>> prompts_;
    static inline engine::WorldLocal<TutorialPrompt*> winner_{nullptr};
    static inline engine::WorldLocal<uint64_t> arbitratedFrame_{~uint64_t(0)};
};

}  // namespace StorageYard
