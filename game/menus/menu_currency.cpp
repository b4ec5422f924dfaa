#include "game/menus/menu_currency.h"

#include <cmath>
#include <limits>

#include "toolkit/menu_manager/menu_manager.h"

namespace StorageYard::Menus {

namespace {
// Truncation toward zero, saturating at the 64-bit range instead of overflowing (NaN shows as 0).
// Money past 2^31 is reached in long play and is shown in full.
long long Truncate(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9223372036854775807.0) return std::numeric_limits<long long>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}
}  // namespace

void MenuCurrency::Reflect(engine::TypeBuilder<MenuCurrency>& t) {
    t.Base<DrovaneTools::Menus::Menu>()
        .Field("currency", &MenuCurrency::currency)
        .Field("currencyText", &MenuCurrency::currencyText)
        .Field("gainPop", &MenuCurrency::gainPop);
}

MenuCurrency* MenuCurrency::Instance() {
    using DrovaneTools::Menus::MenuManager;
    if (m_instance) return m_instance.Get();
    MenuManager* manager = MenuManager::Instance();
    if (!manager) return nullptr;
    m_instance = manager->CreateManagedMenu<MenuCurrency>();
    return m_instance.Get();
}

std::string MenuCurrency::Format(float money) {
    return std::to_string(Truncate(money));
}

void MenuCurrency::OnCreate() {
    m_instance = this;
}

void MenuCurrency::Start() {
    if (!currency) {
        engine::Log::Error("MenuCurrency has no currency to show", this);
        return;
    }
    currency->OnValueChanged.Add({this, &MenuCurrency::Money_OnValueChanged});
    subscribed_ = currency;
    prevMoney = static_cast<double>(Truncate(currency->Value()));
    Write(Truncate(prevMoney));
}

void MenuCurrency::OnDestroy() {
    // The currency outlives the menu: a handler left behind would call into a destroyed menu.
    if (Currency* c = subscribed_.Get())
        c->OnValueChanged.Remove({this, &MenuCurrency::Money_OnValueChanged});
    subscribed_.Reset();
    moneyTweener.Kill(false);
    Menu::OnDestroy();
}

void MenuCurrency::Money_OnValueChanged(float money) {
    if (moneyTweener.IsActive()) moneyTweener.Kill(false);
    const double from = prevMoney;
    const double to = static_cast<double>(Truncate(money));
    if (to > from && gainPop) gainPop->Play(true);
    // The count runs over the eased progress, so that it holds every whole number of the money.
    moneyTweener = engine::TweenValues::Float(0.0f, 1.0f, kCountDuration, [this, from, to](float k) {
                       const double value = k >= 1.0f ? to : std::round(from + (to - from) * double(k));
                       prevMoney = value;
                       Write(Truncate(value));
                   }).SetLink(this);
}

void MenuCurrency::Write(long long value) {
    if (engine::Text* text = currencyText.Get()) text->SetText(std::to_string(value));
}

SY_REGISTER_TYPE(MenuCurrency);

}  // namespace StorageYard::Menus
