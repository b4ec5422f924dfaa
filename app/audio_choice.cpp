#include "app/audio_choice.h"

#include <string>

#include "engine/backends/audio/silent_audio_backend.h"
#include "engine/backends/openal/openal_audio_backend.h"
#include "engine/core/log.h"

namespace app {

std::shared_ptr<engine::IAudioBackend> ChooseAudioBackend(const Options& options, bool windowed) {
    if (!windowed || options.mute) return std::make_shared<engine::SilentAudioBackend>();
    std::string error;
    std::shared_ptr<engine::OpenAlAudioBackend> device = engine::OpenAlAudioBackend::Open(error);
    if (!device) {
        engine::Log::Warning("[Audio] playing without sound: " + error);
        return std::make_shared<engine::SilentAudioBackend>();
    }
    engine::Log::Message("[Audio] " + device->deviceName());
    return device;
}

}  // namespace app
