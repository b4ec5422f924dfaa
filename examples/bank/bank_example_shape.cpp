/*
 * Turns a component's reflected shape, colour and size into a child object with a mesh and a
 * material when the component is created.
 */
#include "examples/bank/bank_example_shape.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace DrovaneTools::Examples {

void BankExampleShape::Reflect(engine::TypeBuilder<BankExampleShape>& t) {
    t.Field("shape", &BankExampleShape::shape)
        .Field("color", &BankExampleShape::color)
        .Field("size", &BankExampleShape::size);
}

void BankExampleShape::OnCreate() {
    // The shape sits on a child so that the object's own scale stays free for size animations.
    engine::SceneObject* body = world().CreateObject("Shape", transform());
    body->transform()->SetLocalPosition(engine::Vector3::zero);
    body->transform()->SetLocalScale(size);
    auto* renderer = body->AddComponent<engine::MeshRenderer>();
    // The cast passes Kind's number straight on, so its values must agree with
    // engine::PrimitiveType.
    renderer->SetMesh(engine::PrimitiveMesh(static_cast<engine::PrimitiveType>(static_cast<int>(shape))));
    // The component keeps ownership, as the renderer is handed only a raw pointer.
    material_ = std::make_unique<engine::Material>(sceneObject()->GetName(), color);
    renderer->SetSharedMaterial(material_.get());
}

SY_REGISTER_TYPE(BankExampleShape);

}  // namespace DrovaneTools::Examples
