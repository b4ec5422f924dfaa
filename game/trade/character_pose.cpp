/*
 * Poses a model procedurally from its walking speed, with the animator taking precedence over the
 * agent; with neither, the pose is left untouched.
 */
#include "game/trade/character_pose.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"

namespace StorageYard {

namespace {
constexpr float kStepsPerUnit = 1.6f;  // walking cycles per unit walked
constexpr float kBobHeight = 0.07f;
constexpr float kLeanDegrees = 7.0f;
constexpr float kSwayDegrees = 2.5f;
}  // namespace

void CharacterPose::Update() {
    float speed = 0.0f;
    if (animator)
        speed = animator->GetFloat("MoveSpeed");
    else if (agent)
        speed = agent->velocity().magnitude();
    else
        return;
    const float amount = fullSpeed > 0.0f ? engine::Mathf::Clamp01(speed / fullSpeed) : 0.0f;
    // Grows with distance, not time: one unit walked adds 1.6 times pi, and as the absolute sine
    // of the bob repeats every pi, that makes 1.6 bobs.
    phase_ += engine::Time::deltaTime() * speed * kStepsPerUnit * 3.14159265f;
    // The next walk then starts from the bottom of a bob.
    if (amount <= 0.0f) phase_ = 0.0f;
    transform()->SetLocalPosition({0.0f, std::fabs(std::sin(phase_)) * kBobHeight * amount, 0.0f});
    transform()->SetLocalRotation(engine::Quaternion::Euler(kLeanDegrees * amount, 0.0f, 0.0f));
    // The forward sway runs at half the rate of the sideways one.
    if (stack && animator && animator->GetBool("Carrying"))
        stack->SetLocalRotation(engine::Quaternion::Euler(std::sin(phase_ * 0.5f) * kSwayDegrees * amount,
                                                          0.0f,
                                                          std::sin(phase_) * kSwayDegrees * 0.6f * amount));
}

SY_REGISTER_TYPE(CharacterPose);

}  // namespace StorageYard
