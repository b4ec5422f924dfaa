/*
 * Turns the registered cameras, lights, meshes, shadows and particles into one RenderFrame and
 * passes it to the renderer in the render phase. BuildFrame sorts the cameras, takes each mesh's
 * matrix once, lets the static scenery decide what to merge, and then has BuildView fill one view
 * per camera. models_ runs parallel to meshes_, while frustums_ and viewSizes_ run parallel to
 * sorted_, so all three must be rebuilt before the scenery update and the views that index them.
 * The frame holds plain pointers to meshes, materials and batches, so it must be consumed before
 * those change.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/level_of_detail.h"
#include "engine/render/font.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// Kept per process rather than per system, so one SetRenderer call serves every world.
IRenderer* g_renderer = nullptr;

// Square becomes a rounded rectangle whose corner radius AddParticles supplies, and Text becomes a
// textured quad that samples the font atlas.
ShapeKind ShapeFor(ParticleShape s) {
    switch (s) {
        case ParticleShape::SoftDisc:
            return ShapeKind::SoftDisc;
        case ParticleShape::Disc:
            return ShapeKind::Ellipse;
        case ParticleShape::Square:
            return ShapeKind::RoundedRect;
        case ParticleShape::Star:
            return ShapeKind::Star;
        case ParticleShape::Ring:
            return ShapeKind::Ring;
        case ParticleShape::Text:
            return ShapeKind::Textured;
    }
    return ShapeKind::SoftDisc;
}

// A camera-facing quad of half extents (hw, hh) around `centre`, with shape coordinates in the
// same world units.
void AddBillboard(SpriteList& list, const std::shared_ptr<Texture>& texture, Vector3 centre, Vector3 right,
                  Vector3 up, float hw, float hh, Color color, ShapeKind shape, float radius, float thickness,
                  Vector2 uv0 = {0, 0}, Vector2 uv1 = {1, 1}) {
    // The template leaves the rest of `extra` at its defaults, a fill amount of 1 with no fill
    // method, so the whole quad is drawn.
    SpriteVertex v;
    v.color = color.ToRGBA8();
    v.params[0] = hw;
    v.params[1] = hh;
    v.params[2] = radius;
    v.params[3] = thickness;
    v.extra[0] = float(static_cast<int>(shape));
    SpriteVertex c[4] = {v, v, v, v};
    // The signs follow the corner order AddQuad expects: bottom-left, top-left, top-right,
    // bottom-right. Corner 1 is (-hw, +hh) and takes uv (uv0.x, uv1.y).
    const float sx[4] = {-1, -1, 1, 1}, sy[4] = {-1, 1, 1, -1};
    for (int i = 0; i < 4; ++i) {
        c[i].position = centre + right * (sx[i] * hw) + up * (sy[i] * hh);
        c[i].local = {sx[i] * hw, sy[i] * hh};
        c[i].uv = {sx[i] < 0 ? uv0.x : uv1.x, sy[i] < 0 ? uv0.y : uv1.y};
    }
    list.AddQuad(texture, c);
}

}  // namespace

void RenderSystem::SetRenderer(IRenderer* renderer) {
    g_renderer = renderer;
}
IRenderer* RenderSystem::renderer() {
    return g_renderer;
}

void RenderSystem::Add(MeshRenderer* r) {
    meshes_.push_back(r);
    // The scenery is asked about renderers by their index in meshes_, so it has to hear of every
    // change to that list.
    scenery_.Added();
}

void RenderSystem::Remove(MeshRenderer* r) {
    // Going backwards means an erase shifts only entries already visited. The loop does not stop
    // at the first match, so a renderer registered twice is removed completely.
    for (size_t i = meshes_.size(); i-- > 0;) {
        if (meshes_[i] != r) continue;
        meshes_.erase(meshes_.begin() + static_cast<std::ptrdiff_t>(i));
        scenery_.Removed(i);
    }
}

void RenderSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Render || !g_renderer) return;
    g_renderer->Render(BuildFrame());
}

const RenderFrame& RenderSystem::BuildFrame() {
    // BuildView only appends to the lists of a view, so last frame's draws must go first.
    frame_.ClearDraws();
    frame_.width = Screen::width();
    frame_.height = Screen::height();
    frame_.frameNumber = Time::frameCount();
    frame_.overlay = overlay_;

    LightingData& lighting = frame_.lighting;
    lighting.skyAmbient = RenderSettings::skyAmbient;
    lighting.groundAmbient = RenderSettings::groundAmbient;
    if (Light* light = Light::main()) {
        lighting.direction = light->transform()->forward();
        lighting.color = light->color * light->intensity;
        // Sets alpha back to 1, whatever the light's colour and intensity made of it.
        lighting.color.a = 1.0f;
    } else {
        lighting.direction = {0.3f, -1.0f, 0.4f};
        // Without a main light the directional part is black, and the ambient colours set above
        // still apply.
        lighting.color = Color::black;
    }

    sorted_ = cameras_;
    // Sorting a copy leaves the registration order in cameras_ alone, and the stable sort keeps
    // cameras of equal depth in that order.
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    frustums_.clear();
    viewSizes_.clear();
    for (Camera* camera : sorted_) {
        const Matrix4x4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
        frustums_.emplace_back(viewProjection);
        const Rect r = camera->pixelRect();
        // Rounded the same way as the viewport in BuildView, so merged and single meshes choose
        // their level for the same size in pixels.
        viewSizes_.push_back({viewProjection, static_cast<int>(std::lround(r.width)),
                              static_cast<int>(std::lround(r.height))});
    }

    // One matrix per renderer for the whole frame: the scenery and all the views work from the
    // same values.
    models_.resize(meshes_.size());
    for (size_t i = 0; i < meshes_.size(); ++i)
        models_[i] = meshes_[i]->transform()->localToWorldMatrix();
    // Scenery joins a batch only while some camera may see it, so that what lies out of view stays
    // culled on its own rather than widening a batch.
    // Merged scenery takes the finest level any view that may see it needs.
    scenery_.Update(
        meshes_, models_,
        [this](size_t i) {
            const Mesh* mesh = meshes_[i]->mesh().get();
            return std::any_of(frustums_.begin(), frustums_.end(),
                               [&](const Frustum& f) { return mesh && f.MayShow(mesh->bounds(), models_[i]); });
        },
        [this](size_t i) {
            const Mesh& mesh = *meshes_[i]->mesh();
            // Views that cannot see the mesh put no limit on it. If two views see it and allow
            // errors of 0.02 and 0.05, the result is 0.02.
            float allowed = Mathf::Infinity;
            for (size_t v = 0; v < viewSizes_.size(); ++v)
                if (frustums_[v].MayShow(mesh.bounds(), models_[i]))
                    allowed = std::min(allowed, AllowedError(mesh, models_[i], viewSizes_[v].viewProjection,
                                                             viewSizes_[v].width, viewSizes_[v].height, levelPixels_));
            return allowed;
        });

    frame_.views.resize(sorted_.size());
    for (size_t i = 0; i < sorted_.size(); ++i)
        BuildView(*sorted_[i], frustums_[i], frame_.views[i]);
    return frame_;
}

void RenderSystem::BuildView(Camera& camera, const Frustum& frustum, CameraView& view) {
    view.view = camera.worldToCameraMatrix();
    view.projection = camera.projectionMatrix();
    view.position = camera.position();
    view.clearColor = camera.clearFlags == CameraClearFlags::SolidColor;
    view.background = camera.backgroundColor;
    const Rect r = camera.pixelRect();
    view.x = static_cast<int>(std::lround(r.x));
    view.y = static_cast<int>(std::lround(r.y));
    view.width = static_cast<int>(std::lround(r.width));
    view.height = static_cast<int>(std::lround(r.height));

    const Matrix4x4& v = view.view;
    const Matrix4x4 viewProjection = view.projection * view.view;
    // Uses the third row of the view matrix, negated because the camera looks down its negative z
    // axis: a point at z = -5 in view space has depth 5.
    auto depthOf = [&](Vector3 p) { return -(v(2, 0) * p.x + v(2, 1) * p.y + v(2, 2) * p.z + v(2, 3)); };

    for (const auto& batch : scenery_.batches()) {
        // Batch bounds are already in world space, hence the identity matrix. A rejected batch
        // adds all its renderers to the count, so `culled` counts renderers and not draw calls.
        if (frustum.MayShow(batch->bounds, Matrix4x4::identity))
            view.batches.push_back(batch.get());
        else
            view.culled += batch->renderers;
    }
    for (size_t i = 0; i < meshes_.size(); ++i) {
        // A merged renderer is already covered by its batch above, and drawing it here too would
        // double it.
        if (scenery_.merged(i)) continue;
        MeshRenderer* renderer = meshes_[i];
        const Mesh* mesh = renderer->mesh().get();
        if (!mesh || mesh->vertices.empty()) continue;
        const Matrix4x4& model = models_[i];
        if (!frustum.MayShow(mesh->bounds(), model)) {
            ++view.culled;
            continue;
        }
        // Measured at the model's origin, so all slots of a renderer share one sorting depth.
        const float depth = depthOf(model.GetPosition());
        // Chosen per view, so the same renderer can be coarse in one camera and full in another.
        // Culling above uses the bounds of the full mesh.
        const Mesh& drawn = LevelToDraw(*mesh, model, viewProjection, view.width, view.height, levelPixels_);
        const MaterialPropertyBlock* block = renderer->propertyBlock();
        // At least 1, so that `slots - 1` below is never negative for a renderer without
        // materials. With two materials, submesh 3 uses index 1.
        const int slots = std::max(1, renderer->materialCount());
        for (int s = 0; s < drawn.submeshCount(); ++s) {
            if (drawn.submeshes[static_cast<size_t>(s)].empty()) continue;
            // Extra submeshes reuse the last material, as authored models expect.
            Material* material = renderer->sharedMaterialAt(std::min(s, slots - 1));
            // An empty slot still draws, and the lines below need a material to read the colour
            // from.
            if (!material) material = MeshRenderer::DefaultMaterial();
            MeshDraw draw;
            draw.mesh = &drawn;
            draw.submesh = s;
            draw.material = material;
            draw.overrides = block;
            draw.model = model;
            // The colour after overrides also picks the list below: an opaque material whose block
            // sets alpha to 0.5 is sorted and drawn with the transparent ones.
            draw.color = block && block->HasColor(material->mainColorProperty)
                             ? block->GetColor(material->mainColorProperty)
                             : material->color();
            draw.viewDepth = depth;
            (material->transparent || draw.color.a < 1.0f ? view.transparent : view.opaque).push_back(draw);
        }
    }
    // Near surfaces first lets the depth test reject what lies behind them. Order among equals
    // does not matter here, but blended draws need the stable sort below so that slots of equal
    // depth keep their order from frame to frame.
    std::sort(view.opaque.begin(), view.opaque.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth < b.viewDepth; });
    std::stable_sort(view.transparent.begin(), view.transparent.end(),
                     [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth > b.viewDepth; });

    for (BlobShadow* shadow : shadows_) {
        const Vector3 p = shadow->transform()->position();
        const float height = std::max(0.0f, p.y - shadow->groundHeight);
        // With a fade height of 2, an object 0.5 above the ground keeps 0.75 of the strength. A
        // fade height of zero or less means no fading and avoids the division; below ground the
        // height counts as 0.
        const float fade =
            shadow->fadeHeight > 0.0f ? Mathf::Clamp01(1.0f - height / shadow->fadeHeight) : 1.0f;
        if (fade <= 0.0f || shadow->strength <= 0.0f) continue;
        // Lifted slightly so that the disc does not share a plane with the ground and flicker
        // against it.
        view.shadows.push_back(
            {{p.x, shadow->groundHeight + 0.015f, p.z}, shadow->radius, shadow->strength * fade});
    }

    // Billboards face the camera: its right and up axes in world space.
    const Matrix4x4 camToWorld = view.view.inverse();
    const Vector3 right = camToWorld.MultiplyVector(Vector3::right).normalized();
    const Vector3 up = camToWorld.MultiplyVector(Vector3::up).normalized();
    // View space looks along negative z, so the camera's forward is its back axis taken to world
    // space.
    const Vector3 forward = camToWorld.MultiplyVector(Vector3::back).normalized();
    for (ParticleSystem* system : particles_)
        AddParticles(*system, view, right, up, forward);
}

// Appends quads to the view's billboards in the order of the particle list. Shapes need no
// texture; text is laid out in pixels and scaled back to world units.
void RenderSystem::AddParticles(const ParticleSystem& system, CameraView& view, Vector3 right, Vector3 up,
                                Vector3 forward) {
    if (system.particles().empty()) return;
    const ShapeKind shape = ShapeFor(system.shape);
    if (system.shape != ParticleShape::Text) {
        for (const Particle& p : system.particles()) {
            const float half = system.CurrentSize(p) * 0.5f;
            if (half <= 0.0f) continue;
            const float a = p.rotation * Mathf::Deg2Rad;
            // Turns both axes within the billboard's plane, keeping them perpendicular: at 90
            // degrees r is `up` and u is `-right`.
            const Vector3 r = right * std::cos(a) + up * std::sin(a);
            const Vector3 u = up * std::cos(a) - right * std::sin(a);
            // Corner radius and ring thickness scale with the particle, so its proportions hold
            // while it grows and shrinks: a half size of 0.1 gives 0.03.
            AddBillboard(view.billboards, nullptr, p.position, r, u, half, half, system.CurrentColor(p),
                         shape, shape == ShapeKind::RoundedRect ? half * 0.3f : 0.0f, half * 0.3f);
        }
        return;
    }
    Font* font = Font::Default(system.boldText);
    if (!font || system.text.empty()) return;
    std::vector<GlyphQuad> glyphs;
    for (const Particle& p : system.particles()) {
        const float height = system.CurrentSize(p);
        if (height <= 0.0f) continue;
        // Pick the glyph bake by the size on screen, then lay out in world units.
        const float depth = std::max(0.1f, Vector3::Dot(p.position - view.position, forward));
        // The projection maps y to half the viewport height. With a height of 1000, a factor of 2
        // and depth 10, one unit covers 100 pixels, so a particle of size 0.4 asks for 40-pixel
        // text.
        const float pxPerUnit = view.height * view.projection(1, 1) * 0.5f / depth;
        const float px = std::max(1.0f, height * pxPerUnit);
        glyphs.clear();
        const float width = font->MeasureLine(system.text, px);
        // Starts half the width to the left, and lower by about a third of the ascent, so that the
        // word sits around the particle's position.
        font->LineQuads(system.text, px, -width * 0.5f, -font->Ascent(px) * 0.35f, glyphs);
        // Takes pixels back to world units: 40 pixels at 100 per unit are 0.4 units again.
        const float k = 1.0f / pxPerUnit;
        const Color colour = system.CurrentColor(p);
        // Keeps the word's alpha, so the rim fades out together with it.
        const Color shade(colour.r * 0.45f, colour.g * 0.3f, colour.b * 0.1f, colour.a);
        // A dark rim all round (eight shifted copies, a little deeper toward the lower right), then
        // the word: it reads over any colour, the lucky gold included.
        const float rim = 0.05f * height;
        // Quads of a batch draw in order, so the unshifted word must stay last to lie on top of
        // its rim. All nine passes use the same atlas and can share a batch.
        const Vector3 offsets[] = {
            (right * 1.4f - up * 1.4f) * rim, right * rim, -right * rim, up * rim, -up * rim,
            (right + up) * (rim * 0.7f), (up - right) * (rim * 0.7f), -(right + up) * (rim * 0.7f),
            Vector3::zero};
        for (const Vector3& offset : offsets) {
            // Recognises the last entry by its address, which works only because the loop binds
            // `offset` by reference.
            const bool word = &offset == &offsets[std::size(offsets) - 1];
            for (const GlyphQuad& g : glyphs) {
                const float hw = (g.x1 - g.x0) * 0.5f * k, hh = (g.y1 - g.y0) * 0.5f * k;
                const Vector3 centre =
                    p.position + right * ((g.x0 + g.x1) * 0.5f * k) + up * ((g.y0 + g.y1) * 0.5f * k) + offset;
                // The axes are the camera's own, without the particle's rotation, so words stay
                // upright whatever the spin.
                AddBillboard(view.billboards, font->atlas(), centre, right, up, hw, hh, word ? colour : shade,
                             ShapeKind::Textured, 0.0f, 0.0f, {g.u0, g.v0}, {g.u1, g.v1});
            }
        }
    }
}

}  // namespace engine
