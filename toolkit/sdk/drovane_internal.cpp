#include "toolkit/sdk/drovane_internal.h"

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/data/assets.h"
#include "engine/data/resources.h"
#include "engine/scene/world_local.h"
#include "toolkit/sdk/drovane_custom_constants.h"
#include "toolkit/sdk/game_infos.h"
#include "toolkit/sdk/internal/advertisement/advertisement_backend_choice.h"
#include "toolkit/sdk/internal/advertisement/advertisement_manager.h"
#include "toolkit/sdk/internal/analytics/analytics_manager.h"

namespace {

struct Holder {
    std::unique_ptr<Drovane::Internal::Analytics::AnalyticsManager> analytics;
    std::unique_ptr<Drovane::Internal::Advertisement::AdvertisementManager> advertisement;
    engine::Ref<Drovane::GameInfos> configurationObject;
    engine::Ref<Drovane::DrovaneCustomConstants> loadedConstants;
    std::unique_ptr<Drovane::DrovaneCustomConstants> defaultConstants;
};

// One per World: each run of the game starts its SDK state fresh.
std::unique_ptr<Holder>& Current() {
    static engine::WorldLocal<std::unique_ptr<Holder>> holder;
    return holder;
}

// The resource as T; a resource of another type is reported and counts as absent.
template <class T>
T* LoadAs(const char* name, const char* expected) {
    engine::Asset* asset = engine::Resources::Load(name);
    if (!asset) return nullptr;
    if (T* typed = dynamic_cast<T*>(asset)) return typed;
    engine::Log::Error(std::string("The resource \"") + name + "\" is not a " + expected + "; it is ignored");
    return nullptr;
}

Holder& Get() {
    std::unique_ptr<Holder>& holder = Current();
    if (holder) return *holder;
    holder = std::make_unique<Holder>();
    holder->analytics = std::make_unique<Drovane::Internal::Analytics::AnalyticsManager>();
    // Made before the configuration is loaded, so its own Configuration stays null; the backend,
    // made last, sees the configuration.
    holder->advertisement = std::make_unique<Drovane::Internal::Advertisement::AdvertisementManager>();
    holder->configurationObject =
        LoadAs<Drovane::GameInfos>(DrovaneInternal::kConfigurationResource, "GameInfos");
    holder->loadedConstants = LoadAs<Drovane::DrovaneCustomConstants>(DrovaneInternal::kConstantsResource,
                                                                      "DrovaneCustomConstants");
    if (!holder->loadedConstants)
        holder->defaultConstants = std::make_unique<Drovane::DrovaneCustomConstants>();
    using Drovane::Internal::Advertisement::AdvertisementBackendChoice;
    const Drovane::DrovaneCustomConstants& constants = DrovaneInternal::ConfigurationConstants();
    const auto kind = AdvertisementBackendChoice::Resolve(constants);
    // The simulated backend names its out-of-range settings when it is made; a program checking its
    // data at start-up then stops on the constants file.
    if (kind == Drovane::Internal::Advertisement::AdvertisementBackendKind::Simulated && holder->loadedConstants &&
        !constants.SimulatedAdvertisement.Problems().empty())
        engine::Assets::ReportUnusable(std::string("resources/") + DrovaneInternal::kConstantsResource + ".json");
    holder->advertisement->SetBackend(AdvertisementBackendChoice::Create(kind, constants),
                                      AdvertisementBackendChoice::Name(kind));
    return *holder;
}

}  // namespace

Drovane::Internal::Analytics::AnalyticsManager& DrovaneInternal::Analytics() {
    return *Get().analytics;
}

Drovane::Internal::Advertisement::AdvertisementManager& DrovaneInternal::Advertisement() {
    return *Get().advertisement;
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
