#include "engine/platform/application.h"

#include "engine/scene/world.h"

namespace engine {
namespace {
// The frame rate and focus belong to one run of the game.
[[maybe_unused]] const bool g_resetRegistered = (internal::AddWorldResetHook(&Application::Reset), true);
}  // namespace

void Application::Quit() {
    if (World* world = World::CurrentOrNull()) world->Quit();
}

}  // namespace engine
