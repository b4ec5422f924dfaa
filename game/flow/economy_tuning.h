#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"

namespace StorageYard {

class Currency;
class GameParameters;

// The economy's numbers for tuning in the running game: the inspector edits components, and these
// live in the GameParameters asset, so this component holds a copy of each and keeps the two in
// step every frame (an edit here is written to the asset; a change made to the asset elsewhere
// shows here).
class EconomyTuning : public engine::Component {
public:
    engine::Ref<GameParameters> gameParameters;
    engine::Ref<Currency> money;

    float luckyProbabilityIncrease = 0.0f;
    float unlockValueMultiplier = 0.0f;
    float minValue = 0.0f;
    float minValueRatio = 0.0f;
    float maxValueRatio = 0.0f;
    float luckyStorageValueMultiplier = 0.0f;

    // Adds money at once (negative amounts take it away, down to zero).
    void GiveMoney(float amount);

    static void Reflect(engine::TypeBuilder<EconomyTuning>& t);

protected:
    void OnCreate() override;
    void Update() override;

private:
    void Sync();
    struct Values {
        float luckyProbabilityIncrease, unlockValueMultiplier, minValue, minValueRatio, maxValueRatio,
            luckyStorageValueMultiplier;
        bool operator==(const Values&) const = default;
    };
    Values Mine() const;
    Values last_{};
};

}  // namespace StorageYard
