/*
 * Describes a sound's settings to reflection and rejects an asset whose values cannot be used. The
 * attributes given to reflection only declare ranges; OnEnable compares the actual values with its
 * own limits, then logs a bad asset and reports it as unusable.
 */
#include "toolkit/audio/audio_data.h"

#include "engine/core/log.h"
#include "engine/data/assets.h"

namespace DrovaneTools::Audio {

void AudioData::Reflect(engine::TypeBuilder<AudioData>& t) {
    t.Field("file", &AudioData::file)
        .Field("channel", &AudioData::channel)
        .Field("volume", &AudioData::volume)
        .Attr("range", {0, 1})
        .Field("pitchVariation", &AudioData::pitchVariation)
        .Attr("range", {0, 0.5})
        .Field("loop", &AudioData::loop)
        .Field("spatial", &AudioData::spatial)
        .Field("minDistance", &AudioData::minDistance)
        .Field("range", &AudioData::range)
        .Field("maxCopies", &AudioData::maxCopies);
}

void AudioData::OnEnable() {
    // Holds the first problem found, as the checks form one chain. Writing them as !(low <= x && x
    // <= high) also catches NaN, which fails every comparison. Distances are checked for spatial
    // sounds alone, so others may leave them at any value.
    std::string problem;
    if (file.empty() || !engine::Assets::IsValidName(file))
        problem = "file: \"" + file + "\" is not a file under the assets folder";
    else if (!(volume >= 0.0f && volume <= 1.0f))
        problem = "volume: " + std::to_string(volume) + " is outside 0..1";
    else if (!(pitchVariation >= 0.0f && pitchVariation <= 0.5f))
        problem = "pitchVariation: " + std::to_string(pitchVariation) + " is outside 0..0.5";
    else if (spatial && !(minDistance >= 0.0f && range > minDistance))
        problem = "range: " + std::to_string(range) + " must exceed minDistance " +
                  std::to_string(minDistance) + " (which must not be negative)";
    else if (maxCopies < 1)
        problem = "maxCopies: " + std::to_string(maxCopies) + " is below 1";
    if (problem.empty()) return;
    engine::Log::Error(AssetFile() + ": " + problem);
    engine::Assets::ReportUnusable(AssetFile());
}

SY_REGISTER_TYPE(AudioData);

}  // namespace DrovaneTools::Audio
