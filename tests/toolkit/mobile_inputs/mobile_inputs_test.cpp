/*
 * Feeds scripted touches to the engine's input and checks the down, hold, up and position state
 * that MobileInputs::Tick() derives from the first touch. The order within a frame matters: the
 * event is pushed, the world's tick takes it in, and only then does MobileInputs read it. The
 * second test shows that the state belongs to the current world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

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
    using Type = engine::TouchEvent::Type;
    // The rows form one continuous sequence, so each depends on those before it. A touch stays
    // first until the frame after its release, when the next finger takes its place. That finger
    // has been down for a while, so it shows hold without down. A cancel counts as a release, and
    // the position stays at the last one known, not the empty one in the event.
    const struct {
        const char* what;
        std::optional<engine::TouchEvent> event;  // reported before the frame
        bool down, hold, up;
        Vector2 position;
    } frames[] = {
        {"no touch", std::nullopt, false, false, false, {0, 0}},
        {"began", engine::TouchEvent{Type::Down, 0, {10, 20}}, true, true, false, {10, 20}},
        {"moved", engine::TouchEvent{Type::Move, 0, {30, 40}}, false, true, false, {30, 40}},
        {"stationary", std::nullopt, false, true, false, {30, 40}},
        {"second finger down", engine::TouchEvent{Type::Down, 1, {500, 500}}, false, true, false, {30, 40}},
        {"ended", engine::TouchEvent{Type::Up, 0, {35, 45}}, false, false, true, {35, 45}},
        {"the second finger is now first", std::nullopt, false, true, false, {500, 500}},
        {"cancelled: released", engine::TouchEvent{Type::Cancel, 1, {}}, false, false, true, {500, 500}},
        {"gone", std::nullopt, false, false, false, {0, 0}},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.what);
        if (f.event) touches->Push(*f.event);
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
    // The state must be set in the first world, or the empty state found in the second would prove
    // nothing.
    ASSERT_TRUE(MobileInputs::hold);
    {
        engine::World second;
        engine::World::CurrentScope scope(second);
        EXPECT_FALSE(MobileInputs::hold);
        EXPECT_EQ(Vector2(MobileInputs::position), Vector2());
    }
    // Makes the first world current again. Its state must have survived the second world's whole
    // life.
    engine::World::CurrentScope scope(first);
    EXPECT_TRUE(MobileInputs::hold);
    EXPECT_EQ(Vector2(MobileInputs::position), Vector2(10, 20));
}

}  // namespace
}  // namespace DrovaneTools::MobileInputs
