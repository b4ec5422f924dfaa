#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"
#include "toolkit/bank/bank_save_data.h"
#include "toolkit/bank/currency_data.h"

namespace engine {
class SceneObject;
}

namespace DrovaneTools::Effects {
class Collectible;
}

namespace DrovaneTools::Bank {

// A wallet of several currencies with a whole-number balance each, kept in "bankSave.save". The
// first Bank component to be created initialises the shared state below; a later one replaces the
// currency list and reloads the balances. Every gain and spend is on disk before its events run,
// so a listener (or a crash right after) never sees a balance that is not saved.
class Bank : public engine::Component {
public:
    using BankSaveData = ::DrovaneTools::Bank::BankSaveData;

    struct Price {
        engine::Ref<CurrencyData> currency;
        int amount = 0;
        Price() = default;
        Price(CurrencyData* currency, int amount) : currency(currency), amount(amount) {}
        static void Reflect(engine::TypeBuilder<Price>& t) {
            t.Field("currency", &Price::currency).Field("amount", &Price::amount);
        }
    };
    static constexpr const char* kSaveName = "bankSave";

    std::vector<engine::Ref<CurrencyData>> items;  // authored; positions index the saved balances

    // (currency, amount, where it happened): the amount is positive for gains and spends alike.
    static inline engine::Event<CurrencyData&, int, engine::Vector3> onChanged;

    void Initialize();

    static bool IsInitialized() { return initialized; }
    // Runs the action now when the bank is ready, else at its initialisation (and at every later one).
    static void OnInitialized(std::function<void()> action);
    static const std::vector<engine::Ref<CurrencyData>>& GetCurrencies() { return _items; }
    static bool TryGetCurrencyIndex(const CurrencyData* currency, int& index);
    static bool TryGetCurrency(const CurrencyData* currency, CurrencyData*& found);
    static int GetCurrencyAmount(const CurrencyData* currency);
    // Sets the balance at a position (the list grows with zeros) and saves the file at once; false
    // (balance restored) when the file could not be written.
    static bool Store(int currencyIndex, int currencyAmount);
    static bool Enough(const CurrencyData* currency, int amount);

    // False when nothing changed: a currency not in the bank, or a balance that could not be
    // saved (the balance then stays as it was and no event is raised).
    static bool Gain(CurrencyData* currency, int amount, engine::Vector3 position);
    static bool Spend(CurrencyData* currency, int amount, engine::Vector3 position);
    // For UI events bound in data.
    void Gain(CurrencyData* currency, int amount) { Gain(currency, amount, engine::Vector3::zero); }
    void Spend(CurrencyData* currency, int amount) { Spend(currency, amount, engine::Vector3::zero); }

    static bool CanBuyPrice(const Price& price) { return Enough(price.currency.Get(), price.amount); }
    static bool CanBuyPrices(const std::vector<Price>& prices);
    static bool TryBuyPrice(const Price& price);
    static bool TryBuyPrices(const std::vector<Price>& prices);

    // The currency's template at `position`, or a small cube in its colour; null for a currency
    // not in the bank.
    static engine::SceneObject* CreateCurrencyInstance(CurrencyData* currency, engine::Vector3 position);
    // A pickup at `position` that flies to its collector and pays `amount` when collected.
    static Effects::Collectible* CreateCollectibleCurrency(CurrencyData* currency, int amount,
                                                           engine::Vector3 position);
    // The currency's template jumps from `from` to `to` and goes; `then` runs after it landed.
    static void CurrencyJumpAnimation(CurrencyData* currency, engine::Vector3 from, engine::Vector3 to,
                                      std::function<void()> then = {});

    // The loaded balances (null before the first initialisation).
    static BankSaveData* Save() { return save.get(); }
    // Back to the state of a fresh process: no currencies, no balances, nothing waiting. For tools
    // and tests that run several worlds in one process.
    static void ResetStatics();

    static void Reflect(engine::TypeBuilder<Bank>& t);

protected:
    void OnCreate() override { Initialize(); }

private:
    static int Get(int index);

    static inline std::unique_ptr<BankSaveData> save;
    static inline std::vector<engine::Ref<CurrencyData>> _items;
    static inline std::vector<std::function<void()>> onInitialized;
    static inline bool initialized = false;
};

}  // namespace DrovaneTools::Bank
