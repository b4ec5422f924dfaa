#include "toolkit/sdk/plexa_manager/advertisements/loading_ads_background.h"

#include "engine/scene/scene_object.h"

namespace DrovaneTools::PlexaManager::Advertisements {

void LoadingAdsBackground::Activate(std::function<void()> onClose) {
    sceneObject()->SetActive(true);
    callback = std::move(onClose);
}

void LoadingAdsBackground::Deactivate() {
    sceneObject()->SetActive(false);
    callback = nullptr;
}

void LoadingAdsBackground::ButtonClose() {
    // Taken first: the close action may ask for the next ad, which activates this again.
    std::function<void()> onClose = std::move(callback);
    callback = nullptr;
    Deactivate();
    if (onClose) onClose();
}

}  // namespace DrovaneTools::PlexaManager::Advertisements

SY_REGISTER_TYPE(DrovaneTools::PlexaManager::Advertisements::LoadingAdsBackground);
