/*
 * Checks which SDL key events SdlKeyboard accepts and that an accepted press shows up in Input.
 * KeyDown builds the events, and each one is handed over between two World ticks. Held-key
 * repeats, a letter key and a key release must be refused.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/backends/sdl/sdl_keyboard.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

SDL_Event KeyDown(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(SdlKeyboard, FunctionKeysAndEscapeReachInputOncePerPress) {
    World world;
    struct Case {
        SDL_Keycode sym;
        bool repeat;
        bool taken;
        Key key;
    };
    const Case cases[] = {
        {SDLK_F1, false, true, Key::F1},         {SDLK_F12, false, true, Key::F12},
        {SDLK_ESCAPE, false, true, Key::Escape}, {SDLK_F1, true, false, Key::F1},
        {SDLK_a, false, false, Key::F1},
    };
    // The tick before the event starts a fresh frame, and the one after it lets Input pick the
    // press up. For the letter key the table names F1, which must not appear as pressed.
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sym));
        world.Tick(1.0f / 60);
        const SDL_Event e = KeyDown(c.sym, c.repeat);
        EXPECT_EQ(SdlKeyboard::HandleEvent(e), c.taken);
        world.Tick(1.0f / 60);
        EXPECT_EQ(Input::GetKeyDown(c.key), c.taken);
    }
    SDL_Event up = KeyDown(SDLK_F1);
    up.type = SDL_KEYUP;
    EXPECT_FALSE(SdlKeyboard::HandleEvent(up));
}

}  // namespace
}  // namespace engine
