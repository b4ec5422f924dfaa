/*
 * Turns a placed pickup into a payment: it takes its visual from the bank and adds a collection
 * callback that calls Bank::Gain. The bank must be initialised first, since until then the lookup
 * fails and the pickup destroys itself.
 */
#include "toolkit/bank/currency_collectible.h"

#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "toolkit/bank/bank.h"

namespace DrovaneTools::Bank {

void CurrencyCollectible::Reflect(engine::TypeBuilder<CurrencyCollectible>& t) {
    t.Base<Effects::Collectible>()
        .Field("currency", &CurrencyCollectible::currency)
        .Field("amount", &CurrencyCollectible::amount);
}

void CurrencyCollectible::Initialize() {
    Collectible::Initialize();
    CurrencyData* held = nullptr;
    // With no currency set and an amount of 5 the name is CurrencyCollectible_null_5.
    sceneObject()->SetName("CurrencyCollectible_" + (currency ? currency->GetName() : std::string("null")) +
                           "_" + std::to_string(amount));
    if (!Bank::TryGetCurrency(currency.Get(), held)) {
        Destroy();
        return;
    }
    SetVisuals(Bank::CreateCurrencyInstance(held, transform()->position()));
    onCollected.push_back([this] {
        if (CurrencyData* c = currency.Get()) Bank::Gain(c, amount, transform()->position());
    });
}

SY_REGISTER_TYPE(CurrencyCollectible);

}  // namespace DrovaneTools::Bank
