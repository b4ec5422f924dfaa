/*
 * Keeps the one installed backend in a function-local static, which Install replaces and Current
 * lends out without passing on ownership.
 */
#include "engine/audio/audio_backend.h"

namespace engine {
namespace {

std::shared_ptr<IAudioBackend>& Installed() {
    static std::shared_ptr<IAudioBackend> backend;
    return backend;
}

}  // namespace

void AudioOutput::Install(std::shared_ptr<IAudioBackend> backend) {
    Installed() = std::move(backend);
}

IAudioBackend* AudioOutput::Current() {
    return Installed().get();
}

}  // namespace engine
