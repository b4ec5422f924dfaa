#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/presentation/model_library.h"

namespace StorageYard {

// The procedural models of the item kinds, each standing on its base at the origin with its front
// toward +z, and the signature mark drawn on them. Every kind has its own colours and silhouette so
// that a carried stack reads as a tower of different things.
class ItemModels {
public:
    // Name ("items/Lamp", ...) and builder of every model.
    static std::vector<std::pair<std::string, ModelLibrary::Builder>> Builders();
};

}  // namespace StorageYard
