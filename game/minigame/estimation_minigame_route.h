#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace StorageYard {

class StorageItem;

// A developer's way into the estimation minigame (`storage-yard --minigame`): once the first row of
// storages is in, the player picks up the first item of the first storage, and when it has landed on
// the stack the game controller opens the minigame on it, as the game's own entry does.
class EstimationMinigameRoute : public engine::Component {
public:
    // The item picked up for the minigame; null until then.
    StorageItem* PickedItem() const { return picked_.Get(); }

protected:
    void Start() override;

private:
    engine::Routine Run();

    engine::Ref<StorageItem> picked_;
};

}  // namespace StorageYard
