/*
 * Shows an entry for each currency and keeps it in step with the bank. Load builds the entries and
 * subscribes a refresh to each currency's onChanged; Clear undoes both, and Load calls it first so
 * that rebuilding does not duplicate entries. Bump reads the balance from the bank, so the bank
 * must store a change before it raises the event.
 */
#include "toolkit/bank/bank_menu.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "toolkit/bank/bank.h"

namespace DrovaneTools::Menus {

void BankMenu::Reflect(engine::TypeBuilder<BankMenu>& t) {
    t.Base<Menu>().Field("entryTemplate", &BankMenu::entryTemplate).Field("holder", &BankMenu::holder);
}

// Every show before the bank is ready queues another action, and each runs again at later
// initialisations; the repeats just rebuild the list.
void BankMenu::OnShowStart() {
    Menu::OnShowStart();
    // The bank keeps waiting actions for good: one for a menu gone since must do nothing.
    Bank::Bank::OnInitialized([self = engine::Ref<BankMenu>(this)] {
        if (BankMenu* menu = self.Get()) menu->Load();
    });
}

void BankMenu::OnDestroy() {
    Clear();
    Menu::OnDestroy();
}

void BankMenu::Load() {
    Clear();
    const engine::ObjectTemplate* entry = entryTemplate.Get();
    if (!entry) {
        engine::Log::Error("BankMenu has no entryTemplate", this);
        return;
    }
    for (const auto& item : Bank::Bank::GetCurrencies()) {
        Bank::CurrencyData* currency = item.Get();
        // An empty slot gets no entry; the others still find their balance, as Bump looks it up by
        // currency and not by loop position.
        if (!currency) continue;
        engine::SceneObject* object = entry->Instantiate(holder.Get() ? holder.Get() : transform());
        Bank::CurrencyUI* ui = object ? object->GetComponent<Bank::CurrencyUI>() : nullptr;
        if (!ui) {
            engine::Log::Error("BankMenu's entryTemplate has no CurrencyUI", this);
            // Destroyed so that an instance without a counter does not stay behind under the
            // holder.
            if (object) world().Destroy(object);
            continue;
        }
        if (engine::Image* icon = ui->icon.Get()) icon->SetSprite(currency->icon);
        Bump(*ui, *currency);
        engine::Ref<Bank::CurrencyUI> entryRef(ui);
        engine::Ref<Bank::CurrencyData> currencyRef(currency);
        engine::Delegate<int> refresh([entryRef, currencyRef](int) {
            if (entryRef && currencyRef) Bump(*entryRef, *currencyRef);
        });
        currency->onChanged.Add(refresh);
        subscriptions_.push_back({currencyRef, refresh});
        entities.push_back(entryRef);
    }
}

void BankMenu::Clear() {
    // Entries and currencies that are already gone yield null from their Ref and are skipped.
    for (const auto& entity : entities)
        if (Bank::CurrencyUI* ui = entity.Get()) world().Destroy(ui->sceneObject());
    for (const auto& s : subscriptions_)
        if (Bank::CurrencyData* currency = s.currency.Get()) currency->onChanged.Remove(s.refresh);
    subscriptions_.clear();
    entities.clear();
}

void BankMenu::Bump(Bank::CurrencyUI& entry, const Bank::CurrencyData& currency) {
    const int balance = Bank::Bank::GetCurrencyAmount(&currency);
    // An entry hidden at zero comes back once the currency holds something again.
    entry.sceneObject()->SetActive(currency.showIfZero || balance > 0);
    entry.Set(balance, false);
}

SY_REGISTER_TYPE(BankMenu);

}  // namespace DrovaneTools::Menus
