#include <gtest/gtest.h>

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

}  // namespace
