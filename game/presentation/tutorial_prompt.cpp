#include "game/presentation/tutorial_prompt.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/scene/scene_object.h"
#include "game/trade/camera_system.h"

namespace StorageYard {

namespace {

constexpr float kShown = 0.001f;
// A prompt nearer the player takes over from the one on show only when it is this much nearer, so
// that walking along a row does not make the prompt flicker between two equal ones.
constexpr float kSwitchMargin = 1.0f;

}  // namespace

float TutorialPrompt::OwnAlpha() const {
    const engine::CanvasGroup* own = GetComponent<engine::CanvasGroup>();
    return own ? own->alpha : 1.0f;
}

float TutorialPrompt::Visibility() const {
    if (!sceneObject()->activeInHierarchy()) return 0.0f;
    return OwnAlpha() * (gate ? gate->alpha : 1.0f);
}

void TutorialPrompt::OnEnable() {
    prompts_.push_back(this);
    // A prompt that comes up waits for its turn; its gate opens when it wins.
    if (gate) gate->alpha = 0.0f;
    lastAlpha_ = OwnAlpha();
}

void TutorialPrompt::OnDisable() {
    prompts_.erase(std::remove(prompts_.begin(), prompts_.end(), this), prompts_.end());
    if (winner_ == this) winner_ = nullptr;
    waiting_ = false;
}

bool TutorialPrompt::Measure() {
    const float alpha = OwnAlpha();
    // Shown and not on its way out: the game's fade holds or rises.
    wanted_ = alpha > kShown && alpha >= lastAlpha_ - 1e-6f;
    lastAlpha_ = alpha;
    return wanted_;
}

void TutorialPrompt::AfterUpdate() {
    const uint64_t frame = engine::Time::frameCount();
    if (arbitratedFrame_ == frame) return;
    arbitratedFrame_ = frame;
    Arbitrate(engine::Time::deltaTime());
}

void TutorialPrompt::Arbitrate(float dt) {
    const CameraSystem* rig = CameraSystem::Instance();
    const engine::Transform* player = rig ? rig->player.Get() : nullptr;
    auto distance = [player](const TutorialPrompt* p) {
        return player ? (p->worldPoint - player->position()).magnitude() : 0.0f;
    };

    TutorialPrompt* current = winner_;
    TutorialPrompt* best = nullptr;
    for (TutorialPrompt* p : prompts_) {
        if (!p->Measure()) continue;
        if (!best || p->step > best->step || (p->step == best->step && distance(p) < distance(best))) best = p;
    }
    // The prompt on show keeps its place against one of its own step that is only a little nearer.
    if (best && current && current != best && current->wanted_ && current->step == best->step &&
        distance(current) < distance(best) + kSwitchMargin)
        best = current;
    winner_ = best;

    bool othersShown = false;
    for (const TutorialPrompt* p : prompts_)
        if (p != best && p->Visibility() > kShown) othersShown = true;

    for (TutorialPrompt* p : prompts_) {
        const bool open = p == best && !othersShown;
        p->waiting_ = p->wanted_ && !open;
        if (!p->gate) continue;
        const float rate = p->fadeDuration > 0.0f ? dt / p->fadeDuration : 1.0f;
        float& a = p->gate->alpha;
        a = open ? std::min(1.0f, a + rate) : std::max(0.0f, a - rate);
    }
}

SY_REGISTER_TYPE(TutorialPrompt);

}  // namespace StorageYard
