/*
 * Compares each renderer's draws with what they were a frame earlier and moves the steady ones
 * into shared batches with world-space vertices. Tracks run parallel to the caller's renderer
 * list, so an index means the same renderer in both. Update flips a track's merged flag and marks
 * the shader and texture pairs it touches as dirty; after the loop each dirty pair is rebuilt from
 * the tracks merged at that moment. Nothing else edits a batch, so a change in merged state must
 * mark its pairs, or the batch goes stale.
 */
#include "engine/render/static_scenery.h"

#include <algorithm>
#include <atomic>

#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

// Shared by all instances, so batches of two sceneries never carry the same id.
std::atomic<uint64_t> g_nextBatchId{1};

// A renderer that left its batches this many times waits 2^n settle periods before it joins again.
constexpr int kMaxBackoff = 4;

}  // namespace

StaticScenery::StaticScenery() = default;
StaticScenery::~StaticScenery() = default;

// A negative count becomes 0. Batches are not touched here; the next Update applies the new value
// to the frames already counted.
void StaticScenery::SetSettleFrames(int frames) {
    settle_ = std::max(0, frames);
}

// The new track's signature is not known yet, so the first full reading is taken as steady rather
// than as a change.
void StaticScenery::Added() {
    tracks_.emplace_back();
}

// The signature goes with the track, so its pairs are marked before the erase. Later tracks move
// down one index, as the caller's list must too. The batch is rebuilt in the next Update.
void StaticScenery::Removed(size_t index) {
    if (index >= tracks_.size()) return;
    if (tracks_[index].merged) MarkDirty(tracks_[index].signature);
    tracks_.erase(tracks_.begin() + static_cast<std::ptrdiff_t>(index));
}

size_t StaticScenery::mergedCount() const {
    return static_cast<size_t>(std::count_if(tracks_.begin(), tracks_.end(), [](const Track& t) { return t.merged; }));
}

// What the render system would draw for the renderer, as it gathers it.
void StaticScenery::Read(const MeshRenderer& renderer, const Matrix4x4& model, Signature& out) {
    // Clearing keeps the buffer, and Update swaps it with the track's, so steady frames need not
    // allocate.
    out.slots.clear();
    out.model = model;
    out.known = true;
    const Mesh* mesh = renderer.mesh().get();
    out.meshId = mesh ? mesh->id() : 0;
    out.meshVersion = mesh ? mesh->version() : 0;
    out.mergeable = mesh && !mesh->vertices.empty();
    if (!mesh) return;
    const MaterialPropertyBlock* block = renderer.propertyBlock();
    const int slots = std::max(1, renderer.materialCount());
    for (int s = 0; s < mesh->submeshCount(); ++s) {
        if (mesh->submeshes[static_cast<size_t>(s)].empty()) continue;
        // Submeshes beyond the last material reuse it: with 3 submeshes and 2 materials the
        // indexes are 0, 1, 1. With no materials index 0 is still asked for, and a null result
        // falls back to the default.
        const Material* material = renderer.sharedMaterialAt(std::min(s, slots - 1));
        if (!material) material = MeshRenderer::DefaultMaterial();
        Slot slot;
        slot.material = material;
        slot.texture = material->mainTexture.get();
        // A colour in the property block wins over the material's, so changing either one changes
        // the signature.
        slot.color = block && block->HasColor(material->mainColorProperty) ? block->GetColor(material->mainColorProperty)
                                                                             : material->color();
        slot.submesh = s;
        slot.shader = material->shader;
        // One unfit slot keeps the whole renderer out, since merging is decided per renderer and
        // not per slot.
        if (material->transparent || slot.color.a < 1.0f || material->HasFloat(Material::kLightRayOffset) ||
            (block && block->HasFloat(Material::kLightRayOffset)))
            out.mergeable = false;
        out.slots.push_back(slot);
    }
}

// Pairs are kept once, so several changes to one batch in a frame cost a single rebuild.
void StaticScenery::MarkDirty(const Signature& signature) {
    for (const Slot& s : signature.slots) {
        const Key key{s.shader, s.texture};
        if (std::find(dirty_.begin(), dirty_.end(), key) == dirty_.end()) dirty_.push_back(key);
    }
}

