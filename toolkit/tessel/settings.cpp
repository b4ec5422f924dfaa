/*
 * Loads the panel's configured font on demand, caches it, and exposes the look to reflection.
 */
#include "toolkit/tessel/settings.h"

#include "engine/core/log.h"
#include "engine/platform/asset_folder.h"
#include "engine/render/font.h"

namespace DrovaneTools::Tessel {

std::shared_ptr<engine::Font> Settings::BasicFont() const {
    if (basic.empty()) return nullptr;
    // `loaded_` holds the last path tried and is set before loading, so an unreadable file is
    // tried and logged once, not on every call. Changing `basic` to another path triggers a new
    // load.
    if (loaded_ != basic) {
        loaded_ = basic;
        std::string error;
        font_ = engine::Font::LoadFile(engine::AssetFolder::File(basic), error);
        if (!font_) engine::Log::Error("[Tessel] " + error);
    }
    return font_;
}

void Settings::Reflect(engine::TypeBuilder<Settings>& t) {
    // An Attr call applies to the field just before it.
    t.Field("button", &Settings::button)
        .Field("back", &Settings::back)
        .Field("forward", &Settings::forward)
        .Field("dark", &Settings::dark)
        .Field("basic", &Settings::basic)
        .Attr("assetFile", "font")
        .Field("focus", &Settings::focus)
        .Attr("assetFile", "sprite")
        .Field("close", &Settings::close)
        .Attr("assetFile", "sprite")
        .Field("size", &Settings::size)
        .Field("headerFontSize", &Settings::headerFontSize)
        .Field("parapgraphFontSize", &Settings::parapgraphFontSize);
}

SY_REGISTER_TYPE(Settings);

}  // namespace DrovaneTools::Tessel
