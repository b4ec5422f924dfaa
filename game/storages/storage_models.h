#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/presentation/model_library.h"

namespace StorageYard {

// The procedural parts of a storage unit, open toward -z: floor, walls (slot 0 the exterior, slot 1
// the interior), roof, roll-up door, and the unlock pad in front of it.
class StorageModels {
public:
    static constexpr float kWidth = 3.2f;   // outside, along x and z
    static constexpr float kHeight = 2.2f;  // of the walls
    static std::vector<std::pair<std::string, ModelLibrary::Builder>> Builders();
};

}  // namespace StorageYard
