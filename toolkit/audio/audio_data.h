#pragma once

#include <string>

#include "engine/data/asset.h"
#include "engine/data/reflection.h"
#include "toolkit/audio/audio_channel.h"

namespace DrovaneTools::Audio {

// A named sound: which file, on which channel, how loud, and how it is placed.
class AudioData : public engine::Asset {
public:
    std::string file;  // under the assets folder: "audio/coin.ogg"
    AudioChannel channel = AudioChannel::Effects;
    float volume = 1.0f;          // base level, 0..1
    float pitchVariation = 0.0f;  // each play's pitch is scaled by 1 ± up to this, 0..0.5
    bool loop = false;
    bool spatial = false;      // 3D: placed by its position against the listener
    float minDistance = 1.0f;  // spatial: full level this close
    float range = 30.0f;       // spatial: silent this far and beyond
    int maxCopies = 3;         // playing at once; a new copy stops the oldest

    // The asset's file, for messages: "data/<name>.json".
    std::string AssetFile() const { return "data/" + GetName() + ".json"; }

    static void Reflect(engine::TypeBuilder<AudioData>& t);

    // Values the manager cannot play stop start-up like malformed data (logged with the field).
    void OnEnable() override;
};

}  // namespace DrovaneTools::Audio
