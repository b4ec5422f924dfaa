#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {

class SceneObject;

// Draws a mesh at its object's transform, one material per submesh slot. Materials are shared
// until the renderer is asked for its own (material(), materials(), CopyMaterial): those copies
// belong to this renderer and end with it.
class MeshRenderer : public Component {
public:
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* material);
    std::vector<Material*> sharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& materials);
    int materialCount() const { return static_cast<int>(slots_.size()); }
    Material* sharedMaterialAt(int slot) const {
        return slot >= 0 && slot < materialCount() ? slots_[static_cast<size_t>(slot)].Get() : nullptr;
    }

    // This renderer's own copy of slot 0 (made on first use), so a tint here tints nothing else.
    Material* material() { return CopyMaterial(0); }
    std::vector<Material*> materials();
    // Puts an own copy of the slot's material in the slot (once) and returns it; null for a slot
    // that does not exist or holds no material.
    Material* CopyMaterial(int slot);

    // Per-renderer overrides of colour and float properties, without copying the material.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void ClearPropertyBlock() { block_.reset(); }
    bool HasPropertyBlock() const { return block_.has_value(); }
    const MaterialPropertyBlock* propertyBlock() const { return block_ ? &*block_ : nullptr; }

    // World-space box around the mesh.
    Bounds bounds() const;

    // Grey lit material for slots left empty.
    static Material* DefaultMaterial();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<Ref<Material>> slots_;
    std::vector<Material*> ownCopy_;  // per slot: the copy made for it, if any
    std::vector<std::unique_ptr<Material>> owned_;
    std::optional<MaterialPropertyBlock> block_;
};

// A soft round shadow on the ground under the object (characters): cheap, and reads well from
// the game's high camera.
class BlobShadow : public Component {
public:
    float radius = 0.45f;
    float strength = 0.45f;
    float groundHeight = 0.0f;  // world y of the ground it falls on
    // Higher above the ground, the shadow grows faint: gone at this height.
    float fadeHeight = 6.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Plane, Quad };

// A new object with a MeshRenderer showing the primitive in the default material.
SceneObject* CreatePrimitive(PrimitiveType type, std::string name = {});
std::shared_ptr<Mesh> PrimitiveMesh(PrimitiveType type);

}  // namespace engine
