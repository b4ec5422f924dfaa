#include "toolkit/sdk/drovane_internal.h"

#include <memory>

#include "engine/core/ref.h"
#include "engine/data/resources.h"
#include "engine/scene/world.h"
#include "toolkit/sdk/drovane_custom_constants.h"
#include "toolkit/sdk/game_infos.h"
#include "toolkit/sdk/internal/analytics/analytics_manager.h"

namespace {

struct Holder {
    std::unique_ptr<Drovane::Internal::Analytics::AnalyticsManager> analytics;
    engine::Ref<Drovane::GameInfos> configurationObject;
    engine::Ref<Drovane::DrovaneCustomConstants> loadedConstants;
    std::unique_ptr<Drovane::DrovaneCustomConstants> defaultConstants;
};

std::unique_ptr<Holder>& Current() {
    static std::unique_ptr<Holder> holder;
    return holder;
}

Holder& Get() {
    std::unique_ptr<Holder>& holder = Current();
    if (holder) return *holder;
    holder = std::make_unique<Holder>();
    holder->analytics = std::make_unique<Drovane::Internal::Analytics::AnalyticsManager>();
    holder->configurationObject =
        engine::Resources::Load<Drovane::GameInfos>(DrovaneInternal::kConfigurationResource);
    holder->loadedConstants =
        engine::Resources::Load<Drovane::DrovaneCustomConstants>(DrovaneInternal::kConstantsResource);
    if (!holder->loadedConstants)
        holder->defaultConstants = std::make_unique<Drovane::DrovaneCustomConstants>();
    return *holder;
}

// Each World is one run of the game: its SDK state starts fresh.
[[maybe_unused]] const bool registered =
    (engine::internal::AddWorldResetHook([] { Current().reset(); }), true);

}  // namespace

Drovane::Internal::Analytics::AnalyticsManager& DrovaneInternal::Analytics() {
    return *Get().analytics;
}

Drovane::GameInfos* DrovaneInternal::ConfigurationObject() {
    return Get().configurationObject.Get();
}

Drovane::DrovaneCustomConstants& DrovaneInternal::ConfigurationConstants() {
    Holder& holder = Get();
    if (Drovane::DrovaneCustomConstants* loaded = holder.loadedConstants.Get()) return *loaded;
    // The loaded asset can be freed with the resources cache; the defaults stand in from then on.
    if (!holder.defaultConstants)
        holder.defaultConstants = std::make_unique<Drovane::DrovaneCustomConstants>();
    return *holder.defaultConstants;
}
