#pragma once

#include <memory>

#include "app/options.h"
#include "engine/audio/audio_backend.h"

namespace app {

// The sound backend of a run: silent without a window or with --mute, else the OpenAL device; a
// machine with no sound device plays silently, with one warning saying why.
std::shared_ptr<engine::IAudioBackend> ChooseAudioBackend(const Options& options, bool windowed);

}  // namespace app
