/*
 * Checks how SdlTouchSource turns SDL finger, mouse and window events into the touches that Input
 * reports. Events are handed to the source by hand, and a World tick then makes them visible
 * through Input. The fixture fixes the screen at 400 by 800, which the expected pixel positions
 * depend on. Touch positions count y from the bottom, SDL's from the top.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/backends/sdl/sdl_touch_source.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60;

// SDL gives finger positions as fractions of the window, 0 to 1, with y growing downwards.
SDL_Event Finger(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Motion and button events keep their data in different members of the SDL_Event union, so the
// type decides which one is filled. A nonzero which marks another source, such as
// SDL_TOUCH_MOUSEID.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

class SdlSource : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(400, 800); }
    void TearDown() override { Screen::Reset(); }
};

TEST_F(SdlSource, FingersGetSmallIdsAndPixelPositionsWithYUp) {
    World world;
    auto source = std::make_shared<SdlTouchSource>();
    Input::SetSource(source);
    // The finger ids do not fit in 32 bits, yet Input must report 0 and 1. The position is 0.25 *
    // 400 = 100 across and (1 - 0.25) * 800 = 600 up; the second finger's y of 1.0 is the bottom
    // edge, 0.
    EXPECT_TRUE(source->HandleEvent(Finger(SDL_FINGERDOWN, 7, 9000000001, 0.25f, 0.25f)));
    EXPECT_TRUE(source->HandleEvent(Finger(SDL_FINGERDOWN, 7, 9000000002, 0.5f, 1.0f)));
    world.Tick(kDt);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 600));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(200, 0));

    source->HandleEvent(Finger(SDL_FINGERUP, 7, 9000000001, 0.25f, 0.25f));
    world.Tick(kDt);
    // Two ticks pass after the release, so the ended touch has left the list and its id is free
    // before the next finger comes down.
    world.Tick(kDt);
    source->HandleEvent(Finger(SDL_FINGERDOWN, 7, 9000000003, 0.0f, 0.0f));
    world.Tick(kDt);
    ASSERT_EQ(Input::touchCount(), 2);
    // The finger still held comes first in the list, so the new one is at index 1 although its id
    // is 0.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "the freed id is reused";
}

TEST_F(SdlSource, TheMouseIsOneFingerAndEmulatedEventsCountOnce) {
    World world;
    auto source = std::make_shared<SdlTouchSource>();
    Input::SetSource(source);
    EXPECT_FALSE(source->HandleEvent(Mouse(SDL_MOUSEMOTION, 5, 5)))
        << "moving without the button is no touch";
    EXPECT_TRUE(source->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 700)));
    // What SDL adds when its emulation hints are on: ignored.
    EXPECT_FALSE(source->HandleEvent(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.25f, 0.875f)));
    EXPECT_FALSE(source->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 700, SDL_TOUCH_MOUSEID)));
    world.Tick(kDt);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // Mouse positions are whole pixels from the top, so y = 700 becomes 800 - 700 = 100.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 100));

    EXPECT_TRUE(source->HandleEvent(Mouse(SDL_MOUSEMOTION, 130, 690)));
    world.Tick(kDt);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The mouse went from 700 to 690, which is upwards, so y changes by +10.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, 10));

    EXPECT_TRUE(source->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 130, 690)));
    world.Tick(kDt);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlSource, LosingFocusCancelsHeldFingers) {
    World world;
    auto source = std::make_shared<SdlTouchSource>();
    Input::SetSource(source);
    source->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    source->HandleEvent(Finger(SDL_FINGERDOWN, 3, 44, 0.5f, 0.5f));
    world.Tick(kDt);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No release event may arrive once the window has lost the focus, so the source must end the
    // mouse touch and the finger itself, as Canceled and not as Ended.
    source->HandleEvent(focus);
    world.Tick(kDt);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    source->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 10, 10));  // the release that follows is not a new touch
    world.Tick(kDt);
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace engine
