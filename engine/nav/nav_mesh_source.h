#pragma once

#include "engine/data/reflection.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"

namespace engine {

// Marks a box on its object (offset `center`, full `size`, in the object's local space) as input
// to the navigation mesh: walkable ground (its flat top) or an obstacle agents walk around.
class NavMeshSource final : public Component {
public:
    enum class Area { Walkable = 0, NotWalkable = 1 };

    Area area = Area::Walkable;
    Vector3 center;
    Vector3 size = Vector3::one;

    static void Reflect(TypeBuilder<NavMeshSource>& t) {
        t.Field("area", &NavMeshSource::area)
            .Field("center", &NavMeshSource::center)
            .Field("size", &NavMeshSource::size);
    }
    friend void ReflectEnum(EnumBuilder<Area>& e) {
        e.Value("Walkable", Area::Walkable).Value("NotWalkable", Area::NotWalkable);
    }
};

}  // namespace engine

SY_NESTED_TYPE_NAME(engine::NavMeshSource::Area, "engine.NavMeshSource+Area");
