#pragma once

#include <memory>
#include <string>

#include "engine/data/asset.h"
#include "engine/data/reflection.h"
#include "engine/math/color.h"

namespace engine {
class Font;
}

namespace DrovaneTools::Tessel {

// The inspector panel's look: colours, font, icons and text sizes.
class Settings : public engine::Asset {
public:
    engine::Color button{0.25f, 0.55f, 0.95f, 1.0f};  // the open page's button
    engine::Color back{0.85f, 0.3f, 0.3f, 1.0f};      // the watch button while watching
    engine::Color forward{0.3f, 0.7f, 0.45f, 1.0f};   // the watch button otherwise
    engine::Color dark{0.18f, 0.19f, 0.24f, 1.0f};    // the other page's button
    std::string basic;  // font file under the asset folder; empty: the bundled one
    std::string focus;  // sprite of the watch button
    std::string close;  // sprite of the watch button while watching
    float size = 0.75f;
    float headerFontSize = 21.0f;
    float parapgraphFontSize = 12.0f;

    // The `basic` font, loaded once; null for the bundled one (or, after a logged error, a file
    // that cannot be read).
    std::shared_ptr<engine::Font> BasicFont() const;

    static void Reflect(engine::TypeBuilder<Settings>& t);

private:
    mutable std::shared_ptr<engine::Font> font_;
    mutable std::string loaded_;
};

}  // namespace DrovaneTools::Tessel
