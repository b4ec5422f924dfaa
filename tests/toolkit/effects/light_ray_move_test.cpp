/*
 * Records a light ray's material offset once per frame and checks the shape of the curve: a linear
 * rise from -100 towards 100 in 1 s, a hold of 2 s, then a jump back. The end of the rise and the
 * restart are searched for in the recorded values, with about a frame of tolerance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "toolkit/effects/light_ray_move.h"

namespace DrovaneTools::Effects {
namespace {

TEST(LightRayMove, SweepsFromStartToJustBelowTheEndHoldsAndStartsAgain) {
    engine::World world;
    engine::Material shared("Chest");
    engine::SceneObject* chest = engine::CreatePrimitive(engine::PrimitiveType::Cube, "Chest");
    auto* renderer = chest->GetComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(&shared);
    auto* ray = world.CreateObject("Ray")->AddComponent<LightRayMove>();
    ray->lightrayMats.emplace_back(renderer);

    // Offsets written, one per frame of 0.1 s; a frame without a write repeats the last one.
    constexpr float dt = 0.1f;
    std::vector<float> written;
    // 45 frames make 4.5 s, enough for the sweep, the hold and the start of the next sweep.
    for (int frame = 0; frame < 45; ++frame) {
        world.Tick(dt);
        // The fallback -999 lies outside the sweep, so a missing value cannot pass for a real one.
        written.push_back(renderer->material()->GetFloat(engine::Material::kLightRayOffset, -999.0f));
    }
    EXPECT_FALSE(shared.HasFloat(engine::Material::kLightRayOffset)) << "the renderer's own copy";
    EXPECT_EQ(written[0], -100.0f);
    size_t peak = 0;
    // Walks on while the values rise. With steps of 20 they run -100, -80 and so on up to about
    // 80, near index 9.
    for (size_t i = 1; i < written.size() && written[i] > written[i - 1]; ++i)
        peak = i;
    EXPECT_NEAR(peak * dt, 1.0f, dt + 1e-4f) << "one sweep of 1 s";
    EXPECT_LT(written[peak], 100.0f) << "the end value itself is never written";
    // The last write is at most one step of 200 * 0.1 = 20 below the end, so it lies above about
    // 80.
    EXPECT_GT(written[peak], 100.0f - 200.0f * dt - 1e-3f);
    for (size_t i = 1; i <= peak; ++i)
        EXPECT_NEAR(written[i] - written[i - 1], 200.0f * dt, 1e-3f) << "linear in time, frame " << i;

    size_t restart = peak + 1;
    while (restart < written.size() && written[restart] == written[peak])
        ++restart;
    // Must hold before written[restart] is read, as the loop above may run to the end of the list.
    ASSERT_LT(restart, written.size());
    EXPECT_EQ(written[restart], -100.0f) << "it jumps back to the start";
    // The last write's frame, the hold of 2 s, then the first write of the next sweep.
    EXPECT_NEAR((restart - peak) * dt, 2.0f + dt, dt + 1e-4f);
}

}  // namespace
}  // namespace DrovaneTools::Effects
