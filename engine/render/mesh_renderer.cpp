/*
 * Manages the materials a mesh renderer draws with, its world bounds and its registration with the
 * render system, and makes primitive objects. slots_ holds what is drawn, ownCopy_ runs parallel
 * to it, and owned_ keeps the clones alive. The first two must be resized together, since
 * CopyMaterial uses one index for both.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {

Material* MeshRenderer::DefaultMaterial() {
    // Built on the first call and shared by all callers, so a change to it shows on everything
    // that uses it.
    static Material fallback("Default-Material", Color(0.75f, 0.75f, 0.75f, 1.0f));
    return &fallback;
}

Material* MeshRenderer::sharedMaterial() const {
    return slots_.empty() ? nullptr : slots_[0].Get();
}

void MeshRenderer::SetSharedMaterial(Material* material) {
    if (slots_.empty()) {
        slots_.resize(1);
        ownCopy_.resize(1, nullptr);
    }
    // Only slot 0 changes; further slots keep their materials.
    slots_[0] = material;
}

std::vector<Material*> MeshRenderer::sharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(slots_.size());
    for (const auto& m : slots_)
        out.push_back(m.Get());
    return out;
}

void MeshRenderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    slots_.assign(materials.begin(), materials.end());
    // Entries from earlier materials may remain. They have no effect, because CopyMaterial
    // compares them with what the slot holds now.
    ownCopy_.resize(slots_.size(), nullptr);
}

Material* MeshRenderer::CopyMaterial(int slot) {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) return nullptr;
    const size_t i = static_cast<size_t>(slot);
    Material* current = slots_[i].Get();
    if (!current) return nullptr;
    // The slot already shows its own copy, so repeated calls do not clone again.
    if (current == ownCopy_[i]) return current;
    // Clones are only ever added here, so a pointer handed out earlier stays valid after its slot
    // is given another material.
    owned_.push_back(current->Clone());
    ownCopy_[i] = owned_.back().get();
    slots_[i] = ownCopy_[i];
    return ownCopy_[i];
}

std::vector<Material*> MeshRenderer::materials() {
    std::vector<Material*> out;
    for (int i = 0; i < materialCount(); ++i)
        out.push_back(CopyMaterial(i));
    return out;
}

Bounds MeshRenderer::bounds() const {
    Bounds out;
    if (!mesh_) return out;
    const Bounds local = mesh_->bounds();
    if (local.empty()) return out;
    const Matrix4x4 m = transform()->localToWorldMatrix();
    // The three bits pick min or max per axis: corner 5 is max x, min y, max z. The result
    // encloses the turned box, so a unit cube turned 45 degrees about y measures about 1.41 in x
    // and z.
    for (int corner = 0; corner < 8; ++corner)
        out.Encapsulate(m.MultiplyPoint3x4({(corner & 1) ? local.max.x : local.min.x,
                                            (corner & 2) ? local.max.y : local.min.y,
                                            (corner & 4) ? local.max.z : local.min.z}));
    return out;
}

void MeshRenderer::OnEnable() {
    RenderSystem::Of(world()).Add(this);
}
void MeshRenderer::OnDisable() {
    // Uses Find rather than Of, as there may be no render system left to leave.
    if (RenderSystem* rs = RenderSystem::Find()) rs->Remove(this);
}

void BlobShadow::OnEnable() {
    RenderSystem::Of(world()).Add(this);
}
void BlobShadow::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Remove(this);
}

std::shared_ptr<Mesh> PrimitiveMesh(PrimitiveType type) {
    // One shared mesh per kind: primitives are many and never edited in place.
    static std::shared_ptr<Mesh> cache[6];
    // The enum value is the index, so a new primitive type needs a larger array, a case below and
    // a name in CreatePrimitive.
    auto& m = cache[static_cast<int>(type)];
    if (!m) {
        switch (type) {
            case PrimitiveType::Cube:
                m = Mesh::Box();
                break;
            case PrimitiveType::Sphere:
                m = Mesh::Sphere();
                break;
            case PrimitiveType::Cylinder:
                m = Mesh::Cylinder();
                break;
            case PrimitiveType::Capsule:
                m = Mesh::Capsule();
                break;
            case PrimitiveType::Plane:
                m = Mesh::Plane();
                break;
            case PrimitiveType::Quad:
                m = Mesh::Quad();
                break;
        }
    }
    return m;
}

SceneObject* CreatePrimitive(PrimitiveType type, std::string name) {
    // Must stay in the order of PrimitiveType.
    static const char* names[] = {"Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad"};
    SceneObject* object =
        World::Current().CreateObject(name.empty() ? names[static_cast<int>(type)] : std::move(name));
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetMesh(PrimitiveMesh(type));
    renderer->SetSharedMaterial(MeshRenderer::DefaultMaterial());
    return object;
}

}  // namespace engine
