#pragma once

#include "engine/scene/component.h"

namespace Drovane::Services {

// The game-analytics SDK's own scene component, created at start-up and kept for the whole run.
// The journal stand-in syncs every line as it is written, so all that is left here is letting the
// file go when the app quits.
class GameMetricsSdkHost final : public engine::Component {
protected:
    void OnQuit() override;
};

}  // namespace Drovane::Services
