#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/data/object_template.h"
#include "engine/data/reflection.h"
#include "engine/scene/transform.h"
#include "toolkit/bank/currency_data.h"
#include "toolkit/bank/currency_ui.h"
#include "toolkit/menu_manager/menu.h"

namespace DrovaneTools::Menus {

// Lists every currency of the bank with its animated balance. Built when it starts to show, or at
// the bank's initialisation when it shows earlier.
class BankMenu : public Menu {
public:
    engine::Ref<engine::ObjectTemplate> entryTemplate;  // one entry, carrying a CurrencyUI
    engine::Ref<engine::Transform> holder;              // receives the entries
    std::vector<engine::Ref<Bank::CurrencyUI>> entities;

    void Load();
    void Clear();
    static void Bump(Bank::CurrencyUI& entry, const Bank::CurrencyData& currency);

    static void Reflect(engine::TypeBuilder<BankMenu>& t);

protected:
    void OnShowStart() override;
    void OnDestroy() override;

private:
    // The refresh each entry hears from its currency, kept so that it can be taken out again.
    struct Subscription {
        engine::Ref<Bank::CurrencyData> currency;
        engine::Delegate<int> refresh;
    };
    std::vector<Subscription> subscriptions_;
};

}  // namespace DrovaneTools::Menus
