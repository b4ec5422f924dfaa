#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/flow/currency.h"
#include "toolkit/effects/size_animation.h"
#include "toolkit/menu_manager/menu.h"

namespace StorageYard::Menus {

// The money counter at the top of the screen: the money as a whole number, counting from the number
// on screen to each new value over half a second, with a pop at every gain.
class MenuCurrency : public DrovaneTools::Menus::Menu {
public:
    static constexpr float kCountDuration = 0.5f;

    engine::Ref<Currency> currency;
    engine::Ref<engine::Text> currencyText;
    engine::Ref<DrovaneTools::Effects::SizeAnimation> gainPop;  // played when the money rises; optional

    // The live instance; created through the menu manager when there is none and a manager exists.
    static MenuCurrency* Instance();

    // The text a money value is shown as: truncated toward zero, plain decimal, every digit of it.
    static std::string Format(float money);
    double DisplayedMoney() const { return prevMoney; }

    static void Reflect(engine::TypeBuilder<MenuCurrency>& t);

protected:
    void OnShowStart() override {}
    void OnShowEnd() override {}
    void OnHideStart() override {}
    void OnHideEnd() override {}

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Money_OnValueChanged(float money);
    void Write(long long value);

    engine::Tween moneyTweener;
    // Whole, and wider than a float: money in the billions is counted credit by credit.
    double prevMoney = 0.0;
    engine::Ref<Currency> subscribed_;
    static inline engine::Ref<MenuCurrency> m_instance;
};

}  // namespace StorageYard::Menus
