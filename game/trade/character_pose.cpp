/*
 * Animates a walking figure in code, turning its speed into a bob, a forward lean and a sway of
 * the carried stack. Speed comes from the animator if there is one, otherwise from the agent; with
 * neither, the pose is left alone. One running phase times the bob, sway and footsteps, so they
 * stay in step.
 */
#include "game/trade/character_pose.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "game/presentation/game_sounds.h"

namespace StorageYard {

namespace {
constexpr float kStepsPerUnit = 1.6f;  // walking cycles per unit walked
constexpr float kBobHeight = 0.07f;
constexpr float kLeanDegrees = 7.0f;
constexpr float kSwayDegrees = 2.5f;
constexpr float kFootstepPhase = 2.0f * 3.14159265f;
constexpr float kFootstepAmount = 0.2f;  // slower than this is shuffling, not stepping
}  // namespace

void CharacterPose::Update() {
    float speed = 0.0f;
    if (animator)
        speed = animator->GetFloat("MoveSpeed");
    else if (agent)
        speed = agent->velocity().magnitude();
    else
        return;
    // Scales the size of the motion and stops at 1, while the phase below uses the raw speed:
    // beyond fullSpeed the steps quicken but grow no larger.
    const float amount = fullSpeed > 0.0f ? engine::Mathf::Clamp01(speed / fullSpeed) : 0.0f;
    const float before = phase_;
    // One unit walked adds 1.6 pi. The bob lands every pi, or 0.625 units, and a footstep sounds
    // every 2 pi, or 1.25 units.
    phase_ += engine::Time::deltaTime() * speed * kStepsPerUnit * 3.14159265f;
    if (amount <= 0.0f) phase_ = 0.0f;
    // The player's footfalls: every other time the bob touches down, about four a second at full speed.
    if (animator && amount > kFootstepAmount &&
        std::floor(phase_ / kFootstepPhase) > std::floor(before / kFootstepPhase))
        GameSounds::Play(GameSound::Footstep);
    // Overwrites the local position, so this transform must rest at its parent's origin.
    transform()->SetLocalPosition({0.0f, std::fabs(engine::Mathf::Sin(phase_)) * kBobHeight * amount, 0.0f});
    transform()->SetLocalRotation(engine::Quaternion::Euler(kLeanDegrees * amount, 0.0f, 0.0f));
    if (stack && animator && animator->GetBool("Carrying"))
        stack->SetLocalRotation(engine::Quaternion::Euler(engine::Mathf::Sin(phase_ * 0.5f) * kSwayDegrees * amount,
                                                          0.0f,
                                                          engine::Mathf::Sin(phase_) * kSwayDegrees * 0.6f * amount));
}

SY_REGISTER_TYPE(CharacterPose);

}  // namespace StorageYard