void StaticScenery::Update(const std::vector<MeshRenderer*>& renderers, const std::vector<Matrix4x4>& models,
                           const std::function<bool(size_t)>& mayShow,
                           const std::function<float(size_t)>& allowedError) {
    // Without a callback, a mesh or levels the allowed error is 0, and the callback is not asked.
    auto allowed = [&](size_t i) {
        const Mesh* mesh = renderers[i]->mesh().get();
        return allowedError && mesh && !mesh->levels().empty() ? allowedError(i) : 0.0f;
    };
    // Lists of unequal length are handled up to the shortest.
    const size_t n = std::min({renderers.size(), models.size(), tracks_.size()});
    for (size_t i = 0; i < n; ++i) {
        Track& t = tracks_[i];
        if (settle_ == 0 && !t.merged) continue;
        // The matrix is compared before Read, so a moving renderer skips the cost of reading its
        // materials.
        if (t.signature.model.m != models[i].m) {
            // Moved: that alone settles it; its materials are read once it stands still.
            if (t.merged) {
                // Marked while the signature still lists the slots that went into the batch.
                MarkDirty(t.signature);
                t.merged = false;
                // With 30 settle frames the waits grow 30, 60, 120, 240, 480 and stay there. Only
                // leaving a batch counts, not moving while unmerged.
                t.leaves = std::min(t.leaves + 1, kMaxBackoff);
            }
            t.signature.model = models[i];
            // The next still frame then counts as unchanged: a renderer that last moved in frame
            // 10 has count 1 in frame 11 and reaches 30 in frame 40.
            t.signature.known = false;
            t.stableFrames = 0;
            continue;
        }
        Read(*renderers[i], models[i], scratch_);
        // Just come to rest: standing still is all there is to compare.
        const bool same = !t.signature.known || scratch_ == t.signature;
        // Merged coarser than the views now allow (a camera came closer): drawn on its own at the
        // level they need until it settles again. Not a change of its own, so no longer wait.
        const bool tooCoarse = t.merged && same && t.levelError > 0.0f && !(t.levelError <= allowed(i));
        // The old signature must be marked before the swap below replaces it, or the batch it is
        // leaving would keep its geometry.
        if (t.merged && (!same || settle_ == 0 || tooCoarse)) {
            MarkDirty(t.signature);
            t.merged = false;
            if (!same) t.leaves = std::min(t.leaves + 1, kMaxBackoff);
        }
        std::swap(t.signature, scratch_);
        if (!same || tooCoarse) {
            t.stableFrames = 0;
            continue;
        }
        if (t.merged || !t.signature.mergeable || settle_ == 0) continue;
        // The count stops at the limit, so a settled renderer that no view may see waits there and
        // joins in the first frame mayShow agrees.
        if (t.stableFrames < settle_ << t.leaves) ++t.stableFrames;
        if (t.stableFrames >= settle_ << t.leaves && mayShow(i)) {
            t.merged = true;
            const Mesh& mesh = *renderers[i]->mesh();
            t.level = &mesh.LevelFor(allowed(i));
            // Stays 0 when the chosen mesh is not one of the levels, which keeps the too-coarse
            // test above from ever firing for it.
            t.levelError = 0.0f;
            for (const MeshLevel& l : mesh.levels())
                if (l.mesh.get() == t.level) t.levelError = l.error;
            MarkDirty(t.signature);
        }
    }
    // Runs after the loop, when all merged flags for this frame are final.
    for (const Key& key : dirty_)
        Rebuild(key, renderers);
    dirty_.clear();
    std::erase_if(batches_, [](const std::unique_ptr<StaticBatch>& b) { return b->renderers == 0; });
}

