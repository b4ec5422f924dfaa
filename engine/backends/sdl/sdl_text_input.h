#pragma once

union SDL_Event;

namespace engine {

// Passes the keyboard's typed text and editing keys from SDL to the UI's selected text field, and
// asks SDL for text input (the on-screen keyboard on phones) while a field has the focus.
class SdlTextInput {
public:
    // True when the event was text or an editing key and a field took it.
    static bool HandleEvent(const SDL_Event& event);
    // Installs the focus hook that starts and stops SDL's text input.
    static void Install();
};

}  // namespace engine
