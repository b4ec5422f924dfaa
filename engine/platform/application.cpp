/*
 * Stores the frame rate and focus as a service of the current World, so one run's settings do not
 * carry over into another.
 */
#include "engine/platform/application.h"

#include "engine/scene/world.h"

namespace engine {
namespace {
// The frame rate and focus belong to one run of the game.
struct ApplicationState {
    int targetFrameRate = -1;
    bool focused = true;
};
const ApplicationState kDefaults;

// Falls back to the defaults when the lookup finds no state, so reading needs no current World;
// the setters go through World::Current() instead.
const ApplicationState& Read() {
    const ApplicationState* state = World::FindCurrentService<ApplicationState>();
    return state ? *state : kDefaults;
}
}  // namespace

int Application::targetFrameRate() {
    return Read().targetFrameRate;
}

void Application::SetTargetFrameRate(int fps) {
    World::Current().Service<ApplicationState>().targetFrameRate = fps;
}

bool Application::isFocused() {
    return Read().focused;
}

void Application::SetFocused(bool focused) {
    World::Current().Service<ApplicationState>().focused = focused;
}

void Application::Quit() {
    if (World* world = World::CurrentOrNull()) world->Quit();
}

}  // namespace engine
