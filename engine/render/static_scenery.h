#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/render_frame.h"

namespace engine {

class MeshRenderer;

// Notices mesh renderers whose draws stay exactly the same frame after frame (same world matrix,
// mesh and version, materials, colours) and merges their opaque slots into one StaticBatch per
// shader and texture, so that standing scenery draws as a few calls. A renderer whose draws change
// in any way leaves its batches in the same frame, drawn on its own again; one that keeps leaving
// waits longer each time before it is merged again, so moving things do not rebuild batches
// every few frames. Transparent slots and slots with a light ray (drawn in mesh coordinates) are
// never merged.
//
// Tracks renderers in the render system's registration order: `Added` appends, `Removed` takes
// out the one at an index.
class StaticScenery {
public:
    static constexpr int kDefaultSettleFrames = 30;

    StaticScenery();
    ~StaticScenery();
    StaticScenery(const StaticScenery&) = delete;
    StaticScenery& operator=(const StaticScenery&) = delete;

    // Frames a renderer's draws must stay the same before it is merged; 0 merges nothing (what was
    // merged comes apart at the next update).
    void SetSettleFrames(int frames);
    int settleFrames() const { return settle_; }

    void Added();
    void Removed(size_t index);

    // Once a frame, before the views are gathered: `models` are the renderers' world matrices.
    // A settled renderer joins its batch only once `mayShow(index)` says some view may see it.
    // `allowedError(index)` is the error in the mesh's units that the views allow its level
    // (Mesh::LevelFor), asked of renderers whose meshes have levels: a renderer joins with that
    // level and leaves again only when the views come to need a finer one, so that a camera
    // moving away does not rebuild the batches.
    void Update(const std::vector<MeshRenderer*>& renderers, const std::vector<Matrix4x4>& models,
                const std::function<bool(size_t)>& mayShow,
                const std::function<float(size_t)>& allowedError = {});

    // True when the renderer at `index` draws through a batch this frame.
    bool merged(size_t index) const { return index < tracks_.size() && tracks_[index].merged; }
    size_t mergedCount() const;
    const std::vector<std::unique_ptr<StaticBatch>>& batches() const { return batches_; }

private:
    struct Slot {
        const Material* material = nullptr;
        const Texture* texture = nullptr;
        Color color;
        int submesh = 0;
        ShaderKind shader = ShaderKind::Lit;
        bool operator==(const Slot&) const = default;
    };
    struct Signature {
        uint64_t meshId = 0, meshVersion = 0;
        Matrix4x4 model;
        std::vector<Slot> slots;
        bool mergeable = false;
        bool known = false;  // false: only the model was read (it had moved)
        bool operator==(const Signature& o) const {
            return known && o.known && meshId == o.meshId && meshVersion == o.meshVersion &&
                   mergeable == o.mergeable && model.m == o.model.m && slots == o.slots;
        }
    };
    struct Track {
        Signature signature;
        int stableFrames = 0;
        int leaves = 0;
        bool merged = false;
        // While merged: what went into the batch, the renderer's mesh or one of its levels.
        const Mesh* level = nullptr;
        float levelError = 0.0f;
    };
    struct Key {
        ShaderKind shader;
        const Texture* texture;
        bool operator==(const Key&) const = default;
    };

    static void Read(const MeshRenderer& renderer, const Matrix4x4& model, Signature& out);
    void MarkDirty(const Signature& signature);
    void Rebuild(const Key& key, const std::vector<MeshRenderer*>& renderers);

    int settle_ = kDefaultSettleFrames;
    std::vector<Track> tracks_;
    std::vector<std::unique_ptr<StaticBatch>> batches_;
    std::vector<Key> dirty_;
    Signature scratch_;
    // Rebuild scratch: the slots going into a batch, and a mesh's vertices already placed.
    struct Entry {
        uint64_t meshId;
        int submesh;
        size_t track;
        size_t slot;
    };
    std::vector<Entry> entries_;
    std::vector<uint32_t> placed_;
};

}  // namespace engine
