#pragma once

#include <map>
#include <string>

#include "engine/data/reflection.h"
#include "engine/math/color.h"
#include "engine/render/material.h"

namespace StorageYard {

// A material authored as a data asset: its main colour, named colour properties, and how it is drawn.
// The shader shows the colour named by mainColorProperty, so an authored material may let one of its
// named colours drive what is seen.
class AuthoredMaterial : public engine::Material {
public:
    engine::Color color = engine::Color::white;
    std::map<std::string, engine::Color> colors;
    bool unlit = false;

    static void Reflect(engine::TypeBuilder<AuthoredMaterial>& t) {
        t.Field("color", &AuthoredMaterial::color)
            .Field("colors", &AuthoredMaterial::colors)
            .Field("unlit", &AuthoredMaterial::unlit)
            .Field("transparent", &AuthoredMaterial::transparent)
            .Field("mainColorProperty", &AuthoredMaterial::mainColorProperty);
    }

    void OnAfterDeserialize() override;
};

}  // namespace StorageYard
