#pragma once

#include <memory>
#include <vector>

#include "engine/data/reflection.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace StorageYard {

// The yard's still dressing, built from primitives when the scene comes alive: the ground with a
// paved strip in front of the storages, white fences on three sides (the near side stays open for
// the buyers) and the sun.
class YardScenery : public engine::Component {
public:
    engine::Vector2 groundSize{70, 90};
    engine::Color groundColor{0.47f, 0.72f, 0.35f, 1};  // grass
    engine::Color pavingColor{0.72f, 0.64f, 0.53f, 1};  // warm concrete
    // The paved strip: centre (x, z) and size (x, z).
    engine::Vector2 pavingCenter{0, 1};
    engine::Vector2 pavingSize{17, 15};
    engine::Color fenceColor{0.97f, 0.97f, 0.95f, 1};
    // The fenced rectangle: x from -fenceHalfWidth to +fenceHalfWidth, z from fenceNearZ to fenceFarZ;
    // the near side is left open.
    float fenceHalfWidth = 9.5f;
    float fenceNearZ = -9;
    float fenceFarZ = 11;
    engine::Color sunColor{1.0f, 0.95f, 0.85f, 1};
    float sunIntensity = 0.55f;

    static void Reflect(engine::TypeBuilder<YardScenery>& t);

protected:
    void OnCreate() override;

private:
    engine::Material* Keep(std::unique_ptr<engine::Material> material);
    std::vector<std::unique_ptr<engine::Material>> materials_;  // renderers only point at them
};

}  // namespace StorageYard
