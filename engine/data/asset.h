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

    // Run by whoever owns the asset (engine/data/assets.h, resources, save files): after its data has
    // been read, before it is written, once it is loaded and ready, and just before it is freed.
    virtual void OnAfterDeserialize() {}
    virtual void OnBeforeSerialize() {}
    virtual void OnEnable() {}
    virtual void OnDestroy() {}

protected:
    Asset() = default;

private:
    std::string name_;
};

}  // namespace engine
