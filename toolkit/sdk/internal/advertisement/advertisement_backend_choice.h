#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/reflection.h"

namespace Drovane {
class DrovaneCustomConstants;
}

namespace Drovane::Internal::Advertisement {

class AdvertisementBase;

// Which ad backend the SDK layer runs: the preview overlays, the seeded simulated mediation, or
// none (every request fails softly).
enum class AdvertisementBackendKind { Preview = 0, Simulated = 1, None = 2 };

inline void ReflectEnum(engine::EnumBuilder<AdvertisementBackendKind>& e) {
    e.Value("Preview", AdvertisementBackendKind::Preview)
        .Value("Simulated", AdvertisementBackendKind::Simulated)
        .Value("None", AdvertisementBackendKind::None);
}

// The backend comes from the SDK constants asset, unless the program overrides it for one run
// (storage-yard --ads preview|simulated|none).
class AdvertisementBackendChoice {
public:
    // "preview", "simulated", "none"; nothing for any other text.
    static std::optional<AdvertisementBackendKind> Parse(std::string_view name);
    static const char* Name(AdvertisementBackendKind kind);

    // Process-wide, like the other program options; nothing puts the asset's choice back.
    static void SetRunOverride(std::optional<AdvertisementBackendKind> kind);

    static AdvertisementBackendKind Resolve(const DrovaneCustomConstants& constants);
    // The backend of that kind (the simulated one with the constants' settings); null for None.
    static std::unique_ptr<AdvertisementBase> Create(AdvertisementBackendKind kind,
                                                     const DrovaneCustomConstants& constants);
};

}  // namespace Drovane::Internal::Advertisement
