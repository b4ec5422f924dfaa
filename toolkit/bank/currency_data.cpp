/*
 * Registers the currency asset and its authored fields; onChanged is left out, as its listeners
 * are added at run time.
 */
#include "toolkit/bank/currency_data.h"

namespace DrovaneTools::Bank {

void CurrencyData::Reflect(engine::TypeBuilder<CurrencyData>& t) {
    t.Base<AssetWithId>()
        .Field("showIfZero", &CurrencyData::showIfZero)
        .Field("color", &CurrencyData::color)
        .Field("icon", &CurrencyData::icon)
        .Field("currencyTemplate", &CurrencyData::currencyTemplate);
}

SY_REGISTER_TYPE(CurrencyData);

}  // namespace DrovaneTools::Bank
