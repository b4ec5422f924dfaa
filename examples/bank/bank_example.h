#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"
#include "toolkit/bank/bank.h"
#include "toolkit/effects/size_animation.h"

namespace DrovaneTools::Examples {

// The bank example's own state: its three currencies, the chest's price and a line that says
// what the last button did.
class BankExample : public engine::Component {
public:
    engine::Ref<Bank::CurrencyData> coins, gems, keys;
    engine::Ref<engine::Text> status;
    engine::Ref<engine::Transform> chest;
    engine::Ref<engine::Transform> collector;
    std::vector<std::unique_ptr<engine::Material>> materials;  // the set's materials live with it

    static constexpr int kChestCoins = 10;
    static constexpr int kChestKeys = 1;
    static constexpr float kEntryHeight = 64;  // pixels, as the bank menu's entry template is authored

    // A currency as a player reads it next to an amount: "Coins", and "Key" for one key.
    static std::string Label(const Bank::CurrencyData* currency, int amount);

    void GainButton(Bank::CurrencyData* currency, int amount, Effects::SizeAnimation* button);
    void SpendButton(Bank::CurrencyData* currency, int amount, Effects::SizeAnimation* button);
    // Pays the chest's price in coins and keys together; out of the chest jump three gems.
    void BuyChest(Effects::SizeAnimation* button);

    static void Reflect(engine::TypeBuilder<BankExample>& t);

private:
    void Say(std::string line);
};

}  // namespace DrovaneTools::Examples
