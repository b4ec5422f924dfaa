/*
 * Does the work behind the frame data that the render system fills and the renderer reads. It
 * turns a model matrix into columns for normals, grows a sprite list quad by quad, and empties the
 * per-camera lists before a new frame. A sprite list keeps its clip state between calls, so
 * SetClip affects the quads added after it until it is called again.
 */
#include "engine/render/render_frame.h"

namespace engine {

void NormalMatrixOf(const Matrix4x4& m, float* out) {
    const Vector3 c[3] = {{m(0, 0), m(1, 0), m(2, 0)}, {m(0, 1), m(1, 1), m(2, 1)}, {m(0, 2), m(1, 2), m(2, 2)}};
    const float len2[3] = {c[0].sqrMagnitude(), c[1].sqrMagnitude(), c[2].sqrMagnitude()};
    constexpr float kTiny = 1e-12f, kOrthogonal = 1e-5f;
    // A column of almost no length would make the division below blow up, so such a matrix takes
    // the general inverse.
    bool simple = len2[0] > kTiny && len2[1] > kTiny && len2[2] > kTiny;
    for (int i = 0; simple && i < 3; ++i) {
        const int j = (i + 1) % 3;
        const float dot = Vector3::Dot(c[i], c[j]);
        // Compares squares to avoid roots and to be independent of scale: columns of length 2 and
        // 3 pass while their dot product is at most 6e-5.
        simple = dot * dot <= kOrthogonal * kOrthogonal * len2[i] * len2[j];
    }
    if (simple) {
        // Columns c_i = R e_i s_i: the inverse transpose has columns c_i / |c_i|^2.
        for (int i = 0; i < 3; ++i) {
            const float k = 1.0f / len2[i];
            out[i * 4 + 0] = c[i].x * k;
            out[i * 4 + 1] = c[i].y * k;
            out[i * 4 + 2] = c[i].z * k;
        }
        return;
    }
    const Matrix4x4 n = m.inverse().transpose();
    for (int i = 0; i < 3; ++i)
        for (int r = 0; r < 3; ++r)
            out[i * 4 + r] = n(r, i);
}

void SpriteList::AddQuad(const std::shared_ptr<Texture>& texture, const SpriteVertex (&corners)[4]) {
    const Texture* want = texture.get();
    // Only the last batch may grow, which keeps the draw order: textures A, B, A make three
    // batches.
    if (batches.empty() || batches.back().texture.get() != want || batches.back().clipped != clipping_ ||
        (clipping_ && batches.back().clip != clip_)) {
        SpriteBatch batch;
        batch.texture = texture;
        batch.firstIndex = static_cast<uint32_t>(indices.size());
        batch.clipped = clipping_;
        batch.clip = clip_;
        batches.push_back(std::move(batch));
    }
    // Indices count from the start of the whole list, not of the batch: the second quad gets 4, 5,
    // 6, 4, 6, 7.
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
    // The views and the capacity of their vectors stay, so the next frame refills them with few
    // allocations.
    for (CameraView& v : views) {
        v.batches.clear();
        v.opaque.clear();
        v.transparent.clear();
        v.shadows.clear();
        v.billboards.Clear();
        v.culled = 0;
    }
}

}  // namespace engine
