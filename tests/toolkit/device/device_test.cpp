#include <gtest/gtest.h>

#include "engine/platform/screen.h"

#include "engine/scene/world.h"
#include "toolkit/core/device/device.h"

namespace {

using DrovaneTools::Device;

TEST(Device, TheMemoryClassFollowsThePhysicalMemory) {
    const struct {
        int memoryMB;
        const char* memoryClass;
    } cases[] = {{0, "unknown"}, {1024, "low"}, {2047, "low"}, {2048, "medium"}, {4095, "medium"}, {4096, "high"},
                 {24000, "high"}};
    for (const auto& c : cases)
        EXPECT_EQ(Device::MemoryClass(c.memoryMB), c.memoryClass) << c.memoryMB;
}

// Low end once the frames after start-up come slower than 40 a second on average; a start-up hitch
// does not count, and the flag follows the last frames.
TEST(Device, TheLowEndFlagComesFromTheFrameTime) {
    engine::World world;
    {
        engine::World::ConstructionScope scope(world);
        world.CreateObject("Device")->AddComponent<Device>();
    }
    EXPECT_FALSE(Device::Current().lowEnd) << "not measured yet";
    world.Tick(0.3f);  // a slow first frame while loading
    for (int i = 0; i < Device::kStartupFrames + Device::kFrameWindow; ++i)
        world.Tick(1.0f / 60.0f);
    EXPECT_NEAR(Device::Current().frameMilliseconds, 1000.0f / 60.0f, 0.01f);
    EXPECT_FALSE(Device::Current().lowEnd);
    for (int i = 0; i < Device::kFrameWindow; ++i)
        world.Tick(1.0f / 30.0f);
    EXPECT_NEAR(Device::Current().frameMilliseconds, 1000.0f / 30.0f, 0.01f);
    EXPECT_TRUE(Device::Current().lowEnd);
    EXPECT_TRUE(Device::Instance()->lowEnd) << "shown to the inspector";
}

// The inspector's texts are kept between frames; a change of the screen must still show in the
// next frame, and the frame figures move every frame.
TEST(Device, TheShownTextsFollowTheScreen) {
    engine::Screen::Reset();
    engine::Screen::SetSize(1080, 1920);
    engine::World world;
    {
        engine::World::ConstructionScope scope(world);
        world.CreateObject("Device")->AddComponent<Device>();
    }
    const Device& shown = *Device::Instance();
    const struct {
        const char* what;
        void (*apply)();
        const char* screen;
        const char* safeArea;
    } changes[] = {
        {"nothing", [] {}, "1080 x 1920 px, 0 dpi", "0, 0, 1080 x 1920"},
        {"the screen size", [] { engine::Screen::SetSize(1170, 2532); }, "1170 x 2532 px, 0 dpi", "0, 0, 1170 x 2532"},
        {"the density", [] { engine::Screen::SetDpi(460); }, "1170 x 2532 px, 460 dpi", "0, 0, 1170 x 2532"},
        {"the safe area", [] { engine::Screen::SetSafeArea({0, 102, 1170, 2328}); }, "1170 x 2532 px, 460 dpi",
         "0, 102, 1170 x 2328"},
        {"nothing again", [] {}, "1170 x 2532 px, 460 dpi", "0, 102, 1170 x 2328"},
    };
    for (const auto& c : changes) {
        c.apply();
        world.Tick(1.0f / 60.0f);
        EXPECT_EQ(shown.screen, c.screen) << c.what;
        EXPECT_EQ(shown.safeArea, c.safeArea) << c.what;
    }
    const float before = shown.frameMilliseconds;
    for (int i = 0; i < Device::kStartupFrames + 5; ++i)
        world.Tick(1.0f / 30.0f);
    EXPECT_NE(shown.frameMilliseconds, before) << "measured every frame";
    EXPECT_NEAR(shown.frameMilliseconds, Device::Current().frameMilliseconds, 1e-4f);
    engine::Screen::Reset();
}

}  // namespace
