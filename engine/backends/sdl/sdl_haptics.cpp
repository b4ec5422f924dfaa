/*
 * Maps a haptic pattern to a strength and a duration and plays it as a simple SDL rumble. Create
 * hands out an object only once its device is open and rumble is initialised, so Play uses the
 * device without checking it, and the destructor closes it.
 */
#include "engine/backends/sdl/sdl_haptics.h"

#include <SDL.h>

namespace engine {
namespace {

struct Rumble {
    float strength;
    Uint32 milliseconds;
};

// Short and light for selections, longer and stronger for impacts, as phone patterns feel.
Rumble RumbleFor(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection:
            return {0.25f, 12};
        case HapticPattern::Success:
            return {0.5f, 40};
        case HapticPattern::LightImpact:
            return {0.35f, 18};
        case HapticPattern::MediumImpact:
            return {0.6f, 25};
        case HapticPattern::HeavyImpact:
            return {1.0f, 35};
    }
    // A pattern without a case above gets this middling rumble.
    return {0.5f, 20};
}

}  // namespace

std::shared_ptr<SdlHaptics> SdlHaptics::Create() {
    if (!SDL_WasInit(SDL_INIT_HAPTIC) && SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    if (SDL_NumHaptics() <= 0) return nullptr;
    SDL_Haptic* device = SDL_HapticOpen(0);
    if (!device) return nullptr;
    if (SDL_HapticRumbleSupported(device) != SDL_TRUE || SDL_HapticRumbleInit(device) != 0) {
        // No object owns the device yet, so it has to be closed by hand here.
        SDL_HapticClose(device);
        return nullptr;
    }
    std::shared_ptr<SdlHaptics> h(new SdlHaptics());
    h->device_ = device;
    return h;
}

SdlHaptics::~SdlHaptics() {
    if (device_) SDL_HapticClose(static_cast<SDL_Haptic*>(device_));
}

void SdlHaptics::Play(HapticPattern pattern) {
    const Rumble r = RumbleFor(pattern);
    SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(device_), r.strength, r.milliseconds);
}

}  // namespace engine
