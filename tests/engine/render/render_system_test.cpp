#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

class CullingTest : public testing::Test {
protected:
    void SetUp() override {
        Screen::Reset();
        Screen::SetSize(540, 960);
        SceneObject* o = world_.CreateObject("Camera");
        o->transform()->SetPosition({0, 0, -10});  // looking along +z at the origin
        camera_ = o->AddComponent<Camera>();
        camera_->farClipPlane = 50.0f;
    }
    void TearDown() override { Screen::Reset(); }

    SceneObject* Box(const std::string& name, Vector3 position, Vector3 scale = Vector3::one) {
        SceneObject* o = CreatePrimitive(PrimitiveType::Cube, name);
        o->transform()->SetPosition(position);
        o->transform()->SetLocalScale(scale);
        boxes_.push_back(o);
        return o;
    }
    // Names of the objects whose meshes the camera's view draws.
    std::string Drawn() {
        const RenderFrame& frame = RenderSystem::Of(world_).BuildFrame();
        std::string names;
        for (SceneObject* o : boxes_)
            for (const MeshDraw& d : frame.views.at(0).opaque)
                if (o->GetComponent<MeshRenderer>()->mesh().get() == d.mesh &&
                    o->transform()->position() == d.model.GetPosition())
                    names += (names.empty() ? "" : " ") + o->GetName();
        return names;
    }

    World world_;
    Camera* camera_ = nullptr;
    std::vector<SceneObject*> boxes_;
};

// Only meshes wholly outside the view are left out: behind the camera, beside it, beyond the far
// plane. A mesh whose centre is outside but which reaches into the view, or which only a rotation
// brings in, still draws.
TEST_F(CullingTest, MeshesWhollyOutsideTheViewAreLeftOut) {
    Box("front", {0, 0, 0});
    Box("behind", {0, 0, -15});
    Box("left", {-30, 0, 0});
    Box("above", {0, 30, 0});
    Box("far", {0, 0, 45});
    Box("wide", {-14, 0, 0}, {24, 1, 1});  // centre outside the left edge, right end inside
    SceneObject* turned = Box("turned", {-12, 0, 0}, {0.2f, 1, 30});
    turned->transform()->SetEulerAngles({0, 90, 0});  // along z it would lie outside; turned, across the view

    EXPECT_EQ(Drawn(), "front wide turned");
    EXPECT_EQ(RenderSystem::Of(world_).frame().views[0].culled, 4u);
}

// Culling follows the object and its mesh every frame: a mesh moved or grown into view draws.
TEST_F(CullingTest, MovedAndEditedMeshesAreCulledByWhereTheyAreNow) {
    SceneObject* mover = Box("mover", {0, 0, -15});
    SceneObject* grower = Box("grower", {-25, 0, 0});
    grower->GetComponent<MeshRenderer>()->SetMesh(Mesh::Box());  // its own, to edit
    EXPECT_EQ(Drawn(), "");
    mover->transform()->SetPosition({0, 0, 0});
    EXPECT_EQ(Drawn(), "mover");

    Mesh& mesh = *grower->GetComponent<MeshRenderer>()->mesh();
    for (MeshVertex& v : mesh.vertices)
        if (v.position.x > 0) v.position.x += 30.0f;  // its right face now reaches the middle
    mesh.MarkChanged();
    EXPECT_EQ(Drawn(), "mover grower");
}

TEST_F(CullingTest, OrthographicViewsCullByTheirBox) {
    camera_->orthographic = true;
    camera_->orthographicSize = 2.0f;  // 4 high, 2.25 wide
    Box("inside", {1.5f, 1.5f, 20});
    Box("beside", {2.5f, 0, 0});
    Box("under", {0, -3, 0});
    EXPECT_EQ(Drawn(), "inside");
}

}  // namespace
}  // namespace engine
