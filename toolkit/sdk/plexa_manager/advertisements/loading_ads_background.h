#pragma once

#include <functional>

#include "engine/data/reflection.h"
#include "engine/scene/component.h"

namespace DrovaneTools::PlexaManager::Advertisements {

// The full-screen background up while an interstitial or a rewarded video is in flight. Its close
// button releases whoever waits for the ad, for an ad that never reports back.
class LoadingAdsBackground : public engine::Component {
public:
    std::function<void()> callback;  // the close action, or empty

    void Activate(std::function<void()> onClose);
    void Deactivate();
    // Bound to the close button.
    void ButtonClose();

    static void Reflect(engine::TypeBuilder<LoadingAdsBackground>& t) {
        t.Method("Deactivate", &LoadingAdsBackground::Deactivate)
            .Method("ButtonClose", &LoadingAdsBackground::ButtonClose);
    }
};

}  // namespace DrovaneTools::PlexaManager::Advertisements
