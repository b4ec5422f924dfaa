#pragma once

#include <memory>

#include "engine/platform/haptics.h"

namespace engine {

// Plays the patterns as rumbles on the first haptic device SDL knows (a phone's vibrator shows up
// as one). Create returns null when there is no device that can rumble.
class SdlHaptics final : public IHaptics {
public:
    static std::shared_ptr<SdlHaptics> Create();
    ~SdlHaptics() override;
    void Play(HapticPattern pattern) override;

private:
    SdlHaptics() = default;
    void* device_ = nullptr;  // SDL_Haptic
};

}  // namespace engine