// Builds the pair's batch from scratch out of all merged tracks, keeping its id if it already
// exists. A null texture is a key like any other.
void StaticScenery::Rebuild(const Key& key, const std::vector<MeshRenderer*>& renderers) {
    auto found = std::find_if(batches_.begin(), batches_.end(), [&](const std::unique_ptr<StaticBatch>& b) {
        return b->shader == key.shader && b->texture.get() == key.texture;
    });
    StaticBatch* batch = found != batches_.end() ? found->get() : nullptr;

    entries_.clear();
    for (size_t t = 0; t < tracks_.size() && t < renderers.size(); ++t) {
        if (!tracks_[t].merged) continue;
        const Signature& sig = tracks_[t].signature;
        for (size_t s = 0; s < sig.slots.size(); ++s)
            if (sig.slots[s].shader == key.shader && sig.slots[s].texture == key.texture)
                entries_.push_back({sig.meshId, sig.slots[s].submesh, t, s});
    }
    if (entries_.empty()) {
        if (batch) *batch = StaticBatch{};  // renderers 0: dropped by the caller
        return;
    }
    if (!batch) {
        batches_.push_back(std::make_unique<StaticBatch>());
        batch = batches_.back().get();
        batch->id = g_nextBatchId++;
        batch->shader = key.shader;
    }
    // The order the renderer would draw them in one by one (mesh, slot, registration), so that
    // surfaces at equal depth resolve the same way merged or not.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.meshId != b.meshId) return a.meshId < b.meshId;
        if (a.submesh != b.submesh) return a.submesh < b.submesh;
        return a.track < b.track;
    });

    batch->vertices.clear();
    batch->indices.clear();
    batch->bounds = Bounds{};
    batch->texture.reset();
    for (const Entry& e : entries_) {
        const Signature& sig = tracks_[e.track].signature;
        const Slot& slot = sig.slots[e.slot];
        // The submesh number comes from the renderer's full mesh, so a level must have its
        // submeshes in the same order.
        const Mesh& mesh = *tracks_[e.track].level;
        // All entries share the key's texture, so the first one supplies the owning pointer.
        if (!batch->texture && slot.material->mainTexture) batch->texture = slot.material->mainTexture;
        float normal[12];
        NormalMatrixOf(sig.model, normal);
        // Maps mesh vertices to batch vertices, with ~0u for not placed yet. If the batch holds
        // 100 vertices, indices 5, 6, 7, 5 become 100, 101, 102, 100. It is reset per entry
        // because another slot may give the same vertex a different colour.
        placed_.assign(mesh.vertices.size(), ~0u);
        for (const uint32_t index : mesh.submeshes[static_cast<size_t>(e.submesh)]) {
            if (index >= mesh.vertices.size()) continue;
            uint32_t& at = placed_[index];
            if (at == ~0u) {
                const MeshVertex& v = mesh.vertices[index];
                BatchVertex out;
                out.position = sig.model.MultiplyPoint3x4(v.position);
                // The normal matrix is read as three columns, four floats apart; elements 3, 7 and
                // 11 are not used.
                out.normal = {normal[0] * v.normal.x + normal[4] * v.normal.y + normal[8] * v.normal.z,
                              normal[1] * v.normal.x + normal[5] * v.normal.y + normal[9] * v.normal.z,
                              normal[2] * v.normal.x + normal[6] * v.normal.y + normal[10] * v.normal.z};
                out.uv = v.uv;
                const Color vertexColor = Color::FromRGBA8(v.color);
                // The slot's colour is baked into the vertices, so renderers of different colours
                // can share a batch.
                out.color = Color(slot.color.r * vertexColor.r, slot.color.g * vertexColor.g,
                                  slot.color.b * vertexColor.b, slot.color.a * vertexColor.a);
                at = static_cast<uint32_t>(batch->vertices.size());
                batch->vertices.push_back(out);
                batch->bounds.Encapsulate(out.position);
            }
            batch->indices.push_back(at);
        }
    }
    // A renderer with several slots here counts once.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.track < b.track; });
    // Sorting by track puts repeats side by side for unique: tracks 2, 2, 5 count as 2 renderers.
    batch->renderers = static_cast<size_t>(
        std::unique(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.track == b.track; }) -
        entries_.begin());
    // The id stays the same across rebuilds, so the version is what tells new contents from old.
    ++batch->version;
}

}  // namespace engine
