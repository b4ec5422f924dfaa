#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace engine {
class MeshRenderer;
}

namespace StorageYard {

// The model of a trade object (character, buyer, note bundle, sales counter, sales mat), built
// from the renderer's primitives on its object at creation. `color` is the main tint (the buyer's
// shirt, the counter's top); with a `palette`, each new object takes its next colour in turn instead
// (buyers in varied shirts, without drawing from the game's random sequence). `shadow` adds a blob
// shadow under moving things.
class TradeModel : public engine::Component {
public:
    static constexpr int kExecutionOrder = -50;  // before components that look for renderers

    enum class Kind { Player = 0, Buyer = 1, MoneyPack = 2, SalesCounter = 3, SalesMat = 4 };

    Kind kind = Kind::Player;
    engine::Color color = engine::Color::white;
    std::vector<engine::Color> palette;
    bool shadow = false;

    engine::MeshRenderer* renderer() const { return renderer_.Get(); }

    static void Reflect(engine::TypeBuilder<TradeModel>& t) {
        t.Field("kind", &TradeModel::kind)
            .Field("color", &TradeModel::color)
            .Field("palette", &TradeModel::palette)
            .Field("shadow", &TradeModel::shadow);
    }
    friend void ReflectEnum(engine::EnumBuilder<Kind>& e) {
        e.Value("Player", Kind::Player)
            .Value("Buyer", Kind::Buyer)
            .Value("MoneyPack", Kind::MoneyPack)
            .Value("SalesCounter", Kind::SalesCounter)
            .Value("SalesMat", Kind::SalesMat);
    }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::MeshRenderer> renderer_;
};

}  // namespace StorageYard
