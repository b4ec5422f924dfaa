#pragma once

#include <string>

#include "engine/core/object.h"

namespace engine {

// Base of authored data assets (tuning, currencies, transitions, settings). Owned by the asset
// registry or the resources cache, shared by reference.
class Asset : public Object {
public:
    ~Asset() override = default;
    const std::string& GetName() const override { return name_; }
    void SetName(std::string name) override { name_ = std::move(name); }

protected:
    Asset() = default;

private:
    std::string name_;
};

}  // namespace engine
