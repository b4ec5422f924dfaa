/*
 * Shows the money as a whole number that counts toward each new value. Start subscribes to the
 * currency and writes the first number at once; each change starts a tween whose steps update
 * prevMoney and the text together, so prevMoney follows the number on screen. OnDestroy undoes the
 * subscription and stops the tween.
 */
#include "game/menus/menu_currency.h"

#include <cmath>
#include <limits>

#include "toolkit/menu_manager/menu_manager.h"

namespace StorageYard::Menus {

namespace {
// Truncation toward zero into an int, saturating instead of overflowing (NaN shows as 0).
int Truncate(float value) {
    if (std::isnan(value)) return 0;
    // As a float the largest int rounds up to 2147483648, which a 32-bit int cannot hold, so the
    // equal case must saturate too.
    if (value >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
}  // namespace

void MenuCurrency::Reflect(engine::TypeBuilder<MenuCurrency>& t) {
    t.Base<DrovaneTools::Menus::Menu>()
        .Field("currency", &MenuCurrency::currency)
        .Field("currencyText", &MenuCurrency::currencyText);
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
    // Remembers which currency was subscribed to, so OnDestroy leaves the right one even if the
    // field is changed later.
    subscribed_ = currency;
    prevMoney = currency->Value();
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
    // A change in mid-count starts from the number reached: on the way from 100 to 200, a new
    // value of 300 arriving at 150 counts 150 to 300.
    if (moneyTweener.IsActive()) moneyTweener.Kill(false);
    moneyTweener =
        engine::TweenValues::Int(Truncate(prevMoney), Truncate(money), kCountDuration, [this](int value) {
            prevMoney = static_cast<float>(value);
            Write(value);
        }).SetLink(this);
}

void MenuCurrency::Write(int value) {
    if (engine::Text* text = currencyText.Get()) text->SetText(std::to_string(value));
}

SY_REGISTER_TYPE(MenuCurrency);

}  // namespace StorageYard::Menus
