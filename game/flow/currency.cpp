/*
 * Reads go through a preference property and writes go straight to the preferences under the same
 * id, with events raised before and after each SetValue write.
 */
#include "game/flow/currency.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "toolkit/prefs_property/prefs_properties.h"

namespace StorageYard {

float Currency::Value() const {
    // Through the property, so that a row of another type is repaired rather than read as the start.
    return DrovaneTools::PrefsProperty::Float(InternalID(), startValue).Value();
}

bool Currency::RepairStoredValue() {
    const float stored = Value();
    // Zero counts as usable; -5, NaN and infinity go on to the repair.
    if (std::isfinite(stored) && stored >= 0.0f) return false;
    char text[160];
    std::snprintf(text, sizeof text, "the stored amount %g is not a usable amount; repaired: set to its start value %g",
                  static_cast<double>(stored), static_cast<double>(startValue));
    engine::Log::Warning("Currency \"" + GetName() + "\": " + text);
    // Written directly rather than through SetValue, so no event is raised and no handler receives
    // NaN as a previous value.
    engine::Prefs::SetFloat(InternalID(), startValue);
    return true;
}

void Currency::SetValue(float value) {
    const float previousValue = Value();
    // The preferences still hold the old amount here, so a handler calling Value() gets
    // previousValue.
    OnValueChanging.Invoke(previousValue, value);
    engine::Prefs::SetFloat(InternalID(), value);
    OnValueChanged.Invoke(value);
    OnValueChanged2.Invoke(previousValue, value);
}

bool Currency::HasKey() const {
    return engine::Prefs::HasKey(InternalID());
}

void Currency::Reset() {
    engine::Prefs::DeleteKey(InternalID());
}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::Currency);
