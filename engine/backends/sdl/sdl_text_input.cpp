/*
 * Carries typing from SDL to the current EventSystem and switches SDL's text input on and off.
 * Install registers the switch as a hook; HandleEvent forwards typed text and editing keys, but
 * only while the EventSystem wants text input.
 */
#include "engine/backends/sdl/sdl_text_input.h"

#include <SDL.h>

#include "engine/ui/event_system.h"

namespace engine {
namespace {

void SetTextInput(bool active) {
    // SDL's text input belongs to the video subsystem, so without it the request is dropped.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace

void SdlTextInput::Install() {
    EventSystem::SetTextInputHook(&SetTextInput);
}

bool SdlTextInput::HandleEvent(const SDL_Event& e) {
    EventSystem* es = EventSystem::current();
    if (!es || !es->wantsTextInput()) return false;
    if (e.type == SDL_TEXTINPUT) {
        es->SubmitText(e.text.text);
        return true;
    }
    // Repeats are not filtered out, so holding Backspace submits the key again and again.
    if (e.type != SDL_KEYDOWN) return false;
    switch (e.key.keysym.sym) {
        case SDLK_BACKSPACE:
            es->SubmitKey(EditKey::Backspace);
            return true;
        case SDLK_DELETE:
            es->SubmitKey(EditKey::Delete);
            return true;
        case SDLK_LEFT:
            es->SubmitKey(EditKey::Left);
            return true;
        case SDLK_RIGHT:
            es->SubmitKey(EditKey::Right);
            return true;
        case SDLK_HOME:
            es->SubmitKey(EditKey::Home);
            return true;
        case SDLK_END:
            es->SubmitKey(EditKey::End);
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            es->SubmitKey(EditKey::Submit);
            return true;
        default:
            return false;
    }
}

}  // namespace engine
