#pragma once

#include "engine/math/vector3.h"

namespace DrovaneTools::Effects {

class Collectible;

// Implemented by a component whose object picks up collectibles (it needs a body, so that the
// pickup's trigger hears it). The pickup only asks where it is.
class ICollecter {
public:
    virtual ~ICollecter() = default;
    virtual void Collect(Collectible& collectible) = 0;
    virtual engine::Vector3 Position() const = 0;
};

}  // namespace DrovaneTools::Effects
