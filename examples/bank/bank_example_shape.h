/*
 * Declares a component that describes a coloured primitive through three reflected fields.
 * OnCreate reads them to build the mesh, so they must be set before it runs.
 */
#pragma once

#include <memory>

#include "engine/data/reflection.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component.h"

namespace DrovaneTools::Examples {

// A primitive in one colour, so that the example's templates can describe their look in data.
class BankExampleShape : public engine::Component {
public:
    // The numbers are written out because they are cast to engine::PrimitiveType; reordering them
    // would change the mesh that is drawn.
    enum class Kind { Cube = 0, Sphere = 1, Cylinder = 2, Capsule = 3 };
    friend void ReflectEnum(engine::EnumBuilder<Kind>& e) {
        e.Value("Cube", Kind::Cube)
            .Value("Sphere", Kind::Sphere)
            .Value("Cylinder", Kind::Cylinder)
            .Value("Capsule", Kind::Capsule);
    }

    Kind shape = Kind::Cube;
    engine::Color color = engine::Color::white;
    engine::Vector3 size = engine::Vector3::one;

    static void Reflect(engine::TypeBuilder<BankExampleShape>& t);

protected:
    void OnCreate() override;

private:
    // Keeps the material alive while the child's renderer points to it.
    std::unique_ptr<engine::Material> material_;
};

}  // namespace DrovaneTools::Examples
