/*
 * Builds the scene shared by the camera tests: one object that carries the camera, brain and
 * manager, plus plain managed cameras to switch between. Tests advance it with Run and read the
 * outcome from the main camera's x position.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/vcam/camera_brain.h"
#include "engine/vcam/virtual_camera.h"
#include "toolkit/camera_manager/camera_manager.h"
#include "toolkit/camera_manager/managed_virtual_camera.h"

namespace DrovaneTools::Cameras {

// A rendering camera with its brain and manager, and helpers for managed plain cameras standing
// still on the x axis.
class CameraManagerTest : public ::testing::Test {
protected:
    // Twenty frames make one second, which is how the tests turn durations into frame counts.
    static constexpr float kStep = 0.05f;

    CameraManagerTest() {
        main = world.CreateObject("Main Camera");
        camera = main->AddComponent<engine::Camera>();
        brain = main->AddComponent<engine::CameraBrain>();
        manager = main->AddComponent<CameraManager>();
    }
    // The virtual camera is added first so that it already exists when the managed component joins
    // the object.
    ManagedVirtualCamera* Managed(const std::string& name, float x) {
        engine::SceneObject* o = world.CreateObject(name);
        o->transform()->SetPosition({x, 0.0f, 0.0f});
        o->AddComponent<engine::VirtualCamera>();
        return o->AddComponent<ManagedVirtualCamera>();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            world.Tick(kStep);
    }
    float X() const { return main->transform()->position().x; }

    engine::World world;
    engine::SceneObject* main = nullptr;
    engine::Camera* camera = nullptr;
    engine::CameraBrain* brain = nullptr;
    CameraManager* manager = nullptr;
};

}  // namespace DrovaneTools::Cameras
