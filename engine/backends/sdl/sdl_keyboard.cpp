/*
 * Translates fresh presses of F1 to F12 and Escape into engine keys and queues them on Input,
 * provided a World exists.
 */
#include "engine/backends/sdl/sdl_keyboard.h"

#include <SDL.h>

#include "engine/input/input.h"
#include "engine/scene/world.h"

namespace engine {

bool SdlKeyboard::HandleEvent(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    Key key;
    const SDL_Keycode sym = e.key.keysym.sym;
    // SDL numbers F1 to F12 consecutively, so SDLK_F3 becomes Key::F1 + 2.
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        key = static_cast<Key>(static_cast<int>(Key::F1) + (sym - SDLK_F1));
    else if (sym == SDLK_ESCAPE)
        key = Key::Escape;
    else
        return false;
    if (!World::CurrentOrNull()) return false;
    Input::QueueKeyDown(key);
    return true;
}

}  // namespace engine
