/*
 * Opens the OpenAL device and turns the outcome into the backend a run plays through.
 * OpenAudioDevice only reports what it got; the overloads of ChooseAudioBackend decide, falling
 * back to a silent backend.
 */
#include "app/audio_choice.h"

#include <string>

#include "engine/backends/audio/silent_audio_backend.h"
#include "engine/backends/openal/openal_audio_backend.h"
#include "engine/core/log.h"

namespace app {

OpenedAudioDevice OpenAudioDevice() {
    OpenedAudioDevice opened;
    std::shared_ptr<engine::OpenAlAudioBackend> device = engine::OpenAlAudioBackend::Open(opened.error);
    // Read before the move below empties device.
    if (device) opened.deviceName = device->deviceName();
    opened.device = std::move(device);
    return opened;
}

std::shared_ptr<engine::IAudioBackend> ChooseAudioBackend(const Options& options, OpenedAudioDevice opened) {
    if (options.mute) return std::make_shared<engine::SilentAudioBackend>();
    if (!opened.device) {
        engine::Log::Warning("[Audio] playing without sound: " + opened.error);
        return std::make_shared<engine::SilentAudioBackend>();
    }
    engine::Log::Message("[Audio] " + opened.deviceName);
    return std::move(opened.device);
}

std::shared_ptr<engine::IAudioBackend> ChooseAudioBackend(const Options& options, bool windowed) {
    // Decided before OpenAudioDevice is called, so a headless or muted run never opens the device
    // or logs about it.
    if (!windowed || options.mute) return std::make_shared<engine::SilentAudioBackend>();
    return ChooseAudioBackend(options, OpenAudioDevice());
}

}  // namespace app
