#pragma once

#include "engine/core/event.h"
#include "toolkit/core/asset_with_id.h"

namespace StorageYard {

// An amount of money kept in the preferences as a float under the asset's id; nothing is cached.
// Every write raises both events, also when the value does not change.
class Currency : public DrovaneTools::AssetWithId {
public:
    float startValue = 0;
    engine::Event<float> OnValueChanged;
    engine::Event<float, float> OnValueChanged2;  // previous value, new value
    // Before every write reaches the preferences (previous value, new value): what must be
    // recorded elsewhere ahead of the money itself.
    engine::Event<float, float> OnValueChanging;

    // The stored value, or startValue while nothing is stored.
    float Value() const;
    void SetValue(float value);
    operator float() const { return Value(); }

    bool HasEnough(float amount) const { return amount <= Value(); }
    void Spend(float amount) { SetValue(Value() - amount); }
    void Gain(float amount) { SetValue(Value() + amount); }

    // For the authoring tools, never the game: whether a value is stored, and forgetting it so that
    // reads yield startValue again (no event).
    bool HasKey() const;
    void Reset();

    // For a game starting: a stored amount no play leads to (NaN, infinite, negative: nothing can be
    // bought, or buying pays) is set back to startValue with a warning. True when it was.
    bool RepairStoredValue();

    static void Reflect(engine::TypeBuilder<Currency>& t) {
        t.Base<DrovaneTools::AssetWithId>().Field("startValue", &Currency::startValue).Attr(engine::AtLeast(0));
    }
};

}  // namespace StorageYard
