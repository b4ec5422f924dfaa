#include "game/flow/currency.h"

#include "engine/prefs/prefs.h"

namespace StorageYard {

float Currency::Value() const {
    return engine::Prefs::GetFloat(InternalID(), startValue);
}

void Currency::SetValue(float value) {
    const float previousValue = Value();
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
