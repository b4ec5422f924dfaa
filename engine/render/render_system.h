#pragma once

#include <vector>

#include "engine/render/frustum.h"
#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"
#include "engine/render/static_scenery.h"
#include "engine/scene/world.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class BlobShadow;
class ParticleSystem;

// Gathers what the enabled cameras see into a RenderFrame at the render point of each frame and
// hands it to the installed renderer. Without a renderer nothing is gathered.
class RenderSystem final : public IWorldSystem {
public:
    static RenderSystem& Of(World& world) { return world.Service<RenderSystem>(); }
    static RenderSystem* Find() { return World::FindCurrentService<RenderSystem>(); }

    // The process's renderer (not owned); null for none.
    static void SetRenderer(IRenderer* renderer);
    static IRenderer* renderer();
    // Installs a renderer for its lifetime and takes it away on every return path.
    class RendererScope {
    public:
        explicit RendererScope(IRenderer* renderer) { SetRenderer(renderer); }
        ~RendererScope() { SetRenderer(nullptr); }
        RendererScope(const RendererScope&) = delete;
        RendererScope& operator=(const RendererScope&) = delete;
    };

    void OnPhase(FramePhase phase) override;
    // Builds the frame without handing it on (benchmarks and tests look at it).
    const RenderFrame& BuildFrame();
    const RenderFrame& frame() const { return frame_; }
    // Screen-space overlay drawn over every camera (the UI), kept by its owner.
    void SetOverlay(const SpriteList* overlay) { overlay_ = overlay; }

    // Registration from the components' enable and disable handlers.
    void Add(Camera* c) { cameras_.push_back(c); }
    void Remove(Camera* c) { std::erase(cameras_, c); }
    void Add(Light* l) { lights_.push_back(l); }
    void Remove(Light* l) { std::erase(lights_, l); }
    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void Add(BlobShadow* s) { shadows_.push_back(s); }
    void Remove(BlobShadow* s) { std::erase(shadows_, s); }
    void Add(ParticleSystem* p) { particles_.push_back(p); }
    void Remove(ParticleSystem* p) { std::erase(particles_, p); }

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const SpriteList* overlay() const { return overlay_; }

    // Mesh renderers whose draws stay the same for this many frames are merged into static
    // batches (see StaticScenery); 0 draws every renderer on its own.
    void SetStaticMergeFrames(int frames) { scenery_.SetSettleFrames(frames); }
    const StaticScenery& staticScenery() const { return scenery_; }

    // A mesh with levels draws its coarsest level whose surface stays within this many pixels of
    // the full mesh's on screen (see LevelToDraw); 0 draws every mesh in full. At one pixel a
    // round rim still looks round; at one and a half, large flat discs show their corners.
    static constexpr float kDefaultLevelErrorPixels = 1.0f;
    void SetLevelErrorPixels(float pixels) { levelPixels_ = pixels > 0.0f ? pixels : 0.0f; }
    float levelErrorPixels() const { return levelPixels_; }

private:
    void BuildView(Camera& camera, const Frustum& frustum, CameraView& view);
    void AddParticles(const ParticleSystem& system, CameraView& view, Vector3 right, Vector3 up,
                      Vector3 forward);

    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<Matrix4x4> models_;  // per mesh renderer, this frame
    StaticScenery scenery_;
    std::vector<BlobShadow*> shadows_;
    std::vector<ParticleSystem*> particles_;
    const SpriteList* overlay_ = nullptr;
    RenderFrame frame_;
    std::vector<Camera*> sorted_;
    std::vector<Frustum> frustums_;  // per view in sorted_
    struct ViewSize {
        Matrix4x4 viewProjection;
        int width = 0, height = 0;
    };
    std::vector<ViewSize> viewSizes_;  // per view in sorted_
    float levelPixels_ = kDefaultLevelErrorPixels;
};

}  // namespace engine
