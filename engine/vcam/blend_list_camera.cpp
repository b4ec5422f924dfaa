/*
 * Steps through a list of cameras on a timer and hands the current one, with its blend, to
 * ShowChild. ComputeState adds up time and moves on once an instruction's Span is used up.
 */
#include "engine/vcam/blend_list_camera.h"

#include <algorithm>

namespace engine {

SY_REGISTER_TYPE(BlendListCamera);

void BlendListCamera::OnEnable() {
    VirtualCameraBase::OnEnable();
    current_ = 0;
    elapsed_ = 0.0f;
    looped_ = false;
}

float BlendListCamera::Span(int index) const {
    const Instruction& in = instructions[static_cast<size_t>(index)];
    // The opening instruction cuts in, so its blend time counts only after a loop: hold 2 with
    // blend 1 lasts 2 seconds at first and 3 from then on.
    const float blendIn = (index == 0 && !looped_) || in.blend.IsCut() ? 0.0f : in.blend.time;
    return std::max(0.0f, in.hold) + blendIn;
}

CameraState BlendListCamera::ComputeState(float deltaTime, bool hasPrevious) {
    const int count = static_cast<int>(instructions.size());
    if (count == 0) return ShowChild(nullptr, {}, deltaTime);
    if (!hasPrevious) {
        current_ = std::clamp(current_, 0, count - 1);
    } else {
        elapsed_ += std::max(deltaTime, 0.0f);
        // Several short steps may pass in one long frame; a list of zero spans must not spin.
        for (int guard = 0; guard < count && elapsed_ >= Span(current_); ++guard) {
            if (current_ + 1 >= count && !loop) break;
            // The remainder carries over: 2.5 seconds against a span of 2 leaves 0.5 already spent
            // in the next instruction.
            elapsed_ -= Span(current_);
            current_ = (current_ + 1) % count;
            if (current_ == 0) looped_ = true;
        }
    }
    const Instruction& in = instructions[static_cast<size_t>(current_)];
    CameraBlendDefinition blend = in.blend;
    if (!hasPrevious) blend.style = BlendStyle::Cut;
    return ShowChild(in.camera.Get(), blend, deltaTime);
}

}  // namespace engine
