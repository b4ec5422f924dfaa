#pragma once

#include "engine/data/scene_event.h"

namespace DrovaneTools::PlexaManager::Advertisements {

// What happens after a rewarded video: listeners wired in scene data without arguments receive
// whether the reward was earned (`{"target": "Offer", "method": "OnClickYesAfterRewarded"}`).
class ClickAfterRewardedEvent : public engine::SceneEventWith<bool> {};

}  // namespace DrovaneTools::PlexaManager::Advertisements
