#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "toolkit/bank/currency_data.h"
#include "toolkit/effects/collectible.h"

namespace DrovaneTools::Bank {

// A pickup placed in a scene that pays `amount` of `currency` into the bank when collected; it
// shows the currency's visual. A currency the bank does not hold removes the pickup.
class CurrencyCollectible : public Effects::Collectible {
public:
    engine::Ref<CurrencyData> currency;
    int amount = 0;

    void Initialize() override;

    static void Reflect(engine::TypeBuilder<CurrencyCollectible>& t);
};

}  // namespace DrovaneTools::Bank
