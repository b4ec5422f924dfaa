#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/input/input.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/scene/world.h"
#include "toolkit/mobile_inputs/mobile_inputs.h"

namespace DrovaneTools::MobileInputs {
namespace {

using engine::Vector2;

// Each row is one frame: what the touch source reports before it, then the state Tick() leaves.
TEST(MobileInputs, TickReadsThePhaseOfTheFirstTouch) {
    engine::World world;
    auto touches = std::make_shared<engine::ScriptedTouchSource>();
    engine::Input::SetSource(touches);
    using Source = engine::ScriptedTouchSource;
    const struct {
        const char* what;
        std::function<void(Source&)> events;
        bool down, hold, up;
        Vector2 position;
    } frames[] = {
        {"no touch", [](Source&) {}, false, false, false, {0, 0}},
        {"began", [](Source& t) { t.Down(0, {10, 20}); }, true, true, false, {10, 20}},
        {"moved", [](Source& t) { t.Move(0, {30, 40}); }, false, true, false, {30, 40}},
        {"stationary", [](Source&) {}, false, true, false, {30, 40}},
        {"a second finger is not the first", [](Source& t) { t.Down(1, {500, 500}); }, false, true, false,
         {30, 40}},
        {"ended", [](Source& t) { t.Up(0, {35, 45}); }, false, false, true, {35, 45}},
        {"the second finger is now the first, held", [](Source&) {}, false, true, false, {500, 500}},
        {"cancelled counts as a release", [](Source& t) { t.Cancel(1); }, false, false, true, {500, 500}},
        {"gone", [](Source&) {}, false, false, false, {0, 0}},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.what);
        f.events(*touches);
        world.Tick(1.0f / 60.0f);
        MobileInputs::Tick();
        EXPECT_EQ(bool(MobileInputs::down), f.down);
        EXPECT_EQ(bool(MobileInputs::hold), f.hold);
        EXPECT_EQ(bool(MobileInputs::up), f.up);
        EXPECT_EQ(Vector2(MobileInputs::position), f.position);
    }
}

TEST(MobileInputs, EachWorldHasItsOwnState) {
    engine::World first;
    auto touches = std::make_shared<engine::ScriptedTouchSource>();
    engine::Input::SetSource(touches);
    touches->Down(0, {10, 20});
    first.Tick(1.0f / 60.0f);
    MobileInputs::Tick();
    ASSERT_TRUE(MobileInputs::hold);
    {
        engine::World second;
        engine::World::CurrentScope scope(second);
        EXPECT_FALSE(MobileInputs::hold);
        EXPECT_EQ(Vector2(MobileInputs::position), Vector2());
    }
    engine::World::CurrentScope scope(first);
    EXPECT_TRUE(MobileInputs::hold);
    EXPECT_EQ(Vector2(MobileInputs::position), Vector2(10, 20));
}

}  // namespace
}  // namespace DrovaneTools::MobileInputs
