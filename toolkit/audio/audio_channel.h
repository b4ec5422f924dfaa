#pragma once

#include <array>
#include <string_view>

#include "engine/data/reflection.h"

namespace DrovaneTools::Audio {

// Each sound belongs to one channel; a channel has a volume and a mute of its own.
enum class AudioChannel { Music = 0, Effects = 1, Interface = 2 };

inline constexpr std::array<AudioChannel, 3> kAudioChannels{AudioChannel::Music, AudioChannel::Effects,
                                                            AudioChannel::Interface};

constexpr std::string_view AudioChannelName(AudioChannel channel) {
    switch (channel) {
        case AudioChannel::Music:
            return "Music";
        case AudioChannel::Effects:
            return "Effects";
        case AudioChannel::Interface:
            return "Interface";
    }
    return "Effects";
}

inline void ReflectEnum(engine::EnumBuilder<AudioChannel>& e) {
    e.Value("Music", AudioChannel::Music)
        .Value("Effects", AudioChannel::Effects)
        .Value("Interface", AudioChannel::Interface);
}

}  // namespace DrovaneTools::Audio
