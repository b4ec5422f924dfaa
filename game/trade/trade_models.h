#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/presentation/model_library.h"

namespace StorageYard {

// The procedural models of the trade objects (character, buyer, note bundle, sales counter, sales
// mat), standing at the origin facing +z. The tint is the main colour: the buyer's shirt, the
// counter's top.
class TradeModels {
public:
    // Name ("trade/Player", ...) and builder of every model.
    static std::vector<std::pair<std::string, ModelLibrary::TintedBuilder>> Builders();
};

}  // namespace StorageYard
