#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

// One mesh slot to draw. Pointers are valid until the renderer returns from Render.
struct MeshDraw {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    const MaterialPropertyBlock* overrides = nullptr;  // may be null
    Matrix4x4 model;
    Color color;             // the main colour after overrides
    float viewDepth = 0.0f;  // distance in front of the camera, for sorting
};

// The normal matrix of a model (the inverse transpose of its upper 3x3) as three columns of four
// floats, column-major; the fourth float of each column is left as it is. Orthogonal columns (no
// shear) take a shortcut that gives the same result without a general inverse.
void NormalMatrixOf(const Matrix4x4& model, float* columns12);

// A vertex of merged scenery: in world space, its colour already times the draw's main colour.
struct BatchVertex {
    Vector3 position;
    Vector3 normal;  // through the normal matrix, not renormalised (as a shader would get it)
    Vector2 uv;
    Color color;
};

// The opaque slots of mesh renderers that have stood unchanged for a while, merged into one buffer
// per shader and texture so that they draw as one call. Built by the render system.
struct StaticBatch {
    uint64_t id = 0;       // unique in the process
    uint64_t version = 0;  // moves on whenever the contents change
    ShaderKind shader = ShaderKind::Lit;
    std::shared_ptr<Texture> texture;  // null: white
    std::vector<BatchVertex> vertices;
    std::vector<uint32_t> indices;  // triangles
    Bounds bounds;                  // world space
    size_t renderers = 0;           // mesh renderers merged into it
};

// A soft dark disc on the ground under a character.
struct ShadowDraw {
    Vector3 position;  // on the ground
    float radius = 0.5f;
    float strength = 0.5f;
};

// Shapes the sprite shader draws without a texture, antialiased at any size.
enum class ShapeKind : uint8_t {
    Textured = 0,     // the texture (a sprite, a glyph, or white) times the colour
    RoundedRect = 1,  // params.z = corner radius
    Ellipse = 2,
    Ring = 3,      // params.w = line thickness
    SoftDisc = 4,  // a puff fading from the centre
    Star = 5,
};

enum class FillMethod : uint8_t { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

// One corner of a 2D or billboard quad for the sprite shader. `local` is the position inside the
// quad relative to its centre in the quad's own units; `params` holds (half width, half height,
// corner radius, thickness) in the same units, so that shape edges stay sharp and antialiased.
struct SpriteVertex {
    Vector3 position;
    Vector2 uv;
    RGBA8 color;
    Vector2 local;
    float params[4] = {0, 0, 0, 0};
    // shape, fill amount, fill method + 4 * origin + 16 * clockwise, unused
    float extra[4] = {0, 1, 0, 0};
};

// Quads sharing one texture, drawn in order.
struct SpriteBatch {
    std::shared_ptr<Texture> texture;  // null: white
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clipped = false;  // drawn only inside `clip` (screen pixels), for masked UI
    Rect clip;
};

struct SpriteList {
    std::vector<SpriteVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<SpriteBatch> batches;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
    bool empty() const { return indices.empty(); }
    // Adds a quad from four corners (bottom-left, top-left, top-right, bottom-right) sharing the
    // template's colour, params and extra; `local` and `uv` per corner.
    void AddQuad(const std::shared_ptr<Texture>& texture, const SpriteVertex (&corners)[4]);
    // Quads added after this are clipped to `clip` (or not, when `enabled` is false).
    void SetClip(bool enabled, const Rect& clip = {});

private:
    bool clipping_ = false;
    Rect clip_;
};

struct CameraView {
    Matrix4x4 view;
    Matrix4x4 projection;
    Vector3 position;
    bool clearColor = true;
    Color background{0.5f, 0.7f, 0.9f, 1.0f};
    // Viewport in pixels, origin bottom-left.
    int x = 0, y = 0, width = 0, height = 0;

    std::vector<const StaticBatch*> batches;  // merged static scenery, opaque, drawn first
    std::vector<MeshDraw> opaque;             // front to back
    std::vector<MeshDraw> transparent;  // back to front, drawn after the shadows
    std::vector<ShadowDraw> shadows;
    SpriteList billboards;  // particles, depth-tested, not depth-written
    size_t culled = 0;      // mesh renderers left out because they lie outside the view
};

struct LightingData {
    Vector3 direction{0.3f, -1.0f, 0.4f};  // the way the light travels
    Color color = Color::white;
    Color skyAmbient{0.55f, 0.6f, 0.7f, 1.0f};
    Color groundAmbient{0.35f, 0.32f, 0.3f, 1.0f};
};

// Everything one frame draws, built by the render system and handed to the renderer.
struct RenderFrame {
    int width = 0;
    int height = 0;
    uint64_t frameNumber = 0;
    LightingData lighting;
    std::vector<CameraView> views;  // in camera depth order
    Color clearWithoutCamera{0.08f, 0.08f, 0.1f, 1.0f};
    const SpriteList* overlay = nullptr;  // screen-space UI in pixels, drawn last in order

    void ClearDraws();
};

}  // namespace engine
