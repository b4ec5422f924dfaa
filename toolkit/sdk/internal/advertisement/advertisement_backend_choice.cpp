/*
 * Decides which ad backend runs and builds it. Parse turns option text into a kind, SetRunOverride
 * stores it, Resolve prefers it over the constants asset, and Create makes the object.
 * DrovaneInternal resolves the kind once while setting up its state, so an override has to be
 * stored before that first use; a later one waits for the next World.
 */
#include "toolkit/sdk/internal/advertisement/advertisement_backend_choice.h"

#include "toolkit/sdk/drovane_custom_constants.h"
#include "toolkit/sdk/internal/advertisement/debug_advertisement_manager.h"
#include "toolkit/sdk/internal/advertisement/simulated_advertisement_backend.h"

namespace Drovane::Internal::Advertisement {
namespace {

// A function-local static is constructed on first call, so the override can be used during
// start-up whatever the initialisation order of other globals.
std::optional<AdvertisementBackendKind>& Override() {
    static std::optional<AdvertisementBackendKind> kind;
    return kind;
}

}  // namespace

// Compares against Name, so each spelling is written in one place. The match is exact: "simulated"
// is found, "Simulated" is not. A new kind must be added to this list as well as to Name and
// Create.
std::optional<AdvertisementBackendKind> AdvertisementBackendChoice::Parse(std::string_view name) {
    for (AdvertisementBackendKind kind :
         {AdvertisementBackendKind::Preview, AdvertisementBackendKind::Simulated,
          AdvertisementBackendKind::None})
        if (name == Name(kind)) return kind;
    return std::nullopt;
}

const char* AdvertisementBackendChoice::Name(AdvertisementBackendKind kind) {
    switch (kind) {
        case AdvertisementBackendKind::Preview:
            return "preview";
        case AdvertisementBackendKind::Simulated:
            return "simulated";
        case AdvertisementBackendKind::None:
            return "none";
    }
    // Reached for a value outside the enum; the name then agrees with the null that Create returns
    // for it.
    return "none";
}

void AdvertisementBackendChoice::SetRunOverride(std::optional<AdvertisementBackendKind> kind) {
    Override() = kind;
}

AdvertisementBackendKind AdvertisementBackendChoice::Resolve(const DrovaneCustomConstants& constants) {
    return Override().value_or(constants.AdvertisementBackend);
}

std::unique_ptr<AdvertisementBase> AdvertisementBackendChoice::Create(
    AdvertisementBackendKind kind, const DrovaneCustomConstants& constants) {
    switch (kind) {
        case AdvertisementBackendKind::Preview:
            return std::make_unique<DebugAdvertisementManager>();
        case AdvertisementBackendKind::Simulated:
            return std::make_unique<SimulatedAdvertisementBackend>(constants.SimulatedAdvertisement);
        case AdvertisementBackendKind::None:
            return nullptr;
    }
    return nullptr;
}

}  // namespace Drovane::Internal::Advertisement
