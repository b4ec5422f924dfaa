#pragma once

#include <memory>
#include <string>

#include "app/options.h"
#include "engine/audio/audio_backend.h"

namespace app {

// The sound backend of a run: silent without a window or with --mute, else the OpenAL device; a
// machine with no sound device plays silently, with one warning saying why.
std::shared_ptr<engine::IAudioBackend> ChooseAudioBackend(const Options& options, bool windowed);

// Opening the sound device apart from choosing, so that a run can open it on another thread while
// it does other start-up work: the device, or none with the reason.
struct OpenedAudioDevice {
    std::shared_ptr<engine::IAudioBackend> device;
    std::string deviceName;
    std::string error;
};
OpenedAudioDevice OpenAudioDevice();
// The windowed choice with a device opened beforehand (ignored with --mute).
std::shared_ptr<engine::IAudioBackend> ChooseAudioBackend(const Options& options, OpenedAudioDevice opened);

}  // namespace app
