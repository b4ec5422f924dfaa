#pragma once

#include "engine/core/object.h"

namespace engine {

// Base of authored data assets (tuning, currencies, transitions, settings). Owned by the asset
// registry or the resources cache, shared by reference.
class Asset : public Object {
public:
    ~Asset() override = default;

protected:
    Asset() = default;
};

}  // namespace engine
