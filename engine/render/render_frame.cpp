#include "engine/render/render_frame.h"

namespace engine {

void SpriteList::AddQuad(const std::shared_ptr<Texture>& texture, const SpriteVertex (&corners)[4]) {
    const Texture* want = texture.get();
    if (batches.empty() || batches.back().texture.get() != want || batches.back().clipped != clipping_ ||
        (clipping_ && batches.back().clip != clip_)) {
        SpriteBatch batch;
        batch.texture = texture;
        batch.firstIndex = static_cast<uint32_t>(indices.size());
        batch.clipped = clipping_;
        batch.clip = clip_;
        batches.push_back(std::move(batch));
    }
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), std::begin(corners), std::end(corners));
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    batches.back().indexCount += 6;
}

void SpriteList::SetClip(bool enabled, const Rect& clip) {
    clipping_ = enabled;
    clip_ = enabled ? clip : Rect{};
}

void RenderFrame::ClearDraws() {
    for (CameraView& v : views) {
        v.opaque.clear();
        v.transparent.clear();
        v.shadows.clear();
        v.billboards.Clear();
        v.culled = 0;
    }
}

}  // namespace engine
