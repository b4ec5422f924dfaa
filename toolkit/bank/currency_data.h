#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/data/object_template.h"
#include "engine/data/reflection.h"
#include "engine/math/color.h"
#include "toolkit/core/asset_with_id.h"

namespace DrovaneTools::Bank {

// One currency of the bank. Its balance lives in the bank's save file, by the currency's position
// in the bank's list, not in the asset.
class CurrencyData : public AssetWithId {
public:
    bool showIfZero = true;                                // the bank menu lists it at 0 too
    engine::Color color = engine::Color::white;            // of the fallback visual
    std::string icon;                                      // sprite of the menu entry
    engine::Ref<engine::ObjectTemplate> currencyTemplate;  // its visual in the world
    engine::Event<int> onChanged;                          // +amount on a gain, -amount on a spend

    static void Reflect(engine::TypeBuilder<CurrencyData>& t);
};

}  // namespace DrovaneTools::Bank
